// The key change of a chord notation: every chord line moved a half step, every diagram
// stepped to the font of its chord's new root, repeated diagrams dropped. Works on the
// notation's plain text and on its glyph run, never on a window.
#pragma once

#include "notation.h" // ChordLineColor
#include "notetables.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>

class QTextDocument;

namespace kv::chords {

// One diagram of a glyph run: its character and the format it is drawn in.
struct DiagramGlyphItem
{
    QChar glyph;
    QTextCharFormat format;
};
using GlyphRun = QList<DiagramGlyphItem>;

struct NotationLine
{
    QString text;
    bool chordLine = false;
};

// The font name a character of `doc` is drawn in: its own, or the document's default.
QString fontNameOf(const QTextCharFormat &format, const QTextDocument &doc);

// `format` with font name and size made explicit from the document's default font, so that
// it means the same in another document.
QTextCharFormat resolvedFormat(const QTextCharFormat &format, const QTextDocument &doc);

// The format of the first character of `doc` (of its first block when it has no text),
// resolved.
QTextCharFormat firstCharFormat(const QTextDocument &doc);

// Every character of `doc` with its resolved format; paragraph breaks are not part of a run.
GlyphRun glyphRunOf(const QTextDocument &doc);

// The paragraphs of a plain text (lines ended by CR LF, the last one also without), blank
// ones (empty or all blanks) left out. A paragraph is one line however a window wraps it.
QList<QString> notationLines(QStringView text);

// Each line that passes the chord-line test, transposed; the others as they are.
QList<NotationLine> transposeNotation(QStringView text, KeyDirection direction,
                                      Accidentals accidentals);

// The lines, each ended by CR LF.
QString notationText(const QList<NotationLine> &lines);

// Each glyph's diagram font stepped to the new root (its character stays; a glyph in a font
// that is no diagram font stays as it is), then every glyph that repeats an earlier one
// (same character, font name, size and colour) left out; the survivors keep their order.
GlyphRun stepGlyphRun(const GlyphRun &run, KeyDirection direction, Accidentals accidentals);

// Fills `doc` (emptied first) with the notation: each line a paragraph in `textFormat`,
// chord lines in ChordLineColor, then the glyph run as the last paragraph.
void buildNotationDocument(QTextDocument &doc, const QList<NotationLine> &lines,
                           const QTextCharFormat &textFormat, const GlyphRun &glyphs);

// Fills `doc` (emptied first) with the glyph run alone.
void buildGlyphRunDocument(QTextDocument &doc, const GlyphRun &glyphs);

struct KeyChange
{
    QList<NotationLine> lines;
    QString text;            // the new notation text, each line ended by CR LF
    GlyphRun glyphs;         // the new glyph run
};

// The whole key change from the last notation's text (lines ended by CR LF, as a rich-text
// box's Text gives them) and its glyph run.
KeyChange changeKey(QStringView text, const GlyphRun &glyphs, KeyDirection direction,
                    Accidentals accidentals);

} // namespace kv::chords
