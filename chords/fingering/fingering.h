// The fingering change: which glyph follows a selected chord diagram, so that repeated use
// cycles through the chord's fingerings. Pure logic over the fingering glyph table; the
// table's current position is the only state carried from one step to the next.
#pragma once

#include <QChar>
#include <QStringView>

namespace kv::data {
class DiagramGlyphTable;
}

namespace kv::chords {

class FingeringCycle
{
public:
    enum class Outcome {
        NoDiagram,   // not one character, or not in a diagram font
        Unchanged,   // a glyph that stays as it is; nothing to say
        NotInTable,  // a diagram glyph the table does not hold: no change
        Replaced,    // the selected glyph becomes `glyph`
    };
    struct Step
    {
        Outcome outcome = Outcome::NoDiagram;
        QChar glyph;
    };

    // The table is the program's own unless another is given (kept, not owned).
    FingeringCycle();
    explicit FingeringCycle(const kv::data::DiagramGlyphTable &table);

    // The step for the selected text drawn in font `fontName`.
    Step next(QStringView selected, QStringView fontName);

    // The table's current position: an item index, or -1 before the first use.
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }

private:
    Step fromTable(QChar glyph);
    int findGlyph(QChar glyph) const;
    QChar glyphAt(int index) const;
    bool isNoFingering(int index) const;

    const kv::data::DiagramGlyphTable &m_table;
    int m_position = -1;
};

} // namespace kv::chords
