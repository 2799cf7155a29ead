#pragma once
// Finding a chord's diagram in the chord database.

#include <QChar>
#include <QString>

namespace kv::platform {
class Recordset;
}

namespace kv::chords {

// A fingering diagram: one glyph of a diagram font.
struct ChordDiagram
{
    QChar glyph;
    QString fontName; // "Korvella " and the record's font number
    bool operator==(const ChordDiagram &) const = default;
};

class ChordLookup
{
public:
    enum class Outcome { Found, NotFound, Failed };
    virtual ~ChordLookup() = default;
    // Called once before the chords of a run are looked up; false, with *error, when the
    // table cannot be read.
    virtual bool begin(QString *error) = 0;
    // Looks up the chord whose database key (Fname) is `key`.
    virtual Outcome find(const QString &key, ChordDiagram *diagram, QString *error) = 0;
};

// The lookup over the chord table's recordset, whose query has been run. Each search runs
// over the whole table from its first record; the recordset is left where the last search
// left it. A record whose
// first glyph or font number is empty counts as not found, so no other chord's diagram
// can stand for it. An empty table finds nothing.
class RecordsetLookup : public ChordLookup
{
public:
    explicit RecordsetLookup(kv::platform::Recordset &recordset) : m_rs(recordset) {}
    bool begin(QString *error) override;
    Outcome find(const QString &key, ChordDiagram *diagram, QString *error) override;

private:
    kv::platform::Recordset &m_rs;
};

} // namespace kv::chords
