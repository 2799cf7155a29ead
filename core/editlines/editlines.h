#pragma once
// Line helpers over a rich-text box's display lines, and the blank-line removers.
//
// Indexes are the box's own (a paragraph break counts as CR LF). A line is a display line at
// the box's wrap width, so a paragraph too long for the width counts as several lines.

#include <QString>
#include <QVariant>

class RichTextBox;

int GetLineCount(const RichTextBox &box);
// 0-based line holding the character; index -1: the caret's line.
int GetLineFromChar(const RichTextBox &box, int index);
// Length of the line holding the character, its line break excluded.
int GetLineLength(const RichTextBox &box, int index);
// Text of the line holding the character; trimmed: leading and trailing spaces removed.
QString GetLineText(const RichTextBox &box, int index, bool trimmed);
// kind 2: the topmost visible line as an int; kind 8: an empty text; any other kind: unset.
QVariant GetFirstVisibleLine(const RichTextBox &box, int kind);

// Rebuilds the box as plain text in its first character's formatting, keeping only the
// lines that end with CR LF and are neither empty nor all spaces; each kept line ends with
// CR LF. An empty box is left alone.
void RemoveBlankLines(RichTextBox &box);

// Removes the empty and all-space lines of the box in place, every other line keeping its
// text and formatting. A line ends at a paragraph break or at a forced line break, and a
// removed line takes the break that ends it along, except that a blank line between a
// forced break and a paragraph break goes with the forced break, so that the paragraphs on
// either side keep their own formats. The last line is never removed; when it is blank (a
// text that ends with a line break has an empty last line) it still counts as met.
// Returns whether a blank line was met (the caller then takes its snapshot). *ran tells
// whether the box was looked at: a text of nothing but spaces and line breaks (forced
// ones included) is left alone, reports false there and no blank line met. All removals are one edit: the box
// raises one Change for them.
bool RemoveBlankLinesRtf(RichTextBox &box, bool *ran = nullptr);
