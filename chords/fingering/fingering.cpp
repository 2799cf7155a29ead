#include "fingering.h"

#include "diagramglyphs.h"
#include "fontstep.h"

namespace kv::chords {

using kv::data::DiagramGlyphTable;

FingeringCycle::FingeringCycle() : m_table(DiagramGlyphTable::instance()) {}

FingeringCycle::FingeringCycle(const DiagramGlyphTable &table) : m_table(table) {}

QChar FingeringCycle::glyphAt(int index) const
{
    const QString item = m_table.item(index);
    return item.isEmpty() ? QChar() : item.at(0);
}

bool FingeringCycle::isNoFingering(int index) const
{
    return m_table.item(index) == kv::data::NoFingeringMark;
}

int FingeringCycle::findGlyph(QChar glyph) const
{
    // The first item in table order that is exactly this one glyph; the two-character items
    // never match a single selected glyph.
    const QStringList &items = m_table.items();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].size() == 1 && items[i].at(0) == glyph)
            return i;
    return -1;
}

FingeringCycle::Step FingeringCycle::next(QStringView selected, QStringView fontName)
{
    if (selected.size() != 1)
        return {Outcome::NoDiagram, QChar()};
    const QChar glyph = selected.at(0);
    const int font = diagramFontNumber(fontName);
    if (font == 0)
        return {Outcome::NoDiagram, QChar()};

    if (font % 2 == 0) {
        if (m_table.evenFontFixed().contains(glyph))
            return {Outcome::Unchanged, QChar()};
        const auto mapped = m_table.evenFontGlyphMap().constFind(glyph);
        if (mapped != m_table.evenFontGlyphMap().constEnd())
            return {Outcome::Replaced, mapped.value()};
    }
    return fromTable(glyph);
}

FingeringCycle::Step FingeringCycle::fromTable(QChar glyph)
{
    const int columns = DiagramGlyphTable::Columns;
    const int items = int(m_table.items().size());
    const int lastRow = items - columns; // first item of the last row

    // After a step into the last row the next one goes back to the first row of that
    // column, but only while the selected glyph is still the one that step put there.
    if (m_position >= lastRow + 1 && m_position < items && glyphAt(m_position) == glyph
        && m_table.item(m_position).size() == 1) {
        const int first = m_position - lastRow;
        if (m_table.item(first).size() == 1 && !isNoFingering(first)) {
            m_position = first;
            return {Outcome::Replaced, glyphAt(first)};
        }
    }

    const int found = findGlyph(glyph);
    if (found < 0)
        return {Outcome::NotInTable, QChar()};

    int p = found;
    if (p + columns < items)
        p += columns;                  // the same chord's next fingering
    else
        p = found % columns;           // from the last fingering back to the first
    if (isNoFingering(p)) {
        while (p > columns)            // no such fingering: back to the first row
            p -= columns;
    }
    m_position = p;
    if (isNoFingering(p) || m_table.item(p).isEmpty())
        return {Outcome::Unchanged, QChar()};
    return {Outcome::Replaced, glyphAt(p)};
}

} // namespace kv::chords
