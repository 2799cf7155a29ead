// The key change applied to the rich-text boxes that hold the last notation (its text and
// its glyph run) and to the document.
#pragma once

#include "notetables.h"

#include <QString>

class RichTextBox;

namespace kv::chords {

struct NotationBoxes
{
    RichTextBox *text = nullptr;     // the notation's plain text, one format throughout
    RichTextBox *glyphs = nullptr;   // its glyph run
    RichTextBox *document = nullptr; // takes the result as its whole content
};

// Moves the notation a half step: all three boxes are rewritten, or, when it cannot be done
// (no notation to change, or an error on the way), none of them, with the reason in *error.
bool ChangeKeyOfNotation(const NotationBoxes &boxes, KeyDirection direction,
                         Accidentals accidentals, QString *error = nullptr);

} // namespace kv::chords
