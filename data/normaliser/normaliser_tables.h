// Tables of the chord-spelling normaliser, in the order the normaliser walks them.
//
// Every table is used row by row, and several search texts end in blanks that matter
// (they let a rewrite keep the columns of the chords after it), so the literals below
// are to be kept exactly, trailing blanks included. Non-ASCII signs are written as
// escapes so that they cannot be confused: \u00B0 is the degree sign, \u00BA the
// masculine ordinal indicator, \u00A7 the section sign.
#pragma once

#include <array>
#include <string_view>

namespace kv::chords::tables {

struct Rewrite {
    std::u16string_view search;
    std::u16string_view replacement;
};

// L12: the 17 note spellings (rows 0 to 16), then the other tokens a bracket may touch.
inline constexpr std::array<std::u16string_view, 30> NoteSpellingList = {
    u"A", u"A#", u"Bb", u"B", u"C", u"C#", u"Db", u"D", u"D#", u"Eb",
    u"E", u"F", u"F#", u"Gb", u"G", u"G#", u"Ab",
    u"#", u"m", u"b", u"+", u"-", u"1", u"4", u"5", u"6", u"7", u"/9", u"9)", u"\u00B0",
};

// Number of rows of NoteSpellingList that are note spellings.
inline constexpr int NoteSpellingCount = 17;

// L13: the major third above the note spelling of the same row of NoteSpellingList.
inline constexpr std::array<std::u16string_view, 17> MajorThirdList = {
    u"C#", u"D", u"D", u"D#", u"E", u"F", u"F", u"F#", u"G", u"G",
    u"G#", u"A", u"A#", u"Bb", u"B", u"C", u"C",
};

// L14 (search) and L15 (replacement).
inline constexpr std::array<Rewrite, 32> SuffixRewrites = {{
    {u"b-", u"bm"},
    {u"A-", u"Am"},
    {u"B-", u"Bm"},
    {u"C-", u"Cm"},
    {u"D-", u"Dm"},
    {u"E-", u"Em"},
    {u"F-", u"Fm"},
    {u"G-", u"Gm"},
    {u"C-", u"Cm"},
    {u"9/6", u"6/9"},
    {u"9-", u"9b"},
    {u"-4", u"m4"},
    {u"-6", u"m6"},
    {u"-7", u"m7"},
    {u"-9", u"m9"},
    {u"-7/4", u"m4/7"},
    {u"7M", u"7+"},
    {u"7/4", u"4/7"},
    {u"-6/7", u"m6/7"},
    {u"7/6", u"6/7"},
    {u"m6/7", u"m6/7"},
    {u"-7/9", u"m7/9"},
    {u"-9/7", u"m7/9"},
    {u"9+", u"9#"},
    {u"11+", u"9#"},
    {u"-/7", u"m/7"},
    {u"5+", u"5#"},
    {u"5+/4", u"5#/4"},
    {u"4/5+", u"5#/4"},
    {u"4/5#", u"5#/4"},
    {u"-7/9", u"m7/9"},
    {u"9+ ", u"9#"},
}};

// L9 (root) and L10 (the note a minor third below it).
inline constexpr std::array<Rewrite, 24> HalfDiminishedRoots = {{
    {u"A", u"F#"}, {u"A", u"Gb"}, {u"A#", u"G"}, {u"Bb", u"G"},
    {u"B", u"G#"}, {u"B", u"Ab"}, {u"C", u"A"}, {u"C#", u"A#"},
    {u"C#", u"Bb"}, {u"Db", u"A#"}, {u"Db", u"Bb"}, {u"D", u"B"},
    {u"D#", u"C"}, {u"Eb", u"C"}, {u"E", u"C#"}, {u"E", u"Db"},
    {u"F", u"D"}, {u"F#", u"D#"}, {u"F#", u"Eb"}, {u"Gb", u"D#"},
    {u"Gb", u"Eb"}, {u"G", u"E"}, {u"G#", u"F"}, {u"Ab", u"F"},
}};

// L4 and L5, paired by row.
inline constexpr std::array<std::u16string_view, 5> FlatNoteList = {u"Bb", u"Db", u"Eb", u"Gb", u"Ab"};
inline constexpr std::array<std::u16string_view, 5> SharpNoteList = {u"A#", u"C#", u"D#", u"F#", u"G#"};

// L3: chords whose bass is written with a sharp; L6: chords whose bass is written with a flat.
inline constexpr std::array<std::u16string_view, 10> SharpBassChordList = {
    u"A", u"B", u"D", u"E", u"G", u"Am", u"Bm", u"Dm", u"Em", u"Gm",
};
inline constexpr std::array<std::u16string_view, 4> FlatBassChordList = {u"C", u"F", u"Cm", u"Fm"};

// L7 (search) and L8 (replacement): the bass note after "/" respelled.
inline constexpr std::array<Rewrite, 36> SlashBassRespellings = {{
    {u"A/A#", u"A/Bb"},
    {u"Am/A#", u"Am/Bb"},
    {u"C/C#", u"C/Db"},
    {u"Cm/C#", u"Cm/Db"},
    {u"D/D#", u"D/Eb"},
    {u"Dm/D#", u"Dm/Eb"},
    {u"F/F#", u"F/Gb"},
    {u"Fm/F#", u"Fm/Gb"},
    {u"G/G#", u"G/Ab"},
    {u"Gm/G#", u"Gm/Ab"},
    {u"C9/A#", u"C9/Bb"},
    {u"Cm9/A#", u"Cm9/Bb"},
    {u"F9/D#", u"F9/Eb"},
    {u"Fm9/D#", u"Fm9/Eb"},
    {u"A6/A#", u"A6/Bb"},
    {u"Am6/A#", u"Am6/Bb"},
    {u"C6/C#", u"C6/Db"},
    {u"Cm6/C#", u"Cm6/Db"},
    {u"D6/D#", u"D6/Eb"},
    {u"Dm6/D#", u"Dm6/Eb"},
    {u"F6/F#", u"F6/Gb"},
    {u"Fm6/F#", u"Fm6/Gb"},
    {u"G6/G#", u"G6/Ab"},
    {u"Gm6/G#", u"Gm6/Ab"},
    {u"A6/Ab", u"A6/G#"},
    {u"B6/Bb", u"B6/A#"},
    {u"D6/Db", u"D6/C#"},
    {u"E6/Eb", u"E6/D#"},
    {u"G6/Gb", u"G6/F#"},
    {u"G7/D#", u"G7/Eb"},
    {u"Gm7/D#", u"Gm7/Eb"},
    {u"G/A#", u"G/Bb"},
    {u"Gm/A#", u"Gm/Bb"},
    {u"G/C#", u"G/Db"},
    {u"Gm/C#", u"Gm/Db"},
    {u"G/D#", u"G/Eb"},
}};

// The first and the seventh step of the normaliser: fixed rewrites, in this order.
inline constexpr std::array<Rewrite, 3> LeadingRewrites = {{
    {u"#- ", u"#m "},
    {u"Cb", u"B"},
    {u"Fb", u"E"},
}};

inline constexpr std::array<Rewrite, 13> FixedRewrites = {{
    {u"sus ", u"#  "},
    {u"Sus ", u"#  "},
    {u"Dim ", u"\u00B0  "},
    {u"dim ", u"\u00B0  "},
    {u"maj7 ", u"7+   "},
    {u"\u00BA ", u"\u00B0 "},
    {u"6(9) ", u"6/9 "},
    {u"7(9) ", u"7/9 "},
    {u"7(b9) ", u"7/9b "},
    {u"7(b5) ", u"5b/7 "},
    {u"7/11#/9 ", u"(7/11+/9  "},
    {u"7(11) ", u"(4/7 "},
    {u"5- ", u"(5b "},
}};

// The fifth step: an augmented eleventh written at the end of a chord.
inline constexpr Rewrite AugmentedEleventh = {u"11+ ", u"5b  "};

// Appended before the steps so that a chord at the very end is followed by a blank;
// every occurrence is removed after them.
inline constexpr std::u16string_view EndMarker = u" \u00A7";

} // namespace kv::chords::tables
