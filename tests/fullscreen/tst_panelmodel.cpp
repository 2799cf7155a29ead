// The full-screen panel's widgets and their reactions, without a window: each row plays a
// script of clicks and compares what the panel then shows and what Start would hand the
// engine.
//
// Script words: "rep+"/"rep-" click the repeat box; "ckN+"/"ckN-" click rule N's box;
// "cbN=K" chooses entry K (0-based) of list CB(N); "sec=K", "pass=K" the pace and passes
// lists; "measure=E" measures a text whose top line at its end is E; "update" is the Update
// button and its step; "lb2", "lb2copy", "lb2measuring" a line count change of the text (with
// the reduced view's copy shown, with a measuring due); "lb3hidden", "lb3shown" one of the
// copy with the panel hidden or shown.
//
// Panel: R<repeat checked><passes enabled> K<rules checked> E<rule boxes enabled>
// L<rule labels enabled> F<from-lists enabled> T<to-lists enabled> X<times lists enabled>
// B<Start or Update shown><default button>.
// Settings: <seconds>s r<repeat>x<passes> e<end line> then per rule on:
// <rule>:<from>><to>x<times>, and lists "n<entries of CB(1)>".

#include "panelmodel.h"

#include <QTest>

namespace {

QString bits(bool (*get)(const FullScreenPanelModel &, int), const FullScreenPanelModel &m, int from, int to)
{
    QString s;
    for (int i = from; i <= to; ++i)
        s += get(m, i) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

QString describePanel(const FullScreenPanelModel &m)
{
    const auto ck = [](const FullScreenPanelModel &p, int i) { return p.CK(i).checked; };
    const auto cke = [](const FullScreenPanelModel &p, int i) { return p.CK(i).enabled; };
    const auto lk = [](const FullScreenPanelModel &p, int i) { return p.LKEnabled(i); };
    const auto cb = [](const FullScreenPanelModel &p, int i) { return p.CB(i).enabled; };
    return QStringLiteral("R%1%2 K%3 E%4 L%5 F%6 T%7 X%8 B%9%10")
        .arg(m.Check1() ? 1 : 0)
        .arg(m.Seconds3().enabled ? 1 : 0)
        .arg(bits(ck, m, 1, 5), bits(cke, m, 1, 5), bits(lk, m, 1, 5), bits(cb, m, 1, 5),
             bits(cb, m, 6, 10), bits(cb, m, 11, 15))
        .arg(m.startVisible() ? QLatin1Char('S') : QLatin1Char('U'))
        .arg(m.startIsDefault() ? QLatin1Char('S') : QLatin1Char('U'));
}

QString describeSettings(const FullScreenPanelModel &m)
{
    const AutoScrollSettings s = m.settings();
    QString out = QStringLiteral("%1s r%2x%3 e%4").arg(s.secondsPerLine).arg(s.repeat ? 1 : 0).arg(s.passes).arg(s.endLine);
    for (int i = 0; i < 5; ++i) {
        const JumpRule &r = s.rules[size_t(i)];
        if (r.on)
            out += QStringLiteral(" %1:%2>%3x%4").arg(i + 1).arg(r.fromLine).arg(r.toLine).arg(r.times);
    }
    out += QStringLiteral(" n%1").arg(m.CB(1).entries.size());
    return out;
}

void play(FullScreenPanelModel &m, const QString &script)
{
    for (const QString &word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = word.section(QLatin1Char('='), 0, 0);
        const int value = word.section(QLatin1Char('='), 1).toInt();
        if (word == QLatin1String("rep+") || word == QLatin1String("rep-"))
            m.clickCheck1(word.endsWith(QLatin1Char('+')));
        else if (word.startsWith(QLatin1String("ck")))
            m.clickCK(word.mid(2, 1).toInt(), word.endsWith(QLatin1Char('+')));
        else if (key.startsWith(QLatin1String("cb")))
            m.chooseCB(key.mid(2).toInt(), value);
        else if (key == QLatin1String("sec"))
            m.chooseSeconds(value);
        else if (key == QLatin1String("pass"))
            m.choosePasses(value);
        else if (key == QLatin1String("measure"))
            m.measured(value);
        else if (word == QLatin1String("update")) {
            m.Command6_Click();
            m.Timer3_Timer();
            m.measured(value);
        } else if (word == QLatin1String("lb2"))
            m.LB2_Change(true, false);
        else if (word == QLatin1String("lb2copy"))
            m.LB2_Change(false, false);
        else if (word == QLatin1String("lb2measuring"))
            m.LB2_Change(true, true);
        else if (word == QLatin1String("lb3hidden"))
            m.LB3_Change(true);
        else if (word == QLatin1String("lb3shown"))
            m.LB3_Change(false);
        else
            QFAIL(qPrintable(QStringLiteral("unknown script word ") + word));
    }
}

} // namespace

class TestPanelModel : public QObject
{
    Q_OBJECT
private slots:
    void cascade_data();
    void cascade();
    void updateRestoresTheLists();
    void Text1_data();
    void Text1();
};

void TestPanelModel::cascade_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("settings");

    QTest::newRow("design") << "" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS"
                            << "1s r0x0 e0 n0";
    QTest::newRow("measured: every list at its first entry")
        << "measure=21" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS" << "1s r0x2 e21 n20";
    QTest::newRow("a text that fits lists nothing") << "measure=0" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS"
                                                   << "1s r0x2 e0 n0";
    QTest::newRow("a text one line longer lists nothing") << "measure=1" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS"
                                                         << "1s r0x2 e0 n0";

    // Repeat against rule 1.
    QTest::newRow("repeat enables its passes") << "measure=21 rep+ pass=2" << "R11 K00000 E11111 L11111 F00000 T00000 X00000 BSS"
                                               << "1s r1x4 e21 n20";
    QTest::newRow("repeat off disables its passes") << "rep+ rep-" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS"
                                                    << "";
    QTest::newRow("rule 1 while repeating: the repeat goes")
        << "measure=21 rep+ ck1+" << "R00 K10000 E11000 L11000 F10000 T10000 X00000 BSS" << "1s r0x2 e21 1:1>1x1 n20";
    QTest::newRow("repeat while rule 1 is on: rule 1 goes")
        << "measure=21 ck1+ rep+" << "R11 K00000 E10000 L10000 F00000 T00000 X00000 BSS" << "1s r1x2 e21 n20";
    QTest::newRow("repeat takes the whole chain of rules off")
        << "ck1+ ck2+ rep+" << "R11 K00000 E10000 L10000 F00000 T00000 X00000 BSS" << "";

    // The chain of rules.
    QTest::newRow("rule 1 on: rule 2 offered, the rest not")
        << "ck1+" << "R00 K10000 E11000 L11000 F10000 T10000 X00000 BSS" << "";
    QTest::newRow("rules 1 to 3 on") << "ck1+ ck2+ ck3+" << "R00 K11100 E11110 L11110 F11100 T11100 X00000 BSS" << "";
    QTest::newRow("all five on") << "ck1+ ck2+ ck3+ ck4+ ck5+" << "R00 K11111 E11111 L11111 F11111 T11111 X00000 BSS" << "";
    QTest::newRow("unchecking rule 2 takes 3 to 5 off")
        << "ck1+ ck2+ ck3+ ck4+ ck5+ ck2-" << "R00 K10000 E11000 L11000 F10000 T10000 X00000 BSS" << "";
    QTest::newRow("unchecking rule 4 takes 5 off")
        << "ck1+ ck2+ ck3+ ck4+ ck5+ ck4-" << "R00 K11100 E11110 L11110 F11100 T11100 X00000 BSS" << "";
    QTest::newRow("unchecking rule 1 takes all off")
        << "ck1+ ck2+ ck3+ ck4+ ck5+ ck1-" << "R00 K00000 E10000 L10000 F00000 T00000 X00000 BSS" << "";
    QTest::newRow("rule 5 alone leaves the others as they are")
        << "ck5+" << "R00 K00001 E11111 L11111 F00001 T00001 X00000 BSS" << "";

    // Times lists: only a jump back needs a count.
    QTest::newRow("from 12 to 4 enables the times list")
        << "measure=21 ck1+ cb1=11 cb6=3 cb11=1" << "R00 K10000 E11000 L11000 F10000 T10000 X10000 BSS"
        << "1s r0x2 e21 1:12>4x2 n20";
    QTest::newRow("from 4 to 12 disables it")
        << "measure=21 ck1+ cb1=3 cb6=11" << "R00 K10000 E11000 L11000 F10000 T10000 X00000 BSS"
        << "1s r0x2 e21 1:4>12x1 n20";
    QTest::newRow("from a line to itself disables it")
        << "measure=21 cb1=5 cb6=5" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS" << "";
    QTest::newRow("a jump back that is turned forward again")
        << "measure=21 cb2=9 cb7=2 cb7=12" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS" << "";
    QTest::newRow("each rule's times list follows its own lines")
        << "measure=21 cb3=9 cb8=2 cb5=19 cb10=0" << "R00 K00000 E11111 L11111 F00000 T00000 X00101 BSS" << "";
    QTest::newRow("a jump forward keeps the times last shown")
        << "measure=21 ck1+ cb1=11 cb6=3 cb11=4 cb6=15"
        << "R00 K10000 E11000 L11000 F10000 T10000 X00000 BSS" << "1s r0x2 e21 1:12>16x5 n20";
    QTest::newRow("pace") << "measure=21 sec=27" << "" << "60s r0x2 e21 n20";

    // Start and Update.
    QTest::newRow("a changed line count offers Update") << "lb2" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BUU" << "";
    QTest::newRow("not while the copy is shown") << "lb2copy" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS" << "";
    QTest::newRow("not while measuring") << "lb2measuring" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS" << "";
    QTest::newRow("the copy's count with the panel hidden") << "lb3hidden" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BUU" << "";
    QTest::newRow("the copy's count with the panel shown") << "lb3shown" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS" << "";
    QTest::newRow("Update gives Start back") << "lb2 update" << "R00 K00000 E11111 L11111 F00000 T00000 X00000 BSS" << "";
}

void TestPanelModel::cascade()
{
    QFETCH(QString, script);
    QFETCH(QString, panel);
    QFETCH(QString, settings);

    FullScreenPanelModel m;
    m.Form_Load();
    play(m, script);
    if (!panel.isEmpty())
        QCOMPARE(describePanel(m), panel);
    if (!settings.isEmpty())
        QCOMPARE(describeSettings(m), settings);
}

void TestPanelModel::updateRestoresTheLists()
{
    // A player sets everything up, types a line, and presses Update: the lists hold the new
    // lines, the pace is back at 1 s, the passes at 2, each list at its first entry and each
    // times list at 1. The boxes keep their checks.
    FullScreenPanelModel m;
    m.Form_Load();
    play(m, QStringLiteral("measure=21 sec=4 rep+ pass=3 ck2+ cb2=11 cb7=3 cb12=4 lb2"));
    QCOMPARE(describeSettings(m), QStringLiteral("5s r1x5 e21 2:12>4x5 n20"));
    QVERIFY(m.updateVisible());

    m.Command6_Click();
    QVERIFY(m.startVisible());
    m.Timer3_Timer();
    QCOMPARE(m.CB(1).entries.size(), 0);
    QCOMPARE(m.CB(7).index, -1);
    m.measured(23);
    QCOMPARE(describeSettings(m), QStringLiteral("1s r1x2 e23 2:1>1x1 n22"));
    for (int i = 11; i <= 15; ++i)
        QCOMPARE(m.CB(i).number(), 1);
    QCOMPARE(m.CB(1).entries.last(), QStringLiteral("22"));
    QCOMPARE(m.Seconds2().entries.last(), QStringLiteral("22"));
    QCOMPARE(describePanel(m), QStringLiteral("R11 K01000 E11100 L11100 F01000 T01000 X00000 BSS"));

    // A text that no longer needs scrolling keeps the old end line but lists nothing, so
    // Start has no from-line to go by.
    m.Command6_Click();
    m.Timer3_Timer();
    m.measured(1);
    QCOMPARE(m.settings().rules[0].fromLine, 0);
    QCOMPARE(m.L3(), 23);
}

void TestPanelModel::Text1_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1") << 1 << " 01";
    QTest::newRow("7") << 7 << " 07";
    QTest::newRow("9") << 9 << " 09";
    QTest::newRow("10") << 10 << " 10";
    QTest::newRow("42") << 42 << " 42";
    QTest::newRow("99") << 99 << " 99";
    QTest::newRow("100") << 100 << "100";
    QTest::newRow("150") << 150 << "150";
    QTest::newRow("1234") << 1234 << "1234";
}

void TestPanelModel::Text1()
{
    QFETCH(int, line);
    QFETCH(QString, shown);
    QCOMPARE(FullScreenPanelModel::Text1For(line), shown);
}

QTEST_APPLESS_MAIN(TestPanelModel)
#include "tst_panelmodel.moc"
