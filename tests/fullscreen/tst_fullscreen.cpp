// The full-screen presenter's windows: entering from the main window, edits handed back,
// every way out, a run of the scroll on a clock the test sets, and scrolling by whole lines.

#include "form1.h"
#include "form3.h"
#include "frmfscreen.h"
#include "frmfscreenb.h"
#include "fullscreenhost.h"
#include "linescroll.h"
#include "richtextbox.h"
#include "scripteddialogs.h"
#include "wholesecondclock.h"

#include "appfolders.h"
#include "diagramfonts.h"
#include "editlines.h"
#include "inisettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <memory>

namespace {

class FakeClock : public WholeSecondClock
{
public:
    void Reset() override { start = now; }
    qint64 elapsedSeconds() const override { return now - start; }
    qint64 now = 0;
    qint64 start = 0;
};

// A main window of the test's own: a document box and counters.
class FakeHost : public FullScreenHost
{
public:
    RichTextBox &documentBox() override { return doc; }
    void Backup1() override { ++backups; }
    void markChangedWithoutSnapshot() override { ++marks; }
    void returnToEditor() override { ++returns; }
    void fullScreenClosed() override { ++closed; }

    RichTextBox doc;
    int backups = 0;
    int marks = 0;
    int returns = 0;
    int closed = 0;
};

QString rtfOf(const QStringList &lines)
{
    QString body;
    for (const QString &l : lines)
        body += l + QStringLiteral("\\par ");
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 ") + body + QLatin1Char('}');
}

// A song of `n` lines, chord lines and lyric lines taking turns, none of them blank.
QStringList song(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << (i % 2 ? QStringLiteral("Am      C       G     line %1").arg(i)
                        : QStringLiteral("Hello, song of ours, line %1").arg(i));
    return lines;
}

// The main window with its dialogs scripted and its own recent-files file.
struct Env
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope{&dialogs};
    std::unique_ptr<Form1> form;

    explicit Env(const QString &rtf)
    {
        form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        form->Form_Load();
        form->show();
        form->rtftext->setTextRTF(rtf);
        form->Backup();
        form->setModifiedFlag(false);
        form->SetKeyChangeCommands(true);
    }
    // Opens full screen and waits for the measuring.
    frmFScreen *enter()
    {
        form->mnuFullScreen_Click();
        frmFScreen *fs = form->FullScreenWindow();
        if (fs)
            settle(fs);
        return fs;
    }
    static void settle(frmFScreen *fs)
    {
        QTRY_VERIFY(!fs->Timer1->isActive() && !fs->panel()->Timer2->isActive());
    }
};

// Full screen over a document of the test's own holding `lines` song lines, measured.
struct Presenter
{
    explicit Presenter(int lines)
    {
        auto owned = std::make_unique<FakeHost>();
        owned->doc.setTextRTF(rtfOf(song(lines)));
        host = owned.get();
        fs = frmFScreen::Enter(std::move(owned), nullptr, &clock);
        Env::settle(fs);
        panel = fs->panel();
    }
    FakeClock clock;
    FakeHost *host = nullptr;  // goes with the windows
    QPointer<frmFScreen> fs;
    frmFScreenB *panel = nullptr;
};

void typeInto(RichTextBox *box, const QString &text)
{
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, text);
}

// The top line after a scroll, as the box itself reports it, and that it is whole.
int topLine(RichTextBox &box)
{
    const int top = GetFirstVisibleLine(box, 2).toInt();
    return top;
}

} // namespace

class TestFullScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void entry_data();
    void entry();
    void entryTwiceRaisesTheOpenWindow();
    void programEndsWithFullScreenOpen();

    void editsReachTheDocument_data();
    void editsReachTheDocument();

    void leaving_data();
    void leaving();
    void popupWaysOut_data();
    void popupWaysOut();

    void runOnAFakeClock();
    void runFollowsTheRulesChosenOnThePanel();
    void startIgnoredForAShortText();

    void wholeLinesAtTop_data();
    void wholeLinesAtTop();
};

void TestFullScreen::initTestCase()
{
    // A configuration folder of this test's own: the main window tests run beside it and
    // write theirs.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("KorvellaFullScreenTest"));
    QFile::remove(SettingsIni());
    kv::data::loadDiagramFonts(DataPath(QStringLiteral("fonts")));
}

// ------------------------------------------------------------------ entry

void TestFullScreen::entry_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("snapshots");

    QTest::newRow("blank and all-space lines go")
        << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}{\\colortbl;\\red192\\green0\\blue0;}"
                          "\\f0\\fs20\\cf1\\b Am   C\\b0\\cf0\\par\\par Hello song\\par    \\par G\\par}")
        << "Am   C\r\nHello song\r\nG" << 1;
    QTest::newRow("no blank line: nothing to snapshot")
        << rtfOf({QStringLiteral("Am   C"), QStringLiteral("Hello song")}) << "Am   C\r\nHello song" << 0;
    QTest::newRow("a final line break counts as met")
        << QStringLiteral("{\\rtf1\\ansi\\f0 Am\\par Hello\\par\\par}") << "Am\r\nHello\r\n" << 1;
    QTest::newRow("only blanks and breaks are left alone")
        << QStringLiteral("{\\rtf1\\ansi\\f0    \\par \\par  \\par}") << "   \r\n\r\n " << 0;
}

void TestFullScreen::entry()
{
    QFETCH(QString, rtf);
    QFETCH(QString, shown);
    QFETCH(int, snapshots);

    Env env(rtf);
    Form1 &f = *env.form;
    const QString before = f.rtftext->Text();
    const int undo = f.UndoLast();
    // The user's clipboard holds rich text of their own.
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("the user's own words"));
    mime->setData(QStringLiteral("text/rtf"), "{\\rtf1 the user's own words}");
    QGuiApplication::clipboard()->setMimeData(mime);

    frmFScreen *fs = env.enter();
    QVERIFY(fs);
    QCOMPARE(fs->FSRTB->Text(), shown);
    QCOMPARE(fs->FSRTB->SelStart(), 0);
    QCOMPARE(f.UndoLast(), undo + snapshots);
    QCOMPARE(f.ModifiedFlag(), snapshots > 0);
    QCOMPARE(f.KeyChangeCommandsEnabled(), snapshots == 0);
    // The document itself changes only when full screen hands text back.
    QCOMPARE(f.rtftext->Text(), before);

    const QMimeData *after = QGuiApplication::clipboard()->mimeData();
    QVERIFY(after);
    QCOMPARE(after->text(), QStringLiteral("the user's own words"));
    QCOMPARE(after->data(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 the user's own words}"));

    if (QTest::currentDataTag() == QLatin1String("blank and all-space lines go")) {
        // Every kept line keeps its format: the chord line stays red and bold.
        fs->FSRTB->setSelStart(0);
        fs->FSRTB->setSelLength(6);
        QCOMPARE(fs->FSRTB->SelColor().value<QColor>(), QColor(192, 0, 0));
        QCOMPARE(fs->FSRTB->SelBold().toBool(), true);
        fs->FSRTB->setSelStart(8);
        fs->FSRTB->setSelLength(5);
        QCOMPARE(fs->FSRTB->SelBold().toBool(), false);
    }

    // The windows: borderless full screen with its panel, the copy box hidden after loading.
    QVERIFY(fs->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(fs->FSRTB2->isHidden());
    QVERIFY(fs->panel()->isVisible());
    QCOMPARE(fs->panel()->windowTitle(), QStringLiteral(" Full Screen"));
    QVERIFY(fs->panel()->Command4->isDefault());
    QCOMPARE(fs->panel()->Seconds->currentText(), QStringLiteral("1"));
    f.LeaveFullScreen();
}

void TestFullScreen::entryTwiceRaisesTheOpenWindow()
{
    Env env(rtfOf(song(3)));
    frmFScreen *fs = env.enter();
    env.form->mnuFullScreen_Click();
    QCOMPARE(env.form->FullScreenWindow(), fs);
    QCOMPARE(env.form->findChildren<frmFScreen *>().size(), 1);
    env.form->LeaveFullScreen();
}

void TestFullScreen::programEndsWithFullScreenOpen()
{
    // The main window goes with its windows still open, in a run.
    auto env = std::make_unique<Env>(rtfOf(song(90)));
    frmFScreen *fs = env->enter();
    fs->panel()->Command4->click();
    QVERIFY(fs->panel()->popup());
    QPointer<frmFScreen> guard = fs;
    env.reset();
    QVERIFY(!guard);
}

// ------------------------------------------------------------------ edits

void TestFullScreen::editsReachTheDocument_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("FSRTB") << false;
    QTest::newRow("FSRTB2, reduced") << true;
}

void TestFullScreen::editsReachTheDocument()
{
    QFETCH(bool, reduced);
    Env env(rtfOf(song(4)));
    Form1 &f = *env.form;
    frmFScreen *fs = env.enter();
    frmFScreenB *panel = fs->panel();
    if (reduced) {
        panel->Command8->click();
        QVERIFY(!fs->FSRTB2->isHidden());
        QVERIFY(panel->isHidden());
        QVERIFY(panel->enlargePopup());
        QCOMPARE(fs->FSRTB2->Text(), fs->FSRTB->Text());
    }
    RichTextBox *box = reduced ? fs->FSRTB2 : fs->FSRTB;
    QCOMPARE(&fs->liveBox(), box);
    const int undo = f.UndoLast();

    // Keys that change nothing hand nothing back.
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(f.UndoLast(), undo);
    QVERIFY(!f.ModifiedFlag());

    typeInto(box, QStringLiteral("X"));
    QVERIFY(f.rtftext->Text().endsWith(QStringLiteral("line 4X")));
    QCOMPARE(f.UndoLast(), undo + 1);
    QVERIFY(f.ModifiedFlag());
    QVERIFY(!f.KeyChangeCommandsEnabled());

    typeInto(box, QStringLiteral("YZ"));
    QVERIFY(f.rtftext->Text().endsWith(QStringLiteral("line 4XYZ")));
    QCOMPARE(f.UndoLast(), undo + 3);
    // Each snapshot holds the document as it stood then: Undo takes back the last key.
    f.mnuEditUndo_Click();
    QVERIFY(f.rtftext->Text().endsWith(QStringLiteral("line 4XY")));
    f.mnuEditRedo_Click();

    // A new line changes the line count: Update is offered instead of Start.
    typeInto(box, QStringLiteral("\r"));
    QCOMPARE(f.UndoLast(), undo + 4);
    if (reduced) {
        QVERIFY(!panel->Command6->isHidden());
        panel->enlargePopup()->Cmd3->click();
        QVERIFY(fs->FSRTB2->isHidden());
        QVERIFY(panel->isVisible());
        QCOMPARE(fs->FSRTB->Text(), fs->FSRTB2->Text());
    }
    QVERIFY(fs->FSRTB->Text().endsWith(QStringLiteral("line 4XYZ\r\n")));
    QVERIFY(panel->Command4->isHidden());
    QVERIFY(!panel->Command6->isHidden());
    QVERIFY(panel->Command6->isDefault());

    // Update measures again and gives Start back.
    panel->Command6->click();
    QTRY_VERIFY(!panel->Timer3->isActive() && !panel->Timer2->isActive());
    QVERIFY(!panel->Command4->isHidden());
    QVERIFY(panel->Command4->isDefault());

    f.LeaveFullScreen();
    QVERIFY(f.rtftext->Text().endsWith(QStringLiteral("line 4XYZ\r\n")));
}

// ------------------------------------------------------------------ leaving

void TestFullScreen::leaving_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<bool>("unmarkedEdit");

    for (const char *route : {"Exit", "panel close box", "panel Esc", "full-screen window closed", "main window closing"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, nothing changed").arg(QLatin1String(route)))) << QString::fromLatin1(route) << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, a drop not yet handed back").arg(QLatin1String(route)))) << QString::fromLatin1(route) << false << true;
    }
    QTest::newRow("full-screen window closed, reduced") << "full-screen window closed" << true << false;
    QTest::newRow("full-screen window closed, reduced, a drop in the copy") << "full-screen window closed" << true << true;
    QTest::newRow("main window closing, reduced, a drop in the copy") << "main window closing" << true << true;
}

void TestFullScreen::leaving()
{
    QFETCH(QString, route);
    QFETCH(bool, reduced);
    QFETCH(bool, unmarkedEdit);

    Env env(rtfOf(song(6)));
    Form1 &f = *env.form;
    const QString before = f.rtftext->Text();
    QPointer<frmFScreen> fs = env.enter();
    QPointer<frmFScreenB> panel = fs->panel();
    if (reduced)
        panel->Command8->click();
    RichTextBox &live = fs->liveBox();
    if (unmarkedEdit) {
        // A drag and drop changes the text with no key release.
        QTextCursor c(live.document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral(" dropped"));
    }
    const QString expected = unmarkedEdit ? before + QStringLiteral(" dropped") : before;
    const int undo = f.UndoLast();

    if (route == QLatin1String("Exit")) {
        panel->Command7->click();
    } else if (route == QLatin1String("panel close box")) {
        panel->close();
    } else if (route == QLatin1String("panel Esc")) {
        QTest::keyClick(panel, Qt::Key_Escape);
    } else if (route == QLatin1String("full-screen window closed")) {
        fs->close();
    } else if (route == QLatin1String("main window closing")) {
        // With changes the save prompt comes, and Cancel keeps the window.
        env.dialogs.queueAnswer(MsgAnswer::Cancel);
        f.close();
    }
    const bool mainStays = route != QLatin1String("main window closing") || unmarkedEdit;

    QVERIFY(!f.FullScreenWindow());
    QTRY_VERIFY(!fs);
    QVERIFY(!panel);
    QCOMPARE(f.rtftext->Text(), expected);
    QCOMPARE(f.UndoLast(), undo);
    QCOMPARE(f.ModifiedFlag(), unmarkedEdit);
    QCOMPARE(f.KeyChangeCommandsEnabled(), !unmarkedEdit);
    QCOMPARE(f.isVisible(), mainStays);
    if (!mainStays)
        return;
    // The editor is back and full screen can be entered anew.
    QVERIFY(env.enter());
    f.LeaveFullScreen();
}

void TestFullScreen::popupWaysOut_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("way");
    for (const char *popup : {"Form3", "Form3b"})
        for (const char *way : {"button", "close box", "Esc"})
            QTest::newRow(qPrintable(QStringLiteral("%1 by %2").arg(QLatin1String(popup), QLatin1String(way))))
                << QString::fromLatin1(popup) << QString::fromLatin1(way);
}

void TestFullScreen::popupWaysOut()
{
    // Each pop-up's way out runs its button: the panel comes back, the presenter is never
    // left without a visible way out.
    QFETCH(QString, popup);
    QFETCH(QString, way);

    Presenter p(120);
    FakeHost *h = p.host;
    QPointer<frmFScreen> &fs = p.fs;
    frmFScreenB *panel = p.panel;

    QDialog *dialog = nullptr;
    QPushButton *button = nullptr;
    if (popup == QLatin1String("Form3")) {
        panel->Command4->click();
        QVERIFY(panel->isHidden());
        QVERIFY(panel->popup());
        dialog = panel->popup();
        button = panel->popup()->Cmd2;
    } else {
        panel->Command8->click();
        dialog = panel->enlargePopup();
        button = panel->enlargePopup()->Cmd3;
    }
    QPointer<QDialog> guard = dialog;
    if (way == QLatin1String("button"))
        button->click();
    else if (way == QLatin1String("close box"))
        dialog->close();
    else
        QTest::keyClick(dialog, Qt::Key_Escape);

    QVERIFY(panel->isVisible());
    QVERIFY(fs->FSRTB2->isHidden());
    QCOMPARE(panel->engine().state(), AutoScrollEngine::State::Setup);
    QVERIFY(!panel->Timer1->isActive());
    QTRY_VERIFY(!guard);
    QCOMPARE(h->closed, 0);

    // And the panel's Exit still leaves.
    // (The host goes with the windows.)
    panel->Command7->click();
    QCOMPARE(h->returns, 1);
    QCOMPARE(h->closed, 1);
    QTRY_VERIFY(!fs);
}

// ------------------------------------------------------------------ a run

void TestFullScreen::runOnAFakeClock()
{
    Presenter p(90);
    FakeClock &clock = p.clock;
    QPointer<frmFScreen> &fs = p.fs;
    frmFScreenB *panel = p.panel;
    RichTextBox &box = *fs->FSRTB;

    const int lastPage = kv::fullscreen::lastPageTopLine(box);
    QVERIFY2(lastPage > 20, "the song must be longer than the screen");
    QCOMPARE(panel->model().L3(), lastPage);
    QCOMPARE(panel->CB[1]->count(), lastPage - 1);
    QCOMPARE(panel->CB[11]->currentText(), QStringLiteral("1"));

    // Five seconds a line.
    panel->Seconds->setCurrentIndex(4);
    emit panel->Seconds->activated(4);
    panel->Command4->click();
    QVERIFY(panel->isHidden());
    Form3 *popup = panel->popup();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popup->Cmd2->text(), QStringLiteral("Return"));
    QCOMPARE(popup->Cmd->text(), QStringLiteral("| |  Pause"));
    QVERIFY(panel->Timer1->isActive());

    auto at = [&](qint64 second) {
        clock.now = second;
        panel->Timer1_Timer();
        panel->Timer1_Timer();
    };
    auto expectTop = [&](int line) {
        QCOMPARE(topLine(box), line);
        QCOMPARE(box.verticalScrollBar()->value(), kv::fullscreen::scrollValueOfLine(box, line));
    };

    at(0);
    QCOMPARE(popup->windowTitle(), QStringLiteral(" 0:00 "));
    expectTop(0);
    at(4);
    QCOMPARE(popup->windowTitle(), QStringLiteral(" 0:04 "));
    expectTop(0);
    at(5);
    expectTop(1);
    at(9);
    QCOMPARE(popup->windowTitle(), QStringLiteral(" 0:09 "));
    at(10);
    expectTop(2);

    // Pause and Restart: the time starts again, the next line comes one interval later.
    popup->Cmd->click();
    QCOMPARE(popup->windowTitle(), QStringLiteral(" Paused"));
    QCOMPARE(popup->Cmd->text(), QStringLiteral("Restart"));
    QVERIFY(!panel->Timer1->isActive());
    clock.now = 100;
    popup->Cmd->click();
    QCOMPARE(popup->Cmd->text(), QStringLiteral("| |  Pause"));
    at(100);
    QCOMPARE(popup->windowTitle(), QStringLiteral(" 0:00 "));
    at(104);
    expectTop(2);
    at(105);
    expectTop(3);

    // F2 and F3 move the text up 5 and 10 lines, where the focus is.
    QTest::keyClick(popup->Cmd2, Qt::Key_F2);
    expectTop(8);
    QTest::keyClick(popup->Cmd2, Qt::Key_F3);
    expectTop(18);
    QTest::keyClick(popup->Cmd2, Qt::Key_F1);
    expectTop(19);

    // On to the end: the last page, with a whole line at the top, then "0:00".
    for (qint64 t = 110; panel->engine().state() == AutoScrollEngine::State::Scrolling && t < 2000; t += 5)
        at(t);
    QCOMPARE(panel->engine().state(), AutoScrollEngine::State::Ended);
    expectTop(lastPage);
    QCOMPARE(popup->windowTitle(), QStringLiteral("0:00"));
    QVERIFY(!popup->Cmd->isEnabled());
    QVERIFY(!panel->Timer1->isActive());
    const QTextBlock last = box.document()->lastBlock();
    QVERIFY(last.layout()->position().y() + last.layout()->boundingRect().height()
            <= box.verticalScrollBar()->value() + box.viewport()->height());

    // A click in the text stops the run: Return becomes the default button.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(popup->windowTitle(), QStringLiteral(" 0:00"));
    QVERIFY(popup->Cmd2->isDefault());
    QVERIFY(!popup->Cmd->isDefault());
    QCOMPARE(panel->Text1->text(), FullScreenPanelModel::Text1For(box.LineFromChar(-1) + 1));
    QVERIFY(box.LineFromChar(-1) >= lastPage);

    // Return: back to the panel; a new Start begins at line 1 with an empty pass count.
    popup->Cmd2->click();
    QVERIFY(panel->isVisible());
    QTRY_VERIFY(!panel->popup());
    clock.now = 500;
    panel->Command4->click();
    QVERIFY(panel->popup());
    expectTop(0);
    at(500);
    QCOMPARE(panel->popup()->windowTitle(), QStringLiteral(" 0:00 "));
    panel->popup()->Cmd2->click();
    panel->Command7->click();
    QTRY_VERIFY(!fs);
}

void TestFullScreen::runFollowsTheRulesChosenOnThePanel()
{
    // Rule 1 from line 10 to line 4, twice, set up on the panel's own widgets; the text
    // shows line 4 where line 10 would come, and the pass count follows.
    Presenter p(90);
    FakeClock &clock = p.clock;
    QPointer<frmFScreen> &fs = p.fs;
    frmFScreenB *panel = p.panel;
    RichTextBox &box = *fs->FSRTB;

    panel->CK[1]->click();
    QVERIFY(panel->CB[1]->isEnabled());
    QVERIFY(panel->CK[2]->isEnabled());
    QVERIFY(!panel->CK[3]->isEnabled());
    auto choose = [&](int list, int index) {
        panel->CB[size_t(list)]->setCurrentIndex(index);
        emit panel->CB[size_t(list)]->activated(index);
    };
    choose(1, 9);   // from line 10
    choose(6, 3);   // to line 4
    QVERIFY(panel->CB[11]->isEnabled());
    // An enabled list is white, a disabled one takes the button face.
    QCOMPARE(panel->CB[11]->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(panel->CB[12]->palette().color(QPalette::Base) != QColor(Qt::white));
    choose(11, 1);  // twice
    panel->Command4->click();
    Form3 *popup = panel->popup();

    QStringList tops;
    for (qint64 t = 1; t <= 22; ++t) {
        clock.now = t;
        panel->Timer1_Timer();
        tops << QString::number(topLine(box) + 1);
    }
    QCOMPARE(tops.join(QLatin1Char(' ')),
             QStringLiteral("2 3 4 5 6 7 8 9 4 5 6 7 8 9 4 5 6 7 8 9 10 11"));
    QCOMPARE(popup->windowTitle(), QStringLiteral(" 0:22 2x"));
    popup->Cmd2->click();
    QCOMPARE(panel->engine().LX(1), 2);
    panel->Command7->click();
    QTRY_VERIFY(!fs);
}

void TestFullScreen::startIgnoredForAShortText()
{
    Presenter p(3);
    QPointer<frmFScreen> &fs = p.fs;
    frmFScreenB *panel = p.panel;
    QCOMPARE(panel->CB[1]->count(), 0);
    panel->Command4->click();
    QVERIFY(panel->isVisible());
    QVERIFY(!panel->popup());
    QCOMPARE(panel->engine().state(), AutoScrollEngine::State::Setup);
    panel->Command7->click();
    QTRY_VERIFY(!fs);
}

// ------------------------------------------------------------------ whole lines

void TestFullScreen::wholeLinesAtTop_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("rtf");

    const QString plain = rtfOf(song(70));
    // Lines of different heights: a large title, small lyrics, a big chord line, and a run of
    // diagrams in a chord-diagram font.
    QString mixed = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}{\\f1 DejaVu Sans;}{\\f2 Korvella 01;}}"
                                   "\\f1\\fs44\\b My Song\\b0\\par ");
    for (int i = 0; i < 40; ++i)
        mixed += QStringLiteral("\\f0\\fs20 Am      C   line %1\\par \\f1\\fs27 Hello, hello, this is a longer lyric line that may wrap on a narrow box, number %1\\par ").arg(i);
    mixed += QStringLiteral("\\f2\\fs64 gGhH\\par}");
    for (const QSize s : {QSize(800, 600), QSize(640, 480), QSize(1023, 767), QSize(377, 611), QSize(1280, 1024)}) {
        const QString tag = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
        QTest::newRow(qPrintable(tag + QStringLiteral(" one font"))) << s << plain;
        QTest::newRow(qPrintable(tag + QStringLiteral(" mixed fonts"))) << s << mixed;
    }
}

void TestFullScreen::wholeLinesAtTop()
{
    QFETCH(QSize, size);
    QFETCH(QString, rtf);

    RichTextBox box;
    kv::fullscreen::keepWholeLinesAtTop(box);
    box.resize(size);
    box.show();
    box.setTextRTF(rtf);
    QCoreApplication::processEvents();

    const int lastPage = kv::fullscreen::lastPageTopLine(box);
    QVERIFY(lastPage > 0);
    QVERIFY(lastPage < GetLineCount(box));
    for (int line = 0; line <= lastPage + 2; ++line) {
        kv::fullscreen::putLineAtTop(box, line);
        const int expected = std::min(line, lastPage);
        // The line at the top is the one asked for: the line above it shows nothing.
        QCOMPARE(topLine(box), expected);
        QCOMPARE(box.verticalScrollBar()->value(), kv::fullscreen::scrollValueOfLine(box, expected));
        QCOMPARE(box.LineFromChar(-1), expected);
    }
    // Scrolled to its end by the user, the box shows the same last page.
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
    QCOMPARE(topLine(box), lastPage);
    const QTextBlock last = box.document()->lastBlock();
    QVERIFY(last.layout()->position().y() + last.layout()->boundingRect().height()
            <= box.verticalScrollBar()->value() + box.viewport()->height() + 0.5);

    // After a resize the range follows, once the change is complete.
    box.resize(size.width() - 50, size.height() - 37);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
    QCOMPARE(topLine(box), kv::fullscreen::lastPageTopLine(box));
    QCOMPARE(box.verticalScrollBar()->value(),
             kv::fullscreen::scrollValueOfLine(box, kv::fullscreen::lastPageTopLine(box)));
}

QTEST_MAIN(TestFullScreen)
#include "tst_fullscreen.moc"
