// The auto-scroll engine, driven by a clock the test sets by hand: no test waits.
//
// A "trace" lists the top line after each scroll: the line number, or "end" for the last
// page, followed by "/" and the pass counter when it is not empty.

#include "autoscrollengine.h"
#include "wholesecondclock.h"

#include <QTest>

namespace {

// Time passes only when a test assigns now, and elapsed time is the distance from the last Reset.
// A test can therefore sit at an absolute second, such as 20, while the engine sees 0 after a
// restart there.
class FakeClock : public WholeSecondClock
{
public:
    void Reset() override
    {
        // now is left alone, so times written in the test tables stay absolute across a reset.
        // With a reset at 20, setting now to 25 gives 5 elapsed seconds.
        start = now;
        ++resets;
    }
    qint64 elapsedSeconds() const override { return now - start; }

    qint64 now = 0;
    qint64 start = 0;
    int resets = 0;
};

class FakeView : public AutoScrollView
{
public:
    int displayLineCount() const override { return lineCount; }
    void scrollLineToTop(int line) override { record(QString::number(line)); }
    void showLastPage() override { record(QStringLiteral("end")); }
    void runStarted() override { ++started; }
    void captionChanged(const QString &caption) override { captions << caption; }
    void runEnded() override { ++ended; }
    void backToPanel() override { ++panelShown; }
    void timerEnabledChanged(bool on) override { timer = on; }

    void record(const QString &top)
    {
        const QString lb = engine ? engine->LB() : QString();
        scrolls << (lb.isEmpty() ? top : top + QLatin1Char('/') + lb);
    }

    // Not owned. It is null until the body of the Presenter constructor runs, hence the check in
    // record.
    const AutoScrollEngine *engine = nullptr;
    // This is separate from the end line in the settings. It is kept far above what the tests
    // scroll through, and only startIgnored lowers it.
    int lineCount = 1000;
    QStringList scrolls;
    QStringList captions;
    int started = 0;
    int ended = 0;
    int panelShown = 0;
    bool timer = false;
};

struct Presenter
{
    // The members are built in the order clock, view, engine, because the engine takes references
    // to the other two. The back pointer can only be set once all three exist, and so is set here
    // in the body.
    Presenter() { view.engine = &engine; }

    // Ticks at `second`, `polls` times (a fast timer sees each second several times).
    void tickAt(qint64 second, int polls = 2)
    {
        clock.now = second;
        for (int i = 0; i < polls; ++i)
            engine.tick();
    }
    // Ticks every second after the current one up to `second`.
    void runTo(qint64 second)
    {
        // The current second is not ticked again, and a target that is not ahead of the clock
        // gives no tick at all. Pausing at 10 and calling runTo(10) is such an empty call, which
        // the pause test relies on for its shortest row.
        for (qint64 t = clock.now + 1; t <= second; ++t)
            tickAt(t);
    }
    // Ticks second by second until the run is no longer scrolling; bounded.
    void runToEnd(int limit = 2000)
    {
        // The limit keeps a run that never ends from hanging the test program; the trace then
        // lacks its "end" and the comparison fails. The state is looked at between seconds, not
        // between polls, so an engine that ends on the first poll still gets the second one.
        for (int i = 0; i < limit && engine.state() == AutoScrollEngine::State::Scrolling; ++i)
            tickAt(clock.now + 1);
    }
    QString trace() const { return view.scrolls.join(QLatin1Char(' ')); }
    QString Lz() const
    {
        // One digit per rule, rule 1 first. After a Start with only rule 1 checked the tests
        // expect "1000", and after a run that used up every checked rule "0000". The loop stops at
        // 4, so a fifth rule has no digit.
        QString s;
        for (int i = 1; i <= 4; ++i)
            s += engine.Lz(i) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Starts and forgets the scroll to line 1 that every start makes.
    void begin(const AutoScrollSettings &settings)
    {
        // A failed check returns from this helper only. The test is marked as failed, but its body
        // carries on after the call.
        QVERIFY(engine.start(settings));
        QCOMPARE(view.scrolls, QStringList{QStringLiteral("1")});
        view.scrolls.clear();
    }

    FakeClock clock;
    FakeView view;
    AutoScrollEngine engine{clock, view};
};

// What the panel shows after measuring a text whose end line is `endLine`: every list at its
// first entry, every times list at "1", nothing checked.
AutoScrollSettings measured(int endLine, int secondsPerLine = 1)
{
    AutoScrollSettings s;
    s.secondsPerLine = secondsPerLine;
    s.endLine = endLine;
    // The lines are set for unchecked rules too, because a from line of 0 is enough to make start
    // refuse, as startIgnored shows.
    for (JumpRule &r : s.rules) {
        r.fromLine = 1;
        r.toLine = 1;
        r.times = 1;
    }
    return s;
}

// The settings come in by value and go out changed, so calls can be nested to add several rules
// and a shared base such as text stays as it was. The rule number counts from 1, while the array
// counts from 0.
AutoScrollSettings withRule(AutoScrollSettings s, int rule, int from, int to, int times)
{
    JumpRule &r = s.rules[rule - 1];
    r.on = true;
    r.fromLine = from;
    r.toLine = to;
    r.times = times;
    return s;
}

// "0-4 7 9-10" -> 0 1 2 3 4 7 9 10
QList<qint64> seconds(const QString &list)
{
    // Order and duplicates are kept: "0 12 12 12" gives four entries, which is how a table asks
    // for several ticks within one second.
    QList<qint64> out;
    const QStringList parts = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        const int dash = p.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            out << p.toLongLong();
            continue;
        }
        // Both ends are included, so "9-10" gives 9 and 10. A range written backwards adds
        // nothing.
        for (qint64 t = p.left(dash).toLongLong(); t <= p.mid(dash + 1).toLongLong(); ++t)
            out << t;
    }
    return out;
}

// Top lines `first` .. `last`, each followed by "/" + lb when lb is given.
QString tops(int first, int last, const QString &lb = {})
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << (lb.isEmpty() ? QString::number(i) : QString::number(i) + QLatin1Char('/') + lb);
    return out.join(QLatin1Char(' '));
}

} // namespace

// Needed to carry the settings through the QVariant based test tables, in addColumn and QFETCH.
// The macro has to stand at global scope, so it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(AutoScrollSettings)

using State = AutoScrollEngine::State;

// Qt Test calls the private slots as tests and feeds each one the rows of the slot with the same
// name plus _data. Every test function builds its own Presenter, so no row depends on what an
// earlier one left behind.
class TestAutoScrollEngine : public QObject
{
    Q_OBJECT
private slots:
    void startIgnored_data();
    void startIgnored();
    void startBeginsAtLineOne();

    void advanceDeadlines_data();
    void advanceDeadlines();

    void captions_data();
    void captions();

    void pauseAndRestart_data();
    void pauseAndRestart();

    void repeatPasses_data();
    void repeatPasses();

    void jumpRule_data();
    void jumpRule();

    void chainedRules_data();
    void chainedRules();

    void endOfText_data();
    void endOfText();

    void keys_data();
    void keys();

    void clickInTextStops_data();
    void clickInTextStops();

    void returnResets_data();
    void returnResets();
};

void TestAutoScrollEngine::startIgnored_data()
{
    QTest::addColumn<int>("fromLine");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("expected");

    QTest::newRow("listed lines, long text") << 1 << 40 << true;
    // Two display lines is the smallest text that starts; the rows with 1 and 0 are refused.
    QTest::newRow("two display lines") << 1 << 2 << true;
    QTest::newRow("from-line list shows no entry") << 0 << 40 << false;
    QTest::newRow("one display line") << 1 << 1 << false;
    QTest::newRow("empty text") << 1 << 0 << false;
}

void TestAutoScrollEngine::startIgnored()
{
    QFETCH(int, fromLine);
    QFETCH(int, lineCount);
    QFETCH(bool, expected);

    Presenter p;
    p.view.lineCount = lineCount;
    AutoScrollSettings s = measured(20);
    // The rule is not switched on here, yet its from line alone decides whether start accepts the
    // settings.
    s.rules[0].fromLine = fromLine;
    QCOMPARE(p.engine.start(s), expected);
    QCOMPARE(p.engine.state(), expected ? State::Scrolling : State::Setup);
    QCOMPARE(p.view.started, expected ? 1 : 0);
    QCOMPARE(p.view.timer, expected);
    QCOMPARE(p.view.scrolls.size(), expected ? 1 : 0);
    // A refused start must leave no trace: no scroll, no timer, no clock reset, and the state
    // still at Setup. The repeated call below is false in every row, either because the settings
    // are still refused or because a run is already going.
    QCOMPARE(p.clock.resets, expected ? 1 : 0);

    // A second Start during the run changes nothing.
    QVERIFY(!p.engine.start(s));
    QCOMPARE(p.view.started, expected ? 1 : 0);
}

void TestAutoScrollEngine::startBeginsAtLineOne()
{
    Presenter p;
    AutoScrollSettings s = measured(20, 7);
    s.repeat = true;
    s.passes = 4;
    s = withRule(s, 1, 12, 3, 3);
    // A clock that does not begin at 0 shows that the run counts from Start and not from the
    // clock's own zero.
    p.clock.now = 50;
    p.begin(s);

    QCOMPARE(p.engine.LC(), 1);
    QCOMPARE(p.engine.LB(), QString());
    // The expected numbers follow from the settings above: 3 is one less than the 4 passes, 20 is
    // the end line, 7 the seconds per line, and the 3 for rule 1 its times value.
    QCOMPARE(p.engine.L2(), 3);
    QCOMPARE(p.engine.L3(), 20);
    QCOMPARE(p.engine.L7(), qint64(0));
    QCOMPARE(p.engine.lblElapsed2(), qint64(7));
    QCOMPARE(p.engine.LX(1), 3);
    QCOMPARE(p.Lz(), QStringLiteral("1000"));
    // Before the first tick the caption is a single space. The time " 0:00 " appears only once a
    // tick has arrived.
    QCOMPARE(p.engine.caption(), QStringLiteral(" "));
    QCOMPARE(p.engine.pauseCaption(), QStringLiteral("| |  Pause"));
    QVERIFY(p.engine.pauseEnabled());
    QVERIFY(!p.engine.returnIsDefault());
    QVERIFY(p.engine.keyPreview());
    QVERIFY(p.engine.timerEnabled());
    QCOMPARE(p.clock.start, qint64(50));
}

void TestAutoScrollEngine::advanceDeadlines_data()
{
    QTest::addColumn<int>("secondsPerLine");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<int>("polls");
    QTest::addColumn<QList<qint64>>("advances");

    QTest::newRow("5 s: at 5, 10, 15") << 5 << "0-16" << 3 << QList<qint64>{5, 10, 15};
    // Second 6 is never ticked, and the next advance still falls on 10: deadlines are multiples of
    // the pace.
    QTest::newRow("5 s: a slow step does not move the grid")
        << 5 << "0-5 7 8 9 10 11" << 1 << QList<qint64>{5, 10};
    // Deadline 5 is first noticed at 6. The next advance comes at 10 and not at 11, so a late step
    // does not push back the ones after it.
    QTest::newRow("5 s: a deadline found passed counts")
        << 5 << "0-4 6-11" << 2 << QList<qint64>{6, 10};
    // At 12 the deadlines 5 and 10 have both passed. The first two ticks make up one each, the
    // third does nothing because the next deadline is 15.
    QTest::newRow("5 s: a long stall catches up one step a tick")
        << 5 << "0 12 12 12 13 14 15" << 1 << QList<qint64>{12, 12, 15};
    QTest::newRow("20 s: deadlines missed by a second") << 20 << "0 19 21 39 41" << 1
                                                       << QList<qint64>{21, 41};
    QTest::newRow("1 s") << 1 << "0-4" << 2 << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("60 s") << 60 << "0 59 60 61 119 120 121" << 2 << QList<qint64>{60, 120};
    QTest::newRow("pace below the list's range moves one second a line")
        << 0 << "0-3" << 2 << QList<qint64>{1, 2, 3};
}

void TestAutoScrollEngine::advanceDeadlines()
{
    QFETCH(int, secondsPerLine);
    QFETCH(QString, ticks);
    QFETCH(int, polls);
    QFETCH(QList<qint64>, advances);

    Presenter p;
    p.begin(measured(1000, secondsPerLine));
    QList<qint64> seen;
    for (qint64 t : seconds(ticks)) {
        for (int i = 0; i < polls; ++i) {
            // Each tick is sent alone and compared by scroll count, so a second with two advances
            // is listed twice. Ticking all polls in one call would hide the "12, 12" of the stall
            // row.
            const qsizetype before = p.view.scrolls.size();
            p.tickAt(t, 1);
            if (p.view.scrolls.size() > before)
                seen << t;
        }
    }
    QCOMPARE(seen, advances);
    QCOMPARE(p.engine.LC(), 1 + int(advances.size()));
    QCOMPARE(p.trace(), tops(2, 1 + int(advances.size())));
}

void TestAutoScrollEngine::captions_data()
{
    QTest::addColumn<AutoScrollSettings>("settings");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("expected");

    // At 60 seconds a line, the rows built on this check the clock text with few advances and no
    // counter in the caption.
    const AutoScrollSettings slow = measured(1000, 60);
    QTest::newRow("right after Start") << slow << "0" << " 0:00 ";
    QTest::newRow("9 s") << slow << "0-9" << " 0:09 ";
    QTest::newRow("10 s") << slow << "0-10" << " 0:10 ";
    QTest::newRow("59 s") << slow << "0-59" << " 0:59 ";
    QTest::newRow("60 s") << slow << "0-60" << " 1:00 ";
    QTest::newRow("65 s") << slow << "0-65" << " 1:05 ";
    // The minute comes from the elapsed time and does not depend on a tick at 60: 61 gives 1:01,
    // and in the next row 185 is 3 * 60 + 5.
    QTest::newRow("the 60th second unseen") << slow << "0-59 61" << " 1:01 ";
    QTest::newRow("a tick after minutes unseen") << slow << "0 185" << " 3:05 ";
    // Minutes are not carried into hours: 3725 is 62 * 60 + 5.
    QTest::newRow("past an hour") << slow << "0 3725" << " 62:05 ";

    AutoScrollSettings repeat = measured(40, 5);
    repeat.repeat = true;
    repeat.passes = 2;
    QTest::newRow("repeat: no count before the first advance") << repeat << "0-4" << " 0:04 ";
    QTest::newRow("repeat: 1x from the first advance") << repeat << "0-5" << " 0:05 1x";

    AutoScrollSettings passes = measured(40, 1);
    passes.repeat = true;
    passes.passes = 3;
    QTest::newRow("second pass at 65 s") << passes << "0-65" << " 1:05 2x";

    QTest::newRow("after a jump") << withRule(measured(40, 1), 1, 10, 4, 2) << "0-10" << " 0:10 1x";
}

void TestAutoScrollEngine::captions()
{
    QFETCH(AutoScrollSettings, settings);
    QFETCH(QString, ticks);
    QFETCH(QString, expected);

    Presenter p;
    p.begin(settings);
    for (qint64 t : seconds(ticks))
        p.tickAt(t);
    QCOMPARE(p.engine.caption(), expected);
    QCOMPARE(p.view.captions.last(), expected);
    // The view hears a caption only when it changes.
    for (qsizetype i = 1; i < p.view.captions.size(); ++i)
        QVERIFY(p.view.captions[i] != p.view.captions[i - 1]);
}

void TestAutoScrollEngine::pauseAndRestart_data()
{
    QTest::addColumn<AutoScrollSettings>("settings");
    QTest::addColumn<int>("pauseAt");
    QTest::addColumn<int>("restartAt");
    QTest::addColumn<int>("lcAtPause");
    // In every row this is restartAt plus the seconds per line. Time already spent on the current
    // line is dropped: a pause at 12, two seconds after the advance at 10, still waits the full 5
    // seconds from the restart at 20.
    QTest::addColumn<int>("nextAdvance");
    QTest::addColumn<QString>("restartCaption");

    QTest::newRow("5 s, between deadlines") << measured(100, 5) << 12 << 20 << 3 << 25 << " 0:00 ";
    QTest::newRow("5 s, right after an advance") << measured(100, 5) << 10 << 11 << 3 << 16 << " 0:00 ";
    QTest::newRow("1 s, long pause") << measured(100, 1) << 3 << 100 << 4 << 101 << " 0:00 ";
    QTest::newRow("minutes start again") << measured(100, 60) << 70 << 75 << 2 << 135 << " 0:00 ";

    AutoScrollSettings repeat = measured(100, 2);
    repeat.repeat = true;
    QTest::newRow("pass counter kept") << repeat << 4 << 9 << 3 << 11 << " 0:00 1x";
    QTest::newRow("jump counter kept")
        << withRule(measured(100, 1), 1, 3, 1, 1) << 4 << 6 << 3 << 7 << " 0:00 1x";
}

void TestAutoScrollEngine::pauseAndRestart()
{
    QFETCH(AutoScrollSettings, settings);
    QFETCH(int, pauseAt);
    QFETCH(int, restartAt);
    QFETCH(int, lcAtPause);
    QFETCH(int, nextAdvance);
    QFETCH(QString, restartCaption);

    Presenter p;
    p.begin(settings);
    p.runTo(pauseAt);
    QCOMPARE(p.engine.LC(), lcAtPause);
    const QStringList scrollsAtPause = p.view.scrolls;
    const int resets = p.clock.resets;

    p.engine.togglePause();
    QCOMPARE(p.engine.state(), State::Paused);
    QCOMPARE(p.engine.pauseCaption(), QStringLiteral("Restart"));
    QCOMPARE(p.engine.caption(), QStringLiteral(" Paused"));
    QVERIFY(!p.view.timer);
    // Pausing resets the clock once and restarting resets it again. The second reset is what puts
    // the restart at elapsed 0, since the fake time keeps moving during the pause.
    QCOMPARE(p.clock.resets, resets + 1);

    p.runTo(restartAt - 1);  // ticks that still arrive change nothing
    QCOMPARE(p.engine.caption(), QStringLiteral(" Paused"));
    QCOMPARE(p.view.scrolls, scrollsAtPause);

    // The time is set without a tick, so the restart is the first thing the engine sees at this
    // second.
    p.clock.now = restartAt;
    p.engine.togglePause();
    QCOMPARE(p.engine.state(), State::Scrolling);
    QCOMPARE(p.engine.pauseCaption(), QStringLiteral("| |  Pause"));
    QVERIFY(p.view.timer);
    QCOMPARE(p.clock.resets, resets + 2);
    QCOMPARE(p.engine.lblElapsed2(), qint64(settings.secondsPerLine));
    QCOMPARE(p.engine.L7(), qint64(0));

    p.tickAt(restartAt);
    QCOMPARE(p.engine.caption(), restartCaption);
    p.runTo(nextAdvance - 1);
    QCOMPARE(p.engine.LC(), lcAtPause);
    QCOMPARE(p.view.scrolls, scrollsAtPause);
    p.runTo(nextAdvance);
    QCOMPARE(p.engine.LC(), lcAtPause + 1);
    QCOMPARE(p.view.scrolls.size(), scrollsAtPause.size() + 1);
}

void TestAutoScrollEngine::repeatPasses_data()
{
    QTest::addColumn<int>("endLine");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("l2");
    QTest::addColumn<QString>("trace");

    QTest::newRow("3 passes") << 6 << true << 3 << 2
                              << "2/1x 3/1x 4/1x 5/1x 1/2x 2/2x 3/2x 4/2x 5/2x "
                                 "1/3x 2/3x 3/3x 4/3x 5/3x 6/3x end/3x";
    QTest::newRow("2 passes") << 6 << true << 2 << 1
                              << "2/1x 3/1x 4/1x 5/1x 1/2x 2/2x 3/2x 4/2x 5/2x 6/2x end/2x";
    QTest::newRow("5 passes of a short text")
        << 3 << true << 5 << 4 << "2/1x 1/2x 2/2x 1/3x 2/3x 1/4x 2/4x 1/5x 2/5x 3/5x end/5x";
    // The first advance would already reach the end line, so it goes straight to the second pass
    // and "1x" never shows in the trace.
    QTest::newRow("shortest text, 3 passes") << 2 << true << 3 << 2 << "1/2x 1/3x 2/3x end/3x";
    QTest::newRow("repeat unchecked: no wrap, no count") << 6 << false << 2 << 1 << "2 3 4 5 6 end";
    QTest::newRow("repeat unchecked, 5 passes chosen") << 6 << false << 5 << 4 << "2 3 4 5 6 end";
}

void TestAutoScrollEngine::repeatPasses()
{
    QFETCH(int, endLine);
    QFETCH(bool, repeat);
    QFETCH(int, passes);
    QFETCH(int, l2);
    QFETCH(QString, trace);

    Presenter p;
    AutoScrollSettings s = measured(endLine, 1);
    s.repeat = repeat;
    s.passes = passes;
    p.begin(s);
    QCOMPARE(p.engine.L2(), l2);
    p.runToEnd();
    QCOMPARE(p.trace(), trace);
    QCOMPARE(p.engine.state(), State::Ended);
    // With repeat checked the number has run down to 0 by the end. Unchecked, it keeps its
    // starting value, whatever number of passes was chosen.
    QCOMPARE(p.engine.L2(), repeat ? 0 : l2);
    QCOMPARE(p.view.ended, 1);
}

void TestAutoScrollEngine::jumpRule_data()
{
    QTest::addColumn<AutoScrollSettings>("settings");
    QTest::addColumn<QString>("trace");

    const AutoScrollSettings text = measured(14, 1);
    QTest::newRow("from 10 to 4, twice")
        << withRule(text, 1, 10, 4, 2)
        << tops(2, 9) + " " + tops(4, 9, "1x") + " " + tops(4, 14, "2x") + " end/2x";
    QTest::newRow("from 10 to 4, once")
        << withRule(text, 1, 10, 4, 1) << tops(2, 9) + " " + tops(4, 14, "1x") + " end/1x";
    QTest::newRow("from 10 to 4, five times")
        << withRule(text, 1, 10, 4, 5)
        << tops(2, 9) + " " + tops(4, 9, "1x") + " " + tops(4, 9, "2x") + " " + tops(4, 9, "3x")
               + " " + tops(4, 9, "4x") + " " + tops(4, 14, "5x") + " end/5x";
    QTest::newRow("forward, with the times list left at 1")
        << withRule(text, 1, 4, 12, 1) << "2 3 12/1x 13/1x 14/1x end/1x";
    // The view scrolls to 10 as it would without a rule. Only the counter shows that the jump was
    // made.
    QTest::newRow("from a line to itself counts") << withRule(text, 1, 10, 10, 1)
                                                  << tops(2, 9) + " " + tops(10, 14, "1x") + " end/1x";
    QTest::newRow("from line 1 never comes") << withRule(text, 1, 1, 5, 1) << tops(2, 14) + " end";
    QTest::newRow("from-line past the end never comes")
        << withRule(text, 1, 16, 5, 1) << tops(2, 14) + " end";

    AutoScrollSettings off = withRule(text, 1, 10, 4, 2);
    off.rules[0].on = false;
    QTest::newRow("rule not checked") << off << tops(2, 14) + " end";
}

void TestAutoScrollEngine::jumpRule()
{
    QFETCH(AutoScrollSettings, settings);
    QFETCH(QString, trace);

    Presenter p;
    p.begin(settings);
    p.runToEnd();
    QCOMPARE(p.trace(), trace);
    QCOMPARE(p.engine.state(), State::Ended);
}

void TestAutoScrollEngine::chainedRules_data()
{
    QTest::addColumn<AutoScrollSettings>("settings");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("lz");

    const AutoScrollSettings text = measured(14, 1);
    QTest::newRow("rule 2 waits until rule 1 is used up")
        << withRule(withRule(text, 1, 10, 4, 1), 2, 8, 2, 1)
        << tops(2, 9) + " " + tops(4, 7, "1x") + " " + tops(2, 14, "2x") + " end/2x" << "0000";
    QTest::newRow("rule 2 acts in the step that used up rule 1")
        << withRule(withRule(text, 1, 10, 6, 1), 2, 6, 3, 1)
        << tops(2, 9) + " " + tops(3, 14, "2x") + " end/2x" << "0000";
    QTest::newRow("rule 3 waits while rule 2 is unused")
        << withRule(withRule(withRule(text, 1, 10, 4, 1), 2, 12, 11, 1), 3, 6, 2, 1)
        << tops(2, 9) + " " + tops(4, 11, "1x") + " " + tops(11, 14, "2x") + " end/2x" << "0010";

    AutoScrollSettings five = measured(8, 1);
    five = withRule(five, 1, 6, 2, 1);
    five = withRule(five, 2, 6, 3, 1);
    five = withRule(five, 3, 6, 4, 1);
    five = withRule(five, 4, 6, 5, 1);
    five = withRule(five, 5, 6, 1, 2);
    QTest::newRow("rules 1 to 5 one after another")
        << five
        << "2 3 4 5 " + tops(2, 5, "1x") + " " + tops(3, 5, "2x") + " " + tops(4, 5, "3x")
               + " 5/4x " + tops(1, 5, "5x") + " " + tops(1, 8, "6x") + " end/6x"
        << "0000";

    AutoScrollSettings unusedFirst = withRule(withRule(text, 1, 13, 12, 1), 2, 6, 2, 1);
    QTest::newRow("rule 2 never acts while rule 1 is still waiting")
        << unusedFirst << tops(2, 12) + " " + tops(12, 14, "1x") + " end/1x" << "0100";
}

void TestAutoScrollEngine::chainedRules()
{
    QFETCH(AutoScrollSettings, settings);
    QFETCH(QString, trace);
    QFETCH(QString, lz);

    Presenter p;
    p.begin(settings);
    p.runToEnd();
    QCOMPARE(p.trace(), trace);
    QCOMPARE(p.Lz(), lz);
}

void TestAutoScrollEngine::endOfText_data()
{
    QTest::addColumn<int>("endLine");
    QTest::addColumn<int>("secondsPerLine");
    QTest::addColumn<int>("endsAt");
    QTest::addColumn<QString>("trace");

    QTest::newRow("end line 10") << 10 << 1 << 10 << tops(2, 10) + " end";
    QTest::newRow("end line 10, 3 s a line") << 10 << 3 << 30 << tops(2, 10) + " end";
    QTest::newRow("end line 2") << 2 << 1 << 2 << "2 end";
}

void TestAutoScrollEngine::endOfText()
{
    QFETCH(int, endLine);
    QFETCH(int, secondsPerLine);
    QFETCH(int, endsAt);
    QFETCH(QString, trace);

    Presenter p;
    p.begin(measured(endLine, secondsPerLine));
    p.runTo(endsAt - 1);
    QCOMPARE(p.engine.state(), State::Scrolling);
    // A single poll, so the ending has to happen in the very first tick at the deadline.
    p.tickAt(endsAt, 1);
    QCOMPARE(p.engine.state(), State::Ended);
    QCOMPARE(p.trace(), trace);
    QCOMPARE(p.engine.LC(), endLine + 1);
    // The exact text matters: no space around it at the end of a run, a leading space after stop,
    // and a space on both sides while scrolling without a counter.
    QCOMPARE(p.engine.caption(), QStringLiteral("0:00"));
    QCOMPARE(p.view.ended, 1);
    QVERIFY(!p.view.timer);
    QVERIFY(!p.engine.pauseEnabled());
    QVERIFY(!p.engine.keyPreview());

    // Only Return still works.
    p.runTo(endsAt + 20);
    p.engine.keyDown(Qt::Key_F3);
    p.engine.keyDown(Qt::Key_A);
    p.engine.togglePause();
    p.engine.GoingLine();
    QCOMPARE(p.trace(), trace);
    QCOMPARE(p.engine.caption(), QStringLiteral("0:00"));
    QCOMPARE(p.engine.state(), State::Ended);
    QCOMPARE(p.view.ended, 1);

    p.engine.BackPause();
    QCOMPARE(p.engine.state(), State::Setup);
    QCOMPARE(p.view.panelShown, 1);
}

void TestAutoScrollEngine::keys_data()
{
    QTest::addColumn<AutoScrollSettings>("settings");
    QTest::addColumn<int>("reachLine");  // top line before the key, reached by the clock
    QTest::addColumn<QString>("before"); // "run", "paused" or "stopped"
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("lc");
    QTest::addColumn<QString>("scroll"); // the one scroll the key makes, or empty
    QTest::addColumn<bool>("ends");

    const AutoScrollSettings long40 = measured(40, 1);
    QTest::newRow("F1 goes up one line") << long40 << 5 << "run" << int(Qt::Key_F1) << 6 << "6" << false;
    QTest::newRow("F2 goes up five lines") << long40 << 5 << "run" << int(Qt::Key_F2) << 10 << "10" << false;
    QTest::newRow("F3 goes up ten lines") << long40 << 5 << "run" << int(Qt::Key_F3) << 15 << "15" << false;
    QTest::newRow("F4 does nothing") << long40 << 5 << "run" << int(Qt::Key_F4) << 5 << "" << false;
    QTest::newRow("a letter does nothing") << long40 << 5 << "run" << int(Qt::Key_A) << 5 << "" << false;

    const AutoScrollSettings long20 = measured(20, 1);
    // These rows fix the limit: 20 - 10 leaves ten lines and the key still moves, 20 - 11 leaves
    // nine and any key ends the run where it stands, even one that otherwise does nothing.
    QTest::newRow("ten lines before the end F1 still moves")
        << long20 << 10 << "run" << int(Qt::Key_F1) << 11 << "11" << false;
    QTest::newRow("nine lines before the end a letter ends the run")
        << long20 << 11 << "run" << int(Qt::Key_A) << 11 << "" << true;
    QTest::newRow("nine lines before the end F3 ends without moving")
        << long20 << 11 << "run" << int(Qt::Key_F3) << 11 << "" << true;
    QTest::newRow("at the end line Shift ends the run")
        << long20 << 20 << "run" << int(Qt::Key_Shift) << 20 << "" << true;

    // The ten lines are taken as single steps: 11, then 12 jumps to 25, then 26 to 30, and the
    // eighth step reaches 31, the end. The remaining two steps are dropped and the view hears only
    // "end/1x".
    QTest::newRow("F3 into a forward jump stops at the last page")
        << withRule(measured(30, 1), 1, 12, 25, 1) << 10 << "run" << int(Qt::Key_F3) << 31
        << "end/1x" << true;
    // The steps are 6, 7, 8 which becomes 3, 4 and 5. The line number ends where it began, but the
    // jump has been counted and the view is scrolled once.
    QTest::newRow("F2 over a backward jump")
        << withRule(long40, 1, 8, 3, 1) << 5 << "run" << int(Qt::Key_F2) << 5 << "5/1x" << false;

    AutoScrollSettings repeat = measured(25, 1);
    repeat.repeat = true;
    QTest::newRow("F3 over the repeat end goes back to the top")
        << repeat << 15 << "run" << int(Qt::Key_F3) << 1 << "1/2x" << false;

    QTest::newRow("paused: F2 still moves") << long40 << 5 << "paused" << int(Qt::Key_F2) << 10 << "10" << false;
    QTest::newRow("paused: a key near the end ends the run")
        << long20 << 12 << "paused" << int(Qt::Key_Space) << 12 << "" << true;
    QTest::newRow("stopped: F2 ignored") << long40 << 5 << "stopped" << int(Qt::Key_F2) << 5 << "" << false;
    QTest::newRow("stopped: a key near the end ignored")
        << long20 << 12 << "stopped" << int(Qt::Key_A) << 12 << "" << false;
}

void TestAutoScrollEngine::keys()
{
    QFETCH(AutoScrollSettings, settings);
    QFETCH(int, reachLine);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(int, lc);
    QFETCH(QString, scroll);
    QFETCH(bool, ends);

    Presenter p;
    p.begin(settings);
    p.runTo(reachLine - 1);  // one second a line
    QCOMPARE(p.engine.LC(), reachLine);
    if (before == QLatin1String("paused"))
        p.engine.Pause();
    else if (before == QLatin1String("stopped"))
        p.engine.stop();
    // Taken after the pause or stop, so the checks below demand that a key which does not end the
    // run leaves a paused run paused and a stopped one stopped.
    const State stateBefore = p.engine.state();
    const bool timerBefore = p.view.timer;
    p.view.scrolls.clear();

    p.engine.keyDown(key);
    QCOMPARE(p.engine.LC(), lc);
    QCOMPARE(p.trace(), scroll);
    QCOMPARE(p.engine.state(), ends ? State::Ended : stateBefore);
    QCOMPARE(p.view.ended, ends ? 1 : 0);
    if (ends) {
        QCOMPARE(p.engine.caption(), QStringLiteral("0:00"));
        QVERIFY(!p.view.timer);
    } else {
        QCOMPARE(p.view.timer, timerBefore);  // keys leave the clock as it was
    }
}

void TestAutoScrollEngine::clickInTextStops_data()
{
    QTest::addColumn<QString>("from");

    QTest::newRow("while scrolling") << "run";
    QTest::newRow("while paused") << "paused";
    QTest::newRow("after the end") << "ended";
}

void TestAutoScrollEngine::clickInTextStops()
{
    QFETCH(QString, from);

    Presenter p;
    p.begin(measured(30, 1));
    p.runTo(8);
    if (from == QLatin1String("paused"))
        p.engine.togglePause();
    else if (from == QLatin1String("ended"))
        p.runToEnd();
    // Recorded before stop, which must keep both as they are in all three cases, including a run
    // that has already shown its last page.
    const int lc = p.engine.LC();
    const QString trace = p.trace();

    p.engine.stop();
    QCOMPARE(p.engine.state(), State::Stopped);
    QCOMPARE(p.engine.caption(), QStringLiteral(" 0:00"));
    QVERIFY(!p.engine.pauseEnabled());
    QVERIFY(p.engine.returnIsDefault());
    QVERIFY(!p.view.timer);

    // Nothing but Return acts now.
    p.runTo(p.clock.now + 10);
    p.engine.keyDown(Qt::Key_F1);
    p.engine.keyDown(Qt::Key_A);
    p.engine.togglePause();
    QCOMPARE(p.engine.state(), State::Stopped);
    QCOMPARE(p.engine.LC(), lc);
    QCOMPARE(p.trace(), trace);
    QCOMPARE(p.engine.caption(), QStringLiteral(" 0:00"));

    p.engine.BackPause();
    QCOMPARE(p.engine.state(), State::Setup);
    QVERIFY(!p.engine.returnIsDefault());
    QCOMPARE(p.view.panelShown, 1);
}

void TestAutoScrollEngine::returnResets_data()
{
    QTest::addColumn<QString>("from");

    QTest::newRow("while scrolling") << "run";
    QTest::newRow("while paused") << "paused";
    QTest::newRow("after the end") << "ended";
    QTest::newRow("after a click in the text") << "stopped";
}

void TestAutoScrollEngine::returnResets()
{
    QFETCH(QString, from);

    AutoScrollSettings s = withRule(measured(14, 1), 1, 10, 4, 2);
    // An untouched run with the same settings, used as the reference for the run after Return.
    Presenter fresh;
    fresh.begin(s);
    fresh.runToEnd();

    Presenter p;
    p.begin(s);
    p.runTo(16);  // both jumps done
    QCOMPARE(p.engine.LX(1), 0);
    QCOMPARE(p.engine.LB(), QStringLiteral("2x"));
    if (from == QLatin1String("paused"))
        p.engine.togglePause();
    else if (from == QLatin1String("ended"))
        p.runToEnd();
    else if (from == QLatin1String("stopped"))
        p.engine.stop();

    p.engine.BackPause();
    QCOMPARE(p.engine.state(), State::Setup);
    // The jumps are given back by Return itself, before any new Start.
    QCOMPARE(p.engine.LX(1), 2);
    QCOMPARE(p.view.panelShown, 1);
    QVERIFY(!p.view.timer);
    QVERIFY(!p.engine.keyPreview());
    QVERIFY(!p.engine.pauseEnabled());
    p.runTo(p.clock.now + 5);
    QCOMPARE(p.engine.state(), State::Setup);

    // The next Start is a new run: line 1, no pass count, counters at their times.
    p.view.scrolls.clear();
    p.begin(s);
    QCOMPARE(p.engine.LC(), 1);
    QCOMPARE(p.engine.LB(), QString());
    QCOMPARE(p.engine.pauseCaption(), QStringLiteral("| |  Pause"));
    // The fake time is well past 0 here. The caption still reads 0:00 because the new Start has
    // reset the clock.
    p.tickAt(p.clock.now);
    QCOMPARE(p.engine.caption(), QStringLiteral(" 0:00 "));
    p.runToEnd();
    QCOMPARE(p.trace(), fresh.trace());
}

// No application object is created, and none is needed: the tests call tick directly and use the
// fake clock and view. The .moc include below is required because the Q_OBJECT class is declared
// in a .cpp file.
QTEST_APPLESS_MAIN(TestAutoScrollEngine)
#include "tst_autoscrollengine.moc"
