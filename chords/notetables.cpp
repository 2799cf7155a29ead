#include "notetables.h"

namespace kv::chords {

namespace {

// New name of each spelling (root order): down with sharps, down with flats, up with
// sharps, up with flats. A sharp or flat always becomes a natural (down) or the next
// natural (up); only naturals take the chosen spelling.
struct Moves {
    std::u16string_view downSharps, downFlats, upSharps, upFlats;
};

constexpr std::array<Moves, NoteSpellingTotal> MoveTable = {{
    {u"G#", u"Ab", u"A#", u"Bb"}, // A
    {u"A", u"A", u"B", u"B"},     // A#
    {u"A", u"A", u"B", u"B"},     // Bb
    {u"A#", u"Bb", u"C", u"C"},   // B
    {u"B", u"B", u"C#", u"Db"},   // C
    {u"C", u"C", u"D", u"D"},     // C#
    {u"C", u"C", u"D", u"D"},     // Db
    {u"C#", u"Db", u"D#", u"Eb"}, // D
    {u"D", u"D", u"E", u"E"},     // D#
    {u"D", u"D", u"E", u"E"},     // Eb
    {u"D#", u"Eb", u"F", u"F"},   // E
    {u"E", u"E", u"F#", u"Gb"},   // F
    {u"F", u"F", u"G", u"G"},     // F#
    {u"F", u"F", u"G", u"G"},     // Gb
    {u"F#", u"Gb", u"G#", u"Ab"}, // G
    {u"G", u"G", u"A", u"A"},     // G#
    {u"G", u"G", u"A", u"A"},     // Ab
}};

std::u16string_view move(int index, KeyDirection direction, Accidentals accidentals)
{
    const Moves &m = MoveTable[std::size_t(index)];
    const bool sharps = accidentals == Accidentals::Sharps;
    if (direction == KeyDirection::Down)
        return sharps ? m.downSharps : m.downFlats;
    return sharps ? m.upSharps : m.upFlats;
}

} // namespace

int noteSpellingIndex(QStringView spelling)
{
    for (int k = 0; k < NoteSpellingTotal; ++k)
        if (spelling == QStringView(NoteSpellings[std::size_t(k)]))
            return k;
    return -1;
}

int transposedNoteIndex(int index, KeyDirection direction, Accidentals accidentals)
{
    if (index < 0 || index >= NoteSpellingTotal)
        return -1;
    return noteSpellingIndex(move(index, direction, accidentals));
}

QStringView transposedNote(int index, KeyDirection direction, Accidentals accidentals)
{
    if (index < 0 || index >= NoteSpellingTotal)
        return {};
    return move(index, direction, accidentals);
}

QStringView transposedNote(QStringView spelling, KeyDirection direction, Accidentals accidentals)
{
    const int k = noteSpellingIndex(spelling);
    if (k < 0)
        return {};
    return move(k, direction, accidentals);
}

} // namespace kv::chords
