// The main window's two dialogs at the caret: the tablature inserter and the font and colour
// dialog, opened from the menu and the toolbar, with the snapshots and settings they touch.

#include "form1.h"

#include "appfolders.h"
#include "frmfont.h"
#include "frmkorva.h"
#include "frmtab.h"
#include "inisettings.h"
#include "richtextbox.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// This text heads an inserted tablature block: tabInsertionTakesOneSnapshot expects it on the line
// directly above the "E|" line. The closing blank is part of it. The second character lies outside
// ASCII, so finding it again after a save and a reload also tests how the file encodes text.
const QString Marker = QStringLiteral("-\u00AC ");

// Gives a test its own window, dialog service and folder. Members are destroyed in reverse order,
// so the form goes first, while the service it was given a pointer to and the folder of its INI
// file still exist. Keep form as the last member.
struct Env
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    // Takes the address of the member above, which therefore has to be declared first.
    ScopedDialogs scope{&dialogs};
    std::unique_ptr<Form1> form;

    Env()
    {
        form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        form->Form_Load();
        // A child widget reports isVisible only while its window is shown, and
        // openingClosesTheDictionary asks Pct1 for exactly that.
        form->show();
        // Drops whatever start-up reported, so that shown() counts just the messages a test causes
        // itself.
        dialogs.clear();
    }
    RichTextBox *box() const { return form->rtftext; }
    // Sets the baseline against which an edit is recognised: flag cleared, key change commands
    // enabled. An edit turns both round. They are set last, so that nothing done by setText or
    // Backup1 shows in them.
    void song()
    {
        box()->setText(QStringLiteral("Am   C\r\nHello song"));
        form->Backup1();
        form->setModifiedFlag(false);
        form->SetKeyChangeCommands(true);
    }
    // Positions count a line break as two characters, CR and LF. In the song "Am   C" takes 0 to 5
    // and the break 6 and 7, so "Hello" is select(8, 5).
    void select(int start, int length)
    {
        box()->setSelStart(start);
        box()->setSelLength(length);
    }
    // Opens the dialog through the menu handler, or brings back the one already open, and fixes
    // the screen width at 1280 pixels of 15 twips, 19200 in all. InserTab_Click depends on that
    // width, so without this the result would vary with the display. A test that wants another
    // width has to set it after this call.
    FrmTab *openTab()
    {
        form->mnuTab_Click();
        FrmTab *t = form->frmTabWindow();
        if (t)
            t->setScreenWidthTwips([] { return 1280.0 * 15; });
        return t;
    }
    // Opens the dialog and runs the event loop until Tm1 has stopped, for at most 100 rounds of 10
    // ms, about a second. The controls take their values from the selection during that time, so a
    // test that read them earlier could see old ones. Running out of time is not reported here;
    // the test's own checks then fail.
    frmFont *openFont()
    {
        form->mnuFont_Click();
        frmFont *f = form->frmFontWindow();
        // The load step's synchronisation.
        for (int i = 0; f && f->Tm1->isActive() && i < 100; ++i)
            QTest::qWait(10);
        return f;
    }
};

} // namespace

// Qt runs a test function once for each row of its _data partner and calls init before each run.
// The functions build their own Env, so no window passes from one to the next. What they do share
// is the settings file, which init deletes.
class TestForm1Dialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void tabFromMenuAndToolbar_data();
    void tabFromMenuAndToolbar();
    void tabFaceFollowsTheSetting_data();
    void tabFaceFollowsTheSetting();
    void tabInsertionTakesOneSnapshot();
    void tabWidthWithoutPatternChangesNothing();
    void tabExitStartsAfresh();
    void tabMarkerSurvivesSaveAndReload_data();
    void tabMarkerSurvivesSaveAndReload();

    void fontFromMenuAndToolbar_data();
    void fontFromMenuAndToolbar();
    void fontOpeningFollowsWithoutChanging();
    void fontMouseUpFollows();
    void fontMoreColors();
    void openingClosesTheDictionary_data();
    void openingClosesTheDictionary();
    void fontSavedDefaultIsReadBack_data();
    void fontSavedDefaultIsReadBack();

private:
    // A member rather than a local of initTestCase, because the folder is deleted with its object
    // and has to outlast the last test.
    QTemporaryDir m_config;
};

void TestForm1Dialogs::initTestCase()
{
    // A configuration folder of this run's own: other test programs change the setting too.
    QVERIFY(m_config.isValid());
    // Set here because initTestCase runs before the first init, which already asks for
    // SettingsIni(), and before the first window exists.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QCoreApplication::setApplicationName(QStringLiteral("Korvella"));
}

void TestForm1Dialogs::init()
{
    // The "missing" rows need a run without a stored Tela, so the value left by an earlier row has
    // to go. The result is ignored: at the first run there may be no file to remove.
    QFile::remove(SettingsIni());
}

// ------------------------------------------------------------------ tablature

void TestForm1Dialogs::tabFromMenuAndToolbar_data()
{
    QTest::addColumn<bool>("toolbar");
    QTest::newRow("menu") << false;
    QTest::newRow("toolbar") << true;
}

// Triggers the actions themselves instead of calling the handler, so the connections from menu and
// toolbar are tested as well.
void TestForm1Dialogs::tabFromMenuAndToolbar()
{
    QFETCH(bool, toolbar);
    Env env;
    QVERIFY(!env.form->frmTabWindow());
    QAction *a = toolbar ? env.form->TB_ButtonByKey(QStringLiteral("Tab")) : env.form->mnuTab;
    QVERIFY(a);
    a->trigger();
    FrmTab *t = env.form->frmTabWindow();
    QVERIFY(t);
    QVERIFY(t->isVisible());
    QVERIFY(!t->isModal());
    QCOMPARE(t->parentWidget(), env.form.get());
    QCOMPARE(t->windowTitle(), QStringLiteral(" Insert Tablature"));
    // An open dialog keeps its choices.
    t->C1->setCurrentIndex(2);
    // Index 2 and Ot2 both differ from the starting choices, index 0 and Ot1, so a dialog that was
    // rebuilt or reset by the second trigger would be noticed.
    t->Ot2->setChecked(true);
    a->trigger();
    QCOMPARE(env.form->frmTabWindow(), t);
    QCOMPARE(t->C1->currentIndex(), 2);
    QVERIFY(t->Ot2->isChecked());
}

void TestForm1Dialogs::tabFaceFollowsTheSetting_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("face");
    QTest::newRow("0") << "0" << "Courier New";
    QTest::newRow("1") << "1" << "Lucida Console";
    QTest::newRow("other") << "abc" << "Lucida Console";
    // A null string means that nothing is written at all. The test asks isNull, so an empty string
    // here would store an empty entry instead.
    QTest::newRow("missing") << QString() << "Lucida Console";
}

// Follows the face from the setting to the dialog's labels and on to the inserted text, then shows
// when it is read: at opening, not while the dialog is open.
void TestForm1Dialogs::tabFaceFollowsTheSetting()
{
    QFETCH(QString, tela);
    QFETCH(QString, face);
    if (!tela.isNull())
        QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), tela));
    Env env;
    FrmTab *t = env.openTab();
    QCOMPARE(t->face(), face);
    QCOMPARE(t->M[0]->font().family(), face);
    QCOMPARE(t->Label3->font().family(), face);
    QVERIFY(t->InserTab_Click());
    // The box was empty, so the block begins at position 0 and its first two characters are the
    // beginning of Marker.
    env.select(0, 2);
    QCOMPARE(env.box()->SelText(), QStringLiteral("-\u00AC"));
    QCOMPARE(env.box()->SelFontName().toString(), face);
    // A changed setting takes effect at the next opening.
    const QString other = face == QLatin1String("Courier New") ? QStringLiteral("1") : QStringLiteral("0");
    QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), other));
    // Writing the setting alone does not reach the open dialog; the next openTab picks it up.
    QCOMPARE(t->face(), face);
    env.openTab();
    QCOMPARE(t->face(), NotationFontFor(other));
}

void TestForm1Dialogs::tabInsertionTakesOneSnapshot()
{
    Env env;
    env.song();
    // Compared as a difference later on, so the number of snapshots taken during start-up does not
    // matter.
    const int positions = env.form->UndoLast();
    FrmTab *t = env.openTab();
    env.select(6, 0); // the end of the chord line
    QVERIFY(t->InserTab_Click());
    QCOMPARE(env.form->UndoLast(), positions + 1);
    QVERIFY(env.form->ModifiedFlag());
    QVERIFY(!env.form->KeyChangeCommandsEnabled());
    // The caret stood directly behind "C". The block brings its own line break before the marker,
    // and the break that was already there now separates its last line from "Hello song".
    QVERIFY(env.box()->Text().startsWith(QStringLiteral("Am   C\r\n") + Marker + QStringLiteral("\r\nE|")));
    QVERIFY(env.box()->Text().endsWith(QStringLiteral("================\r\nHello song")));
    // Undo takes the block out in one step.
    env.form->mnuEditUndo_Click();
    QCOMPARE(env.box()->Text(), QStringLiteral("Am   C\r\nHello song"));
}

// A width of 768 pixels, 11520 twips, has no tablature pattern. InserTab_Click then returns false
// and names the width in one message, and document, snapshots, flag and commands stay as they
// were.
void TestForm1Dialogs::tabWidthWithoutPatternChangesNothing()
{
    Env env;
    env.song();
    const int positions = env.form->UndoLast();
    FrmTab *t = env.openTab();
    t->setScreenWidthTwips([] { return 768.0 * 15; });
    env.select(2, 0);
    // The RTF is compared rather than the plain text, so a change of formatting alone would be
    // found too.
    const QString rtf = env.box()->TextRTF();
    QVERIFY(!t->InserTab_Click());
    QCOMPARE(env.box()->TextRTF(), rtf);
    QCOMPARE(env.form->UndoLast(), positions);
    QVERIFY(!env.form->ModifiedFlag());
    QVERIFY(env.form->KeyChangeCommandsEnabled());
    QCOMPARE(env.dialogs.shown().size(), 1);
    QVERIFY(env.dialogs.shown().first().text.contains(QStringLiteral("768")));
}

void TestForm1Dialogs::tabExitStartsAfresh()
{
    Env env;
    FrmTab *t = env.openTab();
    // Both choices move away from the starting values 0 and 4 that the new dialog must show.
    t->C1->setCurrentIndex(1);
    t->C2->setCurrentIndex(0);
    QTest::mouseClick(t->TabOut, Qt::LeftButton);
    // Polls, so it holds whether the window goes at once or in a later round of the event loop.
    // The old pointer must not be used after this, which is why t is assigned anew.
    QTRY_VERIFY(!env.form->frmTabWindow());
    t = env.openTab();
    QCOMPARE(t->C1->currentIndex(), 0);
    QCOMPARE(t->C2->currentIndex(), 4);
    QVERIFY(t->Ot1->isChecked());
}

void TestForm1Dialogs::tabMarkerSurvivesSaveAndReload_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("kvn") << "tab.kvn";
    QTest::newRow("rtf") << "tab.rtf";
}

void TestForm1Dialogs::tabMarkerSurvivesSaveAndReload()
{
    QFETCH(QString, name);
    Env env;
    env.song();
    env.openTab()->InserTab_Click();
    const QString text = env.box()->Text();
    QVERIFY(text.contains(Marker));
    const QString path = env.dir.filePath(name);
    // The answer has to be queued before the command that opens the file dialog, since nobody is
    // there to give one.
    env.dialogs.queueFile(path, 1);
    env.form->mnuFileSaveAs_Click();
    QVERIFY(!env.form->ModifiedFlag());
    env.form->mnuFileNew_Click();
    // An empty box at this point proves that the text compared at the end came from the file.
    QVERIFY(env.box()->Text().isEmpty());
    env.dialogs.queueFile(path, 1);
    env.form->mnuFileOpen_Click();
    QCOMPARE(env.form->CurrentFile(), path);
    QCOMPARE(env.box()->Text(), text);
}

// ------------------------------------------------------------------ font dialog

void TestForm1Dialogs::fontFromMenuAndToolbar_data()
{
    QTest::addColumn<bool>("toolbar");
    QTest::addColumn<QString>("tela");
    QTest::addColumn<bool>("courier");
    QTest::newRow("menu, 0") << false << "0" << true;
    QTest::newRow("toolbar, 1") << true << "1" << false;
    QTest::newRow("menu, missing") << false << QString() << false;
}

void TestForm1Dialogs::fontFromMenuAndToolbar()
{
    QFETCH(bool, toolbar);
    QFETCH(QString, tela);
    QFETCH(bool, courier);
    if (!tela.isNull())
        QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), tela));
    Env env;
    QVERIFY(!env.form->frmFontWindow());
    QAction *a = toolbar ? env.form->TB_ButtonByKey(QStringLiteral("Font")) : env.form->mnuFont;
    a->trigger();
    frmFont *f = env.form->frmFontWindow();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QVERIFY(!f->isModal());
    QCOMPARE(f->parentWidget(), env.form.get());
    QCOMPARE(f->Option1->isChecked(), courier);
    QCOMPARE(f->Option2->isChecked(), !courier);
    QVERIFY(!f->Command1->isEnabled());
    // Opening again brings the same window forward, "Save" disabled again.
    f->Option1->click();
    // This holds in the "0" row as well, where Option1 was already chosen: a click on a checked
    // radio button still counts as a click.
    QVERIFY(f->Command1->isEnabled());
    a->trigger();
    QCOMPARE(env.form->frmFontWindow(), f);
    QVERIFY(!f->Command1->isEnabled());
    // The click was not saved, so reopening goes back to the stored setting. In the toolbar row
    // that is "1": the click chose Option1, and Option2 is chosen again afterwards.
    QCOMPARE(f->Option1->isChecked(), courier);
}

// Filling the controls must not act on the document. Setting a check box or a current list row
// from code can emit the same signals as a user's choice, so RTF, snapshots, flag and commands are
// all compared.
void TestForm1Dialogs::fontOpeningFollowsWithoutChanging()
{
    Env env;
    env.song();
    env.select(8, 5);
    env.box()->setSelFontName(QStringLiteral("DejaVu Sans"));
    env.box()->setSelFontSize(12);
    env.box()->setSelBold(true);
    const int positions = env.form->UndoLast();
    const QString rtf = env.box()->TextRTF();
    frmFont *f = env.openFont();
    QVERIFY(f->Check1->isChecked());
    QCOMPARE(f->List1->currentItem()->text(), QStringLiteral("DejaVu Sans"));
    // The list entry carries a leading blank, which belongs to the comparison.
    QCOMPARE(f->List2->currentItem()->text(), QStringLiteral(" 12"));
    QCOMPARE(env.box()->TextRTF(), rtf);
    QCOMPARE(env.form->UndoLast(), positions);
    QVERIFY(!env.form->ModifiedFlag());
    QVERIFY(env.form->KeyChangeCommandsEnabled());
}

void TestForm1Dialogs::fontMouseUpFollows()
{
    Env env;
    env.song();
    // Closed: a mouse-up does not create the dialog.
    env.form->rtftext_MouseUp(Qt::LeftButton, {}, 0, 0);
    QVERIFY(!env.form->frmFontWindow());

    frmFont *f = env.openFont();
    env.select(0, 2);
    env.box()->setSelItalic(true);
    // Formatting set from code does not reach the dialog; it takes the mouse-up to start Tm1, and
    // the box is checked once the timer has stopped.
    QVERIFY(!f->Check2->isChecked());
    env.form->rtftext_MouseUp(Qt::LeftButton, {}, 0, 0);
    QVERIFY(f->Tm1->isActive());
    QTRY_VERIFY(!f->Tm1->isActive());
    QVERIFY(f->Check2->isChecked());
    QVERIFY(!env.form->ModifiedFlag());

    // Hidden: no following.
    f->hide();
    env.form->rtftext_MouseUp(Qt::LeftButton, {}, 0, 0);
    QVERIFY(!f->Tm1->isActive());
}

void TestForm1Dialogs::fontMoreColors()
{
    Env env;
    env.song();
    frmFont *f = env.openFont();
    env.select(0, 2);
    // The cancelled dialog must leave this number alone and the accepted colour must raise it by
    // one.
    const int positions = env.form->UndoLast();
    env.dialogs.queueColor({false, QColor()});
    f->Command3_Click();
    QCOMPARE(env.form->UndoLast(), positions);
    QVERIFY(!env.form->ModifiedFlag());
    QVERIFY(env.form->KeyChangeCommandsEnabled());

    env.dialogs.queueColor({true, QColor(0, 0, 128)});
    f->Command3_Click();
    QCOMPARE(env.box()->SelColor().value<QColor>(), QColor(0, 0, 128));
    QCOMPARE(env.form->UndoLast(), positions + 1);
    QVERIFY(env.form->ModifiedFlag());
    QVERIFY(!env.form->KeyChangeCommandsEnabled());
    env.form->mnuEditUndo_Click();
    // Selects again, so the colour is read from the same two characters wherever Undo left the
    // caret.
    env.select(0, 2);
    QVERIFY(env.box()->SelColor().value<QColor>() != QColor(0, 0, 128));
}

void TestForm1Dialogs::openingClosesTheDictionary_data()
{
    QTest::addColumn<bool>("font");
    QTest::newRow("tablature") << false;
    QTest::newRow("font") << true;
}

void TestForm1Dialogs::openingClosesTheDictionary()
{
    QFETCH(bool, font);
    Env env;
    // Shown explicitly, so the test does not depend on how the panel stands after start-up.
    env.form->Pct1->show();
    QVERIFY(env.form->Pct1->isVisible());
    if (font)
        env.openFont();
    else
        env.openTab();
    QVERIFY(!env.form->Pct1->isVisible());
}

void TestForm1Dialogs::fontSavedDefaultIsReadBack_data()
{
    QTest::addColumn<bool>("courier");
    QTest::newRow("Courier New") << true;
    QTest::newRow("Lucida Console") << false;
}

void TestForm1Dialogs::fontSavedDefaultIsReadBack()
{
    QFETCH(bool, courier);
    // Stores the opposite value first, so that saving has something to change: for Courier New the
    // file goes from "1" to "0".
    QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), courier ? QStringLiteral("1") : QStringLiteral("0")));
    Env env;
    const QString font = courier ? QStringLiteral("Courier New") : QStringLiteral("Lucida Console");
    frmFont *f = env.openFont();
    (courier ? f->Option1 : f->Option2)->click();
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QCOMPARE(env.dialogs.shown().size(), 1);
    QCOMPARE(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela")), courier ? QStringLiteral("0") : QStringLiteral("1"));
    // The chord worker takes the font at once.
    QCOMPARE(env.form->NotationFont(), font);
    env.form->UnloadFrmKorva();
    QCOMPARE(env.form->frmKorva().Text5FontName, font);
    // The typing font at the next tick.
    env.box()->setText(QString());
    // A font that is neither of the two notation fonts, so the tick has something to replace.
    env.box()->setSelFontName(QStringLiteral("DejaVu Serif"));
    env.form->Timer1_Timer();
    QCOMPARE(env.box()->SelFontName().toString(), font);
    // And the tablature inserter at its next opening.
    QCOMPARE(env.openTab()->face(), font);
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(TestForm1Dialogs)
#include "tst_form1_dialogs.moc"
