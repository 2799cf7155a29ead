// The fingering glyph table as the library reads it from its compiled-in file.
#include "diagramglyphs.h"

#include <QtTest>

using kv::data::DiagramGlyphTable;

// Pins the contents and lookups of one shared table: 564 items laid out as 6 rows of 94 columns,
// so that item i stands in row i / 94 and column i % 94. The shape of the whole table is checked
// first, then single items, the glyph map and the derived lookups are compared with literal
// values. Qt Test pairs a test with the slot of the same name plus _data, and QFETCH looks columns
// up by name and type, so these must change together. The tests only read the table and do not
// depend on their order.
class TstGlyphTable : public QObject
{
    Q_OBJECT
private slots:
    void wholeTable();
    void items_data();
    void items();
    void evenMap_data();
    void evenMap();
    void recordGlyphs_data();
    void recordGlyphs();
    void glyphOf_data();
    void glyphOf();
};

void TstGlyphTable::wholeTable()
{
    const DiagramGlyphTable &t = DiagramGlyphTable::instance();
    QVERIFY(t.isValid());
    QCOMPARE(t.items().size(), 564);
    // Every item is one character, except the six of columns 0 and 93.
    for (int i = 0; i < 564; ++i) {
        const int col = i % 94, row = i / 94;
        const QString it = t.item(i);
        // Rows 0 and 1 of column 0 and rows 0 to 3 of column 93 make up the six: items 0, 94, 93,
        // 187, 281 and 375.
        if ((col == 0 && row < 2) || (col == 93 && row < 4))
            QCOMPARE(it.size(), 2);
        else
            QVERIFY2(it.size() == 1, qPrintable(QStringLiteral("item %1: \"%2\"").arg(i).arg(it)));
    }
    // Most first-row glyphs come twice: the odd fonts' half and the even fonts' half.
    int twice = 0;
    // Counts equal pairs, one glyph from columns 1 to 50 and one from 51 to 92. The second range
    // has 42 columns, so 42 pairs fit one partner for each of its glyphs. Column 93 is left out
    // because its first item has two characters.
    for (int c = 1; c <= 50; ++c)
        for (int d = 51; d <= 92; ++d)
            if (t.item(0, c) == t.item(0, d))
                ++twice;
    QCOMPARE(twice, 42);
    QVERIFY(t.characters().contains(kv::data::NoFingeringMark));
    // Each glyph sits at the code point of its Windows-1252 character.
    const QString cp1252High = QStringLiteral(
        "\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D"
        "\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178");
    for (QChar c : t.characters()) {
        const ushort u = c.unicode();
        // Windows-1252 bytes 0x80 to 0x9F mostly map to code points above 0xFF, listed in
        // cp1252High: byte 0x83 is U+0192. A table decoded as Latin-1 would hold control
        // characters there and fail.
        QVERIFY2((u > 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF) || cp1252High.contains(c),
                 qPrintable(QStringLiteral("U+%1").arg(u, 4, 16, QLatin1Char('0'))));
    }
    QVERIFY(t.item(-1).isEmpty());
    QVERIFY(t.item(564).isEmpty());
    QVERIFY(t.item(6, 0).isEmpty());
    // The column needs a check of its own: row 0, column 94 would flatten to index 94, which is a
    // real item of the next row.
    QVERIFY(t.item(0, 94).isEmpty());
}

void TstGlyphTable::items_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("item");
    QTest::newRow("first item") << 0 << QStringLiteral("îî");
    QTest::newRow("a") << 1 << QStringLiteral("a");
    // 95 is 94 + 1, one row below index 1 in the same column; 189 is 2 * 94 + 1, two rows below.
    QTest::newRow("A below a") << 95 << QStringLiteral("A");
    QTest::newRow("s third fingering") << 189 << QStringLiteral("s");
    QTest::newRow("S fourth fingering") << 283 << QStringLiteral("S");
    QTest::newRow("superscript two") << 377 << QStringLiteral("²");
    QTest::newRow("no sixth of a") << 471 << QStringLiteral("§");
    QTest::newRow("g column 9") << 9 << QStringLiteral("g");
    QTest::newRow("J sixth of g") << 479 << QStringLiteral("J");
    QTest::newRow("j fifth of g") << 385 << QStringLiteral("j");
    QTest::newRow("florin") << 94 + 41 << QStringLiteral("ƒ");
    QTest::newRow("ellipsis") << 94 + 46 << QStringLiteral("…");
    QTest::newRow("column 93 first") << 93 << QStringLiteral("íí");
    QTest::newRow("column 93 fourth") << 3 * 94 + 93 << QStringLiteral("ÌÌ");
    QTest::newRow("last item") << 563 << QStringLiteral("§");
    QTest::newRow("even half y column third") << 2 * 94 + 73 << QStringLiteral("u");
}

void TstGlyphTable::items()
{
    QFETCH(int, index);
    QFETCH(QString, item);
    QCOMPARE(DiagramGlyphTable::instance().item(index), item);
}

void TstGlyphTable::evenMap_data()
{
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<QString>("next"); // empty: not in the map
    QTest::newRow("E acute") << QStringLiteral("É") << QStringLiteral("é");
    QTest::newRow("E circumflex") << QStringLiteral("Ê") << QStringLiteral("ê");
    QTest::newRow("Y") << QStringLiteral("Y") << QStringLiteral("u");
    // These four glyphs form a ring in the row order of column 93, with the last leading back to
    // the first.
    QTest::newRow("i acute") << QStringLiteral("í") << QStringLiteral("Í");
    QTest::newRow("I acute") << QStringLiteral("Í") << QStringLiteral("ì");
    QTest::newRow("i grave") << QStringLiteral("ì") << QStringLiteral("Ì");
    QTest::newRow("I grave") << QStringLiteral("Ì") << QStringLiteral("í");
    QTest::newRow("y lower stays out") << QStringLiteral("y") << QString();
    QTest::newRow("i circumflex is fixed, not mapped") << QStringLiteral("î") << QString();
}

void TstGlyphTable::evenMap()
{
    QFETCH(QString, glyph);
    QFETCH(QString, next);
    const auto &map = DiagramGlyphTable::instance().evenFontGlyphMap();
    // The rows that name a next glyph have seven different keys, so together with this size they
    // cover the whole map; an added entry needs a new row here.
    QCOMPARE(map.size(), 7);
    if (next.isEmpty())
        QVERIFY(!map.contains(glyph.at(0)));
    else
        QCOMPARE(QString(map.value(glyph.at(0))), next);
    QCOMPARE(DiagramGlyphTable::instance().evenFontFixed(), QStringLiteral("îÎ"));
}

void TstGlyphTable::recordGlyphs_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("glyphs");
    QTest::addColumn<bool>("odd");
    QTest::newRow("a") << 1 << QStringList{"a", "A", "s", "S", "²"} << true;
    // The table has six rows but a record takes the first five, so the sixth item of this column,
    // "J" at index 479, is not in the list.
    QTest::newRow("g: five of six") << 9 << QStringList{"g", "G", "h", "H", "j"} << true;
    QTest::newRow("two fingerings") << 2 << QStringList{"n", "N", "§", "§", "§"} << true;
    QTest::newRow("last odd") << 50 << QStringList{"ð", "œ", "Œ", "ß", "§"} << true;
    QTest::newRow("first even") << 51 << QStringList{"a", "A", "s", "S", "²"} << false;
    QTest::newRow("even y") << 73 << QStringList{"y", "Y", "u", "U", "§"} << false;
    // The table holds doubled characters such as "íí" in this column; recordGlyphs() gives each as
    // a single one.
    QTest::newRow("two-character items") << 93 << QStringList{"í", "Í", "ì", "Ì", "§"} << false;
    QTest::newRow("column 0") << 0 << QStringList{"î", "Î", "§", "§", "§"} << false;
}

void TstGlyphTable::recordGlyphs()
{
    QFETCH(int, column);
    QFETCH(QStringList, glyphs);
    QFETCH(bool, odd);
    QCOMPARE(DiagramGlyphTable::instance().recordGlyphs(column), glyphs);
    QCOMPARE(DiagramGlyphTable::isOddFontColumn(column), odd);
    // The two predicates must be opposites: columns 1 and 50 are odd, while 51, 93 and also 0
    // count as even.
    QCOMPARE(DiagramGlyphTable::isEvenFontColumn(column), !odd);
}

void TstGlyphTable::glyphOf_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("glyph");
    QTest::newRow("one") << QStringLiteral("a") << QStringLiteral("a");
    QTest::newRow("pair") << QStringLiteral("íí") << QStringLiteral("í");
    // Only a pair of equal characters shrinks to one, so length alone must not decide.
    QTest::newRow("two different stay") << QStringLiteral("ab") << QStringLiteral("ab");
    QTest::newRow("empty") << QString() << QString();
}

void TstGlyphTable::glyphOf()
{
    QFETCH(QString, item);
    QFETCH(QString, glyph);
    QCOMPARE(DiagramGlyphTable::glyphOf(item), glyph);
}

QTEST_APPLESS_MAIN(TstGlyphTable)
#include "tst_glyphtable.moc"
