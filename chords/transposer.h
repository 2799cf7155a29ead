// Moves the chords of one chord line a half step and lays them out again in their columns.
#pragma once

#include "notetables.h"

#include <QString>
#include <QStringView>

namespace kv::chords {

// The characters a chord's token ends with; a run of non-blank characters is cut after
// its last character from this set ("i" and "M" ending a run are not part of the chord).
inline constexpr char16_t TokenChordSet[] = u"-ad)(bmABCDEFG1234567890+#\u00B0\u00BASus/";

bool isTokenChordCharacter(QChar ch);

// Every note name of `text` (an upper-case A to G, with the "#" or "b" after it when the
// two form one of the 17 spellings) moved a half step at once; nothing else changes.
// B#, E#, Cb and Fb are not spellings: their letter moves alone and the sign stays.
QString TransposeNotes(QStringView text, KeyDirection direction, Accidentals accidentals);

// Transposes one chord line (the line without its line break). Each chord starts at its
// old column unless the chord before it ends at or past that column; then it starts one
// blank after that chord. Blanks before the first chord stay, the line ends right after
// its last chord, and a line that holds no chord is returned unchanged.
QString transposeLine(QStringView line, KeyDirection direction, Accidentals accidentals);

} // namespace kv::chords
