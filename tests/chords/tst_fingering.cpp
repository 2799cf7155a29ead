// The fingering change's steps through the glyph table, without a window.
#include "diagramglyphs.h"
#include "fingering.h"

#include <QtTest>

using kv::chords::FingeringCycle;
using Outcome = FingeringCycle::Outcome;

namespace {

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// Steps `cycle` from `start` `count` times, each time on the glyph the last step gave;
// the glyphs given, "-" for a step that changed nothing.
QString walk(FingeringCycle &cycle, QString start, const QString &font, int count)
{
    QString out;
    QString current = start;
    for (int i = 0; i < count; ++i) {
        const FingeringCycle::Step s = cycle.next(current, font);
        if (s.outcome != Outcome::Replaced) {
            out += u'-';
            continue;
        }
        out += s.glyph;
        current = s.glyph;
    }
    return out;
}

} // namespace

class TstFingering : public QObject
{
    Q_OBJECT
private slots:
    void cycles_data();
    void cycles();
    void noDiagram_data();
    void noDiagram();
    void evenFontMap_data();
    void evenFontMap();
    void glyphNotInTable();
    void sixthRowChecksTheSelectedGlyph();
    void lastFingeringFoundAfreshGoesToTheFirst();
    void everyStepEnds();
};

void TstFingering::cycles_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("glyphs");

    // Six fingerings, the last one back to the first.
    QTest::newRow("g of an odd font") << "g" << "Korvella 05" << "GhHjJg" "GhHjJg";
    // Five fingerings; the sixth row holds none, so the fifth goes back to the first.
    QTest::newRow("a of an odd font") << "a" << "Korvella 01" << S("AsS\u00B2a") + S("AsS\u00B2a");
    // An odd font takes the table, not the map of the even fonts (which gives "u").
    QTest::newRow("Y of an odd font") << "Y" << "Korvella 03" << S("\u00C5u");
    // A glyph with two fingerings only.
    QTest::newRow("n of an odd font") << "n" << "Korvella 33" << "NnNn";
    // The even fonts' half of the table: the first occurrence in table order is taken.
    QTest::newRow("d of an even font") << "d" << "Korvella 12" << S("DfF\u00B3d");
}

void TstFingering::cycles()
{
    QFETCH(QString, start);
    QFETCH(QString, font);
    QFETCH(QString, glyphs);
    FingeringCycle cycle;
    QCOMPARE(walk(cycle, start, font, int(glyphs.size())), glyphs);
}

void TstFingering::noDiagram_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("font");

    QTest::newRow("nothing selected") << "" << "Korvella 05";
    QTest::newRow("two characters") << "gG" << "Korvella 05";
    QTest::newRow("a letter of Courier New") << "g" << "Courier New";
    QTest::newRow("other letter case") << "g" << "korvella 05";
    QTest::newRow("one digit") << "g" << "Korvella 5";
    QTest::newRow("number past the family") << "g" << "Korvella 35";
    QTest::newRow("number 0") << "g" << "Korvella 00";
    // The map of the even fonts belongs to diagram fonts only.
    QTest::newRow("even digits in another font") << S("\u00C9") << "Font Name 06";
}

void TstFingering::noDiagram()
{
    QFETCH(QString, selected);
    QFETCH(QString, font);
    FingeringCycle cycle;
    QCOMPARE(cycle.next(selected, font).outcome, Outcome::NoDiagram);
    QCOMPARE(cycle.position(), -1);
}

void TstFingering::evenFontMap_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("glyph");

    const int replaced = int(Outcome::Replaced), unchanged = int(Outcome::Unchanged);
    QTest::newRow("\u00C9 of 06") << S("\u00C9") << "Korvella 06" << replaced << S("\u00E9");
    QTest::newRow("\u00CA of 34") << S("\u00CA") << "Korvella 34" << replaced << S("\u00EA");
    QTest::newRow("Y of 04") << "Y" << "Korvella 04" << replaced << "u";
    QTest::newRow("\u00ED of 02") << S("\u00ED") << "Korvella 02" << replaced << S("\u00CD");
    QTest::newRow("\u00CD of 02") << S("\u00CD") << "Korvella 02" << replaced << S("\u00EC");
    QTest::newRow("\u00EC of 02") << S("\u00EC") << "Korvella 02" << replaced << S("\u00CC");
    QTest::newRow("\u00CC of 02") << S("\u00CC") << "Korvella 02" << replaced << S("\u00ED");
    QTest::newRow("\u00EE of 06") << S("\u00EE") << "Korvella 06" << unchanged << "";
    QTest::newRow("\u00CE of 06") << S("\u00CE") << "Korvella 06" << unchanged << "";
    // In an odd font the same glyphs take the table.
    QTest::newRow("\u00C9 of 05") << S("\u00C9") << "Korvella 05" << replaced << S("\u00ED");
}

void TstFingering::evenFontMap()
{
    QFETCH(QString, selected);
    QFETCH(QString, font);
    QFETCH(int, outcome);
    QFETCH(QString, glyph);
    FingeringCycle cycle;
    const FingeringCycle::Step s = cycle.next(selected, font);
    QCOMPARE(int(s.outcome), outcome);
    QCOMPARE(s.glyph.isNull() ? QString() : QString(s.glyph), glyph);
    // The map leaves the table's position alone.
    if (font.endsWith(u'6') || font.endsWith(u'4') || font.endsWith(u'2'))
        QCOMPARE(cycle.position(), -1);
}

void TstFingering::glyphNotInTable()
{
    FingeringCycle cycle;
    QVERIFY(walk(cycle, "g", "Korvella 05", 2) == "Gh");
    const int before = cycle.position();
    for (const QString &g : {QStringLiteral("~"), QStringLiteral("\u20AC"), QStringLiteral(" ")}) {
        const FingeringCycle::Step s = cycle.next(g, QStringLiteral("Korvella 05"));
        QCOMPARE(s.outcome, Outcome::NotInTable);
        QCOMPARE(cycle.position(), before);
    }
    // The two-character item of column 0 is passed over; the glyph's own column is found.
    QCOMPARE(cycle.next(S("\u00EE"), QStringLiteral("Korvella 05")).outcome, Outcome::Replaced);
}

void TstFingering::sixthRowChecksTheSelectedGlyph()
{
    FingeringCycle cycle;
    QCOMPARE(walk(cycle, "g", "Korvella 05", 5), QStringLiteral("GhHjJ"));
    const int sixth = cycle.position();
    QVERIFY(sixth >= 5 * kv::data::DiagramGlyphTable::Columns);
    // Another diagram is selected now: it is looked up afresh, not replaced by "g".
    const FingeringCycle::Step s = cycle.next(QStringLiteral("a"), QStringLiteral("Korvella 05"));
    QCOMPARE(s.outcome, Outcome::Replaced);
    QCOMPARE(s.glyph, QChar(u'A'));
}

void TstFingering::lastFingeringFoundAfreshGoesToTheFirst()
{
    FingeringCycle cycle;
    const FingeringCycle::Step s = cycle.next(QStringLiteral("J"), QStringLiteral("Korvella 05"));
    QCOMPARE(s.outcome, Outcome::Replaced);
    QCOMPARE(s.glyph, QChar(u'g'));
}

void TstFingering::everyStepEnds()
{
    // Every character of the table, and a few that are not in it, in an odd and an even
    // font, from every kind of remembered position: each step ends, and a replacement is a
    // glyph of the table other than the mark for a missing fingering.
    const auto &table = kv::data::DiagramGlyphTable::instance();
    const QString chars = table.characters() + QStringLiteral("~\u20ACZ");
    const int items = int(table.items().size());
    for (const QString &font : {QStringLiteral("Korvella 07"), QStringLiteral("Korvella 08")}) {
        for (int start : {-1, 0, 470, 471, 479, items - 1}) {
            for (QChar c : chars) {
                FingeringCycle cycle;
                cycle.setPosition(start);
                const FingeringCycle::Step s = cycle.next(QString(c), font);
                if (s.outcome == Outcome::Replaced) {
                    QVERIFY(table.characters().contains(s.glyph));
                    QVERIFY(QString(s.glyph) != kv::data::NoFingeringMark);
                }
                QVERIFY(cycle.position() >= -1 && cycle.position() < items);
            }
        }
    }
}

QTEST_GUILESS_MAIN(TstFingering)
#include "tst_fingering.moc"
