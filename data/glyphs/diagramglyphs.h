#pragma once
// The fingering glyph table of the diagram fonts (DiagramGlyphTable) and the map that the
// even-numbered fonts follow (EvenFontGlyphMap), read from the table file compiled into the
// library, the same file the font and database generators read.

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

namespace kv::data {

// The one-character text meaning that a fingering does not exist.
inline const QString NoFingeringMark = QStringLiteral("\u00A7");

class DiagramGlyphTable
{
public:
    static constexpr int Rows = 6;
    static constexpr int Columns = 94;
    static constexpr int Items = Rows * Columns; // 564

    // The table, parsed once on first use.
    static const DiagramGlyphTable &instance();

    // Item i (row i div 94, column i mod 94) exactly as the table holds it; the items of
    // columns 0 and 93 have two characters. Empty for an index out of range.
    QString item(int index) const;
    QString item(int row, int column) const;
    // All 564 items in order (the design items of the hidden list box).
    const QStringList &items() const { return m_items; }

    // The glyph that an item stands for: its text, an item of two equal characters being
    // that one character.
    static QString glyphOf(const QString &item);

    // Columns of the odd-numbered fonts: 1 to 50; of the even-numbered fonts: 51 to 93 and 0.
    static bool isOddFontColumn(int column);
    static bool isEvenFontColumn(int column);

    // The five glyph texts (fingerings 1 to 5) of a chord placed in a column.
    QStringList recordGlyphs(int column) const;

    // The even-font map: selected glyph -> next fingering. Glyphs of evenFontFixed() stay.
    const QHash<QChar, QChar> &evenFontGlyphMap() const { return m_evenMap; }
    const QString &evenFontFixed() const { return m_evenFixed; }

    // Every character that the table's items hold (NoFingeringMark included).
    QString characters() const;

    // True when the compiled-in table was read completely (6 rows of 94 items).
    bool isValid() const { return m_valid; }

private:
    DiagramGlyphTable();
    QStringList m_items;
    QHash<QChar, QChar> m_evenMap;
    QString m_evenFixed;
    bool m_valid = false;
};

} // namespace kv::data
