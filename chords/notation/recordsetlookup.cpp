#include "chordlookup.h"

#include "recordset.h"

namespace kv::chords {

bool RecordsetLookup::begin(QString *error)
{
    // The table is opened read-only, so the rows its query read are the table's rows.
    if (!m_rs.isOpen()) {
        if (error)
            *error = m_rs.errorString().isEmpty()
                         ? QStringLiteral("The chord database is not open.")
                         : m_rs.errorString();
        return false;
    }
    return true;
}

ChordLookup::Outcome RecordsetLookup::find(const QString &key, ChordDiagram *diagram, QString *)
{
    // An empty table stands before its first and past its last record at once: nothing
    // is found there.
    if (m_rs.recordCount() == 0 || !m_rs.moveFirst() || !m_rs.findFname(key))
        return Outcome::NotFound;
    const std::optional<QString> glyphs = m_rs.fieldText(QStringLiteral("Refum"));
    const std::optional<QString> font = m_rs.fieldText(QStringLiteral("Mname"));
    if (!glyphs || glyphs->isEmpty() || !font || font->trimmed().isEmpty())
        return Outcome::NotFound;
    if (diagram) {
        diagram->glyph = glyphs->at(0);
        diagram->fontName = QStringLiteral("Korvella ") + *font;
    }
    return Outcome::Found;
}

} // namespace kv::chords
