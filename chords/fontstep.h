// Steps the chord-diagram font of a diagram to the font of its chord's new root.
#pragma once

#include "notetables.h"

#include <QString>
#include <QStringView>

namespace kv::chords {

// A diagram font is named DiagramFontPrefix and two digits "01" to "34".
inline constexpr char16_t DiagramFontPrefix[] = u"Korvella ";
inline constexpr int DiagramFontCount = 34;

// The number in the two characters after the prefix, or 0 when `fontName` is not a
// diagram font name.
int diagramFontNumber(QStringView fontName);

// "Korvella 01" to "Korvella 34".
QString diagramFontName(int number);

// Root k (root order of NoteSpellings) owns fonts 2k+1 and 2k+2: the new number belongs
// to the new root and keeps its place in the pair. A number outside 1 to 34 stays.
int StepDiagramFont(int number, KeyDirection direction, Accidentals accidentals);

// The stepped font name; a name that is not a diagram font name stays as it is.
QString stepDiagramFontName(QStringView fontName, KeyDirection direction, Accidentals accidentals);

} // namespace kv::chords
