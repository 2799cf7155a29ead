#pragma once
// Create Chord Notation as one function over a document: the song's display lines are
// taken (diagram glyphs of an earlier run blanked, TABs expanded), the empty and blank
// lines dropped, every chord line coloured and rewritten in the house spelling, the
// distinct chords listed in first-seen order and looked up, and the found chords'
// diagrams appended after the text. Nothing here needs a window: the result is written
// into any QTextDocument with writeNotation().

#include "chordlookup.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextFormat>
#include <QTextOption>

class QTextDocument;

namespace kv::chords {

// The look of a notation.
inline const QColor ChordLineColor(192, 0, 0);
inline const QColor DiagramColor(0, 0, 255);
inline constexpr double NotationPointSize = 10;
inline constexpr double DiagramPointSize = 98;
// A diagram of an earlier run is a character in one of these fonts; the number may have
// one digit below 10 ("Korvella 5") or two ("Korvella 05").
bool isDiagramFontName(QStringView family);

// TABs become blanks up to the next multiple of `stop` columns.
QString expandTabs(const QString &line, int stop = 6);

// The song's display lines, first to last, as the document's own layout breaks them at its
// text width (a paragraph too wide for it gives several lines; a forced line break ends a
// line). Diagram-font characters become blanks and TABs are expanded at stops of 6. The
// document's layout is completed first.
QStringList takeLines(const QTextDocument &song);

// The lines that remain once empty and blank lines are dropped; a song without any gives
// the one line " " (a blank).
QStringList keptLines(const QStringList &lines);

// Counts the words of `text` and, with `buildList`, appends the distinct ones longer than
// `sizeLimit` characters to *target in first-seen order. The text is trimmed of blanks
// first; an empty text returns -1. A blank, or a CR not after an LF, ends a word; "," and
// "." stay only after a digit; LF, "!", '"', "'" and "?" are dropped. The word in progress
// when the text ends is not recorded.
int CountWords(const QString &text, bool buildList, QStringList *target, int sizeLimit = 0);

// Where a text of one font breaks into display lines at a width: starts of its lines.
class LineBreaker
{
public:
    // width <= 0: no wrap.
    LineBreaker(const QFont &font, qreal width, const QTextOption &option);
    // Starts of the display lines of `text` (the first is 0; one entry when it fits).
    QList<int> lineStarts(const QString &text) const;
    qreal width() const { return m_width; }

private:
    QFont m_font;
    qreal m_width;
    qreal m_sureFit;
    qreal m_widest;      // the font's widest glyph
    QTextOption m_option;
};

// The per-character look of the notation's text.
enum class CharLook : char { Plain = 0, ChordLine = 1, NotFound = 2 };

struct NotationParagraph
{
    QString text;
    QByteArray look; // one CharLook per character of text
};

struct NotationResult
{
    bool ok = true;
    QString error;                        // why the lookup could not be done

    QList<NotationParagraph> paragraphs;  // the text, without its empty last line
    QString chordRun;                     // every visited chord line, EndMarker at the end
    QStringList chords;                   // distinct chords, first-seen order
    QStringList researched;               // every item looked up, in order
    QStringList found;
    QStringList notFound;                 // without the bracket and slash tokens
    QList<ChordDiagram> diagrams;         // one per found chord, in the order of `found`
    QString notationFont;
    int lineVisits = 0;                   // chord-line visits of the walk

    // The plain text of the notation, every line ended by CR LF (no diagrams).
    QString plainText() const;
    QString counts(int which) const;
};

struct NotationOptions
{
    QString notationFont = QStringLiteral("Lucida Console");
    // A line that the normaliser changes is visited again, at most this many times.
    int maxRevisits = 8;
};

// The whole run over `song`, whose text width (QTextDocument::textWidth, with its margin)
// is where its lines and the notation's lines break. `lookup` finds the chords.
NotationResult createNotation(const QTextDocument &song, ChordLookup &lookup,
                              const NotationOptions &options = {});

// The parts of the run, for the window that shows them and for tests.
// The line walk: colours and normalises the chord lines of `paragraphs` (display lines at
// `breaker`'s width), filling result.chordRun.
void walkLines(NotationResult &result, const LineBreaker &breaker, int maxRevisits);
// Lists the distinct chords of the chord run.
void buildChordList(NotationResult &result);
// Looks every listed chord up; false, with result.error, when the table cannot be read.
bool lookUpChords(NotationResult &result, ChordLookup &lookup);
// Not-found chords standing whole (between blanks or line ends) in chord-line text become
// NotFound; tokens that are part of a longer one, or not wholly chord-line text, stay.
void markNotFound(NotationResult &result);

// Character formats of the notation.
QTextCharFormat notationFormat(const QString &notationFont, CharLook look);
QTextCharFormat diagramFormat(const ChordDiagram &diagram);

// Replaces the whole content of `doc` with the notation: its text, each line ended by a
// paragraph break, then the diagrams on the last line. One edit.
void writeNotation(QTextDocument &doc, const NotationResult &result);
// Replaces `doc` with the plain text in the notation font at 10 points, black.
void writeNotationText(QTextDocument &doc, const NotationResult &result);
// Replaces `doc` with the diagram run.
void writeDiagramRun(QTextDocument &doc, const NotationResult &result);

} // namespace kv::chords
