// The main window: start-up, the File menu with its save prompt, closing, the undo history
// and the recent-files menu, all driven headless through the scripted dialog service.

#include "form1.h"
#include "frmfind.h"

#include "appfolders.h"
#include "inisettings.h"
#include "paths.h"
#include "richtextbox.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

// A file that cannot be opened reads as empty, so comparing with expected bytes also fails when
// the file is missing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The checks return from this helper alone. A failed write marks the test as failed, but the
// caller carries on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// Shows in the text box as "Am   C", a line break and "Hello song". Several tests compare with
// that text or search it for "Hello song".
const QByteArray SongRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 Am   C\\par Hello song}";

// One window with its own recent-files file, its dialogs scripted.
struct Env
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope{&dialogs};
    // Declared last and so destroyed first, while the dialog service it was given and the folder
    // with its recent-files file still exist.
    std::unique_ptr<Form1> form;

    // With load set to false a test can put files in the folder before it calls Form_Load itself.
    // The command line has to be set first because Form_Load acts on it.
    explicit Env(const QString &commandLine = QString(), bool load = true)
    {
        form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        form->setCommandLine(commandLine);
        if (load)
            form->Form_Load();
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    // Writes the same RTF whatever the extension says. QVERIFY cannot be used here, as it returns
    // without a value, so a failed write shows up later when the file is opened.
    QString song(const QString &name = QStringLiteral("Song.kvn")) const
    {
        const QString p = file(name);
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(SongRtf);
        return p;
    }
    // The user types text at the end, one key release per character.
    void type(const QString &text)
    {
        // The caret goes to the end first, so the typing appends wherever a test left it. Each
        // character's release adds one undo position, so "ab" in a fresh window leads to position
        // 3.
        form->rtftext->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->rtftext, text);
    }
    // The check for an empty list is needed because calling last() on one is not allowed.
    QString lastText() const { return dialogs.shown().isEmpty() ? QString() : dialogs.shown().last().text; }
    // File dialogs are recorded in the same list, so message boxes have to be counted by kind. The
    // comparison adds 1 or 0.
    int messages() const
    {
        int n = 0;
        for (const auto &s : dialogs.shown())
            n += s.kind == ScriptedDialogService::Kind::Message;
        return n;
    }
};

// A folder nobody may write into; under root a chmod is not enough.
QString readOnlyFolder(QTemporaryDir &dir)
{
    const QString p = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(p);
    // The owner may read and enter the folder but not create files in it.
    QFile::setPermissions(p, QFile::ReadOwner | QFile::ExeOwner);
    // Tries whether the permissions hold. If the probe can be created, the process runs with
    // rights that ignore them, so the probe is removed and /proc serves instead, where even root
    // cannot create an ordinary file.
    QFile probe(p + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        return QStringLiteral("/proc");
    }
    return p;
}

// Puts at path what is no document: a folder, a pipe nobody writes to, or a file of the
// given size (sparse).
void makeNoDocument(const QString &kind, const QString &path, qint64 size = RichTextBox::MaxFileBytes + 1)
{
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a pipe for reading normally blocks until a writer comes, so a program that
        // opened it carelessly would hang here. The C call needs the name in the file system's
        // encoding.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Kinds other than "folder" and "fifo" end up here, for example "large.kvn" or "huge".
        // Resizing sets the length without writing data, so the default of one byte over the limit
        // costs almost no disk space.
        QVERIFY(big.resize(size));
    }
}

} // namespace

// Tests follow one pattern: build an Env, queue the answers the dialogs will give, call the menu
// handler or send the events, then look at the window and at what the dialogs recorded. Answers
// must be queued before the call that shows the dialog. A pending() of 0 afterwards proves that
// the expected dialogs really appeared. Undo positions count from 1, and position 1 holds the
// document as it was when the history began.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startupWithoutCommandLine();
    void commandLineWithoutDocument_data();
    void commandLineWithoutDocument();
    void startupWithCommandLine_data();
    void startupWithCommandLine();
    void startupStepsFailingGoOn_data();
    void startupStepsFailingGoOn();

    void newPrompt_data();
    void newPrompt();
    void newWhileUnmodifiedKeepsHistory();

    void openThroughDialog_data();
    void openThroughDialog();
    void openPromptNoThenCancel();
    void openBadInput_data();
    void openBadInput();

    void saveAsWriters_data();
    void saveAsWriters();
    void saveAsProposal_data();
    void saveAsProposal();
    void saveWritesRtfUnderItsName();
    void failedSave_data();
    void failedSave();

    void closing_data();
    void closing();

    void undoTypingAndRedo();
    void undoThenEditDropsRedoTail();
    void releasesThatChangeNothing_data();
    void releasesThatChangeNothing();
    void undoRestoresCaretOnly();
    void undoAcrossNewAndOpen();
    void undoSkipsLostSnapshots();
    void longHistoryStepsThroughEveryState();
    void closeWithoutHistoryKeepsText();
    void fullHistoryDropsOldest();
    void snapshotFilesArePrivate();
    void saveAsDisabledOnEmptiedDocument();
    void backup2KeepsKeyCommands();
    void editsWithoutKeyReleaseAreGuarded_data();
    void editsWithoutKeyReleaseAreGuarded();
    void keyReleaseAfterNewOnEmptyDocument();
    void failedSnapshotKeepsFullHistory();
    void enterAfterUndo();
    void findWindow();
    void selectionFillsTheFindText();
    void replacementsTakeSnapshots();
    void closingWaitsForReplaceAll();

    void recentList();
    void recentOpenMissing();
    void recentOpenFails_data();
    void recentOpenFails();
    void recentOpenImport_data();
    void recentOpenImport();
    void recentFailedSaveKeepsEntry();
    void cleanRecentList();

    void notationFont_data();
    void notationFont();
};

void TestForm1::initTestCase()
{
    // Test mode sends QStandardPaths to separate folders, so the user's own settings stay
    // untouched. The application name is part of such paths and is therefore set before a test
    // asks for one.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("Korvella"));
}

void TestForm1::init()
{
    // QTest calls init before each data row as well as before each plain test, so settings written
    // by one row cannot reach the next. Removing a file that is not there merely returns false.
    QFile::remove(SettingsIni());
    QFile::remove(RegistryFile());
}

// ------------------------------------------------------------------ start-up

void TestForm1::startupWithoutCommandLine()
{
    Env env;
    Form1 &f = *env.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Chord Notation - Korvella"));
    QVERIFY(!f.ModifiedFlag());
    QVERIFY(!f.mnuEditUndo->isEnabled());
    QVERIFY(!f.mnuEditRedo->isEnabled());
    // The empty document already has its snapshot at position 1, so Undo can return to it after
    // the first edit.
    QCOMPARE(f.UndoLast(), 1);
    QCOMPARE(f.CurrentFile(), QString());
    // No recent-files file: only "(Empty)", disabled; the clean item and its separator hidden.
    QVERIFY(f.mnuRecentFile[0]->isVisible());
    QVERIFY(!f.mnuRecentFile[0]->isEnabled());
    QCOMPARE(f.mnuRecentFile[0]->text(), QStringLiteral("(Empty)"));
    // Item 0 is the "(Empty)" entry, and items 1 to 8 are the places for files.
    for (int i = 1; i <= 8; ++i)
        QVERIFY(!f.mnuRecentFile[i]->isVisible());
    QVERIFY(!f.mnuReset->isVisible());
    QVERIFY(!f.mnuLn->isVisible());
    QVERIFY(!f.KeyChangeCommandsEnabled());
    // Closing ends at once, without a prompt.
    f.close();
    QVERIFY(f.processEnded());
    QCOMPARE(env.dialogs.shown().size(), 0);
}

void TestForm1::commandLineWithoutDocument_data()
{
    QTest::addColumn<QString>("commandLine");
    // None of these rows names a file once blanks and double quotes are taken away, so start-up
    // must behave as it does without a command line, and no message may appear.
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("a lone double quote") << "\"";
    QTest::newRow("two double quotes") << " \"\" ";
}

void TestForm1::commandLineWithoutDocument()
{
    QFETCH(QString, commandLine);
    Env env(commandLine);
    Form1 &f = *env.form;
    QCOMPARE(f.CurrentFile(), QString());
    QCOMPARE(f.windowTitle(), QStringLiteral("Chord Notation - Korvella"));
    QCOMPARE(f.UndoLast(), 1);
    QVERIFY(!f.ModifiedFlag());
    QCOMPARE(env.dialogs.shown().size(), 0);
}

void TestForm1::startupWithCommandLine_data()
{
    // An empty name stands for a file that does not exist, and a name starting with "/" is used as
    // it is. The others are created in a temporary folder first.
    QTest::addColumn<QString>("name");     // what the command line names (see below)
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("messages");

    QTest::newRow("quoted path with a blank") << "My Song.kvn" << true << true << 0;
    QTest::newRow("bare path") << "song.rtf" << false << true << 0;
    // The TAB must still be in the text and the history must have one position. Opening the same
    // kind of file through the third dialog filter gives expanded text and two positions.
    QTest::newRow("txt is not imported") << "plain.txt" << false << true << 0;
    // A name that is no file ends the route silently; a file that cannot be a document
    // says why, and never hangs or runs out of memory.
    QTest::newRow("missing file") << "" << true << false << 0;
    QTest::newRow("a folder") << "folder" << true << false << 0;
    QTest::newRow("a pipe with no writer") << "fifo" << false << false << 1;
    QTest::newRow("an endless device") << "/dev/zero" << false << false << 1;
    QTest::newRow("over the file limit") << "large.kvn" << false << false << 1;
    // Here both happen: the readable part is loaded under its name, and one message reports the
    // damage.
    QTest::newRow("damaged RTF opens with a message") << "broken.kvn" << false << true << 1;
}

void TestForm1::startupWithCommandLine()
{
    QFETCH(QString, name);
    QFETCH(bool, quoted);
    QFETCH(bool, loads);
    QFETCH(int, messages);

    // A folder apart from the one in Env, because the file must exist before Env is built: its
    // constructor already runs Form_Load.
    QTemporaryDir dir;
    QString path = name.startsWith(QLatin1Char('/'))
        ? name
        : dir.filePath(name.isEmpty() ? QStringLiteral("gone.kvn") : name);
    if (name == QLatin1String("folder") || name == QLatin1String("fifo")
        || name == QLatin1String("large.kvn")) {
        makeNoDocument(name, path);
    } else if (name == QLatin1String("broken.kvn")) {
        // Two groups are opened and neither is closed, so the RTF ends in the middle of bold text.
        writeFile(path, "{\\rtf1 Hello song {\\b half");
    } else if (!name.isEmpty() && !name.startsWith(QLatin1Char('/'))) {
        writeFile(path, name.endsWith(QLatin1String(".txt")) ? QByteArray("a\tb\r\n") : SongRtf);
    }
    // The quoted form also gets blanks around the quotes, which must not become part of the path.
    const QString cmd = quoted ? QStringLiteral("  \"%1\" ").arg(path) : path;

    Env env(cmd);
    Form1 &f = *env.form;
    QVERIFY(!f.ModifiedFlag());
    QCOMPARE(f.UndoLast(), 1);
    QVERIFY(!f.mnuEditUndo->isEnabled());
    QVERIFY(f.mnuRecentFile[0]->isVisible()); // the list is not touched
    QCOMPARE(env.messages(), messages);
    // The message has to name the file, so that the user knows which one was refused or found
    // damaged.
    if (messages)
        QVERIFY(env.lastText().contains(path));
    if (loads) {
        QCOMPARE(f.CurrentFile(), path);
        QCOMPARE(f.windowTitle(), QFileInfo(path).fileName() + QStringLiteral(" - Korvella"));
        if (name.endsWith(QLatin1String(".txt")))
            QCOMPARE(f.rtftext->Text(), QStringLiteral("a\tb\r\n"));
        else
            QVERIFY(f.rtftext->Text().contains(QStringLiteral("Hello song")));
        QCOMPARE(f.LastOpenDir(), dir.path());
    } else {
        // After a refusal the window must look like one started without a command line, with no
        // trace of the name that failed.
        QCOMPARE(f.CurrentFile(), QString());
        QCOMPARE(f.windowTitle(), QStringLiteral("Chord Notation - Korvella"));
        QCOMPARE(f.rtftext->Text(), QString());
    }
}

void TestForm1::startupStepsFailingGoOn_data()
{
    QTest::addColumn<bool>("documentExists");  // the command line names a document
    QTest::addColumn<bool>("badRecentList");   // Korvella.INI is not text
    QTest::addColumn<bool>("badSettings");     // the settings file is not text

    QTest::newRow("both files damaged, document opens") << true << true << true;
    QTest::newRow("recent list damaged, document opens") << true << true << false;
    QTest::newRow("settings damaged, document opens") << true << false << true;
    QTest::newRow("both files damaged, document missing") << false << true << true;
}

// A step of the start-up that fails never keeps the later ones from running: the document is
// still opened, the recent files still loaded, the first snapshot still taken, and each
// failure is said once.
void TestForm1::startupStepsFailingGoOn()
{
    QFETCH(bool, documentExists);
    QFETCH(bool, badRecentList);
    QFETCH(bool, badSettings);

    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("Start song.kvn"));
    if (documentExists)
        writeFile(doc, SongRtf);
    // The length is given because the data contains zero bytes, at which a constructor that takes
    // just the pointer would stop.
    const QByteArray damaged("[Recent Files]\nRecentFile1=/a.kvn\n\0\0\xfe", 36);
    // Loading is put off so that the damaged files can be laid down first. Form_Load is called
    // further down.
    Env env(QStringLiteral("\"%1\"").arg(doc), false);
    const QString recent = env.file(QStringLiteral("Korvella.INI"));
    if (badRecentList)
        writeFile(recent, damaged);
    else
        writeFile(recent, "[Recent Files]\nRecentFile1=/listed.kvn\n");
    if (badSettings) {
        // Opening a file for writing does not create its folder, so the settings folder has to
        // exist first.
        QVERIFY(EnsureConfigFolder());
        writeFile(SettingsIni(), QByteArray("[Option]\nTela=0\n\0\xff", 18));
    } else {
        // The value 0 selects Courier New, which differs from the default font. The font check
        // below can therefore tell whether the settings were read.
        QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), QStringLiteral("0")));
    }
    Form1 &f = *env.form;
    f.Form_Load();

    // The document named on the command line.
    if (documentExists) {
        QCOMPARE(f.CurrentFile(), doc);
        QCOMPARE(f.windowTitle(), QStringLiteral("Start song.kvn - Korvella"));
        QVERIFY(f.rtftext->Text().contains(QStringLiteral("Hello song")));
    } else {
        QCOMPARE(f.CurrentFile(), QString());
        QCOMPARE(f.windowTitle(), QStringLiteral("Chord Notation - Korvella"));
    }
    // The first snapshot, the flag and the history's items.
    QCOMPARE(f.UndoLast(), 1);
    QCOMPARE(f.UndoCurrent(), 1);
    // The position must have its file on disk. A count alone would not show that the snapshot was
    // written.
    QVERIFY(QFile::exists(f.UndoFile(1)));
    QVERIFY(!f.ModifiedFlag());
    QVERIFY(!f.mnuEditUndo->isEnabled());
    QVERIFY(!f.mnuEditRedo->isEnabled());
    // The recent files: a damaged list reads as empty and is left as it was on disk.
    if (badRecentList) {
        QVERIFY(f.mnuRecentFile[0]->isVisible());
        QVERIFY(!f.mnuRecentFile[1]->isVisible());
        QVERIFY(!f.mnuReset->isVisible());
        QVERIFY(!f.mnuLn->isVisible());
        // The damaged list still contains a readable entry for /a.kvn. It must neither be shown
        // nor lead to the file being written anew, which could destroy what is left of it.
        QCOMPARE(readAll(recent), damaged);
    } else {
        QCOMPARE(f.mnuRecentFile[1]->text(), QStringLiteral("/listed.kvn"));
        QVERIFY(f.mnuRecentFile[1]->isVisible());
        QVERIFY(!f.mnuRecentFile[0]->isVisible());
        QVERIFY(f.mnuReset->isVisible());
    }
    // The notation font: the default when the settings cannot be read.
    QCOMPARE(f.NotationFont(), badSettings ? QStringLiteral("Lucida Console") : QStringLiteral("Courier New"));
    // One message for each failure, naming what failed.
    QStringList texts;
    for (const auto &shown : env.dialogs.shown()) {
        QCOMPARE(shown.kind, ScriptedDialogService::Kind::Message);
        QCOMPARE(shown.buttons, MsgButtons::OK);
        texts << shown.text;
    }
    // A missing command-line document ends its route silently.
    QCOMPARE(texts.size(), int(badRecentList) + int(badSettings));
    // Counts the messages that contain a given path, so that each message can be tied to the file
    // that caused it.
    auto mentions = [&texts](const QString &what) {
        return std::count_if(texts.cbegin(), texts.cend(),
                             [&what](const QString &t) { return t.contains(what); });
    };
    QCOMPARE(mentions(doc), 0);
    if (badRecentList)
        QCOMPARE(mentions(recent), 1);
    if (badSettings)
        QCOMPARE(mentions(SettingsIni()), 1);
}

// ------------------------------------------------------------------ New

void TestForm1::newPrompt_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("answer");          // MsgAnswer; -1: the box is closed unanswered
    QTest::addColumn<bool>("saveAsCancelled"); // untitled Yes: the Save As dialog is cancelled
    QTest::addColumn<bool>("replaced");

    QTest::newRow("untitled, Cancel") << false << int(MsgAnswer::Cancel) << false << false;
    QTest::newRow("untitled, box closed") << false << -1 << false << false;
    QTest::newRow("named, No") << true << int(MsgAnswer::No) << false << true;
    QTest::newRow("named, Yes saves") << true << int(MsgAnswer::Yes) << false << true;
    QTest::newRow("untitled, Yes, Save As cancelled") << false << int(MsgAnswer::Yes) << true << false;
    // The text goes to the newly chosen name before the document is replaced, so this row ends
    // like the named one that saves.
    QTest::newRow("untitled, Yes, Save As chosen") << false << int(MsgAnswer::Yes) << false << true;
}

void TestForm1::newPrompt()
{
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(bool, saveAsCancelled);
    QFETCH(bool, replaced);

    Env env(QString(), true);
    Form1 &f = *env.form;
    QString path;
    if (named) {
        // Opening the file through the dialog gives the document its name, so that the Yes answer
        // can save without asking for one.
        path = env.song();
        env.dialogs.queueFile(path, 1);
        f.mnuFileOpen_Click();
        QCOMPARE(f.CurrentFile(), path);
    }
    env.type(QStringLiteral("xy"));
    QVERIFY(f.ModifiedFlag());
    const QString before = f.rtftext->Text();
    const QString title = f.windowTitle();
    // Forgets the Open dialog of the named rows, so that the first entry recorded below is the
    // save prompt.
    env.dialogs.clear();

    // For -1 nothing is queued, which stands for a box closed unanswered. Its row expects the same
    // outcome as Cancel: the document stays.
    if (answer >= 0)
        env.dialogs.queueAnswer(MsgAnswer(answer));
    const QString savedAs = env.file(QStringLiteral("New name.kvn"));
    // Only an untitled document answered with Yes needs a name. Queuing a file in another row
    // would leave it unused and fail the pending() check.
    if (!named && answer == int(MsgAnswer::Yes)) {
        if (saveAsCancelled)
            env.dialogs.queueFileCancel();
        else
            env.dialogs.queueFile(savedAs, 1);
    }
    f.mnuFileNew_Click();

    const auto &prompt = env.dialogs.shown().first();
    QCOMPARE(prompt.title, QStringLiteral(" Korvella"));
    QCOMPARE(prompt.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(prompt.icon, MsgIcon::None);
    QCOMPARE(prompt.text, named ? QStringLiteral("Save changes to Song.kvn?")
                                : QStringLiteral("Save changes to Chord Notation?"));
    // Shows that the queued answer was taken and, in the untitled Yes rows, that the Save As
    // dialog really came up.
    QCOMPARE(env.dialogs.pending(), 0);

    if (replaced) {
        QCOMPARE(f.rtftext->Text(), QString());
        QCOMPARE(f.windowTitle(), QStringLiteral("Chord Notation - Korvella"));
        QCOMPARE(f.CurrentFile(), QString());
        QVERIFY(!f.ModifiedFlag());
        QCOMPARE(f.UndoLast(), 1);
        QVERIFY(!f.mnuEditUndo->isEnabled());
        // A replaced document must have reached the disk before its text was thrown away. The
        // typed letters appear unchanged inside the RTF.
        if (answer == int(MsgAnswer::Yes)) {
            const QString target = named ? path : savedAs;
            QVERIFY(readAll(target).contains("xy"));
        }
    } else {
        QCOMPARE(f.rtftext->Text(), before);
        QCOMPARE(f.windowTitle(), title);
        // For an untitled document path is still empty, so the same comparison serves both cases.
        QCOMPARE(f.CurrentFile(), path);
        QVERIFY(f.ModifiedFlag());
    }
}

void TestForm1::newWhileUnmodifiedKeepsHistory()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("ab"));
    // Position 1 is the empty document, 2 is "a" and 3 is "ab".
    QCOMPARE(f.UndoLast(), 3);
    // Clearing the flag makes New skip the prompt, and on that route the history is not started
    // afresh.
    f.setModifiedFlag(false);
    f.mnuFileNew_Click();
    QCOMPARE(env.dialogs.shown().size(), 0);
    QCOMPARE(f.rtftext->Text(), QString());
    QCOMPARE(f.UndoLast(), 3);
    QVERIFY(f.mnuEditUndo->isEnabled());
    // Undo goes from position 3 to 2 and so shows "a". The "ab" that New removed had its snapshot
    // at the current position and is passed over.
    f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("a"));
}

// ------------------------------------------------------------------ Open

void TestForm1::openThroughDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("positions");

    QTest::newRow("kvn through the first filter") << "Song.kvn" << SongRtf << 1
                                                << "Am   C\r\nHello song" << 1;
    QTest::newRow("txt through the third filter is expanded")
        << "tabs.txt" << QByteArray("a\tb\r\n\tc  \r\n") << 3 << "a       b\r\n        c\r\n\r\n" << 2;
    // The chosen filter decides about the expansion, not the extension. The text has no line break
    // of its own, so the one at the end comes from the import.
    QTest::newRow("kvn through the third filter is expanded too")
        << "tabs.kvn" << QByteArray("a\tb") << 3 << "a       b\r\n" << 2;
    QTest::newRow("txt through the first filter keeps its TABs")
        << "tabs.txt" << QByteArray("a\tb") << 1 << "a\tb" << 1;
}

void TestForm1::openThroughDialog()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(int, positions);

    Env env;
    Form1 &f = *env.form;
    const QString path = env.file(name);
    writeFile(path, content);
    env.dialogs.queueFile(path, filter);
    f.mnuFileOpen_Click();

    const auto &open = env.dialogs.shown().first();
    QCOMPARE(open.kind, ScriptedDialogService::Kind::Open);
    QCOMPARE(open.file.title, QStringLiteral(" Open"));
    QCOMPARE(open.file.filter, QStringLiteral("Korvella Notations (*.kvn)|*.kvn|Rich Text Files "
                                              "(*.rtf)|*.rtf|Text Documents (*.txt)|*.txt"));
    QCOMPARE(open.file.filterIndex, 1); // "kvn" while nothing has been opened
    // The home folder is proposed because this window has not used a folder yet.
    QCOMPARE(open.file.initialFolder, QDir::homePath()); // while no folder has been used

    QCOMPARE(f.rtftext->Text(), text);
    QCOMPARE(f.CurrentFile(), path);
    QCOMPARE(f.windowTitle(), name + QStringLiteral(" - Korvella"));
    QVERIFY(!f.ModifiedFlag());
    QCOMPARE(f.UndoLast(), positions);
    // Undo stays off even where the import left two positions, so the user cannot step back to the
    // text with its TABs.
    QVERIFY(!f.mnuEditUndo->isEnabled());
    QCOMPARE(f.mnuRecentFile[1]->text(), path);
    QVERIFY(f.mnuRecentFile[1]->isVisible());
    QVERIFY(!f.mnuRecentFile[0]->isVisible());
    QVERIFY(f.mnuReset->isVisible());

    // The next Open starts where this one ended.
    env.dialogs.clear();
    // The second dialog is cancelled at once, as it is opened just to see what it proposes.
    env.dialogs.queueFileCancel();
    f.mnuFileOpen_Click();
    QCOMPARE(env.dialogs.shown().first().file.initialFolder, env.dir.path());
    QCOMPARE(env.dialogs.shown().first().file.fileName, path); // the dialog keeps the last name
    // The proposed filter follows the extension of the last file: a .txt gives 3 even when it was
    // opened through filter 1.
    QCOMPARE(env.dialogs.shown().first().file.filterIndex,
             name.endsWith(QLatin1String(".txt")) ? 3 : 1);
}

void TestForm1::openPromptNoThenCancel()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("keep"));
    // The No settles the question of saving before the file dialog comes up, so the two answers
    // are queued in that order.
    env.dialogs.queueAnswer(MsgAnswer::No);
    env.dialogs.queueFileCancel();
    f.mnuFileOpen_Click();
    QCOMPARE(env.dialogs.pending(), 0);
    QCOMPARE(f.rtftext->Text(), QStringLiteral("keep"));
    // Answering No has cleared the flag although the text is still there, so closing the window
    // now would not ask again.
    QVERIFY(!f.ModifiedFlag());
    QCOMPARE(f.CurrentFile(), QString());

    // A cancelled Open still leaves the chord engine's state reset.
    f.SetKeyChangeCommands(true);
    // The values differ from the "1" and "0" expected after the reset, so a reset that did not
    // happen would be noticed.
    f.Text4 = QStringLiteral("3");
    f.Text5 = QStringLiteral("7");
    for (RichTextBox *box : {f.Rb1, f.Rb2, f.Rb4, f.Rb8})
        box->setText(QStringLiteral("engine"));
    // No prompt answer is queued, because the No given earlier left the document unmodified.
    env.dialogs.queueFileCancel();
    f.mnuFileOpen_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("keep"));
    QVERIFY(!f.KeyChangeCommandsEnabled());
    QCOMPARE(f.Text4, QStringLiteral("1"));
    QCOMPARE(f.Text5, QStringLiteral("0"));
    for (RichTextBox *box : {f.Rb1, f.Rb2, f.Rb4, f.Rb8})
        QCOMPARE(box->Text(), QString());
}

void TestForm1::openBadInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("opens");   // 1 opens, 0 refused with a message, 3 opens with a message

    QTest::newRow("missing") << "missing" << 0;
    QTest::newRow("folder") << "folder" << 0;
    // The "large" file is 50 MiB, below the limit on file size but too much as text. The "huge"
    // one exceeds the file limit by a single byte. Both must be refused with a message.
    QTest::newRow("very large") << "large" << 0;
    QTest::newRow("over the file limit") << "huge" << 0;
    QTest::newRow("a pipe with no writer") << "fifo" << 0;
    QTest::newRow("an endless device") << "device" << 0;
    QTest::newRow("empty") << "empty" << 1;
    // Bytes that are not RTF are taken as plain text, so this opens without a message, as the "not
    // RTF" row does.
    QTest::newRow("binary") << "binary" << 1;
    QTest::newRow("not RTF") << "plain" << 1;
    QTest::newRow("broken RTF") << "broken" << 3;
}

void TestForm1::openBadInput()
{
    QFETCH(QString, kind);
    QFETCH(int, opens);

    Env env;
    Form1 &f = *env.form;
    // A good document is opened first, so that a refused file can be seen to leave the text, title
    // and recent list alone.
    const QString before = env.song(QStringLiteral("before.kvn"));
    env.dialogs.queueFile(before, 1);
    f.mnuFileOpen_Click();
    QCOMPARE(f.CurrentFile(), before);
    env.dialogs.clear();

    const QString path = kind == QLatin1String("device") ? QStringLiteral("/dev/zero")
                                                         : env.file(QStringLiteral("bad.kvn"));
    if (kind == QLatin1String("folder") || kind == QLatin1String("fifo")
        || kind == QLatin1String("huge")) {
        makeNoDocument(kind, path);
    } else if (kind == QLatin1String("large")) {
        makeNoDocument(kind, path, 50LL * 1024 * 1024); // under the file limit, over the text one
    } else if (kind == QLatin1String("empty")) {
        writeFile(path, QByteArray());
    } else if (kind == QLatin1String("binary")) {
        QByteArray bin;
        // Since 37 is odd, the products modulo 256 run through all 256 byte values, zero included,
        // and 4096 steps give each value 16 times.
        for (int i = 0; i < 4096; ++i)
            bin.append(char(i * 37));
        writeFile(path, bin);
    } else if (kind == QLatin1String("plain")) {
        writeFile(path, "just words\r\nand more");
    } else if (kind == QLatin1String("broken")) {
        // Neither group is closed, yet the words read so far must reach the text box.
        writeFile(path, "{\\rtf1 {\\b half open");
    }
    env.dialogs.queueFile(path, 1);
    f.mnuFileOpen_Click();

    if (opens != 0) {
        QCOMPARE(env.messages(), opens == 3 ? 1 : 0);
        if (opens == 3) {
            QVERIFY(env.lastText().contains(path));
            QVERIFY(f.rtftext->Text().contains(QStringLiteral("half open")));
        }
        QCOMPARE(f.CurrentFile(), path);
        // The opened file starts a new history, so its own state is position 1.
        QCOMPARE(f.UndoLast(), 1);
        if (kind == QLatin1String("plain"))
            QCOMPARE(f.rtftext->Text(), QStringLiteral("just words\r\nand more"));
    } else {
        QCOMPARE(f.CurrentFile(), before);
        QVERIFY(f.rtftext->Text().contains(QStringLiteral("Hello song")));
        QCOMPARE(env.messages(), 1);
        QVERIFY(env.lastText().contains(path));
        QCOMPARE(f.windowTitle(), QStringLiteral("before.kvn - Korvella"));
        QCOMPARE(f.mnuRecentFile[1]->text(), before);
        // The refused path must not push its way into the recent list, so the earlier file stays
        // the single entry.
        QVERIFY(!f.mnuRecentFile[2]->isVisible());
    }
    QVERIFY(!f.ModifiedFlag());
}

// ------------------------------------------------------------------ Save, Save As

void TestForm1::saveAsWriters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("crlf");     // Save As: text writer, the RTF text followed by CR LF
    QTest::addColumn<bool>("saveCrlf"); // the later Save

    // The two ways of saving differ in the final CR LF. For kvn, Save As writes the bare RTF and a
    // later Save adds the line end. For doc it is the other way round.
    QTest::newRow("kvn: the box's own save") << "a.kvn" << false << true;
    QTest::newRow("KVN in capitals: the box's own save") << "b.KVN" << false << true;
    QTest::newRow("rtf: text writer") << "c.rtf" << true << true;
    QTest::newRow("no extension: text writer") << "plain" << true << true;
    // The dot belongs to the folder. Searching the whole path for the last dot would take
    // "dir/song" for an extension.
    QTest::newRow("dotted folder, no extension") << "my.dir/song" << true << true;
    QTest::newRow("doc: text writer, Save then the box's own") << "d.doc" << true << false;
    QTest::newRow("DOC in capitals: Save by the box's own") << "e.DOC" << true << false;
}

void TestForm1::saveAsWriters()
{
    QFETCH(QString, name);
    QFETCH(bool, crlf);
    QFETCH(bool, saveCrlf);

    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("Am"));
    // Needed for "my.dir/song", whose folder does not exist yet. For the other rows it changes
    // nothing.
    QDir().mkpath(QFileInfo(env.file(name)).path());
    const QString path = env.file(name);
    env.dialogs.queueFile(path, 1);
    f.mnuFileSaveAs_Click();

    // The expected bytes come from the box itself, so the test does not depend on how it words its
    // RTF.
    const QByteArray rtf = f.rtftext->TextRTF().toLatin1();
    QCOMPARE(readAll(path), crlf ? rtf + "\r\n" : rtf);
    QCOMPARE(f.CurrentFile(), path);
    QCOMPARE(f.CurrentExt(), ExtractFileExt(path));
    QCOMPARE(f.LastSaveDir(), QFileInfo(path).path());
    QCOMPARE(f.windowTitle(), QFileInfo(path).fileName() + QStringLiteral(" - Korvella"));
    QVERIFY(!f.ModifiedFlag());
    QCOMPARE(f.mnuRecentFile[1]->text(), path);

    // A later Save writes the text writer's form whatever the name; only "doc" differs.
    env.type(QStringLiteral("7"));
    // The document has its name by now, so this saves without a dialog. The added character makes
    // the new content differ from what Save As wrote.
    f.mnuFileSave3_Click();
    const QByteArray again = f.rtftext->TextRTF().toLatin1();
    QCOMPARE(readAll(path), saveCrlf ? again + "\r\n" : again);
    QVERIFY(!f.ModifiedFlag());
    QCOMPARE(env.messages(), 0);
}

void TestForm1::saveAsProposal_data()
{
    QTest::addColumn<QString>("opened");  // "" untitled
    QTest::addColumn<int>("openFilter");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<int>("filterIndex");

    // An untitled document proposes the name shown in its title. The rows with an opened file
    // propose that name without its extension.
    QTest::newRow("untitled") << "" << 1 << "Chord Notation" << 1;
    QTest::newRow("kvn") << "Song.kvn" << 1 << "Song" << 1;
    // The proposed filter follows the extension without regard to capitals: rtf and RTF both give
    // 2.
    QTest::newRow("rtf") << "Song.rtf" << 1 << "Song" << 2;
    QTest::newRow("RTF in capitals") << "Song.RTF" << 1 << "Song" << 2;
    QTest::newRow("txt") << "Song.txt" << 3 << "Song" << 1;
    QTest::newRow("other extension") << "Song.doc" << 1 << "Song" << 3;
    QTest::newRow("no extension") << "Song" << 1 << "Song" << 3;
}

void TestForm1::saveAsProposal()
{
    QFETCH(QString, opened);
    QFETCH(int, openFilter);
    QFETCH(QString, proposed);
    QFETCH(int, filterIndex);

    Env env;
    Form1 &f = *env.form;
    if (!opened.isEmpty()) {
        env.dialogs.queueFile(env.song(opened), openFilter);
        f.mnuFileOpen_Click();
    }
    // Removes the Open dialog from the record, so that the first entry below is the Save As
    // dialog.
    env.dialogs.clear();
    env.dialogs.queueFileCancel();
    f.mnuFileSaveAs_Click();
    const auto &save = env.dialogs.shown().first();
    QCOMPARE(save.kind, ScriptedDialogService::Kind::Save);
    QCOMPARE(save.file.title, QStringLiteral(" Save As"));
    QCOMPARE(save.file.filter,
             QStringLiteral("Korvella Notations (*.kvn)|*.kvn|Rich Text Files (*.rtf)|*.rtf"));
    QVERIFY(save.file.confirmOverwrite);
    QCOMPARE(save.file.fileName, proposed);
    QCOMPARE(save.file.filterIndex, filterIndex);
    // Cancelled: nothing changes.
    QCOMPARE(f.CurrentFile(), opened.isEmpty() ? QString() : env.file(opened));
}

void TestForm1::saveWritesRtfUnderItsName()
{
    Env env;
    Form1 &f = *env.form;
    const QString path = env.file(QStringLiteral("notes.txt"));
    writeFile(path, "line one\r\n");
    env.dialogs.queueFile(path, 3);
    f.mnuFileOpen_Click();
    env.type(QStringLiteral("!"));
    f.mnuFileSave_Click();
    const QByteArray bytes = readAll(path);
    // A text file that has been edited is written back as RTF although it is still called
    // notes.txt. The CR LF at the end is the mark of the text writer.
    QVERIFY(bytes.startsWith("{\\rtf"));
    QVERIFY(bytes.endsWith("}\r\n"));
    QCOMPARE(f.windowTitle(), QStringLiteral("notes.txt - Korvella"));
    QVERIFY(!f.ModifiedFlag());
    QCOMPARE(f.LastSaveDir(), env.dir.path());
}

void TestForm1::failedSave_data()
{
    QTest::addColumn<QString>("where");   // read-only folder | folder in the way | missing folder
    QTest::addColumn<QString>("route");   // save-as | save | close

    // Three obstacles times three routes give nine rows, each named after its pair, such as
    // "missing folder, close".
    for (const char *where : {"read-only folder", "folder in the way", "missing folder"})
        for (const char *route : {"save-as", "save", "close"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(where), QLatin1String(route))))
                << QString::fromLatin1(where) << QString::fromLatin1(route);
}

void TestForm1::failedSave()
{
    QFETCH(QString, where);
    QFETCH(QString, route);

    Env env;
    Form1 &f = *env.form;
    QString target;
    // A folder without write permission, a folder that already has the target's name, and a path
    // whose folders do not exist: three ways to make the same write fail.
    if (where == QLatin1String("read-only folder"))
        target = readOnlyFolder(env.dir) + QStringLiteral("/Song.rtf");
    else if (where == QLatin1String("folder in the way"))
        target = env.file(QStringLiteral("Song.kvn"));
    else
        target = env.file(QStringLiteral("no/such/folder/Song.kvn"));
    if (where == QLatin1String("folder in the way"))
        QDir().mkpath(target);

    QString named;
    if (route == QLatin1String("save")) {
        // The document was opened from target's name; the file has since become unwritable.
        named = env.song(QStringLiteral("orig.kvn"));
        env.dialogs.queueFile(named, 1);
        f.mnuFileOpen_Click();
    }
    env.type(QStringLiteral("precious"));
    const QString text = f.rtftext->Text();
    const QString title = f.windowTitle();
    env.dialogs.clear();

    // Only the closing route changes this. For the other two it stays true, so the check further
    // down passes for them without saying anything.
    bool kept = true;
    if (route == QLatin1String("save-as")) {
        env.dialogs.queueFile(target, 1);
        f.mnuFileSaveAs_Click();
    } else if (route == QLatin1String("save")) {
        env.dialogs.queueFile(target, 1);
        f.mnuFileSaveAs_Click(); // fails: stays under its old name
        QCOMPARE(f.CurrentFile(), named);
        // The file has to go before a folder can take its name.
        QFile::remove(named);
        QDir().mkpath(named);    // the old name is now a folder: Save fails too
        // Drops the message about the failed Save As, so that the last one recorded belongs to
        // Save.
        env.dialogs.clear();
        f.mnuFileSave_Click();
    } else {
        env.dialogs.queueAnswer(MsgAnswer::Yes);
        env.dialogs.queueFile(target, 1);
        // A true result means that the window stays open. A save that fails after Yes must have
        // this effect, or the text would be lost.
        kept = f.Form_QueryUnload();
    }

    QVERIFY(kept);
    QVERIFY(!f.processEnded());
    // The flag must still be set, so that the next attempt to close or replace the document asks
    // again.
    QVERIFY(f.ModifiedFlag());
    QCOMPARE(f.rtftext->Text(), text);
    QCOMPARE(f.windowTitle(), title);
    // Outside the save route named is empty, so the document must still be untitled there.
    QCOMPARE(f.CurrentFile(), named);
    // No recent entry for the failed name.
    for (int i = 1; i <= 8; ++i)
        QVERIFY(f.mnuRecentFile[i]->text() != target);
    // One clear message naming the file.
    const auto &last = env.dialogs.shown().last();
    QCOMPARE(last.kind, ScriptedDialogService::Kind::Message);
    QCOMPARE(last.icon, MsgIcon::Critical);
    QVERIFY2(last.text.contains(route == QLatin1String("save") ? named : target), qPrintable(last.text));
    // That wording belongs to the recent-files menu and would mislead here, where writing failed,
    // not finding.
    QVERIFY(!last.text.contains(QStringLiteral("Cannot find this file")));
}

// ------------------------------------------------------------------ closing

void TestForm1::closing_data()
{
    // In the rows below the "Paths" values are expected just where the window stays open, after
    // Cancel or after a cancelled Save As. Closing with No, with Yes or without a prompt leaves
    // them unwritten.
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("answer");      // -1: no prompt expected
    QTest::addColumn<bool>("cancelSaveAs");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("registry");   // the "Paths" values written

    QTest::newRow("unmodified ends at once") << false << false << -1 << false << true << false;
    QTest::newRow("No ends") << true << false << int(MsgAnswer::No) << false << true << false;
    QTest::newRow("Cancel keeps the window") << true << false << int(MsgAnswer::Cancel) << false << false << true;
    QTest::newRow("Yes, Save As cancelled") << true << false << int(MsgAnswer::Yes) << true << false << true;
    QTest::newRow("Yes on a named document") << true << true << int(MsgAnswer::Yes) << false << true << false;
}

void TestForm1::closing()
{
    QFETCH(bool, modified);
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(bool, cancelSaveAs);
    QFETCH(bool, ends);
    QFETCH(bool, registry);

    Env env;
    Form1 &f = *env.form;
    QString path;
    if (named) {
        path = env.song();
        env.dialogs.queueFile(path, 1);
        f.mnuFileOpen_Click();
    }
    if (modified)
        env.type(QStringLiteral("z"));
    env.dialogs.clear();
    if (answer >= 0)
        env.dialogs.queueAnswer(MsgAnswer(answer));
    if (cancelSaveAs)
        env.dialogs.queueFileCancel();

    // Connected before the exit is asked for, because the signal may be sent during that call.
    QSignalSpy spy(&f, &Form1::EndProcess);
    // The window must be shown first, or the visibility check below would say nothing about
    // closing.
    f.show();
    f.mnuFileExit_Click();
    QCOMPARE(env.dialogs.pending(), 0);
    QCOMPARE(f.processEnded(), ends);
    QCOMPARE(spy.count(), ends ? 1 : 0);
    // In the row that saves and ends, the process counts as ended while the window is still on
    // screen. In the other ending rows it has been hidden.
    QCOMPARE(f.isVisible(), !ends || answer == int(MsgAnswer::Yes));
    if (answer < 0)
        QCOMPARE(env.dialogs.shown().size(), 0);
    if (named && ends)
        QVERIFY(readAll(path).contains("z"));
    const QString saved = GetRegString(RegRoot::CurrentUser, QStringLiteral("Software/Korvella/Paths"),
                                       QStringLiteral("LastOpenedEXT"), QStringLiteral("<none>"));
    QCOMPARE(saved != QLatin1String("<none>"), registry);
}

// ------------------------------------------------------------------ undo history

void TestForm1::undoTypingAndRedo()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("a"));
    QCOMPARE(f.UndoLast(), 2);
    QVERIFY(f.mnuEditUndo->isEnabled());
    QVERIFY(!f.mnuEditRedo->isEnabled());
    QVERIFY(f.ModifiedFlag());
    f.SetKeyChangeCommands(true);

    // Saved first, so that only Undo can set the flag again.
    env.dialogs.queueFile(env.file(QStringLiteral("typed.kvn")), 1);
    f.mnuFileSave_Click();
    QVERIFY(!f.ModifiedFlag());
    f.mnuEditUndo_Click();
    // Position 1 is the empty document taken at start-up.
    QCOMPARE(f.rtftext->Text(), QString());
    QCOMPARE(f.rtftext->SelStart(), 0);
    QCOMPARE(f.UndoCurrent(), 1);
    QVERIFY(!f.mnuEditUndo->isEnabled());
    QVERIFY(f.mnuEditRedo->isEnabled());
    // The text on screen no longer matches the saved file, so stepping back counts as a change.
    // Redo below does the same in the other direction.
    QVERIFY(f.ModifiedFlag());
    QVERIFY(!f.KeyChangeCommandsEnabled());

    f.mnuFileSave_Click();
    QVERIFY(!f.ModifiedFlag());
    f.SetKeyChangeCommands(true);
    f.mnuEditRedo_Click();
    QVERIFY(f.ModifiedFlag());
    QVERIFY(!f.KeyChangeCommandsEnabled());
    QCOMPARE(f.rtftext->Text(), QStringLiteral("a"));
    // Redo restores the caret kept with the snapshot, here after the "a".
    QCOMPARE(f.rtftext->SelStart(), 1);
    QCOMPARE(f.UndoCurrent(), 2);
    QVERIFY(f.mnuEditUndo->isEnabled());
    QVERIFY(!f.mnuEditRedo->isEnabled());
}

void TestForm1::undoThenEditDropsRedoTail()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("ab"));
    QCOMPARE(f.UndoLast(), 3);
    // The name is kept now, because after the next edit position 3 belongs to another snapshot.
    const QString tail = f.UndoFile(3);
    QVERIFY(QFile::exists(tail));
    f.mnuEditUndo_Click();
    env.type(QStringLiteral("c"));
    // After Undo the window is at position 2. The new edit removes the old position 3 with its
    // file, then takes the number again, so the count is 3 as before.
    QVERIFY(!QFile::exists(tail));
    QCOMPARE(f.UndoLast(), 3);
    QCOMPARE(f.UndoCurrent(), 3);
    QVERIFY(!f.mnuEditRedo->isEnabled());
    QCOMPARE(f.rtftext->Text(), QStringLiteral("ac"));
    // One step back leads to "a", the state both edits started from. The dropped "ab" can no
    // longer be reached.
    f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("a"));
}

void TestForm1::releasesThatChangeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("autoRepeat");

    QTest::newRow("left arrow") << int(Qt::Key_Left) << false;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << false;
    QTest::newRow("shift") << int(Qt::Key_Shift) << false;
    QTest::newRow("control") << int(Qt::Key_Control) << false;
    QTest::newRow("auto-repeat of a letter") << int(Qt::Key_B) << true;
}

void TestForm1::releasesThatChangeNothing()
{
    QFETCH(int, key);
    QFETCH(bool, autoRepeat);

    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("a"));
    f.setModifiedFlag(false);
    f.SetKeyChangeCommands(true);
    const int positions = f.UndoLast();
    if (autoRepeat) {
        // A held key: repeated presses, each followed by an auto-repeat release.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("b"), true);
        // The last argument marks the event as auto-repeat, which is how a held key differs from
        // one that was let go.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QStringLiteral("b"), true);
        QCoreApplication::sendEvent(f.rtftext, &press);
        QCoreApplication::sendEvent(f.rtftext, &release);
        // The letter is in the text, yet no snapshot may be taken. Otherwise holding a key down
        // would fill the history with one position per repeat.
        QCOMPARE(f.rtftext->Text(), QStringLiteral("ab"));
    } else {
        QTest::keyClick(f.rtftext, Qt::Key(key));
    }
    QCOMPARE(f.UndoLast(), positions);
    QVERIFY(!f.ModifiedFlag());
    QVERIFY(f.KeyChangeCommandsEnabled());
    if (autoRepeat) {
        // The final, real release takes the snapshot of what the held key typed.
        f.rtftext_KeyUp(key, Qt::NoModifier, false);
        QCOMPARE(f.UndoLast(), positions + 1);
        QVERIFY(f.ModifiedFlag());
    }
}

void TestForm1::undoRestoresCaretOnly()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("hello"));
    f.rtftext->setSelStart(1);
    f.rtftext->setSelLength(3);
    // Taken while "ell" is selected, so the snapshot keeps 1, the start of the selection, as its
    // caret.
    f.Backup1();
    QCOMPARE(f.UndoCaret(f.UndoLast()), 1);
    env.type(QStringLiteral("!"));
    f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("hello"));
    QCOMPARE(f.rtftext->SelStart(), 1);
    // Only the start is brought back. The three selected characters are not selected again.
    QCOMPARE(f.rtftext->SelLength(), 0);
}

void TestForm1::undoAcrossNewAndOpen()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("one"));
    QVERIFY(f.UndoLast() > 1);
    QStringList old;
    // The names are collected first, as the history no longer knows them once New has started a
    // fresh one.
    for (int p = 1; p <= f.UndoLast(); ++p)
        old << f.UndoFile(p);

    // New (answer No) starts a fresh history and deletes the old snapshots.
    env.dialogs.queueAnswer(MsgAnswer::No);
    f.mnuFileNew_Click();
    QCOMPARE(f.UndoLast(), 1);
    QVERIFY(!f.mnuEditUndo->isEnabled());
    for (const QString &file : old)
        QVERIFY(!QFile::exists(file));
    env.type(QStringLiteral("two"));
    f.mnuEditUndo_Click();
    // The new history holds the empty text, "t", "tw" and "two". One step back from the last gives
    // "tw", with nothing left of "one".
    QCOMPARE(f.rtftext->Text(), QStringLiteral("tw"));

    // Open (answer No) does the same; Undo cannot reach the document before it.
    const QString path = env.song();
    env.dialogs.queueAnswer(MsgAnswer::No);
    env.dialogs.queueFile(path, 1);
    f.mnuFileOpen_Click();
    QCOMPARE(f.CurrentFile(), path);
    QCOMPARE(f.UndoLast(), 1);
    QVERIFY(!f.mnuEditUndo->isEnabled());
    QVERIFY(!f.mnuEditRedo->isEnabled());
    env.type(QStringLiteral("X"));
    f.mnuEditUndo_Click();
    // Position 1 is now the opened file, so Undo stops there and does not bring back "two".
    QCOMPARE(f.rtftext->Text(), QStringLiteral("Am   C\r\nHello song"));
    QVERIFY(!f.mnuEditUndo->isEnabled());
    f.mnuEditRedo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("Am   C\r\nHello songX"));
}

void TestForm1::undoSkipsLostSnapshots()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("abc"));
    QCOMPARE(f.UndoLast(), 4);
    // Positions 3 ("ab") and 1 (empty) lose their files.
    QFile::remove(f.UndoFile(3));
    QFile::remove(f.UndoFile(1));
    // From position 4 the step finds no file at 3, drops that position and goes on to "a" at 2.
    // The old position 4 closes up to 3, so three remain.
    f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("a"));
    QCOMPARE(f.UndoLast(), 3);
    QCOMPARE(f.UndoCurrent(), 2);
    // The empty document is gone too: Undo stops where a snapshot is.
    QVERIFY(f.mnuEditUndo->isEnabled());
    // Position 1 has no file either and is dropped, which makes "a" the first position. The text
    // stays and Undo has nowhere left to go.
    f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("a"));
    QCOMPARE(f.UndoCurrent(), 1);
    QVERIFY(!f.mnuEditUndo->isEnabled());
    // The lost "ab" left no gap, so one Redo leads straight from "a" to "abc".
    f.mnuEditRedo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("abc"));
    QVERIFY(!f.mnuEditRedo->isEnabled());
}

void TestForm1::longHistoryStepsThroughEveryState()
{
    Env env;
    Form1 &f = *env.form;
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    env.type(text);
    // Twenty-five letters plus the empty document at the start.
    QCOMPARE(f.UndoLast(), 26);
    for (int n = int(text.size()) - 1; n >= 0; --n) {
        // Each click removes exactly one letter, down to the empty text when n reaches 0.
        f.mnuEditUndo_Click();
        QCOMPARE(f.rtftext->Text(), text.left(n));
    }
    QVERIFY(!f.mnuEditUndo->isEnabled());
    for (int n = 1; n <= text.size(); ++n) {
        f.mnuEditRedo_Click();
        QCOMPARE(f.rtftext->Text(), text.left(n));
        QCOMPARE(f.rtftext->SelStart(), n);
    }
    QVERIFY(!f.mnuEditRedo->isEnabled());
}

void TestForm1::closeWithoutHistoryKeepsText()
{
    Env env;
    Form1 &f = *env.form;
    // Leaves the history without a single position, as if no snapshot could be written.
    f.ClearUndo();
    f.rtftext->setText(QStringLiteral("typed while no snapshot could be made"));
    f.setModifiedFlag(true);
    env.dialogs.queueAnswer(MsgAnswer::Cancel);
    // True means that the window stays. The question must be asked although there is no history to
    // show that something changed.
    QVERIFY(f.Form_QueryUnload());
    QVERIFY(!f.processEnded());
    QCOMPARE(env.dialogs.shown().first().text, QStringLiteral("Save changes to Chord Notation?"));
    // With nothing in the document there is nothing to ask about.
    f.rtftext->setText(QString());
    QVERIFY(!f.Form_QueryUnload());
    QVERIFY(f.processEnded());
}

void TestForm1::fullHistoryDropsOldest()
{
    Env env;
    Form1 &f = *env.form;
    f.setUndoCapacity(4);
    // Kept before typing, because the name of the dropped file cannot be asked for afterwards.
    const QString oldest = f.UndoFile(1);
    env.type(QStringLiteral("abcd"));
    // The empty text and four edits make five states for four places. The empty one goes, and the
    // others move down by one.
    QCOMPARE(f.UndoLast(), 4);
    QCOMPARE(f.UndoCurrent(), 4);
    QVERIFY(!QFile::exists(oldest));
    // Three steps lead from position 4 to 1, which now holds "a". The empty document is out of
    // reach.
    for (int i = 0; i < 3; ++i)
        f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("a"));
    QVERIFY(!f.mnuEditUndo->isEnabled());
}

void TestForm1::snapshotFilesArePrivate()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("x"));
    const QFileInfo file(f.UndoFile(2));
    QVERIFY(file.fileName().startsWith(QLatin1String("bb")));
    QCOMPARE(file.absolutePath(), TempFolder());
    QCOMPARE(f.UndoTempName(), f.UndoFile(2));
    // The mask covers the rights of group and others. Snapshots hold the user's whole text, so
    // none of these rights may be set on the file or its folder.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo folder(TempFolder());
    QVERIFY(!(folder.permissions() & others));
    QVERIFY(folder.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(!(file.permissions() & others));
    // The folder needs the execute right to be entered. A snapshot file has no use for it.
    QVERIFY(!(file.permissions() & QFileDevice::ExeOwner));
    // The whole document as RTF.
    QVERIFY(readAll(file.filePath()).startsWith("{\\rtf"));
    const QString snapshot = file.filePath();
    // Destroying the window must delete its snapshots. The path was copied beforehand, and f must
    // not be used after this line because it refers to the destroyed window.
    env.form.reset();
    QVERIFY(!QFile::exists(snapshot));
}

void TestForm1::saveAsDisabledOnEmptiedDocument()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("a"));
    QVERIFY(f.mnuFileSaveAs->isEnabled());
    QTest::keyClick(f.rtftext, Qt::Key_Backspace);
    QCOMPARE(f.rtftext->Text(), QString());
    // The command follows the last edit: it was on while "a" stood in the document and goes off
    // when the edit leaves it empty.
    QVERIFY(!f.mnuFileSaveAs->isEnabled());
    // Opening a file leaves it so until the next edit that leaves text.
    env.dialogs.queueFile(env.song(), 1);
    f.mnuFileOpen_Click();
    QVERIFY(!f.mnuFileSaveAs->isEnabled());
    env.type(QStringLiteral("b"));
    QVERIFY(f.mnuFileSaveAs->isEnabled());
}

void TestForm1::backup2KeepsKeyCommands()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("Am"));
    // A key change: the document changes, the key commands stay enabled.
    f.rtftext->setText(QStringLiteral("A#m"));
    f.SetKeyChangeCommands(true);
    f.setModifiedFlag(false);
    // Unlike Backup1 this leaves the key commands enabled, so that one key change can follow
    // another, and it sets the modified flag.
    f.Backup2();
    QVERIFY(f.KeyChangeCommandsEnabled());
    QVERIFY(f.ModifiedFlag());
    // The empty text, "A" and "Am" were there already, and "A#m" is the fourth.
    QCOMPARE(f.UndoLast(), 4);
    // Undo brings back the previous key and disables the key commands.
    f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("Am"));
    QVERIFY(!f.KeyChangeCommandsEnabled());
    f.mnuEditRedo_Click();
    f.SetKeyChangeCommands(true);
    f.setModifiedFlag(false);
    // The plain form changes neither the flag nor the key commands, whereas Backup1 further down
    // disables the commands.
    f.Backup();
    QVERIFY(f.KeyChangeCommandsEnabled());
    QVERIFY(!f.ModifiedFlag());
    f.Backup1();
    QVERIFY(!f.KeyChangeCommandsEnabled());
}

// ------------------------------------------------------------------ recent files

void TestForm1::recentList()
{
    Env env;
    Form1 &f = *env.form;
    QStringList paths;
    // Nine files are opened for eight places, so the first one must drop out.
    for (int i = 1; i <= 9; ++i) {
        paths << env.song(QStringLiteral("s%1 & co.kvn").arg(i));
        env.dialogs.queueFile(paths.last(), 1);
        f.mnuFileOpen_Click();
    }
    // The last eight, newest first; "&" shows as itself.
    for (int i = 1; i <= 8; ++i) {
        QVERIFY(f.mnuRecentFile[i]->isVisible());
        // Place 1 shows paths[8], the ninth file, and place 8 shows paths[1]. The file opened
        // first, paths[0], is gone.
        QCOMPARE(f.recentFiles().caption(i), paths[9 - i]);
        // Qt takes a single "&" in a menu text as the mark of a shortcut letter. Doubled, it is
        // shown as a plain "&".
        QCOMPARE(f.mnuRecentFile[i]->text(), QString(paths[9 - i]).replace(QLatin1String("&"), QLatin1String("&&")));
    }
    // An entry already listed keeps its place, through Open and through Save As.
    env.dialogs.queueFile(paths[6], 1);
    f.mnuFileOpen_Click();
    QCOMPARE(f.recentFiles().caption(3), paths[6]);
    env.dialogs.queueFile(paths[6], 1);
    f.mnuFileSaveAs_Click();
    QCOMPARE(f.recentFiles().caption(3), paths[6]);
    QCOMPARE(f.recentFiles().caption(1), paths[8]);
    // The same name in other letters is another entry.
    const QString upper = env.file(QStringLiteral("S9 & CO.kvn"));
    env.dialogs.queueFile(upper, 1);
    f.mnuFileSaveAs_Click();
    // The path differs from paths[8] in capitals alone. It counts as new, goes to the top and
    // pushes the others down by one.
    QCOMPARE(f.recentFiles().caption(1), upper);
    QCOMPARE(f.recentFiles().caption(2), paths[8]);

    // Opening one from the menu loads it and leaves the list as it is.
    const QString fifth = f.recentFiles().caption(5);
    // After that push, place i shows paths[10 - i], so place 5 shows paths[5].
    QCOMPARE(fifth, paths[5]);
    env.type(QStringLiteral("q"));
    env.dialogs.queueAnswer(MsgAnswer::No);
    f.SetKeyChangeCommands(true);
    // Triggering the menu item itself also tests that it is connected to the right number.
    f.mnuRecentFile[5]->trigger();
    QCOMPARE(f.CurrentFile(), fifth);
    QCOMPARE(f.windowTitle(), QFileInfo(fifth).fileName() + QStringLiteral(" - Korvella"));
    QVERIFY(!f.ModifiedFlag());
    QVERIFY(!f.KeyChangeCommandsEnabled());
    QCOMPARE(f.UndoLast(), 1);
    QCOMPARE(f.recentFiles().caption(5), fifth);
    QCOMPARE(f.recentFiles().caption(1), upper);

    // A new window reads the same list back.
    Form1 again(&env.dialogs, env.file(QStringLiteral("Korvella.INI")));
    // The first window is still open at this point, so the list must already have been written to
    // its file and not be waiting for the window to close.
    again.Form_Load();
    QCOMPARE(again.recentFiles().caption(1), upper);
    QVERIFY(!again.mnuRecentFile[0]->isVisible());
    QVERIFY(again.mnuReset->isVisible());
}

void TestForm1::recentOpenMissing()
{
    Env env;
    Form1 &f = *env.form;
    // Opened in this order the files stand at places 3, 2 and 1, with r3 on screen.
    QStringList paths;
    for (int i = 1; i <= 3; ++i) {
        paths << env.song(QStringLiteral("r%1.kvn").arg(i));
        env.dialogs.queueFile(paths.last(), 1);
        f.mnuFileOpen_Click();
    }
    // Entry 2 (r2.kvn) is deleted on disk; the document on screen is r3.
    QFile::remove(paths[1]);
    env.type(QStringLiteral("w"));
    env.dialogs.clear();
    // The question about saving comes before the file is looked for. The No therefore clears the
    // flag even though nothing gets loaded.
    env.dialogs.queueAnswer(MsgAnswer::No);
    f.mnuRecentFile_Click(2);

    const auto &msg = env.dialogs.shown().last();
    QCOMPARE(msg.text, paths[1] + QStringLiteral("\r\nCannot find this file\r\nPlease verify that the "
                                                 "correct path and file name are given.      "));
    QCOMPARE(msg.icon, MsgIcon::Information);
    QCOMPARE(msg.buttons, MsgButtons::OK);
    QCOMPARE(msg.title, QStringLiteral("Korvella"));
    QCOMPARE(f.recentFiles().caption(1), paths[2]);
    // The missing entry is taken out and r1 moves up from place 3 to 2.
    QCOMPARE(f.recentFiles().caption(2), paths[0]);
    QVERIFY(!f.mnuRecentFile[3]->isVisible());
    QCOMPARE(f.CurrentFile(), paths[2]);
    QVERIFY(f.rtftext->Text().endsWith(QStringLiteral("w")));
    QVERIFY(!f.ModifiedFlag());
    // The history has been emptied while no document was loaded, so there is not even a first
    // position and Undo stays off.
    QCOMPARE(f.UndoLast(), 0);
    QVERIFY(!f.mnuEditUndo->isEnabled());

    // Removing the only other entries one by one leaves "(Empty)".
    QFile::remove(paths[2]);
    QFile::remove(paths[0]);
    // Both clicks go to place 1: the first removes r3, after which r1 has moved up into its place.
    // The cleared flag means that neither click asks about saving.
    f.mnuRecentFile_Click(1);
    f.mnuRecentFile_Click(1);
    QVERIFY(f.mnuRecentFile[0]->isVisible());
    QVERIFY(!f.mnuReset->isVisible());
    for (int i = 1; i <= 8; ++i)
        QVERIFY(!f.mnuRecentFile[i]->isVisible());
}

void TestForm1::recentOpenFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("deleted") << "deleted";
    QTest::newRow("now a folder") << "folder";
    QTest::newRow("grown too large") << "large";
    QTest::newRow("now a pipe") << "fifo";
}

// Whatever keeps a listed file from loading gives the one missing-file message and removes
// the entry; the document on screen stays.
void TestForm1::recentOpenFails()
{
    QFETCH(QString, kind);

    Env env;
    Form1 &f = *env.form;
    const QString bad = env.song(QStringLiteral("bad.kvn"));
    const QString shown = env.song(QStringLiteral("shown.kvn"));
    env.dialogs.queueFile(bad, 1);
    f.mnuFileOpen_Click();
    env.dialogs.queueFile(shown, 1);
    f.mnuFileOpen_Click();
    QCOMPARE(f.recentFiles().caption(2), bad);

    // The name must be free before a folder or a pipe can be made under it.
    QFile::remove(bad);
    if (kind != QLatin1String("deleted"))
        makeNoDocument(kind, bad);
    env.dialogs.clear();
    f.mnuRecentFile_Click(2);

    // One message in total, so the reason for the failed load is not reported in a box of its own.
    QCOMPARE(env.messages(), 1);
    const auto &msg = env.dialogs.shown().last();
    QCOMPARE(msg.text, bad + QStringLiteral("\r\nCannot find this file\r\nPlease verify that the "
                                            "correct path and file name are given.      "));
    QCOMPARE(msg.icon, MsgIcon::Information);
    QCOMPARE(msg.buttons, MsgButtons::OK);
    QCOMPARE(msg.title, QStringLiteral("Korvella"));
    QCOMPARE(f.recentFiles().caption(1), shown);
    QVERIFY(!f.mnuRecentFile[2]->isVisible());
    QCOMPARE(f.CurrentFile(), shown);
    QCOMPARE(f.windowTitle(), QStringLiteral("shown.kvn - Korvella"));
    QVERIFY(f.rtftext->Text().contains(QStringLiteral("Hello song")));
    QVERIFY(!f.ModifiedFlag());
    // As with a deleted file, the history is gone although the text stays on screen.
    QCOMPARE(f.UndoLast(), 0);
}

void TestForm1::recentOpenImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("positions");

    // The menu has no filter to go by, so the extension decides, and only in small letters:
    // "t.TXT" keeps its TAB.
    QTest::newRow("txt is imported") << "t.txt" << "a       b\r\n" << 2;
    QTest::newRow("TXT in capitals is not") << "t.TXT" << "a\tb" << 1;
    QTest::newRow("kvn is not") << "t.kvn" << "a\tb" << 1;
}

void TestForm1::recentOpenImport()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, positions);

    Env env;
    Form1 &f = *env.form;
    const QString path = env.file(name);
    writeFile(path, "a\tb");
    // Filter 1 loads the file without expanding it. This step merely puts the path into the recent
    // list.
    env.dialogs.queueFile(path, 1);
    f.mnuFileOpen_Click();
    // Clears the text, so that what the next step shows must come from the menu. The document is
    // unmodified and New asks nothing.
    f.mnuFileNew_Click();
    f.mnuRecentFile_Click(1);
    QCOMPARE(f.rtftext->Text(), text);
    QCOMPARE(f.UndoLast(), positions);
    QVERIFY(!f.mnuEditUndo->isEnabled());
    QVERIFY(!f.ModifiedFlag());
}

void TestForm1::recentFailedSaveKeepsEntry()
{
    Env env;
    Form1 &f = *env.form;
    const QString listed = env.song(QStringLiteral("listed.kvn"));
    const QString current = env.song(QStringLiteral("current.kvn"));
    env.dialogs.queueFile(listed, 1);
    f.mnuFileOpen_Click();
    env.dialogs.queueFile(current, 1);
    f.mnuFileOpen_Click();
    env.type(QStringLiteral("unsaved"));
    const QString text = f.rtftext->Text();
    QFile::remove(current);
    QDir().mkpath(current); // the save cannot replace a folder
    env.dialogs.clear();
    // Yes starts a save that must fail. The listed file may then not be opened, or the unsaved
    // text would be lost.
    env.dialogs.queueAnswer(MsgAnswer::Yes);
    f.mnuRecentFile_Click(2);

    // The entry stays because its own file is fine. What failed was saving the current one.
    QCOMPARE(f.recentFiles().caption(2), listed);
    QCOMPARE(f.rtftext->Text(), text);
    QVERIFY(f.ModifiedFlag());
    QCOMPARE(f.CurrentFile(), current);
    const auto &msg = env.dialogs.shown().last();
    QVERIFY(!msg.text.contains(QStringLiteral("Cannot find this file")));
    QVERIFY(msg.text.contains(current));
}

void TestForm1::cleanRecentList()
{
    Env env;
    Form1 &f = *env.form;
    env.dialogs.queueFile(env.song(), 1);
    f.mnuFileOpen_Click();
    QVERIFY(f.mnuReset->isVisible());
    // Triggers the menu item, so its connection is tested along with the cleaning.
    f.mnuReset->trigger();
    QVERIFY(f.mnuRecentFile[0]->isVisible());
    QVERIFY(!f.mnuReset->isVisible());
    QVERIFY(!f.mnuLn->isVisible());
    const QByteArray ini = readAll(env.file(QStringLiteral("Korvella.INI")));
    QVERIFY(ini.contains("[Recent Files]"));
    // The eight keys are kept in the file with a placeholder value, not deleted.
    for (int i = 1; i <= 8; ++i)
        QVERIFY(ini.contains(QStringLiteral("RecentFile%1=Not Used").arg(i).toLatin1()));
}

// ------------------------------------------------------------------ settings

void TestForm1::notationFont_data()
{
    QTest::addColumn<QString>("tela");   // "<none>": no settings file
    QTest::addColumn<QString>("font");

    // Only "0" selects Courier New. A different value, a missing file and a damaged one all lead
    // to Lucida Console.
    QTest::newRow("0") << "0" << "Courier New";
    QTest::newRow("1") << "1" << "Lucida Console";
    QTest::newRow("abc") << "abc" << "Lucida Console";
    QTest::newRow("missing") << "<none>" << "Lucida Console";
    QTest::newRow("corrupt settings file") << "<corrupt>" << "Lucida Console";
}

void TestForm1::notationFont()
{
    QFETCH(QString, tela);
    QFETCH(QString, font);

    const bool corrupt = tela == QLatin1String("<corrupt>");
    if (corrupt) {
        QVERIFY(EnsureConfigFolder());
        // The length of 20 covers the zero bytes and the last byte, so the file is damaged
        // although its "Tela=0" line is readable.
        writeFile(SettingsIni(), QByteArray("[Option]\nTela=0\n\0\0\0\xff", 20));
    } else if (tela != QLatin1String("<none>")) {
        QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), tela));
    }
    // Built after the settings were written, because the constructor already loads the window and
    // with it the font.
    Env env;
    Form1 &f = *env.form;
    QCOMPARE(f.NotationFont(), font);
    // Start-up says once that the settings could not be read, and goes on.
    QCOMPARE(env.messages(), corrupt ? 1 : 0);
    QCOMPARE(f.UndoLast(), 1);

    // New resets the caret formatting to the notation font, 10 points, black, not bold.
    env.type(QStringLiteral("x"));
    // Bold, the key commands and the engine text are set so that New has something to undo.
    // Otherwise the checks below could pass without a reset.
    f.rtftext->setSelBold(true);
    env.dialogs.queueAnswer(MsgAnswer::No);
    f.SetKeyChangeCommands(true);
    f.Rb1->setText(QStringLiteral("old notation"));
    f.mnuFileNew_Click();
    QCOMPARE(f.rtftext->SelFontName().toString(), font);
    QCOMPARE(f.rtftext->SelFontSize().toDouble(), 10.0);
    QCOMPARE(f.rtftext->SelColor().value<QColor>(), QColor(Qt::black));
    QCOMPARE(f.rtftext->SelBold().toBool(), false);
    QVERIFY(!f.KeyChangeCommandsEnabled());
    QCOMPARE(f.Rb1->Text(), QString());
    // What is typed next takes that formatting.
    QTest::keyClicks(f.rtftext, QStringLiteral("Em"));
    // The two typed letters are selected because the format properties describe the selection, so
    // this checks the text itself and not just the caret.
    f.rtftext->setSelStart(0);
    f.rtftext->setSelLength(2);
    QCOMPARE(f.rtftext->SelFontName().toString(), font);
    QCOMPARE(f.rtftext->SelBold().toBool(), false);
}

void TestForm1::editsWithoutKeyReleaseAreGuarded_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("drop from another program") << "drop";
    QTest::newRow("input method") << "im";
}

// An edit that ends in no key release takes its snapshot at once: closing asks, and Undo
// then Redo brings it back.
void TestForm1::editsWithoutKeyReleaseAreGuarded()
{
    QFETCH(QString, how);
    Env env;
    Form1 &f = *env.form;
    f.show();
    // The drop is aimed at a point on the window, so the window has to be on screen and laid out
    // before the caret position is taken.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    env.type(QStringLiteral("ab"));
    f.setModifiedFlag(false);
    f.SetKeyChangeCommands(true);
    const int positions = f.UndoLast();
    if (how == u"drop") {
        QMimeData mime;
        mime.setText(QStringLiteral("X"));
        // Dropping at the caret puts the "X" behind "ab", the same place where the input method
        // inserts it, so both rows share one expected text.
        const QPoint at = f.rtftext->cursorRect().center();
        // A drop has to be led in by an enter and a move event, as with a real drag. They go to
        // the viewport, which receives the drag events of a scrolling text widget.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.rtftext->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.rtftext->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.rtftext->viewport(), &drop);
    } else {
        QInputMethodEvent im;
        // Committed text arrives without a key press or release, so the window cannot wait for a
        // release to take its snapshot.
        im.setCommitString(QStringLiteral("X"));
        QCoreApplication::sendEvent(f.rtftext, &im);
    }
    QCOMPARE(f.rtftext->Text(), QStringLiteral("abX"));
    // Exactly one more position: the edit must not be recorded twice.
    QCOMPARE(f.UndoLast(), positions + 1);
    QVERIFY(f.ModifiedFlag());
    QVERIFY(!f.KeyChangeCommandsEnabled());
    f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("ab"));
    f.mnuEditRedo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("abX"));

    // The program's own changes keep their own rules: no snapshot from the box.
    const int after = f.UndoLast();
    f.rtftext->setText(QStringLiteral("set by the program"));
    QCOMPARE(f.UndoLast(), after);

    env.dialogs.queueAnswer(MsgAnswer::Cancel);
    // True keeps the window open after Cancel. The prompt proves that the edit counted as an
    // unsaved change.
    QVERIFY(f.Form_QueryUnload());
    QCOMPARE(env.dialogs.shown().last().text, QStringLiteral("Save changes to Chord Notation?"));
}

// New empties a document that is already empty: no change, so no snapshot.
void TestForm1::keyReleaseAfterNewOnEmptyDocument()
{
    Env env;
    Form1 &f = *env.form;
    f.mnuFileNew_Click();
    // The release of a key that types nothing gives the window a chance to compare the text with
    // the last snapshot. It must find them equal.
    QTest::keyClick(f.rtftext, Qt::Key_Right);
    QCOMPARE(f.UndoLast(), 1);
    QVERIFY(!f.ModifiedFlag());
    QVERIFY(!f.mnuEditUndo->isEnabled());
}

// A full history keeps every position when the next snapshot cannot be written.
void TestForm1::failedSnapshotKeepsFullHistory()
{
    Env env;
    Form1 &f = *env.form;
    f.setUndoCapacity(5);
    env.type(QStringLiteral("abcd"));
    // The empty text and four letters fill the five places exactly, so the next snapshot would
    // push out the oldest.
    QCOMPARE(f.UndoLast(), 5);
    const QString oldest = f.UndoFile(1);

    // The temporary folder goes away: a file stands where it was.
    const QString folder = TempFolder();
    const QString away = folder + QStringLiteral("-away");
    QVERIFY(QDir().rename(folder, away));
    // With a plain file under its name the folder cannot simply be created again, so writing the
    // snapshot has to fail.
    writeFile(folder, "in the way");
    env.type(QStringLiteral("e"));
    // The folder is put back before the checks, because a failed check returns at once and would
    // leave it missing for the tests that follow.
    QFile::remove(folder);
    QVERIFY(QDir().rename(away, folder));

    QCOMPARE(f.UndoLast(), 5);
    // The oldest position may be dropped only once the new snapshot is written. Dropping it first
    // would lose it for nothing.
    QCOMPARE(f.UndoFile(1), oldest);
    QVERIFY(QFile::exists(oldest));
    // Four steps lead from position 5 back to 1, the empty text.
    for (int i = 0; i < 4; ++i)
        f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QString());
    QVERIFY(!f.mnuEditUndo->isEnabled());
}

// A document restored by Undo takes Enter as a new line at once.
void TestForm1::enterAfterUndo()
{
    Env env;
    Form1 &f = *env.form;
    env.type(QStringLiteral("#0"));
    f.mnuEditUndo_Click();
    f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QString());
    const int positions = f.UndoCurrent();
    // The two Undo steps replaced the whole document. Enter must still insert a line break on the
    // first press.
    QTest::keyClick(f.rtftext, Qt::Key_Return);
    QTest::keyClicks(f.rtftext, QStringLiteral(" bZ b"));
    QCOMPARE(f.rtftext->Text(), QStringLiteral("\r\n bZ b"));
    // Enter and the five characters of " bZ b" give six new positions.
    QCOMPARE(f.UndoLast(), positions + 6);
}

// Edit > Find and Replace, and Ctrl+F in the document, show one find window, modeless,
// owned by the main window, with the dictionary panel closed.
void TestForm1::findWindow()
{
    Env env;
    Form1 &f = *env.form;
    f.show();
    // The panel is opened first, so that the find command can be seen to close it.
    f.mnuEditDic_Click();
    QVERIFY(f.DictionaryOpen());
    f.mnuFind_Click();
    frmFind *find = f.FindWindow();
    QVERIFY(find->isVisible());
    QCOMPARE(find->parentWidget(), &f);
    QVERIFY(!find->isModal());
    QVERIFY(!f.DictionaryOpen());
    find->cmdCancel_Click();
    QVERIFY(!find->isVisible());
    // Ctrl+F as the window system delivers it: the key with its control character.
    QTest::sendKeyEvent(QTest::Press, f.rtftext, Qt::Key_F, QString(QChar(6)), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, f.rtftext, Qt::Key_F, QString(QChar(6)), Qt::ControlModifier);
    QVERIFY(find->isVisible());
    // The same window is shown again and not a second one made.
    QCOMPARE(f.FindWindow(), find);
}

// A mouse-up that leaves text selected gives the find window its Find text, the window
// made hidden when it does not exist yet; the next search starts at the top.
void TestForm1::selectionFillsTheFindText()
{
    Env env;
    Form1 &f = *env.form;
    f.rtftext->setText(QStringLiteral("Am G Am"));
    // Characters 5 and 6 are the second "Am" of the line.
    f.rtftext->setSelStart(5);
    f.rtftext->setSelLength(2);
    // Setting the selection from the program causes no mouse event, so the handler is called
    // directly.
    f.rtftext_MouseUp(Qt::LeftButton, Qt::NoModifier, 0, 0);
    frmFind *find = f.FindWindow();
    QVERIFY(!find->isVisible());
    QCOMPARE(find->Findme->currentText(), QStringLiteral("Am"));
    QVERIFY(find->cmdFindNext->isEnabled());
    find->cmdFindNext_Click();
    // The search finds the first "Am" at 0, though the selection it was filled from lay at 5.
    QCOMPARE(f.rtftext->SelStart(), 0);
}

void TestForm1::replacementsTakeSnapshots()
{
    Env env;
    Form1 &f = *env.form;
    f.rtftext->setText(QStringLiteral("a b a b"));
    // Setting the text took no snapshot, so this one records the starting point that the counts
    // below build on.
    f.Backup();
    f.setModifiedFlag(false);
    f.SetKeyChangeCommands(true);
    frmFind *find = f.FindWindow();
    find->Findme->setEditText(QStringLiteral("a"));
    find->Replaceme->setEditText(QStringLiteral("c"));
    const int positions = f.UndoLast();
    find->cmdReplace_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("c b a b"));
    QCOMPARE(f.UndoLast(), positions + 1);
    QVERIFY(f.ModifiedFlag());
    QVERIFY(!f.KeyChangeCommandsEnabled());

    // Set up before the run starts, so that the end signal cannot be missed. The run goes on after
    // the click returns, hence the wait of up to ten seconds.
    QSignalSpy done(&find->engine(), &FindEngine::replaceAllFinished);
    find->Findme->setEditText(QStringLiteral("b"));
    find->cmdReplaceAll_Click();
    QVERIFY(done.wait(10000));
    QCOMPARE(f.rtftext->Text(), QStringLiteral("c c a c"));
    QCOMPARE(f.UndoLast(), positions + 2); // one snapshot for the whole run
    // A single step takes back both replaced letters, as the run made one snapshot.
    f.mnuEditUndo_Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("c b a b"));
}

// Closing the main window while Replace All runs lets the run finish, then asks about the
// unsaved changes it made.
void TestForm1::closingWaitsForReplaceAll()
{
    Env env;
    Form1 &f = *env.form;
    // Three letters "a" on 5000 lines give the 15000 replacements named in the summary. A text
    // this long keeps the run busy past the click.
    f.rtftext->setText(QStringLiteral("a b a b a b\r\n").repeated(5000));
    frmFind *find = f.FindWindow();
    find->Findme->setEditText(QStringLiteral("a"));
    find->Replaceme->setEditText(QStringLiteral("x"));
    find->cmdReplaceAll_Click();
    QVERIFY(find->engine().running());
    // The answers are used in the order they were queued: first the summary of the finished run,
    // then the question about saving.
    env.dialogs.queueAnswer(MsgAnswer::OK);      // the summary
    env.dialogs.queueAnswer(MsgAnswer::Cancel);  // the save prompt
    f.close();
    // Closing must not return while the run is still changing the text, and the next check shows
    // that it was completed, not cut short.
    QVERIFY(!find->engine().running());
    QVERIFY(!f.rtftext->Text().contains(QLatin1Char('a')));
    QVERIFY(!f.processEnded());
    const auto &shown = env.dialogs.shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, FindEngine::summary(15000));
    QCOMPARE(shown.at(1).text, QStringLiteral("Save changes to Chord Notation?"));
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
