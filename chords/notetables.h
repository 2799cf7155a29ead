// Note spellings and how each one moves a half step; shared by the transposer and the
// diagram-font stepping.
#pragma once

#include <QStringView>

#include <array>
#include <string_view>

namespace kv::chords {

// A half step down ("1" in the worker's direction field) or up ("2").
enum class KeyDirection { Down = 1, Up = 2 };

// How new notes are spelled where a natural moves onto a black key.
enum class Accidentals { Sharps, Flats };

// The 17 note spellings in root order; root k owns the diagram fonts 2k+1 and 2k+2.
inline constexpr int NoteSpellingTotal = 17;
inline constexpr std::array<std::u16string_view, NoteSpellingTotal> NoteSpellings = {
    u"A", u"A#", u"Bb", u"B", u"C", u"C#", u"Db", u"D", u"D#",
    u"Eb", u"E", u"F", u"F#", u"Gb", u"G", u"G#", u"Ab",
};

// The order in which a replace-all substitution must take the spellings so that a
// two-character spelling is taken before its letter alone.
inline constexpr std::array<std::u16string_view, NoteSpellingTotal> SubstitutionOrder = {
    u"A#", u"Ab", u"A", u"Bb", u"B", u"C#", u"C", u"D#", u"Db",
    u"D", u"Eb", u"E", u"F#", u"F", u"G#", u"Gb", u"G",
};

// Root-order index of `spelling`, or -1 when it is not one of the 17 spellings.
int noteSpellingIndex(QStringView spelling);

// Root-order index of the spelling that note `index` becomes.
int transposedNoteIndex(int index, KeyDirection direction, Accidentals accidentals);

// The new name of the spelling with root-order index `index` (0 to 16).
QStringView transposedNote(int index, KeyDirection direction, Accidentals accidentals);

// The new name of a spelling; an empty view when `spelling` is not a note spelling.
QStringView transposedNote(QStringView spelling, KeyDirection direction, Accidentals accidentals);

} // namespace kv::chords
