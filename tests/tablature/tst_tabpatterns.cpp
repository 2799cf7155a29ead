// The tablature engine against its table: every instrument, measure count, string order and
// screen width gives the block the table of runs below says, and widths without a pattern
// give none.

#include "tabpatterns.h"

#include <QTest>

using namespace kv::tab;

namespace {

// The runs of the bar-line patterns: for each family's length, the dashes of each measure of
// its 1..5-measure patterns. Kept here apart from the program's table, so that a changed
// table shows.
struct Family
{
    // Characters of the whole pattern, bars included: the sum of the runs plus one bar more than
    // there are runs. For 38, 40 and 39 that is 117 + 4 = 121.
    int length;
    // The list at index m - 1 holds the runs for m measures.
    QList<QList<int>> runs;
};
const Family Preview{56, {{54}, {26, 27}, {17, 18, 17}, {13, 13, 13, 12}, {10, 10, 10, 10, 10}}};
// The runs within a pattern need not be equal, as in 60 and 58, but all five patterns of a family
// have the same length. A changed run has to be balanced by another in the same pattern.
const Family Wide{121, {{119}, {60, 58}, {38, 40, 39}, {29, 29, 29, 29}, {23, 23, 23, 23, 23}}};
const Family Medium{93, {{91}, {45, 45}, {30, 30, 29}, {22, 22, 22, 22}, {17, 18, 18, 17, 17}}};
const Family Narrow{73, {{71}, {35, 35}, {23, 23, 23}, {17, 17, 17, 17}, {14, 13, 13, 13, 14}}};

// What one instrument adds to a block: a letter for each string, and the two lines below the
// strings. The two orders are each other's reverse.
struct Expected
{
    QString title;
    QString underline;
    QString high;   // rows from the top, highest-pitched string first
    QString low;
};
// The order has to be that of the program's instrument list, because blocks_data passes the index
// in this array on as the index there.
const Expected Instruments[] = {
    {QStringLiteral("Guitar Tablature"), QStringLiteral("================"), QStringLiteral("EBGDAE"), QStringLiteral("EADGBE")},
    {QStringLiteral("Bass Tablature"), QStringLiteral("=============="), QStringLiteral("GDAE"), QStringLiteral("EADG")},
    {QStringLiteral("Small Guitar Tablature"), QStringLiteral("======================"), QStringLiteral("DBGD"), QStringLiteral("DGBD")},
};

// Builds the pattern from the runs without help from the engine, so both sides of a comparison
// come from separate sources.
QString pattern(const QList<int> &runs)
{
    QString s = QStringLiteral("|");
    for (int r : runs)
        s += QString(r, QLatin1Char('-')) + QStringLiteral("|");
    return s;
}

} // namespace

// The table built into the program is checked first, then the blocks and patterns it gives for
// each combination, and last how parse refuses faulty text. The expected values come from the
// families above and not from the engine.
class TestTabPatterns : public QObject
{
    Q_OBJECT
private slots:
    void tableLoads();
    void blocks_data();
    void blocks();
    void preview_data();
    void preview();
    void widths_data();
    void widths();
    void guitarTwoMeasuresAt1280();
    void brokenTables_data();
    void brokenTables();
};

void TestTabPatterns::tableLoads()
{
    const TabPatterns &t = TabPatterns::instance();
    // The table's own error text is printed on failure, which tells which entry is wrong.
    QVERIFY2(t.valid(), qPrintable(t.error()));
    QCOMPARE(t.instruments().size(), 3);
    QCOMPARE(t.instruments().at(0).entry, QStringLiteral("Guitar"));
    QCOMPARE(t.instruments().at(1).entry, QStringLiteral("Bass"));
    QCOMPARE(t.instruments().at(2).entry, QStringLiteral("Small Guitar"));
    // This text is built into the message that the tablature dialog shows for a screen width
    // without a pattern, so a change here changes that message too.
    QCOMPARE(t.widthsText(), QStringLiteral("640, 800 or at least 1024"));
}

void TestTabPatterns::blocks_data()
{
    QTest::addColumn<int>("instrument");
    QTest::addColumn<int>("measures");
    QTest::addColumn<bool>("highOnTop");
    QTest::addColumn<double>("w");
    QTest::addColumn<QString>("expected");

    // Widths in pixels, one for each family. The limits between them are tested in widths.
    const struct { double w; const Family *family; } widths[] = {
        {1280, &Wide}, {800, &Medium}, {640, &Narrow}};
    // 3 instruments, 5 measure counts, 2 string orders and 3 widths give 90 rows.
    for (int i = 0; i < 3; ++i) {
        const Expected &e = Instruments[i];
        for (int m = 1; m <= 5; ++m) {
            for (bool high : {true, false}) {
                for (const auto &wf : widths) {
                    const QString p = pattern(wf.family->runs.at(m - 1));
                    // Checks the test's own runs before they serve as expected values, so a slip
                    // in typing them shows here and not as a fault of the engine.
                    QCOMPARE(p.size(), wf.family->length);
                    QStringList lines{QStringLiteral("-\u00AC ")};
                    for (QChar letter : high ? e.high : e.low)
                        lines << QString(letter) + p;
                    lines << e.title << e.underline;
                    // The name joins title, measures, order and width, as in Guitar
                    // Tablature-2-high-1280, so each row is unique and a failure names its
                    // combination.
                    QTest::addRow("%s-%d-%s-%g", qPrintable(e.title), m, high ? "high" : "low", wf.w)
                        << i << m << high << wf.w << lines.join(QStringLiteral("\r\n"));
                }
            }
        }
    }
}

void TestTabPatterns::blocks()
{
    QFETCH(int, instrument);
    QFETCH(int, measures);
    QFETCH(bool, highOnTop);
    QFETCH(double, w);
    QFETCH(QString, expected);
    const TabPatterns &t = TabPatterns::instance();
    const std::optional<QString> p = t.insertPattern(w, measures);
    // QVERIFY leaves the function on failure, so the optional is not dereferenced below when it is
    // empty.
    QVERIFY(p.has_value());
    QCOMPARE(BlockText(t.instruments().at(instrument),
                       highOnTop ? StringOrder::HighOnTop : StringOrder::LowOnTop, *p),
             expected);
}

void TestTabPatterns::preview_data()
{
    QTest::addColumn<int>("measures");
    QTest::addColumn<QString>("expected");
    for (int m = 1; m <= 5; ++m)
        QTest::addRow("%d", m) << m << pattern(Preview.runs.at(m - 1));
    // Outside 1 to 5 the preview pattern is an empty string. The insert pattern, in contrast, is
    // an optional without a value.
    QTest::newRow("none chosen") << 0 << QString();
    QTest::newRow("six") << 6 << QString();
}

void TestTabPatterns::preview()
{
    QFETCH(int, measures);
    QFETCH(QString, expected);
    QCOMPARE(TabPatterns::instance().previewPattern(measures), expected);
    if (!expected.isEmpty())
        QCOMPARE(expected.size(), 56);
}

void TestTabPatterns::widths_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("length"); // 0: no pattern
    // Turns pixels into twips, at 15 to the pixel unless the row says otherwise.
    auto px = [](double pixels, double perPixel = 15) { return pixels * perPixel; };
    QTest::newRow("1024") << px(1024) << 121;
    QTest::newRow("1280") << px(1280) << 121;
    QTest::newRow("1920") << px(1920) << 121;
    QTest::newRow("800") << px(800) << 93;
    QTest::newRow("640") << px(640) << 73;
    // From 1024 up every width takes the 121-character patterns, but 800 and 640 match exactly.
    // 768, 801 and 1023 therefore give nothing and do not fall back to a narrower family.
    QTest::newRow("768") << px(768) << 0;
    QTest::newRow("960") << px(960) << 0;
    QTest::newRow("1000") << px(1000) << 0;
    QTest::newRow("1023") << px(1023) << 0;
    QTest::newRow("801") << px(801) << 0;
    QTest::newRow("639") << px(639) << 0;
    QTest::newRow("0") << 0.0 << 0;
    // 1280 * 12 = 15360 twips, which at the fixed 15 to the pixel is 1024, just enough for the
    // wide family. In the next row 12288 twips give 819.2 and no pattern.
    QTest::newRow("1280 at 12 twips per pixel") << px(1280, 12) << 121;
    QTest::newRow("1024 at 12 twips per pixel") << px(1024, 12) << 0;
}

void TestTabPatterns::widths()
{
    QFETCH(double, twips);
    QFETCH(int, length);
    const TabPatterns &t = TabPatterns::instance();
    // Whether there is a pattern depends on the width alone as long as the measures are 1 to 5, so
    // all five must agree.
    for (int m = 1; m <= 5; ++m) {
        const std::optional<QString> p = t.insertPattern(PatternWidth(twips), m);
        QCOMPARE(p.has_value(), length != 0);
        if (p)
            QCOMPARE(p->size(), length);
    }
    // Measure counts outside 1 to 5 give nothing, even at a width that has patterns.
    QVERIFY(!t.insertPattern(PatternWidth(twips), 0));
    QVERIFY(!t.insertPattern(PatternWidth(twips), 6));
}

void TestTabPatterns::guitarTwoMeasuresAt1280()
{
    const TabPatterns &t = TabPatterns::instance();
    const QStringList lines = BlockLines(t.instruments().at(0), StringOrder::HighOnTop,
                                         *t.insertPattern(1280, 2));
    // The marker line, six strings, the title and the underline.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.first(), QStringLiteral("-\u00AC "));
    // Written out by hand for one case: 60 and 58 dashes with three bars make 121 characters.
    const QString bar = QStringLiteral("|") + QString(60, QLatin1Char('-')) + QStringLiteral("|")
                        + QString(58, QLatin1Char('-')) + QStringLiteral("|");
    const QString letters = QStringLiteral("EBGDAE");
    for (int k = 0; k < 6; ++k)
        QCOMPARE(lines.at(k + 1), QString(letters.at(k)) + bar);
    QCOMPARE(lines.at(7), QStringLiteral("Guitar Tablature"));
    QCOMPARE(lines.at(8), QStringLiteral("================"));
    // The block ends with its underline. A break at the end would add an empty line in the
    // document.
    QVERIFY(!BlockText(t.instruments().at(0), StringOrder::HighOnTop, bar).endsWith(QLatin1Char('\n')));
}

void TestTabPatterns::brokenTables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // A small table for the rows below to alter. Its patterns are all 8 long, the fourth only by
    // way of a run of 0: 1 + 1 + 1 + 0 and five bars. That zero is what the first row expects to
    // be refused, so it uses the text unchanged.
    const QString good = QStringLiteral(
        "family preview 8 preview\n"
        "runs preview 6\nruns preview 2 3\nruns preview 1 1 2\nruns preview 1 1 1 0\n"
        "instrument|Uke|Uke Tab|=======|A E C G|G C E A\n");
    QTest::newRow("run of zero") << good << QStringLiteral("bad run");
    // Without the line that has the zero, three patterns are left and the count is what parse
    // reports.
    QTest::newRow("four patterns")
        << QString(good).replace(QStringLiteral("runs preview 1 1 1 0\n"), QString())
        << QStringLiteral("has 3 patterns");
    // A fourth run of 1 makes that pattern 4 + 5 = 9 characters long. The added line brings the
    // count to five, so the length is reported and not the count.
    QTest::newRow("wrong length")
        << QString(good).replace(QStringLiteral("runs preview 1 1 1 0"), QStringLiteral("runs preview 1 1 1 1"))
               + QStringLiteral("runs preview 1 1 1 1 1\n")
        << QStringLiteral("not 8 long");
    QTest::newRow("orders differ")
        << QStringLiteral("instrument|Uke|Uke Tab|=======|A E C G|G C E\n")
        << QStringLiteral("differ in size");
    QTest::newRow("runs before family") << QStringLiteral("runs wide 3\n") << QStringLiteral("not declared");
    QTest::newRow("unknown use") << QStringLiteral("family x 5 sometimes\n") << QStringLiteral("unknown use");
    // This family is sound in itself, with five patterns of 11 characters each. The only thing to
    // refuse is that none is declared for the preview.
    QTest::newRow("no preview")
        << QStringLiteral("family a 11 at 640\nruns a 9\nruns a 4 4\nruns a 2 3 2\nruns a 1 2 2 1\n"
                          "runs a 1 1 1 1 1\ninstrument|Uke|Uke Tab|=======|A E C G|G C E A\n")
        << QStringLiteral("no preview family");
    QTest::newRow("empty") << QString() << QStringLiteral("no preview family");
    QTest::newRow("stray line") << QStringLiteral("tab E|--|\n") << QStringLiteral("unknown line");
}

void TestTabPatterns::brokenTables()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const TabPatterns t = TabPatterns::parse(text);
    QVERIFY(!t.valid());
    // Only a part of the message is compared, so its wording around that part can change freely.
    QVERIFY2(t.error().contains(reason), qPrintable(t.error()));
    // A refused table gives out nothing, not even the instrument lines that were well formed.
    // Callers then meet an empty list and no pattern instead of half a table.
    QVERIFY(t.instruments().isEmpty());
    QVERIFY(!t.insertPattern(1280, 1));
}

QTEST_APPLESS_MAIN(TestTabPatterns)
#include "tst_tabpatterns.moc"
