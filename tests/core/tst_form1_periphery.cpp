// The main window's Help and Examples menus, the web addresses, the about box and the tuner:
// what each command opens, with the save prompt, missing files and a player that logs what
// it is asked to play.

#include "form1.h"

#include "appfolders.h"
#include "frmsong.h"
#include "helpwindow.h"
#include "inisettings.h"
#include "richtextbox.h"
#include "scripteddialogs.h"
#include "songplayer.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Stands in for the real player and records each call in order. play() reports success without
// touching its error argument, and the about box and tuner tests compare the whole log, so an
// extra or missing close fails them.
class FakePlayer : public SongPlayer
{
public:
    QStringList log;
    bool play(const QString &path, QString *) override
    {
        // Only the file name is kept, so the expected entries don't depend on where the data
        // folder lies.
        log << QStringLiteral("play ") + QFileInfo(path).fileName();
        return true;
    }
    void stop() override { log << QStringLiteral("stop"); }
    void close() override { log << QStringLiteral("close"); }
};

// A QObject with a real slot, because QDesktopServices::setUrlHandler finds its handler by method
// name ("open") through the meta-object.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// Members are destroyed in reverse order, so form, declared last, goes first, while the player,
// the dialogs and the folder still exist. Keep it last.
struct Env
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope{&dialogs};
    FakePlayer player;
    std::unique_ptr<Form1> form;

    Env()
    {
        // Installed before the form is built and loaded, so that a song started by either would go
        // to the fake.
        setDefaultSongPlayer(&player);
        form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        form->Form_Load();
        // What the start said (a data folder without a chord database) is not the test's.
        dialogs.clear();
    }
    ~Env() { setDefaultSongPlayer(nullptr); }
    // Null until a help window has been created under the form; the cancel test relies on that.
    HelpWindow *help() const { return form->findChild<HelpWindow *>(); }
    QString helpPage() const
    {
        return help() ? QFileInfo(help()->browser->source().toLocalFile()).fileName() : QString();
    }
    // Moves the cursor to the end first, so the text is appended, and sends key events rather than
    // setting the text, so that the editor sees it as the user's own change.
    void type(const QString &text)
    {
        form->rtftext->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->rtftext, text);
    }
};

// Runs check on the modal window once it is up, then closes it.
void whenModal(std::function<void(QWidget *)> check)
{
    // Call whenModal before the command that opens the window: that command blocks in the window's
    // own event loop, and the timer fires inside it. check is captured by value because whenModal
    // has returned by then.
    QTimer::singleShot(0, [check] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        check(w);
        // Closing the window ends its event loop and lets the blocked command in the test return.
        w->close();
    });
}

} // namespace

class TestForm1Periphery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void helpContents();
    void helpLinksBetweenPages();
    void missingHelpPage();
    void example_data();
    void example();
    void exampleKeptWhenTheUserCancels();
    void missingExampleDocument();
    void webAddresses_data();
    void webAddresses();
    void aboutBoxPlaysTheSongUntilClosed();
    void tunerAfterTheAboutBoxListsTheTuningNotes();
};

void TestForm1Periphery::initTestCase()
{
    // A configuration folder of this run's own, so that no other test's settings interfere.
    static QTemporaryDir config;
    // The folder is static because QTemporaryDir deletes it on destruction, and the tests that
    // follow still keep their settings there.
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("Korvella"));
    // Confirms that the redirection took effect. init() deletes this file, and a failure here
    // stops the run before init() could delete a user's own settings.
    QVERIFY(SettingsIni().startsWith(config.path()));
}

void TestForm1Periphery::init()
{
    // Runs before each test function and each data row, so a link written by one row of
    // webAddresses is gone in the next.
    QFile::remove(SettingsIni());
}

void TestForm1Periphery::helpContents()
{
    Env env;
    env.form->mnuHlpTcs_Click();
    QVERIFY(env.help());
    QVERIFY(env.help()->isVisible());
    QCOMPARE(env.helpPage(), QStringLiteral("index.html"));
    QVERIFY(env.help()->browser->toPlainText().contains(QStringLiteral("Making a chord notation")));
    QVERIFY(env.dialogs.shown().isEmpty());
    // F1 opens the same window again, not a second one.
    env.form->mnuHlpTcs_Click();
    QCOMPARE(env.form->findChildren<HelpWindow *>().size(), 1);
}

void TestForm1Periphery::helpLinksBetweenPages()
{
    // Every page's links lead to pages that are there.
    const QDir folder(HelpWindow::HelpFolder());
    const QStringList pages = folder.entryList({QStringLiteral("*.html")});
    // Without a minimum, a wrong or empty folder would leave the loop nothing to check and the
    // test would pass.
    QVERIFY(pages.size() >= 9);
    for (const QString &page : pages) {
        QFile f(folder.filePath(page));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // Captures the target up to a quote or "#": "tuner.html#top" gives "tuner.html", and a
        // link of only "#top" doesn't match at all. Whatever is captured must exist as a file in
        // the folder, so a web address in a page would fail.
        static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
        for (auto m = href.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            QVERIFY2(folder.exists(target), qPrintable(page + QStringLiteral(" -> ") + target));
        }
    }

    Env env;
    env.form->mnuHlpTcs_Click();
    // Emitting the signal takes the place of a mouse click on a link; the address is relative, as
    // in the pages.
    emit env.help()->browser->anchorClicked(QUrl(QStringLiteral("tuner.html")));
    QCOMPARE(env.helpPage(), QStringLiteral("tuner.html"));
    QVERIFY(env.help()->backButton->isEnabled());
    env.help()->backButton->click();
    QCOMPARE(env.helpPage(), QStringLiteral("index.html"));
}

void TestForm1Periphery::missingHelpPage()
{
    Env env;
    env.form->mnuHlpTcs_Click();
    emit env.help()->browser->anchorClicked(QUrl(QStringLiteral("no-such-page.html")));
    QCOMPARE(env.dialogs.shown().size(), 1);
    QVERIFY(env.dialogs.shown().first().text.startsWith(QStringLiteral("The help page")));
    // The failed link must leave the page shown before in place.
    QCOMPARE(env.helpPage(), QStringLiteral("index.html"));
}

void TestForm1Periphery::example_data()
{
    QTest::addColumn<int>("example");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("unsaved");     // text typed before
    // Read only when unsaved is true; -1 marks the rows without a prompt.
    QTest::addColumn<int>("answer");       // to the save prompt
    QTest::newRow("1") << 1 << "example1.html" << "The A B C" << false << -1;
    QTest::newRow("2") << 2 << "example2.html" << "Amazing Grace" << false << -1;
    QTest::newRow("1 after No") << 1 << "example1.html" << "The A B C" << true << int(MsgAnswer::No);
}

void TestForm1Periphery::example()
{
    QFETCH(int, example);
    QFETCH(bool, unsaved);
    QFETCH(int, answer);
    QFETCH(QString, firstLine);
    Env env;
    if (unsaved) {
        env.type(QStringLiteral("my own song"));
        env.dialogs.queueAnswer(MsgAnswer(answer));
    }
    example == 1 ? env.form->mnuEpl_Click() : env.form->mnuEpl2_Click();
    // QTEST fetches the "page" column itself, which is why it has no QFETCH above.
    QTEST(env.helpPage(), "page");
    QVERIFY(env.form->rtftext->Text().startsWith(firstLine));
    QVERIFY(env.form->rtftext->Text().contains(QStringLiteral("G")));
    // Modified and untitled: saving asks for a name.
    QVERIFY(env.form->ModifiedFlag());
    QVERIFY(env.form->CurrentFile().isEmpty());
    QCOMPARE(env.form->windowTitle(), Form1::UntitledCaption);
    // The queued answer must have been used, and the next check allows one prompt with unsaved
    // text and none without.
    QCOMPARE(env.dialogs.pending(), 0);
    QCOMPARE(env.dialogs.shown().size(), unsaved ? 1 : 0);
}

void TestForm1Periphery::exampleKeptWhenTheUserCancels()
{
    Env env;
    env.type(QStringLiteral("my own song"));
    env.dialogs.queueAnswer(MsgAnswer::Cancel);
    env.form->mnuEpl_Click();
    QCOMPARE(env.form->rtftext->Text(), QStringLiteral("my own song"));
    // No help window may exist after Cancel, so the save prompt has to be settled before the
    // example's page is opened.
    QVERIFY(!env.help());
}

void TestForm1Periphery::missingExampleDocument()
{
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("help"));
    // Puts the variable back even when a failed check returns early. The old value is read when
    // restore is constructed, so this must stay above the qputenv below.
    struct DataFolder
    {
        QByteArray previous = qgetenv("KV_DATA_DIR");
        ~DataFolder() { qputenv("KV_DATA_DIR", previous); }
    } restore;
    qputenv("KV_DATA_DIR", data.path().toLocal8Bit());
    {
        // Built only after the variable points to the bare folder, and destroyed at the end of
        // this block, before the variable is restored.
        Env env;
        env.form->mnuEpl2_Click();
        // No help page and no document: a message for each, and an empty untitled editor.
        QCOMPARE(env.dialogs.shown().size(), 2);
        QVERIFY(env.dialogs.shown().at(0).text.startsWith(QStringLiteral("The help page")));
        QVERIFY(env.dialogs.shown().at(1).text.startsWith(
            QStringLiteral("The example document \"Amazing Grace.kvn\" could not be opened.")));
        QVERIFY(env.form->rtftext->Text().isEmpty());
        QVERIFY(!env.form->ModifiedFlag());
    }
}

void TestForm1Periphery::webAddresses_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("setting");    // key=value in section Links, "" for none
    QTest::addColumn<QString>("opened");     // "" when refused
    QTest::newRow("examples video") << 1 << "" << "https://korvella.example/videos/examples";
    QTest::newRow("video clip") << 2 << "" << "https://korvella.example/videos/clip";
    QTest::newRow("home page") << 3 << "" << "https://korvella.example/";
    QTest::newRow("social page") << 4 << "" << "https://social.example/korvella";
    QTest::newRow("set home page") << 3 << "HomePage=http://songs.test/korvella?x=1"
                                   << "http://songs.test/korvella?x=1";
    QTest::newRow("local file refused") << 3 << "HomePage=file:///bin/sh" << "";
    QTest::newRow("not an address") << 4 << "SocialPage=rm -rf" << "";
}

void TestForm1Periphery::webAddresses()
{
    QFETCH(int, n);
    QFETCH(QString, setting);
    QFETCH(QString, opened);
    if (!setting.isEmpty())
        QVERIFY(WriteIni(QStringLiteral("Links"), setting.section(QLatin1Char('='), 0, 0),
                         setting.section(QLatin1Char('='), 1)));
    UrlRecorder recorder;
    // "file" is caught as well, so a local address that got through would show up in the recorder
    // instead of being opened by the desktop.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    Env env;
    switch (n) {
    case 1: env.form->ExMovie1_Click(); break;
    case 2: env.form->ExMovie2_Click(); break;
    case 3: env.form->ExMovie3_Click(); break;
    default: env.form->ExMovie4_Click(); break;
    }
    // Done before the checks, because a failed check returns at once and would leave the handlers
    // registered for a recorder that is gone.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    if (opened.isEmpty()) {
        QVERIFY(recorder.opened.isEmpty());
        QCOMPARE(env.dialogs.shown().size(), 1);
        QVERIFY(env.dialogs.shown().first().text.endsWith(QStringLiteral("is not a web address.")));
    } else {
        QCOMPARE(recorder.opened, QList<QUrl>({QUrl(opened)}));
        QVERIFY(env.dialogs.shown().isEmpty());
    }
}

void TestForm1Periphery::aboutBoxPlaysTheSongUntilClosed()
{
    Env env;
    QStringList whileOpen;
    // The log is copied while the box is open, which tells the close before the song from the one
    // that follows when the box is closed.
    whenModal([&](QWidget *w) {
        QCOMPARE(w->objectName(), QStringLiteral("frmAbout"));
        whileOpen = env.player.log;
    });
    env.form->mnuFileAbout_Click();
    QCOMPARE(whileOpen, QStringList({"close", "play Ode to Joy.mid"}));
    QCOMPARE(env.player.log, QStringList({"close", "play Ode to Joy.mid", "close"}));
    QCOMPARE(env.form->Label6, QStringLiteral("1"));
}

void TestForm1Periphery::tunerAfterTheAboutBoxListsTheTuningNotes()
{
    Env env;
    // Nothing to check here, but the about box still has to be closed or the next call would not
    // return.
    whenModal([](QWidget *) {});
    env.form->mnuFileAbout_Click();
    // Drops the about box's entries, so that the comparison at the end covers the tuner alone.
    env.player.log.clear();
    QString listed;
    whenModal([&](QWidget *w) {
        auto *tuner = qobject_cast<FrmSong *>(w);
        QVERIFY(tuner);
        QVERIFY(tuner->Files->count() > 0);
        listed = tuner->Files->item(0)->text();
        QVERIFY(tuner->Dir.endsWith(QStringLiteral("/Strings")));
        // No note is selected first; the log below expects the first one listed to be played.
        tuner->Play_Click();
    });
    env.form->mnuDps_Click();
    QCOMPARE(listed, QStringLiteral("1-E2.mid"));
    QCOMPARE(env.form->Label6, QStringLiteral("0"));
    // Closing the tuner closes the note still playing.
    QCOMPARE(env.player.log, QStringList({"close", "play 1-E2.mid", "close"}));
}

QTEST_MAIN(TestForm1Periphery)
#include "tst_form1_periphery.moc"
