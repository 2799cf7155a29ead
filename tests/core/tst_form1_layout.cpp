// Form_Resize on a real window: the computed layout reaches the widgets that carry the
// controls' names, and a work area too narrow for the panel is refused once, at start.

#include "form1.h"

#include "richtextbox.h"
#include "scripteddialogs.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kv::layout;

namespace {

struct Env
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope{&dialogs};
    std::unique_ptr<Form1> form;
    QWidget *panel = nullptr;

    explicit Env(const ScreenMetrics &metrics, bool withPanel = true)
    {
        form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        form->setScreenMetrics(metrics);
        // The window's own dictionary panel, or none.
        panel = form->Pct1;
        if (!withPanel)
            form->Pct1->hide();
        form->resize(1000, 700);
    }
    QWidget *w(const char *name) const { return form->findChild<QWidget *>(QString::fromLatin1(name)); }
};

} // namespace

class TestForm1Layout : public QObject
{
    Q_OBJECT
private slots:
    void panelBelowTheDocument();
    void closingThePanelGivesTheDocumentItsRoom();
    void noPanelYet();
    void tooNarrowIsRefusedOnceAtStart();
    void narrowingLaterIsNotRefused();
};

void TestForm1Layout::panelBelowTheDocument()
{
    Env env({1024, 15360, 255, 100});
    env.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(env.form.get()));

    const QRect doc = env.form->rtftext->geometry();
    const QRect panel = env.panel->geometry();
    QCOMPARE(panel.top(), doc.bottom() + 1 + 2);   // 30 twips below
    QCOMPARE(panel.left(), doc.left());
    QCOMPARE(panel.width(), doc.width());
    QCOMPARE(doc.left(), 7);                       // 100 twips
    QVERIFY(panel.bottom() < env.form->client->height());
    QVERIFY(env.dialogs.shown().isEmpty());

    // The search row of a 1024-pixel screen: 5790, 5540 at 105, GB14 instead of GB13.
    QCOMPARE(env.w("Pct3")->width(), 386);
    QCOMPARE(env.w("TS1")->geometry(), QRect(7, 200, 369, 19));
    QVERIFY(!env.w("GB14")->isHidden());
    QVERIFY(env.w("GB13")->isHidden());
    QVERIFY(env.w("GB7")->isHidden());
    QCOMPARE(env.form->Layout().rect[Command1].left, 2037.5);
}

void TestForm1Layout::closingThePanelGivesTheDocumentItsRoom()
{
    Env env({1024, 15360, 255, 100});
    env.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(env.form.get()));
    const int withPanel = env.form->rtftext->height();

    // Closing the panel hides it and enables its menu item, as the panel's close button does.
    env.panel->hide();
    env.form->mnuEditDic->setEnabled(true);
    env.form->Form_Resize();
    const int without = env.form->rtftext->height();
    // The panel's 3640 twips go to the document box, with the 500 - 470 of a normal window.
    QVERIFY(qAbs(without - withPanel - 3670 / 15) <= 1);
    QCOMPARE(env.form->Layout().rect[Pct1].top, env.form->Layout().rect[kv::layout::rtftext].top);

    env.panel->show();
    env.form->mnuEditDic->setEnabled(false);
    env.form->Form_Resize();
    QCOMPARE(env.form->rtftext->height(), withPanel);
}

void TestForm1Layout::noPanelYet()
{
    Env env({1024, 15360, 255, 100}, false);
    env.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(env.form.get()));
    // The document box takes the whole inner area but the margins.
    const QRect doc = env.form->rtftext->geometry();
    QCOMPARE(doc.left(), 7);
    QVERIFY(env.form->client->height() - doc.bottom() < 40);
    QVERIFY(env.form->rtftext->isVisible());
}

void TestForm1Layout::tooNarrowIsRefusedOnceAtStart()
{
    Env env({720, 10800, 255, 100});
    QSignalSpy ended(env.form.get(), &Form1::EndProcess);
    env.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(env.form.get()));
    QCOMPARE(env.dialogs.shown().size(), 1);
    QCOMPARE(env.dialogs.shown().first().text,
             QStringLiteral("The Korvella Editor doesn't work with this video settings  "));
    QCOMPARE(env.dialogs.shown().first().title, QStringLiteral("Korvella"));
    QCOMPARE(env.dialogs.shown().first().buttons, MsgButtons::OK);
    QCOMPARE(ended.size(), 1);
    QVERIFY(env.form->processEnded());

    env.form->resize(900, 600);
    env.form->Form_Resize();
    QCOMPARE(env.dialogs.shown().size(), 1);
    QCOMPARE(ended.size(), 1);
}

void TestForm1Layout::narrowingLaterIsNotRefused()
{
    Env env({1024, 15360, 255, 100});
    QSignalSpy ended(env.form.get(), &Form1::EndProcess);
    env.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(env.form.get()));
    env.form->setScreenMetrics({640.5, 9607.5, 255, 100});
    env.form->resize(700, 500);
    env.form->Form_Resize();
    QVERIFY(env.dialogs.shown().isEmpty());
    QCOMPARE(ended.size(), 0);
}

QTEST_MAIN(TestForm1Layout)
#include "tst_form1_layout.moc"
