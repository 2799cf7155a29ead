// The presenter's clock: whole seconds between a reset and now, both taken to the second.

#include "clselapsed.h"

#include <QElapsedTimer>
#include <QTest>

class TestClsElapsed : public QObject
{
    Q_OBJECT
private slots:
    void elapsed_data();
    void elapsed();
    void resetStartsAgain();
    void monotonicClockStartsAtZero();
};

void TestClsElapsed::elapsed_data()
{
    QTest::addColumn<qint64>("resetMs");
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<QString>("expected");

    QTest::newRow("at the reset") << qint64(0) << qint64(0) << "0";
    QTest::newRow("a moment before the next second") << qint64(0) << qint64(999) << "0";
    QTest::newRow("the next second") << qint64(0) << qint64(1000) << "1";
    QTest::newRow("reset late in its second") << qint64(1999) << qint64(2000) << "1";
    QTest::newRow("reset early in its second") << qint64(1000) << qint64(5999) << "4";
    QTest::newRow("59 seconds") << qint64(0) << qint64(59999) << "59";
    QTest::newRow("61 seconds") << qint64(0) << qint64(61000) << "61";
    QTest::newRow("an hour") << qint64(500) << qint64(3600500) << "3600";
    QTest::newRow("source went back before the reset") << qint64(5000) << qint64(3000) << "0";
    QTest::newRow("source below zero") << qint64(-1500) << qint64(-400) << "1";
}

void TestClsElapsed::elapsed()
{
    QFETCH(qint64, resetMs);
    QFETCH(qint64, nowMs);
    QFETCH(QString, expected);

    qint64 now = resetMs;
    ClsElapsed clock([&now] { return now; });
    clock.Reset();
    now = nowMs;
    QCOMPARE(clock.Elapsed(), expected);
    QCOMPARE(clock.elapsedSeconds(), expected.toLongLong());
}

void TestClsElapsed::resetStartsAgain()
{
    qint64 now = 0;
    ClsElapsed clock([&now] { return now; });
    now = 7300;
    QCOMPARE(clock.Elapsed(), QStringLiteral("7"));  // counts from construction until reset
    clock.Reset();
    QCOMPARE(clock.Elapsed(), QStringLiteral("0"));
    now = 9000;
    QCOMPARE(clock.Elapsed(), QStringLiteral("2"));
}

void TestClsElapsed::monotonicClockStartsAtZero()
{
    QElapsedTimer between;
    between.start();
    ClsElapsed clock;
    clock.Reset();
    const qint64 s = clock.elapsedSeconds();
    const qint64 passedMs = between.elapsed();
    // Whole seconds: one boundary more than the time that really passed at most, however
    // long a busy machine kept the test from running between the two calls.
    QVERIFY2(s >= 0 && s <= passedMs / 1000 + 1, qPrintable(clock.Elapsed()));
}

QTEST_APPLESS_MAIN(TestClsElapsed)
#include "tst_clselapsed.moc"
