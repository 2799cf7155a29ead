// The start: the splash, its one tick 300 ms later showing the main window, whose load
// ends by hiding the splash; a key before the tick ends the program without a main window;
// the start-up document from the program's resources.

#include "form1.h"
#include "form2.h"
#include "frmsplash.h"
#include "richtextbox.h"
#include "scripteddialogs.h"
#include "startdoc.h"

#include <QAction>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Logs the splash's hiding into the same list as the start's steps.
class HideLogger : public QObject
{
public:
    HideLogger(QWidget *w, QStringList *log) : m_log(log) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            m_log->append(QStringLiteral("splash hidden"));
        return false;
    }

private:
    QStringList *m_log;
};

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowAfterTheTick();
    void keyBeforeTheTickEndsTheProgram();
    void startupDocument();
    void commandLineDocumentReplacesTheStartupDocument();
    void missingResourceLeavesTheBoxEmpty();
    void form2IsATemplateOnly();
};

void TestSplash::mainWindowAfterTheTick()
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope(&dialogs);
    QStringList log;
    frmSplash splash;
    HideLogger hides(&splash, &log);
    std::unique_ptr<Form1> main;
    QElapsedTimer clock;
    qint64 tickAt = -1;
    connect(&splash, &frmSplash::ShowMainWindow, this, [&] {
        tickAt = clock.elapsed();
        log << QStringLiteral("tick");
        QVERIFY(splash.isVisible());          // the load runs while the splash is up
        QVERIFY(!splash.Timer1->isActive());  // disabled before the main window shows
        main = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        main->frmSplash = &splash;
        main->show();
        log << QStringLiteral("main shown");
        main->Form_Load();
        log << QStringLiteral("main loaded");
    });
    QSignalSpy ticks(&splash, &frmSplash::ShowMainWindow);

    clock.start();
    splash.show();
    log << QStringLiteral("splash shown");
    QVERIFY(splash.Timer1->isActive());
    QCOMPARE(ticks.size(), 0);
    QTRY_COMPARE(ticks.size(), 1);
    QVERIFY(tickAt >= frmSplash::TimerInterval - 5);

    QCOMPARE(log, QStringList({"splash shown", "tick", "main shown", "splash hidden", "main loaded"}));
    QVERIFY(main->isVisible());
    QVERIFY(!splash.isVisible());
    // One tick only.
    QTest::qWait(2 * frmSplash::TimerInterval);
    QCOMPARE(ticks.size(), 1);
}

void TestSplash::keyBeforeTheTickEndsTheProgram()
{
    frmSplash splash;
    QSignalSpy ticks(&splash, &frmSplash::ShowMainWindow);
    QSignalSpy unloaded(&splash, &frmSplash::Unloaded);
    splash.show();
    QTest::keyClick(&splash, Qt::Key_Space);
    QCOMPARE(unloaded.size(), 1);
    QCOMPARE(unloaded.first().first().toBool(), true);
    QVERIFY(!splash.isVisible());
    QTest::qWait(2 * frmSplash::TimerInterval);
    QCOMPARE(ticks.size(), 0);
}

void TestSplash::startupDocument()
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope(&dialogs);
    Form1 form(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
    form.Form_Load();
    QVERIFY(form.rtftext->Text().startsWith(QStringLiteral("Welcome to Korvella")));
    // A start with a document keeps the flag set; the history starts on the document.
    QVERIFY(form.ModifiedFlag());
    QCOMPARE(form.UndoLast(), 1);
    QVERIFY(!form.mnuEditUndo->isEnabled());
    QCOMPARE(form.windowTitle(), Form1::UntitledCaption);
    QVERIFY(dialogs.shown().isEmpty());
}

void TestSplash::commandLineDocumentReplacesTheStartupDocument()
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope(&dialogs);
    const QString song = dir.filePath(QStringLiteral("My Song.kvn"));
    {
        QFile f(song);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0 Am  C\\par words}");
    }
    Form1 form(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
    form.setCommandLine(QLatin1Char('"') + song + QLatin1Char('"'));
    form.Form_Load();
    QVERIFY(form.rtftext->Text().startsWith(QStringLiteral("Am  C")));
    QVERIFY(!form.ModifiedFlag());
    QCOMPARE(form.windowTitle(), QStringLiteral("My Song.kvn - Korvella"));
}

void TestSplash::missingResourceLeavesTheBoxEmpty()
{
    RichTextBox box;
    QVERIFY(!LoadResDocument(&box, 102));
    QVERIFY(box.Text().isEmpty());
    QVERIFY(!LoadResDocument(nullptr, Form1::StartDocumentResource));
}

void TestSplash::form2IsATemplateOnly()
{
    Form2 form;
    QVERIFY(!form.isVisible());
    QCOMPARE(form.windowTitle(), QStringLiteral("Form2"));
    QCOMPARE(form.height(), 45);
    // The client area and a caption with its borders around it.
    const int outer = form.OuterHeightTwips();
    QVERIFY(outer > Form2::ClientHeightTwips);
    QCOMPARE((outer - Form2::ClientHeightTwips) % 15, 0);
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
