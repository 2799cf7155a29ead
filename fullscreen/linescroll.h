#pragma once
// Scrolling a rich-text box by whole display lines, so that a player never reads a line cut
// in half at the top: every position these helpers give starts with a whole line.
//
// The box's text starts at its very top (no frame margin above the first line), and the room
// below the text is made just tall enough that scrolling to the end leaves a whole display
// line at the top as well; a box scrolled to its end by the user's keys or wheel then shows
// the same last page as the presenter does.

class RichTextBox;

namespace kv::fullscreen {

// Keeps the box's scroll range ending where a display line begins, now and after every
// later change of its text, formatting or size.
void keepWholeLinesAtTop(RichTextBox &box);

// Brings the scroll range in line with the box's current layout at once.
void alignScrollRange(RichTextBox &box);

// The 0-based display line at the top when the box is scrolled to its end.
int lastPageTopLine(RichTextBox &box);

// Puts 0-based display line `line` at the top of the box, the caret at its first character.
// A line past the last page's top shows the last page.
void putLineAtTop(RichTextBox &box, int line);

// The scroll position that puts 0-based display line `line` at the top.
int scrollValueOfLine(RichTextBox &box, int line);

} // namespace kv::fullscreen
