// Stepping of the chord-diagram fonts, checked against the stepping tables row by row.
#include "fontstep.h"

#include <QtTest>

#include <map>

using namespace kv::chords;

namespace {

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// One row of a stepping table: the old numbers and, for sharps and for flats, either the
// new numbers in the same order or one offset for all of them.
struct TableRow {
    // The lists are read by position: sharps[i] and flats[i] belong to old[i], unless the list
    // holds a single offset.
    QList<int> old;
    QList<int> sharps;
    QList<int> flats;
};

// The one-element list is what marks an offset; lookUp() tells it from a list of new numbers by
// its size alone.
QList<int> offset(int d) { return {d}; }

// The stepping tables, row by row, as the font family is laid out.
const QList<TableRow> &downTable()
{
    // 1 and 2 have nothing below them and wrap to the top, to 31 and 32 with sharps or 33 and 34
    // with flats. In the last row the accidentals decide too: 7 goes to 3 with sharps and to 5
    // with flats.
    static const QList<TableRow> t = {
        {{1, 2}, {31, 32}, {33, 34}},
        {{3, 4, 9, 10, 11, 12, 17, 18, 23, 24, 25, 26, 31, 32}, offset(-2), offset(-2)},
        {{5, 6, 13, 14, 19, 20, 27, 28, 33, 34}, offset(-4), offset(-4)},
        {{7, 8, 15, 16, 21, 22, 29, 30}, offset(-4), offset(-2)},
    };
    return t;
}

const QList<TableRow> &upTable()
{
    // 31 and 33 both return to 1, and 32 and 34 to 2, which undoes the two ways down from 1 and 2.
    // In the last row 1 goes to 3 with sharps and to 5 with flats.
    static const QList<TableRow> t = {
        {{31, 33}, {1, 1}, {1, 1}},
        {{32, 34}, {2, 2}, {2, 2}},
        {{5, 6, 7, 8, 13, 14, 19, 20, 21, 22, 27, 28}, offset(2), offset(2)},
        {{3, 4, 11, 12, 17, 18, 25, 26}, offset(4), offset(4)},
        {{1, 2, 9, 10, 15, 16, 23, 24, 29, 30}, offset(2), offset(4)},
    };
    return t;
}

int lookUp(const TableRow &row, const QList<int> &column, int index)
{
    // A single entry is added to the old number: 11 down with sharps is 11 - 2 = 9. Otherwise the
    // entry at the same index is the answer: 2 down with flats is 34. A row with one old number
    // would have its single entry read as the new number, not as an offset.
    return column.size() == 1 && row.old.size() != 1 ? row.old[index] + column[0] : column[index];
}

// old number -> {sharps, flats}; `listed` counts the numbers the rows hold.
std::map<int, std::pair<int, int>> expand(const QList<TableRow> &table, int *listed)
{
    std::map<int, std::pair<int, int>> out;
    *listed = 0;
    for (const TableRow &row : table)
        for (int i = 0; i < row.old.size(); ++i) {
            // emplace() keeps the first entry for a number already there, while the count goes up
            // regardless, so a number listed twice shows as a map smaller than the count.
            out.emplace(row.old[i], std::pair{lookUp(row, row.sharps, i), lookUp(row, row.flats, i)});
            ++*listed;
        }
    return out;
}

} // namespace

class TestFontStep : public QObject
{
    Q_OBJECT

private slots:
    void matchesTables_data();
    void matchesTables();
    void fontNames_data();
    void fontNames();
    void otherNumbersStay_data();
    void otherNumbersStay();
};

void TestFontStep::matchesTables_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("flats");
    QTest::addColumn<int>("expected");

    const std::pair<KeyDirection, const QList<TableRow> *> tables[] = {
        {KeyDirection::Down, &downTable()}, {KeyDirection::Up, &upTable()}};
    for (const auto &[direction, table] : tables) {
        int listed = 0;
        const auto expected = expand(*table, &listed);
        // Every font 1 to 34 stands in exactly one row.
        QCOMPARE(listed, DiagramFontCount);
        // 34 distinct keys with 1 as the lowest and 34 as the highest leave no room for a gap or a
        // duplicate.
        QCOMPARE(int(expected.size()), DiagramFontCount);
        QCOMPARE(expected.begin()->first, 1);
        QCOMPARE(expected.rbegin()->first, DiagramFontCount);
        for (const auto &[old, target] : expected) {
            const char *dir = direction == KeyDirection::Down ? "down" : "up";
            // The direction goes in as int because its column is declared int; matchesTables()
            // casts it back.
            QTest::addRow("%02d %s sharps", old, dir) << old << int(direction) << false << target.first;
            QTest::addRow("%02d %s flats", old, dir) << old << int(direction) << true << target.second;
        }
    }
}

void TestFontStep::matchesTables()
{
    QFETCH(int, number);
    QFETCH(int, direction);
    QFETCH(bool, flats);
    QFETCH(int, expected);
    const KeyDirection d = KeyDirection(direction);
    const Accidentals a = flats ? Accidentals::Flats : Accidentals::Sharps;

    const int stepped = StepDiagramFont(number, d, a);
    QCOMPARE(stepped, expected);
    QCOMPARE(stepped % 2, number % 2); // a font keeps its place in its pair
    QCOMPARE(stepDiagramFontName(diagramFontName(number), d, a), diagramFontName(expected));
}

void TestFontStep::fontNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("flats");
    QTest::addColumn<QString>("expected");

    const int down = int(KeyDirection::Down), up = int(KeyDirection::Up);
    QTest::newRow("01 down, sharps") << S("Korvella 01") << down << false << S("Korvella 31");
    QTest::newRow("01 down, flats") << S("Korvella 01") << down << true << S("Korvella 33");
    QTest::newRow("34 up") << S("Korvella 34") << up << false << S("Korvella 02");
    QTest::newRow("08 down, flats") << S("Korvella 08") << down << true << S("Korvella 06");
    // 11 - 2 = 9 must be written 09, since a name with one digit is not taken for a diagram font.
    QTest::newRow("two digits kept below ten") << S("Korvella 11") << down << false << S("Korvella 09");
    // From here on the names are no diagram fonts and must come back unchanged: another family, a
    // number outside 1 to 34, more or fewer than two digits, another letter case, or nothing.
    QTest::newRow("other font stays") << S("Courier New") << up << false << S("Courier New");
    QTest::newRow("number 00 stays") << S("Korvella 00") << up << false << S("Korvella 00");
    QTest::newRow("number 35 stays") << S("Korvella 35") << down << false << S("Korvella 35");
    QTest::newRow("one digit stays") << S("Korvella 1") << down << false << S("Korvella 1");
    QTest::newRow("longer name stays") << S("Korvella 012") << down << false << S("Korvella 012");
    QTest::newRow("other case stays") << S("korvella 01") << down << false << S("korvella 01");
    QTest::newRow("empty stays") << QString() << down << false << QString();
}

void TestFontStep::fontNames()
{
    QFETCH(QString, name);
    QFETCH(int, direction);
    QFETCH(bool, flats);
    QFETCH(QString, expected);
    QCOMPARE(stepDiagramFontName(name, KeyDirection(direction), flats ? Accidentals::Flats : Accidentals::Sharps),
             expected);
}

void TestFontStep::otherNumbersStay_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("35") << 35;
    QTest::newRow("99") << 99;
}

void TestFontStep::otherNumbersStay()
{
    QFETCH(int, number);
    for (KeyDirection d : {KeyDirection::Down, KeyDirection::Up})
        for (Accidentals a : {Accidentals::Sharps, Accidentals::Flats})
            QCOMPARE(StepDiagramFont(number, d, a), number);
}

QTEST_APPLESS_MAIN(TestFontStep)
#include "tst_fontstep.moc"
