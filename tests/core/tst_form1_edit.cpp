// The main window's edit and format commands, the typing font, the paste route, the
// document's context menu and mouse-up, and the menu and toolbar table with its click
// sound, all driven headless.

#include "form1.h"

#include "appfolders.h"
#include "inisettings.h"
#include "psound.h"
#include "richtextbox.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>

#include <functional>
#include <memory>

#include "ui/form1_ui.inc"

namespace {

// Records each sound with what the document looked like when it started.
class SoundLog : public SoundPlayer
{
public:
    // Called from inside play, so it describes the document at the moment the sound starts. While
    // it is unset, the log holds the bare names.
    std::function<QString()> probe;
    QStringList log;
    void play(const QString &file) override
    {
        // Any other file is logged as "over". With a probe an entry reads, for example,
        // "click:Hello world|0|0|0".
        const bool click = file.endsWith(QLatin1String("Click.WAV"));
        log << (click ? QStringLiteral("click") : QStringLiteral("over"))
                   + (probe ? QStringLiteral(":") + probe() : QString());
    }
};

// Adds a recording sound player to the window and dialog service. The player is registered by
// address for the whole program, so one Env at a time may exist.
struct Env
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope{&dialogs};
    SoundLog sounds;
    std::unique_ptr<Form1> form;

    Env()
    {
        // Registered before the window is built, so that sounds played while it loads go to the
        // log as well.
        setSoundPlayer(&sounds);
        form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        form->Form_Load();
    }
    // The body of a destructor runs before the members go, so the registered address is withdrawn
    // while sounds still exists. The form, destroyed after that, finds no player any more.
    ~Env() { setSoundPlayer(nullptr); }
    RichTextBox *box() const { return form->rtftext; }

    // "Hello world" in 14-point red DejaVu Serif, the caret at the end in that format.
    void fill(const QString &text = QStringLiteral("Hello world"))
    {
        box()->setText(text);
        box()->setSelStart(0);
        box()->setSelLength(int(text.size()));
        box()->setSelFontName(QStringLiteral("DejaVu Serif"));
        box()->setSelFontSize(14);
        box()->setSelColor(Qt::red);
        // With nothing selected, formatting applies to what is typed next. Setting it a second
        // time at the end makes the caret's own format differ from the typing font, which
        // typingFontRule needs to see a change.
        box()->setSelStart(int(text.size()));
        box()->setSelFontName(QStringLiteral("DejaVu Serif"));
        box()->setSelFontSize(14);
        box()->setSelColor(Qt::red);
    }
    void select(int start, int length)
    {
        box()->setSelStart(start);
        box()->setSelLength(length);
    }
};

// Any kind other than "empty" and "plain" gives RTF.
void setClipboard(const QString &kind)
{
    QClipboard *clip = QGuiApplication::clipboard();
    if (kind == QLatin1String("empty")) {
        clip->clear();
    } else if (kind == QLatin1String("plain")) {
        clip->setText(QStringLiteral("pasted"));
    } else {
        // The clipboard takes ownership of the object, so it is not deleted here.
        auto *m = new QMimeData;
        // RTF gives sizes in half points, so \fs28 is 14 points. \cf1 is the first colour after
        // the empty entry, blue, and \b is bold. pasteRoute checks these three values.
        m->setData(QStringLiteral("text/rtf"),
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red0\\green0\\blue255;}"
                   "\\f0\\fs28\\cf1\\b pasted\\b0}");
        // Plain text is offered next to the RTF, as word processors do, so a test can tell whether
        // the formatted version was preferred.
        m->setText(QStringLiteral("pasted"));
        clip->setMimeData(m);
    }
}

// The typing formatting: the notation font (Courier New for Tela "0"), 10 points, black.
bool isTyping(const QTextCharFormat &f)
{
    // The family list has to hold this one name and nothing else. Bold, italic and underline are
    // left out, because the typing font rule does not touch them.
    return f.fontFamilies().toStringList() == QStringList{CourierNew} && f.fontPointSize() == 10
        && f.foreground().color() == QColor(Qt::black);
}

QTextCharFormat formatAt(const RichTextBox *box, int pos)
{
    // A cursor's charFormat describes the character before it, so the cursor goes one past the
    // character asked for.
    QTextCursor c(box->document());
    c.setPosition(pos + 1);
    return c.charFormat();
}

// Ctrl and a letter as the window system delivers it: the key with its control character.
void ctrlKey(QWidget *w, Qt::Key key)
{
    // Counts the letters from 1: Ctrl+A carries character 1, Ctrl+F 6 and Ctrl+V 22. The sum is
    // meant for the keys A to Z.
    const QChar code(char16_t(key - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Press, w, key, QString(code), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, w, key, QString(code), Qt::ControlModifier);
}

// Separators come out as "-", so one list comparison covers captions, order and grouping.
QStringList captionsOf(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// Qt calls init before each row, and the test functions that need a window build their own Env.
// The settings file and the clipboard outlive an Env, so init puts those two back.
class TestForm1Edit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void tableIntegrity();
    void menuBar();
    void shortcutsReachTheirItems();
    void toolbarDesign();
    void toolbarPictures();
    void toolbarFollowsMenuItems();
    void soundBeforeCommand_data();
    void soundBeforeCommand();
    void buttonMenuTakesSnapshotOnly();

    void attributeToggles_data();
    void attributeToggles();
    void caseChange_data();
    void caseChange();
    void copyCutDeleteSelectAll();
    void alignmentButtons();

    void typingFontRule_data();
    void typingFontRule();
    void pasteRoute_data();
    void pasteRoute();
    void ctrlKeys();

    void contextMenuOnRightPress();
    void mouseUpSetsToolbarStates_data();
    void mouseUpSetsToolbarStates();

private:
    // Has to outlive all the tests, since the folder is removed together with this object.
    QTemporaryDir m_config;
};

void TestForm1Edit::initTestCase()
{
    // A configuration folder of this run's own, so that other test programs running at the
    // same time do not change the notation font under it.
    QVERIFY(m_config.isValid());
    // Done before the first init, which already writes a setting.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    QCoreApplication::setApplicationName(QStringLiteral("Korvella"));
}

void TestForm1Edit::init()
{
    // The value "0" selects Courier New, the family isTyping compares with.
    QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), QStringLiteral("0")));
    // The clipboard belongs to the whole program, so content from an earlier row would otherwise
    // decide the typing font rule in the next.
    QGuiApplication::clipboard()->clear();
}

// ------------------------------------------------------------------ the table

void TestForm1Edit::tableIntegrity()
{
    using namespace kv::form1ui;
    // Menu names and toolbar keys are collected apart, so a key may equal a menu name; a repeat
    // within one set fails.
    QSet<QString> names, keys;
    int buttons = 0;
    for (const Row &row : kRows) {
        const QString name = QString::fromUtf8(row.name);
        const QString parent = QString::fromUtf8(row.parent);
        if (parent == QLatin1String("TB")) {
            // Counted before the gaps are skipped, so TB_ButtonCount includes them: 33 places, 8
            // of them gaps, leave the 25 keys checked at the end.
            ++buttons;
            if (row.kind == Kind::Gap)
                continue;
            QVERIFY2(!keys.contains(name), qPrintable(name));
            keys.insert(name);
            QVERIFY2(row.handler, qPrintable(name));
            // Pictures are numbered from 1, so 0 is not valid and the size of kPictures itself is.
            QVERIFY2(row.picture >= 1 && row.picture <= int(std::size(kPictures)), qPrintable(name));
            continue;
        }
        if (row.kind == Kind::Separator)
            continue;
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        // Every item runs something; the recent entries take their number.
        if (row.kind == Kind::Item && !name.startsWith(QLatin1String("mnuRecentFile")))
            QVERIFY2(row.handler, qPrintable(name));
    }
    QCOMPARE(buttons, Form1::TB_ButtonCount);
    QCOMPARE(keys.size(), 25);
}

// Captions are compared to the letter, blanks included. The keys named in the Edit menu, such as
// "(Ctrl+X)", are plain caption text and not shortcuts of the actions.
void TestForm1Edit::menuBar()
{
    Env env;
    Form1 &f = *env.form;
    QStringList top;
    for (const QAction *a : f.menuBar()->actions())
        if (a->isVisible())
            top << a->text();
    QCOMPARE(top, (QStringList{"&File", "&Edit", "Format", "View", "Chord Notation", "Key",
                               "Examples", "Help"}));
    QCOMPARE(captionsOf(f.mnuEdit),
             (QStringList{"Cut  (Ctrl+X)", "Copy  (Ctrl+C)", "Paste  (Ctrl+V)", "Delete  (Del)",
                          "Select All  (Ctrl+A)", "Find and Replace", "-", "Undo", "Redo"}));
    QCOMPARE(captionsOf(f.mnuFormat),
             (QStringList{"Font and Colors ", "-", "Bold", "Italic", "Underline", "-",
                          "To Upper Case", "To Lower Case"}));
    QCOMPARE(captionsOf(f.mnuTom),
             (QStringList{"Go Down a Half Step", "Go Up a Half Step", "Alteration Signs"}));
    QCOMPARE(captionsOf(f.mnuSgn), (QStringList{">>    Use Sharps", "         Use Flats"}));
    QCOMPARE(captionsOf(f.mnuHelp), (QStringList{"Help Contents", "-", "About Korvella"}));
    QCOMPARE(captionsOf(f.mnuExamples),
             (QStringList{"Example 1 (Read this first)", "Example 2", "Video on Youtube with Examples",
                          "Video Clip on Youtube", "Korvella Home Page", "Korvella on Facebook"}));

    // Only two items have keys of their own; the Edit menu's keys belong to the box.
    QStringList withKeys;
    for (QAction *a : f.findChildren<QAction *>())
        if (!a->shortcut().isEmpty())
            withKeys << a->objectName() + QLatin1Char('=') + a->shortcut().toString();
    // Sorted, so the result does not depend on the order in which findChildren comes across the
    // actions.
    withKeys.sort();
    QCOMPARE(withKeys, (QStringList{"mnuChDigt=Ctrl+D", "mnuHlpTcs=F1"}));

    // States at start.
    for (QAction *a : {f.mnuDwn, f.mnuUp, f.mnuSus, f.mnuBem, f.mnuEditDic, f.mnuEditUndo, f.mnuEditRedo})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    for (QAction *a : {f.mnuEditCut, f.mnuEditPaste, f.mnuBold, f.mnuUpper, f.mnuEditKorva,
                       f.mnuFullScreen, f.mnuHlpTcs, f.mnuFileAbout, f.mnuFind, f.mnuFont})
        QVERIFY2(a->isEnabled() && a->isVisible(), qPrintable(a->objectName()));
}

void TestForm1Edit::shortcutsReachTheirItems()
{
    Env env;
    Form1 &f = *env.form;
    f.show();
    // Shortcuts are delivered to the active window, so being shown is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    env.box()->setFocus();
    QSignalSpy fingering(f.mnuChDigt, &QAction::triggered);
    QSignalSpy help(f.mnuHlpTcs, &QAction::triggered);
    env.box()->setText(QStringLiteral("ab"));
    // A focused editor is asked first whether it wants the key for itself. If the box accepted it,
    // the action would not fire and its spy would stay at 0.
    QTest::keyClick(env.box(), Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(env.box(), Qt::Key_F1);
    QCOMPARE(fingering.count(), 1);
    QCOMPARE(help.count(), 1);
    QCOMPARE(env.box()->Text(), QStringLiteral("ab")); // the box did nothing with them
}

void TestForm1Edit::toolbarDesign()
{
    Env env;
    Form1 &f = *env.form;
    // The entry at i - 1 describes button i, and an empty string stands for a gap. All numbers in
    // this test, and in the others that use TB_Button, count from 1 with the gaps included.
    const QStringList keys{"", "New", "Open", "Save", "", "Cut", "Copy", "Paste", "Delete", "Find",
                           "", "Undo", "Redo", "", "Bold", "Italic", "Underline", "", "Left",
                           "Center", "Right", "", "Korva", "Tab", "Font", "Tune", "", "ChgTune1",
                           "ChgTune2", "", "Help", "FScreen", "Dic"};
    const QStringList tips{"", "New", "Open", "Save", "", "Cut", "Copy", "Paste", "Delete", "Find",
                           "", "Undo", "Redo", "", "Bold", "Italic", "Underline", "", "Left",
                           "Center", "Right", "", "Create Chord Notation", "Insert Tablature",
                           "Font", "Korvella Guitar Tuner", "", "Go Down a Half Step",
                           "Go Up a Half Step", "", "Help", "Full Screen", "Show Dictionary"};
    QCOMPARE(f.TB->actions().size(), Form1::TB_ButtonCount);
    // Disabled at the start are Undo and Redo (12, 13), the two half steps (28, 29) and the
    // dictionary (33), which match the menu items disabled in menuBar. The buttons that can stay
    // pressed are the three text attributes and the three alignments.
    const QSet<int> disabled{12, 13, 28, 29, 33}, checks{15, 16, 17, 19, 20, 21};
    for (int i = 1; i <= Form1::TB_ButtonCount; ++i) {
        QAction *b = f.TB_Button(i);
        QCOMPARE(b, f.TB->actions().at(i - 1));
        QCOMPARE(f.TB_Key(i), keys.at(i - 1));
        QCOMPARE(b->isSeparator(), keys.at(i - 1).isEmpty());
        if (b->isSeparator())
            continue;
        QCOMPARE(f.TB_ButtonByKey(keys.at(i - 1)), b);
        QCOMPARE(b->toolTip(), tips.at(i - 1));
        // Button 31, Help, exists but is hidden, so the numbers of the two behind it still count
        // it.
        QCOMPARE(b->isVisible(), i != 31);
        if (i == 31)
            b->setVisible(true); // a hidden action reads as disabled; shown, it is enabled
        QCOMPARE(b->isEnabled(), !disabled.contains(i));
        QCOMPARE(b->isCheckable(), checks.contains(i));
        QVERIFY(!b->isChecked());
    }
    QVERIFY(!f.TB_ButtonByKey(QStringLiteral("bold")));   // keys are exact
    // The gaps have empty keys, but an empty key must not find one of them.
    QVERIFY(!f.TB_ButtonByKey(QString()));
    // One below and one above the valid range of 1 to 33 give null.
    QVERIFY(!f.TB_Button(0) && !f.TB_Button(34));

    // The drop-down button and its menu.
    QMenu *menu = f.TB_Button(28)->menu();
    QVERIFY(menu);
    QCOMPARE(captionsOf(menu), (QStringList{">>    Use Sharps", "         Use Flats"}));
    QCOMPARE(f.TB_ButtonMenuItem(QStringLiteral("Sus")), menu->actions().at(0));
    QCOMPARE(f.TB_ButtonMenuItem(QStringLiteral("Bem")), menu->actions().at(1));
    // 19 to 21 release one another; a mouse-up with mixed alignment releases all three.
    QActionGroup *group = f.TB_Button(19)->actionGroup();
    QVERIFY(group && group == f.TB_Button(21)->actionGroup());
    // Bold, italic and underline can be combined, so they must not share a group that would
    // release one for another.
    QVERIFY(!f.TB_Button(15)->actionGroup());
}

void TestForm1Edit::toolbarPictures()
{
    Env env;
    Form1 &f = *env.form;
    // Our own drawings stand in where the icon theme has nothing (there is none here).
    QIcon::setThemeName(QString());
    for (int i = 1; i <= Form1::TB_ButtonCount; ++i) {
        QAction *b = f.TB_Button(i);
        if (b->isSeparator())
            continue;
        for (int side : {16, 32}) {
            const QImage img = b->icon().pixmap(QSize(side, side)).toImage();
            QVERIFY2(!img.isNull(), qPrintable(f.TB_Key(i)));
            // QIcon may return a picture smaller than the one asked for, but not a larger one. An
            // equal width shows that the icon really offers both sizes.
            QCOMPARE(img.width(), side);
            int opaque = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    opaque += qAlpha(img.pixel(x, y)) > 128;
            // At least a sixteenth of the area has to be drawn: more than 16 pixels at size 16 and
            // more than 64 at size 32. An empty or nearly transparent picture fails.
            QVERIFY2(opaque > side * side / 16, qPrintable(f.TB_Key(i)));
        }
        const QImage normal = b->icon().pixmap(QSize(16, 16)).toImage();
        const QImage off = b->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        // The disabled picture has to differ, or a button that cannot be used would look like one
        // that can.
        QVERIFY2(off != normal, qPrintable(f.TB_Key(i)));
    }
}

// The state is changed at the menu items or through the form and read at the toolbar, so the test
// fails if a button keeps a state of its own.
void TestForm1Edit::toolbarFollowsMenuItems()
{
    Env env;
    Form1 &f = *env.form;
    f.SetKeyChangeCommands(true);
    QVERIFY(f.TB_Button(28)->isEnabled() && f.TB_Button(29)->isEnabled());
    f.SetKeyChangeCommands(false);
    QVERIFY(!f.TB_Button(28)->isEnabled() && !f.TB_Button(29)->isEnabled());
    f.mnuEditDic->setEnabled(true);
    QVERIFY(f.TB_Button(33)->isEnabled());

    // Undo and Redo follow the history.
    env.box()->setFocus();
    // Typed as key events rather than set as text, so the edit passes through the box's own key
    // handling and enters the history.
    QTest::keyClicks(env.box(), QStringLiteral("ab"));
    QVERIFY(f.mnuEditUndo->isEnabled());
    QVERIFY(f.TB_Button(12)->isEnabled());
    f.TB_Button(12)->trigger();
    QVERIFY(f.TB_Button(13)->isEnabled());
    // Compared with the menu item and not with a fixed value, since steps to undo may be left
    // after the first.
    QCOMPARE(f.TB_Button(12)->isEnabled(), f.mnuEditUndo->isEnabled());
}

void TestForm1Edit::soundBeforeCommand_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("before"); // the probe when the click starts
    QTest::addColumn<QString>("after");

    // probe: text | bold | alignment | modified
    QTest::newRow("Cut") << 6 << "Hello world|0|0|0" << " world|0|0|1";
    // The alignment figures in these rows are 0 for left, 1 for right and 2 for centred.
    QTest::newRow("Delete") << 9 << "Hello world|0|0|0" << " world|0|0|1";
    QTest::newRow("Paste, a modal TAB expander")
        << 8 << "Hello world|0|0|0" << "pasted world|0|0|1";
    QTest::newRow("Bold") << 15 << "Hello world|0|0|0" << "Hello world|1|0|1";
    QTest::newRow("Center") << 20 << "Hello world|0|0|0" << "Hello world|0|2|1";
    QTest::newRow("Right") << 21 << "Hello world|0|0|0" << "Hello world|0|1|1";
}

// The click sound has to start before the command touches anything. The probe runs once from
// inside the player and once after the command. For Cut the first gives "Hello world|0|0|0", the
// second " world|0|0|1".
void TestForm1Edit::soundBeforeCommand()
{
    QFETCH(int, button);
    QFETCH(QString, before);
    QFETCH(QString, after);
    Env env;
    Form1 &f = *env.form;
    env.box()->setText(QStringLiteral("Hello world"));
    // Cleared after the text is set, so that a 1 in the last place of the probe can come only from
    // the command.
    f.setModifiedFlag(false);
    env.select(0, 5);
    // Needed by the Paste row; the other commands here do not read it.
    setClipboard(QStringLiteral("plain"));
    auto probe = [&] {
        // An invalid value means that the selection is partly bold, and it is reported as 0.
        const QVariant bold = env.box()->SelBold();
        QString s = env.box()->Text() + QLatin1Char('|')
            + (bold.isValid() && bold.toBool() ? QLatin1Char('1') : QLatin1Char('0'))
            + QLatin1Char('|') + QString::number(env.box()->SelAlignment().toInt())
            + QLatin1Char('|') + QLatin1Char(f.ModifiedFlag() ? '1' : '0');
        // Would appear in the log if a modal window were already open when the sound started. The
        // expected strings do not contain it, so the click must come before such a window.
        if (QApplication::activeModalWidget())
            s += QStringLiteral("|modal");
        return s;
    };
    env.sounds.probe = probe;
    f.TB_Button(button)->trigger();
    // The whole log is compared, so a second sound would fail as well.
    QCOMPARE(env.sounds.log, QStringList{QStringLiteral("click:") + before});
    QCOMPARE(probe(), after);
}

// Choosing a sign from the button's menu takes a snapshot but does not count as an edit: the
// document stays unmodified and the half step commands stay enabled. Both are set just before, so
// a change would show.
void TestForm1Edit::buttonMenuTakesSnapshotOnly()
{
    Env env;
    Form1 &f = *env.form;
    const int last = f.UndoLast();
    f.setModifiedFlag(false);
    f.SetKeyChangeCommands(true);
    f.TB_ButtonMenuItem(QStringLiteral("Bem"))->trigger();
    QCOMPARE(f.UndoLast(), last + 1);
    QVERIFY(!f.ModifiedFlag());
    QVERIFY(f.KeyChangeCommandsEnabled());
    QVERIFY(env.sounds.log.isEmpty()); // the menu of the button plays nothing
}

// ------------------------------------------------------------------ format commands

void TestForm1Edit::attributeToggles_data()
{
    QTest::addColumn<int>("attribute");  // 0 bold, 1 italic, 2 underline
    QTest::addColumn<QString>("formatted"); // none, part, all of "Hello" before the command
    QTest::addColumn<bool>("caret");     // nothing selected

    const char *names[] = {"Bold", "Italic", "Underline"};
    // Three attributes with four rows each make twelve. In the caret rows nothing is formatted
    // beforehand.
    for (int a = 0; a < 3; ++a) {
        for (const char *part : {"none", "part", "all"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 formatted").arg(QLatin1String(names[a]),
                                                                             QLatin1String(part))))
                << a << QString::fromLatin1(part) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, caret").arg(QLatin1String(names[a])))) << a << "none" << true;
    }
}

void TestForm1Edit::attributeToggles()
{
    QFETCH(int, attribute);
    QFETCH(QString, formatted);
    QFETCH(bool, caret);
    Env env;
    Form1 &f = *env.form;
    RichTextBox *box = env.box();
    using Get = QVariant (RichTextBox::*)() const;
    using Set = void (RichTextBox::*)(bool);
    // The three arrays share the order of the attribute column, bold, italic, underline, and so do
    // buttons 15 to 17. A change of order has to be made in all of them.
    const Get get[] = {&RichTextBox::SelBold, &RichTextBox::SelItalic, &RichTextBox::SelUnderline};
    const Set set[] = {&RichTextBox::setSelBold, &RichTextBox::setSelItalic, &RichTextBox::setSelUnderline};
    const std::function<void()> command[] = {[&] { f.mnuBold_Click(); }, [&] { f.mnuItalic_Click(); },
                                             [&] { f.mnuUnderline_Click(); }};
    QAction *button = f.TB_Button(15 + attribute);

    box->setText(QStringLiteral("Hello world"));
    if (formatted != QLatin1String("none")) {
        // "part" formats just "He", so that the selection of "Hello" made below is mixed.
        env.select(0, formatted == QLatin1String("part") ? 2 : 5);
        (box->*set[attribute])(true);
    }
    if (caret)
        env.select(11, 0);
    else
        env.select(0, 5);
    f.setModifiedFlag(false);
    const int last = f.UndoLast();

    command[attribute]();
    // The command switches the attribute off only if the whole selection has it; a mixed selection
    // is switched on throughout. With "He" bold the first command makes "Hello" bold and the
    // second makes it plain. At a caret in plain text it is switched on.
    const bool on = caret || formatted != QLatin1String("all");
    QCOMPARE((box->*get[attribute])(), QVariant(on));
    QCOMPARE(button->isChecked(), on);
    QVERIFY(f.ModifiedFlag());
    QCOMPARE(f.UndoLast(), last + 1);
    if (caret) {
        // Only what comes next takes it.
        env.select(0, 11);
        // The text already there must not have changed, so the whole line still reads as plain.
        QCOMPARE((box->*get[attribute])(), QVariant(false));
        return;
    }
    command[attribute]();
    QCOMPARE((box->*get[attribute])(), QVariant(!on));
    QCOMPARE(button->isChecked(), !on);
    QCOMPARE(box->Text(), QStringLiteral("Hello world"));
}

void TestForm1Edit::caseChange_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");

    QTest::newRow("upper") << true << "Am and c#m7" << 0 << 11 << "AM AND C#M7";
    QTest::newRow("upper, accents") << true << "Ça été" << 0 << 6 << "ÇA ÉTÉ";
    // QString's own toUpper turns this letter into "SS". That would lengthen the text and break
    // the check that the selection keeps its length.
    QTest::newRow("upper keeps ß one letter") << true << "Straße" << 0 << 6 << "STRAßE";
    QTest::newRow("lower, part") << false << "HELLO WORLD" << 6 << 5 << "HELLO world";
    // Four characters from position 1 are "B", CR, LF and "C", so the line break is counted in the
    // selection and comes through unchanged.
    QTest::newRow("lower, across lines") << false << "AB\r\nCD" << 1 << 4 << "Ab\r\ncD";
    QTest::newRow("lower, accents") << false << "ÀÉÎÕÜ" << 0 << 5 << "àéîõü";
    QTest::newRow("nothing selected") << true << "abc" << 1 << 0 << "abc";
}

void TestForm1Edit::caseChange()
{
    QFETCH(bool, upper);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, result);
    Env env;
    Form1 &f = *env.form;
    env.box()->setText(text);
    env.select(start, length);
    f.setModifiedFlag(false);
    const int last = f.UndoLast();
    upper ? f.mnuUpper_Click() : f.mnuLowe_Click();
    QCOMPARE(env.box()->Text(), result);
    // The changed text stays selected, so the command can be repeated or reversed at once.
    QCOMPARE(env.box()->SelStart(), start);
    QCOMPARE(env.box()->SelLength(), length);
    // This holds for the row with nothing selected too: the text is the same, yet the command
    // marks the document and takes a snapshot.
    QVERIFY(f.ModifiedFlag());
    QCOMPARE(f.UndoLast(), last + 1);
}

void TestForm1Edit::copyCutDeleteSelectAll()
{
    Env env;
    Form1 &f = *env.form;
    // On an empty document the command must give an empty selection and not fail.
    f.mnuSelectAll_Click();
    QCOMPARE(env.box()->SelStart(), 0);
    QCOMPARE(env.box()->SelLength(), 0);

    env.box()->setText(QStringLiteral("one\r\ntwo"));
    f.mnuSelectAll_Click();
    // Three letters, CR and LF, and three letters again.
    QCOMPARE(env.box()->SelLength(), 8);

    f.setModifiedFlag(false);
    int last = f.UndoLast();
    env.select(0, 3);
    f.mnuEditCopy_Click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    // Copying has to offer RTF next to the plain text, or the formatting would be lost on pasting.
    QVERIFY(RichTextBox::OffersRtf(QGuiApplication::clipboard()->mimeData()));
    QVERIFY(!f.ModifiedFlag());
    QCOMPARE(f.UndoLast(), last);

    f.mnuEditCut_Click();
    QCOMPARE(env.box()->Text(), QStringLiteral("\r\ntwo"));
    QVERIFY(f.ModifiedFlag());
    // Raises the expected number along with the check, so the deletion further down is measured
    // from here.
    QCOMPARE(f.UndoLast(), ++last);

    f.setModifiedFlag(false);
    // After the cut the text begins with the line break, so "two" starts at position 2.
    env.select(2, 3);
    f.mnuEditDelete_Click();
    QCOMPARE(env.box()->Text(), QStringLiteral("\r\n"));
    QVERIFY(f.ModifiedFlag());
    QCOMPARE(f.UndoLast(), ++last);
}

// Alignment belongs to a line, so a caret without a selection is enough to set it.
void TestForm1Edit::alignmentButtons()
{
    Env env;
    Form1 &f = *env.form;
    env.box()->setText(QStringLiteral("a\r\nb"));
    env.select(0, 0);
    f.TB_Button(20)->trigger();
    QCOMPARE(env.box()->SelAlignment(), QVariant(int(RichTextBox::rtfCenter)));
    QVERIFY(f.TB_Button(20)->isChecked());
    // Clicking the pressed button again keeps it pressed and the alignment as it is.
    f.TB_Button(20)->trigger();
    QVERIFY(f.TB_Button(20)->isChecked());
    QCOMPARE(env.box()->SelAlignment(), QVariant(int(RichTextBox::rtfCenter)));
    f.TB_Button(19)->trigger();
    QVERIFY(f.TB_Button(19)->isChecked() && !f.TB_Button(20)->isChecked());
    QCOMPARE(env.box()->SelAlignment(), QVariant(int(RichTextBox::rtfLeft)));
    // Position 3 is "b": the letter "a" takes 0 and the line break 1 and 2.
    env.select(3, 0);
    QCOMPARE(env.box()->SelAlignment(), QVariant(int(RichTextBox::rtfLeft))); // line 2 untouched
}

// ------------------------------------------------------------------ typing font

void TestForm1Edit::typingFontRule_data()
{
    QTest::addColumn<QString>("clipboard");  // empty, plain, rtf
    QTest::addColumn<bool>("selection");     // "world" selected, else the caret at the end
    QTest::addColumn<QString>("trigger");    // key x, key Esc, key Ctrl+F, key Ctrl+A, tick, mouse-up
    QTest::addColumn<bool>("applied");

    // Three clipboards, with and without a selection, and six triggers make 36 rows. RTF on the
    // clipboard suspends the rule in all of them, so that the formatting at the caret is left
    // alone as long as formatted text waits to be pasted.
    for (const char *clip : {"empty", "plain", "rtf"}) {
        const bool noRtf = QByteArray(clip) != "rtf";
        for (bool sel : {false, true}) {
            auto row = [&](const char *trigger, bool applied) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(QLatin1String(clip),
                                  sel ? QLatin1String("selection") : QLatin1String("caret"),
                                  QLatin1String(trigger))))
                    << QString::fromLatin1(clip) << sel << QString::fromLatin1(trigger) << applied;
            };
            // Typing replaces the selection, so the new character takes the typing font here too.
            // The other triggers leave the selection standing and must not reformat it.
            row("key x", noRtf);
            row("key Esc", noRtf && !sel);
            row("key Ctrl+F", noRtf && !sel);
            // Ctrl+A is left out even at a caret, because the whole text is selected afterwards
            // and would be reformatted.
            row("key Ctrl+A", false);
            row("tick", noRtf && !sel);
            row("mouse-up", noRtf && !sel);
        }
    }
}

void TestForm1Edit::typingFontRule()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, selection);
    QFETCH(QString, trigger);
    QFETCH(bool, applied);
    Env env;
    Form1 &f = *env.form;
    f.Timer1.stop(); // ticks only where the row says so
    // Red 14-point text in another family is the starting point, so applying the typing font
    // changes all three properties isTyping looks at.
    env.fill();
    if (selection)
        env.select(6, 5);
    setClipboard(clipboard);
    RichTextBox *box = env.box();
    box->setFocus();

    if (trigger == QLatin1String("key x"))
        QTest::keyClick(box, Qt::Key_X);
    else if (trigger == QLatin1String("key Esc"))
        QTest::keyClick(box, Qt::Key_Escape);
    else if (trigger == QLatin1String("key Ctrl+F"))
        ctrlKey(box, Qt::Key_F);
    else if (trigger == QLatin1String("key Ctrl+A"))
        ctrlKey(box, Qt::Key_A);
    else if (trigger == QLatin1String("tick"))
        f.Timer1_Timer();
    else
        f.rtftext_MouseUp(Qt::LeftButton, {}, 1, 1);

    if (trigger == QLatin1String("key x")) {
        // The typed character shows the formatting it took.
        const QString text = box->Text();
        QCOMPARE(text, selection ? QStringLiteral("Hello x") : QStringLiteral("Hello worldx"));
        // The typed letter is the last character in both cases: index 11 in "Hello worldx" and 6
        // in "Hello x".
        QCOMPARE(isTyping(formatAt(box, int(text.size()) - 1)), applied);
        return;
    }
    if (trigger == QLatin1String("key Ctrl+A")) {
        QCOMPARE(box->SelLength(), 11);
        for (int i = 0; i < 11; ++i)
            QVERIFY(!isTyping(formatAt(box, i)));
        // The format that the next typed character would take must be unchanged as well.
        QVERIFY(!isTyping(box->currentCharFormat()));
        return;
    }
    QCOMPARE(box->Text(), QStringLiteral("Hello world"));
    if (selection) {
        // A selection left in place keeps its formatting.
        QCOMPARE(box->SelLength(), 5);
        // Index 8 lies inside "world", which takes 6 to 10.
        QVERIFY(!isTyping(formatAt(box, 8)));
    }
    QCOMPARE(isTyping(box->currentCharFormat()), applied);
    if (applied && !selection) {
        // Bold, italic and underline at the caret stay as they are.
        box->setSelBold(true);
        // A further tick with bold switched on at the caret: the rule sets family, size and colour
        // and must not reset the rest.
        f.Timer1_Timer();
        QCOMPARE(box->SelBold(), QVariant(true));
    }
}

void TestForm1Edit::pasteRoute_data()
{
    QTest::addColumn<QString>("clipboard");   // what the clipboard holds
    QTest::addColumn<QString>("typed");       // typed before the paste
    QTest::addColumn<bool>("byKey");          // Ctrl+V, else the menu
    QTest::addColumn<QString>("text");        // the document after it
    QTest::addColumn<QString>("clipAfter");   // the clipboard's text after it
    QTest::addColumn<int>("snapshots");

    // (the TAB expander ends every line it gives with CR LF)
    QTest::newRow("plain with TABs") << "a\tb\r\nc" << "" << false << "a\tb\r\nc"
                                     << "a       b\r\nc\r\n" << 2;
    // The TAB reaches to column 8, so one letter is followed by seven blanks. The expanded text is
    // left on the clipboard while the document keeps the TAB.
    QTest::newRow("plain by Ctrl+V") << "a\tb" << "" << true << "a\tb" << "a       b\r\n" << 2;
    // RTF goes in as it is: one snapshot instead of two, and the clipboard's text is not
    // rewritten.
    QTest::newRow("rtf") << "<rtf>" << "" << false << "pasted" << "pasted" << 1;
    QTest::newRow("rtf by Ctrl+V") << "<rtf>" << "" << true << "pasted" << "pasted" << 1;
    // Even with nothing to paste, two snapshots are taken and the document counts as modified.
    QTest::newRow("empty clipboard") << "" << "" << false << "" << "" << 2;
    QTest::newRow("empty clipboard by Ctrl+V, after typing") << "" << "xy" << true << "xy" << "" << 2;
    // The line end that the expander adds shows up on the clipboard but not in the document.
    QTest::newRow("after typing") << "Am" << "G " << false << "G Am" << "Am\r\n" << 2;
}

void TestForm1Edit::pasteRoute()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, typed);
    QFETCH(bool, byKey);
    QFETCH(QString, text);
    QFETCH(QString, clipAfter);
    QFETCH(int, snapshots);
    Env env;
    Form1 &f = *env.form;
    RichTextBox *box = env.box();
    box->setFocus();
    if (!typed.isEmpty())
        QTest::keyClicks(box, typed);
    // "<rtf>" is a mark for the formatted sample from setClipboard and not text to be pasted.
    if (clipboard == QLatin1String("<rtf>"))
        setClipboard(QStringLiteral("rtf"));
    else if (clipboard.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(clipboard);
    // Read after the typing, which may add snapshots of its own.
    const int last = f.UndoLast();

    if (byKey) {
        ctrlKey(box, Qt::Key_V);
        // The key route may finish in a later round of the event loop, so the number is polled.
        // The wait that follows would let a second paste, for instance one by the box itself,
        // raise the number again and fail the comparison below.
        QTRY_COMPARE(f.UndoLast(), last + snapshots);
        QTest::qWait(20); // and nothing more comes
    } else {
        f.mnuEditPaste_Click();
    }

    QCOMPARE(box->Text(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipAfter);
    QCOMPARE(f.UndoLast(), last + snapshots);
    // The second box must be left empty by the paste.
    QVERIFY(f.rtftext2->Text().isEmpty());
    QVERIFY(f.ModifiedFlag());
    if (clipboard == QLatin1String("<rtf>")) {
        // With its own formatting: bold, blue, 14 points.
        const QTextCharFormat fmt = formatAt(box, 0);
        QCOMPARE(fmt.fontWeight(), int(QFont::Bold));
        QCOMPARE(fmt.foreground().color(), QColor(Qt::blue));
        QCOMPARE(fmt.fontPointSize(), 14.0);
    } else if (!text.isEmpty()) {
        QVERIFY(isTyping(formatAt(box, int(text.size()) - 1)));
    }
}

// The five steps build on each other: the cut leaves " world" for the paste with an empty
// clipboard, and Ctrl+A then selects what remained.
void TestForm1Edit::ctrlKeys()
{
    Env env;
    Form1 &f = *env.form;
    // Without this a tick could change the format at the caret between two steps.
    f.Timer1.stop();
    RichTextBox *box = env.box();
    env.fill();
    box->setFocus();
    // Ctrl+C copies the selection with its own formatting and leaves it alone.
    env.select(0, 5);
    ctrlKey(box, Qt::Key_C);
    QVERIFY(!isTyping(formatAt(box, 2)));
    // The copied RTF has to name the font of the text, not the typing font.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf")).contains("DejaVu Serif"));
    // Ctrl+X cuts it, once.
    ctrlKey(box, Qt::Key_X);
    QCOMPARE(box->Text(), QStringLiteral(" world"));
    // An empty clipboard never takes back the last edit.
    QGuiApplication::clipboard()->clear();
    // Snapshots are taken around a paste, so this makes sure that an empty one does not end in an
    // earlier state of the text.
    ctrlKey(box, Qt::Key_V);
    QTest::qWait(20);
    QCOMPARE(box->Text(), QStringLiteral(" world"));
    // Ctrl+A selects everything.
    ctrlKey(box, Qt::Key_A);
    QCOMPARE(box->SelStart(), 0);
    // The blank and the five letters of " world".
    QCOMPARE(box->SelLength(), 6);
}

// ------------------------------------------------------------------ mouse

void TestForm1Edit::contextMenuOnRightPress()
{
    Env env;
    Form1 &f = *env.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // In a scroll area the mouse events go to the viewport, not to the box itself.
    QWidget *view = env.box()->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, 20));
    // A complete left click first, to show that the menu answers the right button and not any
    // press.
    QVERIFY(!f.mnuEdit->isVisible());
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(20, 20));
    // Polled, since the menu may open in a later round of the event loop.
    QTRY_VERIFY(f.mnuEdit->isVisible());
    // Two placements are accepted: the menu starts exactly at the pointer, or it covers a point
    // one pixel further in, as it may when it was moved to fit the screen.
    QVERIFY(f.mnuEdit->geometry().contains(view->mapToGlobal(QPoint(20, 20)) + QPoint(1, 1))
            || f.mnuEdit->geometry().topLeft() == view->mapToGlobal(QPoint(20, 20)));
    // An open popup would keep taking the mouse and key input, so it is closed before the test
    // ends.
    f.mnuEdit->hide();
    // Qt's own context menu never shows.
    QCOMPARE(env.box()->contextMenuPolicy(), Qt::PreventContextMenu);
}

void TestForm1Edit::mouseUpSetsToolbarStates_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("pressed");   // the buttons pressed afterwards

    // "ab" bold, line 1 centred; "cd" plain, line 2 right-aligned.
    QTest::newRow("in the bold centred line") << 0 << 2 << "15 20";
    // "ab" takes 0 and 1, the line break 2 and 3, "cd" 4 and 5, so this caret stands between "c"
    // and "d".
    QTest::newRow("caret in the plain right line") << 5 << 0 << "21";
    // Covers both lines with their different alignments and has bold only in part, so no button
    // may be pressed.
    QTest::newRow("over both lines") << 0 << 6 << "";
    QTest::newRow("part bold") << 1 << 4 << "";
}

void TestForm1Edit::mouseUpSetsToolbarStates()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, pressed);
    Env env;
    Form1 &f = *env.form;
    RichTextBox *box = env.box();
    box->setText(QStringLiteral("ab\r\ncd"));
    env.select(0, 2);
    box->setSelBold(true);
    box->setSelAlignment(RichTextBox::rtfCenter);
    env.select(4, 0);
    box->setSelAlignment(RichTextBox::rtfRight);
    // Italic and Left start out pressed, which is wrong for the rows, so the mouse-up has to
    // release buttons as well as press them.
    for (int i : {15, 16, 17, 19, 20, 21})
        f.TB_Button(i)->setChecked(i == 16 || i == 19);
    env.select(start, length);
    f.rtftext_MouseUp(Qt::LeftButton, {}, 0, 0);
    QStringList on;
    for (int i : {15, 16, 17, 19, 20, 21})
        if (f.TB_Button(i)->isChecked())
            on << QString::number(i);
    QCOMPARE(on.join(QLatin1Char(' ')), pressed);
}

QTEST_MAIN(TestForm1Edit)
#include "tst_form1_edit.moc"
