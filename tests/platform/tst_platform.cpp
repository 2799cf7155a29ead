// The dialog service (scripted and real), twips and BGR colours.

#include "dialogservice.h"
#include "qtdialogs.h"
#include "scripteddialogs.h"
#include "twipscolor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The data tables below keep their cells by meta type, so the service's enums are made known to Qt
// before addColumn and QFETCH name them.
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgAnswer)
Q_DECLARE_METATYPE(MsgIcon)

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs the private slots as tests in this order. A slot named like another plus _data is
    // no test: it fills the rows that the other one reads with QFETCH, once per row.
    void scriptedRecordsAndAnswersInOrder();
    void scriptedUnansweredIsClosed_data();
    void scriptedUnansweredIsClosed();
    void scriptedFileAndColour();
    void scopedInstallsAndRestores();

    void splitFilter_data();
    void splitFilter();

    void qtMessageBox_data();
    void qtMessageBox();
    void qtOpenDialog();
    void qtSaveDialogCancel();

    void twips_data();
    void twips();
    void bgr_data();
    void bgr();
    void systemColours_data();
    void systemColours();
};

void TestPlatform::scriptedRecordsAndAnswersInOrder()
{
    ScriptedDialogService s;
    s.queueAnswer(MsgAnswer::No);
    s.queueAnswer(MsgAnswer::Yes);
    QCOMPARE(s.messageBox(QStringLiteral("Save changes to Chord Notation?"), MsgButtons::YesNoCancel,
                          MsgIcon::None, QStringLiteral(" Korvella")),
             MsgAnswer::No);
    // The script is not matched against the buttons: this box offers OK alone and still returns
    // the queued Yes.
    QCOMPARE(s.messageBox(QStringLiteral("second"), MsgButtons::OK, MsgIcon::Information), MsgAnswer::Yes);
    QCOMPARE(s.shown().size(), 2);
    const auto &first = s.shown().at(0);
    QCOMPARE(first.kind, ScriptedDialogService::Kind::Message);
    QCOMPARE(first.title, QStringLiteral(" Korvella")); // leading blank kept
    QCOMPARE(first.text, QStringLiteral("Save changes to Chord Notation?"));
    QCOMPARE(first.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(first.icon, MsgIcon::None);
    // No title of its own: the application's title.
    QCOMPARE(s.shown().at(1).title, QStringLiteral("Korvella"));
    QCOMPARE(s.shown().at(1).icon, MsgIcon::Information);
    // Both queued answers were used up, and no box had to fall back on an answer of its own.
    QCOMPARE(s.unscripted(), 0);
    QCOMPARE(s.pending(), 0);
}

// With nothing queued, a box answers as if the user had closed it: Cancel where it is offered,
// otherwise OK for a lone OK button, No for Yes/No and Abort for Abort/Retry/Ignore.
void TestPlatform::scriptedUnansweredIsClosed_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("OK") << MsgButtons::OK << MsgAnswer::OK;
    QTest::newRow("OK/Cancel") << MsgButtons::OKCancel << MsgAnswer::Cancel;
    QTest::newRow("Yes/No/Cancel") << MsgButtons::YesNoCancel << MsgAnswer::Cancel;
    QTest::newRow("Yes/No") << MsgButtons::YesNo << MsgAnswer::No;
    QTest::newRow("Abort/Retry/Ignore") << MsgButtons::AbortRetryIgnore << MsgAnswer::Abort;
    QTest::newRow("Retry/Cancel") << MsgButtons::RetryCancel << MsgAnswer::Cancel;
}

void TestPlatform::scriptedUnansweredIsClosed()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgAnswer, answer);
    ScriptedDialogService s;
    QCOMPARE(s.messageBox(QStringLiteral("x"), buttons, MsgIcon::Question), answer);
    QCOMPARE(s.unscripted(), 1);
    QCOMPARE(s.shown().size(), 1);
}

// The queued file answer goes to the open dialog and the queued cancel to the save dialog after
// it, so one order covers both kinds of file dialog.
void TestPlatform::scriptedFileAndColour()
{
    ScriptedDialogService s;
    s.queueFile(QStringLiteral("/songs/a.txt"), 3);
    s.queueFileCancel();
    s.queueColor({true, QColor(1, 2, 3)});

    FileDialogRequest open;
    open.title = QStringLiteral(" Open");
    open.filter = QStringLiteral("Korvella Notations (*.kvn)|*.kvn|Rich Text Files (*.rtf)|*.rtf");
    // The request asks for filter 2 while the script answers 3, which tells a result taken from
    // the script from an echo of the request.
    open.filterIndex = 2;
    open.initialFolder = QStringLiteral("/songs");
    const FileDialogResult r1 = s.openFile(open);
    QVERIFY(r1.accepted);
    QCOMPARE(r1.fileName, QStringLiteral("/songs/a.txt"));
    QCOMPARE(r1.filterIndex, 3);

    FileDialogRequest save;
    save.title = QStringLiteral(" Save As");
    save.fileName = QStringLiteral("Chord Notation");
    const FileDialogResult r2 = s.saveFile(save);
    QVERIFY(!r2.accepted);
    QVERIFY(r2.fileName.isEmpty());

    const ColorDialogResult c = s.chooseColor(Qt::red);
    QVERIFY(c.accepted);
    QCOMPARE(c.color, QColor(1, 2, 3));
    // Nothing queued: cancelled.
    QVERIFY(!s.chooseColor(Qt::red).accepted);
    QVERIFY(!s.openFile(open).accepted);

    QCOMPARE(s.shown().size(), 5);
    QCOMPARE(s.shown().at(0).kind, ScriptedDialogService::Kind::Open);
    QCOMPARE(s.shown().at(0).title, QStringLiteral(" Open"));
    QCOMPARE(s.shown().at(0).file.filterIndex, 2);
    QCOMPARE(s.shown().at(0).file.initialFolder, QStringLiteral("/songs"));
    QCOMPARE(s.shown().at(1).kind, ScriptedDialogService::Kind::Save);
    QCOMPARE(s.shown().at(1).file.fileName, QStringLiteral("Chord Notation"));
    QCOMPARE(s.shown().at(2).kind, ScriptedDialogService::Kind::Color);
    QCOMPARE(s.shown().at(2).initialColor, QColor(Qt::red));
    // Two dialogs count here, the second colour and the second open. The save dialog's cancel was
    // queued, so it was scripted.
    QCOMPARE(s.unscripted(), 2);
}

// A service stays installed until its ScopedDialogs goes out of scope, so the nested blocks undo
// the installs in reverse: inner gives way to outer, and outer to whatever was there before.
void TestPlatform::scopedInstallsAndRestores()
{
    DialogService *before = &dialogs();
    ScriptedDialogService outer;
    {
        ScopedDialogs a(&outer);
        QCOMPARE(&dialogs(), static_cast<DialogService *>(&outer));
        // Declared outside the block of its guard, so its record can still be read once outer is
        // back in place.
        ScriptedDialogService inner;
        {
            ScopedDialogs b(&inner);
            dialogs().messageBox(QStringLiteral("to inner"), MsgButtons::OK, MsgIcon::None);
        }
        QCOMPARE(&dialogs(), static_cast<DialogService *>(&outer));
        QCOMPARE(inner.shown().size(), 1);
        QCOMPARE(outer.shown().size(), 0);
    }
    QCOMPARE(&dialogs(), before);
}

void TestPlatform::splitFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("flat"); // description, pattern, ...
    QTest::newRow("open filters")
            << QStringLiteral("Korvella Notations (*.kvn)|*.kvn|Rich Text Files (*.rtf)|*.rtf|Text Documents (*.txt)|*.txt")
            << QStringList{QStringLiteral("Korvella Notations (*.kvn)"), QStringLiteral("*.kvn"),
                           QStringLiteral("Rich Text Files (*.rtf)"), QStringLiteral("*.rtf"),
                           QStringLiteral("Text Documents (*.txt)"), QStringLiteral("*.txt")};
    QTest::newRow("empty") << QString() << QStringList{};
    // The text splits at the bars into A, *.a and B; B has no pattern to pair with and is left
    // out.
    QTest::newRow("description without pattern dropped")
            << QStringLiteral("A|*.a|B") << QStringList{QStringLiteral("A"), QStringLiteral("*.a")};
    QTest::newRow("several globs")
            << QStringLiteral("Songs|*.kvn;*.rtf") << QStringList{QStringLiteral("Songs"), QStringLiteral("*.kvn;*.rtf")};
}

void TestPlatform::splitFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, flat);
    QStringList got;
    for (const auto &p : splitDialogFilter(filter))
        got << p.first << p.second;
    QCOMPARE(got, flat);
}

namespace {
// Acts on the modal dialog once it is up.
void whenModal(const std::function<void(QWidget *)> &act)
{
    // Call this before the call that opens the dialog, because that one blocks in an event loop of
    // its own. The timer ticks in that loop every 10 ms until a modal widget is active, then acts
    // on it once.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before act runs, so that no further tick acts a second time if act lets
            // events through. The timer is still inside its own signal, hence deleteLater.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}
} // namespace

void TestPlatform::qtMessageBox_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<int>("press"); // QMessageBox::StandardButton, or 0 to close the box
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("Yes") << MsgButtons::YesNoCancel << int(QMessageBox::Yes) << MsgAnswer::Yes;
    QTest::newRow("No") << MsgButtons::YesNoCancel << int(QMessageBox::No) << MsgAnswer::No;
    QTest::newRow("Cancel") << MsgButtons::YesNoCancel << int(QMessageBox::Cancel) << MsgAnswer::Cancel;
    QTest::newRow("closed counts as Cancel") << MsgButtons::YesNoCancel << 0 << MsgAnswer::Cancel;
    QTest::newRow("OK") << MsgButtons::OK << int(QMessageBox::Ok) << MsgAnswer::OK;
    QTest::newRow("OK box closed") << MsgButtons::OK << 0 << MsgAnswer::OK;
}

void TestPlatform::qtMessageBox()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(int, press);
    QFETCH(MsgAnswer, answer);
    QtDialogService service;
    QString seenTitle;
    QString seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        // Zero is QMessageBox::NoButton, so it cannot be taken for a real button; reject() then
        // ends the box as Escape would.
        if (press)
            box->button(QMessageBox::StandardButton(press))->click();
        else
            box->reject();
    });
    const MsgAnswer got = service.messageBox(QStringLiteral("Save changes to A.kvn?"), buttons,
                                             MsgIcon::Information);
    QCOMPARE(got, answer);
    QCOMPARE(seenTitle, QStringLiteral("Korvella"));
    QCOMPARE(seenText, QStringLiteral("Save changes to A.kvn?"));
    QCOMPARE(seenIcon, QMessageBox::Information);
}

void TestPlatform::qtOpenDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/song.txt");
    {
        // An open dialog for existing files accepts only a name that is there, so an empty file is
        // created before it is selected.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QtDialogService service;
    FileDialogRequest request;
    request.title = QStringLiteral(" Open");
    request.filter = QStringLiteral("Korvella Notations (*.kvn)|*.kvn|Rich Text Files (*.rtf)|*.rtf|Text Documents (*.txt)|*.txt");
    // Filter numbers start at 1: 3 picks the third pair, whose description selectedNameFilter()
    // reports below.
    request.filterIndex = 3;
    request.initialFolder = dir.path();
    QString seenTitle;
    QString seenFilter;
    whenModal([&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        QVERIFY(fd);
        seenTitle = fd->windowTitle();
        seenFilter = fd->selectedNameFilter();
        fd->selectFile(path);
        // QFileDialog::accept is protected while QDialog::accept is public and virtual; the cast
        // makes the call legal and still reaches the override.
        static_cast<QDialog *>(fd)->accept(); // runs the file dialog's own accept
    });
    const FileDialogResult r = service.openFile(request);
    QCOMPARE(seenTitle, QStringLiteral(" Open"));
    QCOMPARE(seenFilter, QStringLiteral("Text Documents (*.txt)"));
    QVERIFY(r.accepted);
    QCOMPARE(r.fileName, path);
    QCOMPARE(r.filterIndex, 3);
}

void TestPlatform::qtSaveDialogCancel()
{
    QtDialogService service;
    FileDialogRequest request;
    request.title = QStringLiteral(" Save As");
    request.filter = QStringLiteral("Korvella Notations (*.kvn)|*.kvn");
    request.fileName = QStringLiteral("Chord Notation");
    whenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    const FileDialogResult r = service.saveFile(request);
    QVERIFY(!r.accepted);
    QVERIFY(r.fileName.isEmpty());
}

// There are 15 twips to a pixel, and the result is the nearest whole pixel: 4185 / 15 is 279, 7 /
// 15 is 0.47 and gives 0, 8 / 15 is 0.53 and gives 1. Negative values mirror the positive ones, so
// -8 gives -1 and -7 gives 0.
void TestPlatform::twips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("7 rounds down") << 7 << 0;
    QTest::newRow("8 rounds up") << 8 << 1;
    QTest::newRow("window width") << 4185 << 279;
    QTest::newRow("frame top") << 10 << 1;
    QTest::newRow("negative -8") << -8 << -1;
    QTest::newRow("negative -7") << -7 << 0;
}

void TestPlatform::twips()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(TwipsToPixels(twips), pixels);
    // The round trip starts from pixels, the direction that loses nothing; 7 twips become 0 pixels
    // and could not be brought back.
    QCOMPARE(TwipsToPixels(PixelsToTwips(pixels)), pixels);
}

// A value holds blue, green and red from the high byte down: 0x123456 has red 0x56, green 0x34 and
// blue 0x12.
void TestPlatform::bgr_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("black") << quint32(0) << QColor(0, 0, 0);
    QTest::newRow("chord-line red") << RgbToBGR(192, 0, 0) << QColor(192, 0, 0);
    QTest::newRow("red is the low byte") << quint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("green") << quint32(0x00FF00) << QColor(0, 255, 0);
    QTest::newRow("blue is the high byte") << quint32(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("mixed") << quint32(0x123456) << QColor(0x56, 0x34, 0x12);
    QTest::newRow("white") << quint32(0xFFFFFF) << QColor(255, 255, 255);
}

void TestPlatform::bgr()
{
    QFETCH(quint32, value);
    QFETCH(QColor, color);
    QVERIFY(!IsSystemColor(value));
    // Checking each direction by itself catches red and blue swapped in both, which a round trip
    // would hide.
    QCOMPARE(ColorFromBGR(value), color);
    QCOMPARE(BGRFromColor(color), value);
    QCOMPARE(RgbToBGR(color.red(), color.green(), color.blue()), value);
}

// A system colour has the top bit set and an index in the low bits: 0x8000000F is index 0x0F, the
// button face. A row names the palette group and role that its index should resolve to.
void TestPlatform::systemColours_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");
    QTest::newRow("button face") << quint32(0x8000000F) << int(QPalette::Active) << int(QPalette::Button);
    QTest::newRow("window background") << quint32(0x80000005) << int(QPalette::Active) << int(QPalette::Base);
    QTest::newRow("window text") << quint32(0x80000008) << int(QPalette::Active) << int(QPalette::Text);
    QTest::newRow("button text") << quint32(0x80000012) << int(QPalette::Active) << int(QPalette::ButtonText);
    QTest::newRow("highlight") << quint32(0x8000000D) << int(QPalette::Active) << int(QPalette::Highlight);
    QTest::newRow("grey text") << quint32(0x80000011) << int(QPalette::Disabled) << int(QPalette::Text);
    QTest::newRow("tool-tip background") << quint32(0x80000018) << int(QPalette::Active) << int(QPalette::ToolTipBase);
    // An index without a mapping falls back to the window colour.
    QTest::newRow("unknown index") << quint32(0x800000FF) << int(QPalette::Active) << int(QPalette::Window);
}

void TestPlatform::systemColours()
{
    QFETCH(quint32, value);
    QFETCH(int, group);
    QFETCH(int, role);
    QVERIFY(IsSystemColor(value));
    // Every role a colour of its own, so a wrong mapping shows.
    QPalette palette;
    int n = 1;
    // n runs on across the groups, so no number is used twice. The multiplier is odd, which keeps
    // different n different in the low 24 bits: 1 gives 0x3779B1 and 2 gives 0x6EF362.
    for (int g : {QPalette::Active, QPalette::Disabled, QPalette::Inactive})
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            palette.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r), QColor::fromRgb(quint32(0xFF000000u | (n++ * 2654435761u & 0xFFFFFF))));
    QCOMPARE(ColorFromBGR(value, palette), palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
}

// QTEST_MAIN creates a QApplication first, which the real dialogs need. The moc output is included
// because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
