// The font dialog's engine: the palette's colours and tooltips, where the swatches go under
// each scroll-bar size, the size list's rules, the font list and the notation-font choice.

#include "fontdialogengine.h"

#include <QTest>

using namespace kv::fontdlg;

namespace {

// The palette as red-green-blue, row by row.
const char *const PaletteRgb[5][8] = {
    {"FFFFFF", "FFC0C0", "FFE0C0", "FFFFC0", "C0FFC0", "C0FFFF", "C0C0FF", "FFC0FF"},
    {"E0E0E0", "FF8080", "FFC080", "FFFF80", "80FF80", "80FFFF", "8080FF", "FF80FF"},
    {"C0C0C0", "FF0000", "FF8000", "FFFF00", "00FF00", "00FFFF", "0000FF", "FF00FF"},
    {"808080", "C00000", "C00000", "C0C000", "00C000", "00C0C0", "0000C0", "C000C0"},
    {"404040", "800000", "804000", "808000", "008000", "008080", "000080", "800080"},
};

} // namespace

// Each test slot with a matching _data slot runs once per row of that table, and a failed QCOMPARE
// or QVERIFY leaves the slot at once, so later lines may rely on earlier checks. Most expectations
// are literals, so the tables here must change together with the engine's rules.
class TestFontDialogEngine : public QObject
{
    Q_OBJECT
private slots:
    void paletteColours_data();
    void paletteColours();
    void paletteTooltips();
    void places_data();
    void places();
    void placesFormAGrid();
    void brokenPalettes_data();
    void brokenPalettes();
    void sizeEntries();
    void sizeForPoints_data();
    void sizeForPoints();
    void sizeTyped_data();
    void sizeTyped();
    void fontList_data();
    void fontList();
    void notationChoice();
};

void TestFontDialogEngine::paletteColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("bgr");
    // The index counts along the rows: 17 gives 17 / 8 = row 2 and 17 % 8 = column 1, which is
    // FF0000.
    for (int i = 0; i < 40; ++i) {
        const uint rgb = QByteArray(PaletteRgb[i / 8][i % 8]).toUInt(nullptr, 16);
        // Swaps the red and blue bytes and leaves green in place. Index 1, FFC0C0, becomes FF |
        // C000 | C00000 = 0xC0C0FF.
        const quint32 bgr = (rgb >> 16) | (rgb & 0x00FF00) | ((rgb & 0xFF) << 16);
        QTest::addRow("%d", i) << i << bgr;
    }
}

void TestFontDialogEngine::paletteColours()
{
    QFETCH(int, index);
    QFETCH(quint32, bgr);
    const SwatchPalette &p = SwatchPalette::instance();
    QVERIFY2(p.valid(), qPrintable(p.error()));
    // The size is checked before at(index), which must not be given an index past the end.
    QCOMPARE(p.swatches().size(), 40);
    QCOMPARE(p.swatches().at(index).bgr, bgr);
    const QColor c = p.swatches().at(index).color();
    // Packs the QColor again with red in the low byte, so a color() that mixed up red and blue
    // would fail here even though the stored number is right.
    QCOMPARE(quint32(c.red() | (c.green() << 8) | (c.blue() << 16)), bgr);
}

void TestFontDialogEngine::paletteTooltips()
{
    const SwatchPalette &p = SwatchPalette::instance();
    QCOMPARE(p.swatches().at(1).bgr, 0xC0C0FFu); // stored blue-green-red
    QCOMPARE(p.swatches().at(17).color(), QColor(255, 0, 0));
    // Indices absent from the map give an empty string from value(), so the loop also demands that
    // the unnamed swatches have no tooltip.
    const QMap<int, QString> tips{{0, "Branco"}, {8, "Cinza Claro"}, {9, "Vermelho Claro"},
                                  {10, "Laranja Claro"}, {15, "Rosa"}, {16, "Cinza"},
                                  {17, "Vermelho"}, {18, "Laranja"}, {19, "Amarelo"},
                                  {22, "Azul"}, {28, "Verde"}, {32, "Preto"}};
    for (int i = 0; i < 40; ++i)
        QCOMPARE(p.swatches().at(i).tooltip, tips.value(i));
}

void TestFontDialogEngine::places_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("scrollBar");
    QTest::addColumn<int>("fonts");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRect>("swatch");
    // Unadjusted: cell 250 x 230, swatch 220 x 190 at +20, +20.
    QTest::newRow("0 plain") << 0 << 255 << 100 << QRect(60, 60, 250, 230) << QRect(80, 80, 220, 190);
    // Index 39 is row 4, column 7, the last swatch, and 20 below is row 2, column 4. Together with
    // index 0 they pin both ends and the middle of the grid.
    QTest::newRow("39 plain") << 39 << 255 << 100 << QRect(2260, 1200, 250, 230) << QRect(2280, 1220, 220, 190);
    QTest::newRow("20 plain") << 20 << 255 << 100 << QRect(1320, 630, 250, 230) << QRect(1340, 650, 220, 190);
    // 240 with few fonts: no adjustment.
    QTest::newRow("9 at 240, 327 fonts") << 9 << 240 << 327 << QRect(370, 340, 250, 230) << QRect(390, 360, 220, 190);
    // 252.
    QTest::newRow("0 at 252") << 0 << 252 << 10 << QRect(60, 60, 250, 230) << QRect(80, 70, 220, 200);
    // The swatch grows to the left and upwards while its far edges stay put: 380 + 230 = 610, the
    // same as 390 + 220 without adjustment, and 70 + 200 = 270, the same as 80 + 190.
    QTest::newRow("1 at 252") << 1 << 252 << 10 << QRect(370, 60, 250, 230) << QRect(380, 70, 230, 200);
    // Column 2 keeps its left inset of 20 and widens to the right instead, ending at 710 + 230 =
    // 940, exactly the cell's right edge.
    QTest::newRow("2 at 252 (column 2)") << 2 << 252 << 10 << QRect(690, 60, 250, 230) << QRect(710, 70, 230, 200);
    QTest::newRow("14 at 252 (column 6)") << 14 << 252 << 10 << QRect(1950, 340, 250, 230) << QRect(1970, 350, 230, 200);
    // Row 2 keeps its top inset of 20 and grows downwards, to 650 + 200 = 850, inside a cell that
    // ends at 860.
    QTest::newRow("17 at 252 (row 2)") << 17 << 252 << 10 << QRect(370, 630, 250, 230) << QRect(380, 650, 230, 200);
    // The bottom row is 10 wider than the rows above: 380 + 240 = 620, the cell's right edge.
    QTest::newRow("33 at 252") << 33 << 252 << 10 << QRect(370, 1200, 250, 230) << QRect(380, 1210, 240, 200);
    QTest::newRow("39 at 252") << 39 << 252 << 10 << QRect(2260, 1200, 250, 230) << QRect(2270, 1210, 240, 200);
    // 240 with more than 327 fonts.
    QTest::newRow("0 at 240") << 0 << 240 << 328 << QRect(60, 60, 250, 230) << QRect(80, 70, 220, 200);
    // The font count of 328 is the first that adjusts, since 327 above leaves the places alone.
    // Height is 210 here, against 200 under 252.
    QTest::newRow("1 at 240") << 1 << 240 << 328 << QRect(370, 60, 250, 230) << QRect(380, 70, 230, 210);
    // Index 18 is row 2, column 2. Neither exception seen under 252 applies here: the swatch moves
    // left to 700 and up to 640.
    QTest::newRow("18 at 240") << 18 << 240 << 328 << QRect(690, 630, 250, 230) << QRect(700, 640, 230, 210);
    QTest::newRow("33 at 240") << 33 << 240 << 328 << QRect(370, 1200, 250, 230) << QRect(380, 1210, 240, 210);
}

void TestFontDialogEngine::places()
{
    QFETCH(int, index);
    QFETCH(int, scrollBar);
    QFETCH(int, fonts);
    QFETCH(QRect, cell);
    QFETCH(QRect, swatch);
    const SwatchPlace pl = SwatchPalette::instance().place(index, scrollBar, fonts);
    QCOMPARE(pl.cell, cell);
    QCOMPARE(pl.swatch, swatch);
}

void TestFontDialogEngine::placesFormAGrid()
{
    // Whatever the adjustment, a swatch stays inside the grid's column and row spacing and
    // never overlaps its neighbours.
    for (auto [bar, fonts] : {std::pair{255, 0}, {252, 0}, {240, 400}}) {
        QList<QRect> swatches;
        for (int i = 0; i < 40; ++i)
            swatches << SwatchPalette::instance().place(i, bar, fonts).swatch;
        // Compares each pair once, 780 in all. QRect::intersects is false for rectangles that
        // merely touch, so neighbours may share an edge but no unit of area.
        for (int i = 0; i < 40; ++i)
            for (int j = i + 1; j < 40; ++j)
                QVERIFY2(!swatches[i].intersects(swatches[j]), qPrintable(QStringLiteral("%1 %2 %3").arg(bar).arg(i).arg(j)));
    }
}

void TestFontDialogEngine::brokenPalettes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QString full;
    for (int i = 0; i < 40; ++i)
        full += QStringLiteral("swatch %1 FFFFFF\n").arg(i);
    // A valid set of layout lines. The cases below damage either this or the swatch lines, working
    // on copies because remove() and replace() change a string in place.
    const QString grid = QStringLiteral("columns 0 1 2 3 4 5 6 7\nrows 0 1 2 3 4\ncell 250 230\ninset 20 20 30 40\n");
    // The search text starts with "swatch ", so the lines for 17, 27 and 37 survive and index 7
    // alone is lost.
    QTest::newRow("missing swatch") << QString(full).remove(QStringLiteral("swatch 7 FFFFFF\n")) + grid
                                    << QStringLiteral("swatch 7 missing");
    QTest::newRow("twice") << full + QStringLiteral("swatch 3 000000\n") + grid << QStringLiteral("given twice");
    // Five hex digits instead of six. The text also lacks the other swatches and the layout, yet
    // the bad line is what must be reported.
    QTest::newRow("bad colour") << QStringLiteral("swatch 3 FFFFF\n") << QStringLiteral("bad colour");
    // Valid indices run from 0 to 39, so 40 is the first one refused.
    QTest::newRow("index 40") << QStringLiteral("swatch 40 FFFFFF\n") << QStringLiteral("bad swatch index");
    // In the layout text " 7" before a line end occurs in the columns line alone, so the row list
    // stays whole.
    QTest::newRow("seven columns") << full + QString(grid).replace(QStringLiteral(" 7\n"), QStringLiteral("\n"))
                                   << QStringLiteral("column and");
    // The third inset number is raised from 30 to 250, the full cell width, so no width remains
    // for a swatch.
    QTest::newRow("inset too big") << full + QString(grid).replace(QStringLiteral("inset 20 20 30 40"),
                                                                  QStringLiteral("inset 20 20 250 40"))
                                   << QStringLiteral("no room");
    QTest::newRow("stray") << QStringLiteral("colour 1 2\n") << QStringLiteral("unknown line");
}

void TestFontDialogEngine::brokenPalettes()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const SwatchPalette p = SwatchPalette::parse(text);
    QVERIFY(!p.valid());
    QVERIFY2(p.error().contains(reason), qPrintable(p.error()));
    // A palette that failed to parse must still answer place(), giving an empty swatch rectangle.
    QCOMPARE(p.place(0, 0, 0).swatch, QRect());
}

void TestFontDialogEngine::sizeEntries()
{
    const QStringList e = SizeEntries();
    // Sizes 5 to 200 make 200 - 5 + 1 = 196 entries, and entry i holds size i + 5, so index 7 is
    // 12. The leading space is part of the text and matters to exact matches.
    QCOMPARE(e.size(), 196);
    QCOMPARE(e.first(), QStringLiteral(" 5"));
    QCOMPARE(e.at(7), QStringLiteral(" 12"));
    QCOMPARE(e.last(), QStringLiteral(" 200"));
}

void TestFontDialogEngine::sizeForPoints_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("entry"); // "" for none
    QTest::newRow("12") << 12.0 << " 12";
    QTest::newRow("10.75 gives 11") << 10.75 << " 11";
    // A half goes down here, while 10.75 goes up.
    QTest::newRow("10.5 gives 10") << 10.5 << " 10";
    QTest::newRow("9.75 gives 10") << 9.75 << " 10";
    QTest::newRow("4.75 gives 5") << 4.75 << " 5";
    // Plain rounding to the nearest whole number would turn 4.7 into 5 and is therefore not the
    // rule, although 4.75 does give 5.
    QTest::newRow("4.7 is under 5") << 4.7 << "";
    QTest::newRow("3") << 3.0 << "";
    QTest::newRow("200.5") << 200.5 << " 200";
    QTest::newRow("200.75 gives 201") << 200.75 << "";
    QTest::newRow("not a number") << qQNaN() << "";
}

void TestFontDialogEngine::sizeForPoints()
{
    QFETCH(double, points);
    QFETCH(QString, entry);
    const int i = SizeEntryForPoints(points);
    // A negative index means no entry. It becomes an empty string, which compares equal to the ""
    // in the table, and at() is never reached with it.
    QCOMPARE(i < 0 ? QString() : SizeEntries().at(i), entry);
}

void TestFontDialogEngine::sizeTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    QTest::newRow("1") << "1" << "";
    QTest::newRow("12") << "12" << " 12";
    QTest::newRow("120") << "120" << " 120";
    // Text already in the list's own form, with its leading space, must be accepted as well as
    // bare digits.
    QTest::newRow("entry text") << " 120" << " 120";
    QTest::newRow("digits then letters") << "14pt" << " 14";
    // The fraction is read rather than cut off: 12.5 matches no entry, while 12.0 is a whole 12.
    QTest::newRow("12.5") << "12.5" << "";
    QTest::newRow("12.0") << "12.0" << " 12";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("201") << "201" << "";
    // Twenty nines do not fit in 64 bits, so an overflow must end as no entry and not as some
    // wrapped size.
    QTest::newRow("huge") << "99999999999999999999" << "";
    QTest::newRow("minus") << "-12" << "";
}

void TestFontDialogEngine::sizeTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    const int i = SizeEntryForTyped(typed);
    QCOMPARE(i < 0 ? QString() : SizeEntries().at(i), entry);
}

void TestFontDialogEngine::fontList_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("stand-ins present")
        << QStringList{"Liberation Mono", "DejaVu Sans Mono", "Arial", ""}
        << QStringList{"Arial", "Courier New", "DejaVu Sans Mono", "Liberation Mono", "Lucida Console"};
    QTest::newRow("one stand-in present")
        << QStringList{"DejaVu Sans Mono", "Korvella 01"}
        << QStringList{"DejaVu Sans Mono", "Korvella 01", "Lucida Console"};
    QTest::newRow("none present") << QStringList{"Arial"} << QStringList{"Arial"};
    QTest::newRow("the real font, once")
        << QStringList{"Courier New", "Liberation Mono"}
        << QStringList{"Courier New", "Liberation Mono"};
    // The match ignores case and the machine's own spelling is kept.
    QTest::newRow("the real font in other case, once")
        << QStringList{"courier new", "Liberation Mono"}
        << QStringList{"courier new", "Liberation Mono"};
}

void TestFontDialogEngine::fontList()
{
    QFETCH(QStringList, families);
    QFETCH(QStringList, expected);
    // Replaces the font system's substitution lookup, so the outcome does not depend on the
    // machine. The names come back in lower case while the families are capitalised, so the engine
    // has to compare without regard to case.
    const auto subs = [](const QString &name) {
        if (name == QLatin1String("Courier New"))
            return QStringList{"liberation mono"}; // as Qt keeps them
        if (name == QLatin1String("Lucida Console"))
            return QStringList{"dejavu sans mono"};
        return QStringList();
    };
    QCOMPARE(FontListFamilies(families, subs), expected);
}

void TestFontDialogEngine::notationChoice()
{
    // True stands for Courier New with "0", false for Lucida Console with "1". The trailing spaces
    // in the messages are part of the expected text.
    const NotationChoice c = NotationChoiceFor(true);
    QCOMPARE(c.font, QStringLiteral("Courier New"));
    QCOMPARE(c.tela, QStringLiteral("0"));
    QCOMPARE(c.message, QStringLiteral("Your New Chord Notations will be created with the Font: Courier New      "));
    const NotationChoice l = NotationChoiceFor(false);
    QCOMPARE(l.font, QStringLiteral("Lucida Console"));
    QCOMPARE(l.tela, QStringLiteral("1"));
    QCOMPARE(l.message, QStringLiteral("Your New Chord Notations will be created with the Font: Lucida Console      "));
    QVERIFY(IsOwnFont(QStringLiteral("Korvella 07")));
    // A name one letter short of the family's word is refused, and the next check shows that case
    // counts.
    QVERIFY(!IsOwnFont(QStringLiteral("Korvell")));
    QVERIFY(!IsOwnFont(QStringLiteral("korvella 07")));
}

// Runs without an application object, which the value types used here, such as QString, QColor and
// QRect, do not need.
QTEST_APPLESS_MAIN(TestFontDialogEngine)
#include "tst_fontdialogengine.moc"
