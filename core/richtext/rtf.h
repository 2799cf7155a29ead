#pragma once
// Our RTF reader and writer: the file format of every document.
//
// The document background travels in Word's form, {\*\background{\shp{\*\shpinst
// {\sp{\sn fillColor}{\sv BGR}}}}}: an ignorable destination that editors which do
// not know it skip, and that Word reads as the page colour.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>

class QTextCursor;
class QTextDocument;

namespace kv::rtf {

// True when data starts (after blanks and a UTF-8 byte-order mark) with "{\rtf".
bool looksLikeRtf(const QByteArray &data);

// Text of a file that is not RTF: UTF-8 when it is valid UTF-8, else Windows-1252.
// A leading UTF-8 byte-order mark is dropped.
QString decodePlainText(const QByteArray &data);

struct ReadResult
{
    bool ok = true;                       // false: malformed; what was read so far is inserted
    QString error;                        // a clear reason when !ok
    std::optional<QColor> background;     // the document's background colour, if it names one
    bool rtf = true;                      // false: data was not RTF and went in as plain text
    bool tooLarge = false;                // refused: the text is over the limit; nothing changed
};

// Inserts the RTF document at the cursor, replacing its selection. Never crashes or hangs
// on bad input: depth and sizes are bounded.
//
// Every \par is a real paragraph break, the last one included: "{\rtf1 A\par B\par}"
// gives the paragraphs "A", "B" and whatever followed the cursor. A paragraph ended by
// \par takes the alignment in effect at its \par. The text after the last \par joins
// the paragraph at the cursor, and changes its alignment only when the RTF sets
// paragraph properties (\pard, \ql, ...) after its last \par, or when that paragraph
// holds nothing but the inserted text.
//
// Data that is not RTF goes in as plain text (see decodePlainText) in the cursor's
// character format; the result then has rtf == false.
ReadResult insert(QTextCursor &cursor, const QByteArray &data);

// Writes Qt positions [from, to) of the document (to < 0: to the end) as one RTF document
// in 7-bit ASCII. Block separators become \par. The last paragraph's alignment is written
// only when the range reaches the end of the document, so that a part of a paragraph
// pasted elsewhere leaves the target paragraph's alignment alone.
QByteArray write(const QTextDocument &doc, int from = 0, int to = -1,
                 const std::optional<QColor> &background = std::nullopt);

// Whole documents, as word processors write and read them: every paragraph ends with
// \par, the last one included, so a final \par closes the last paragraph instead of
// opening an empty one after it. The one paragraph "A" ends "A\par" CR LF "}", and "A"
// followed by a line break ends "A\par" CR LF "\pard\par" CR LF "}". insertDocument
// reads "{\rtf1 A\par}" as the one paragraph "A"; otherwise it behaves as insert (text
// after the last \par is the last paragraph). TextRTF, SaveFile and LoadFile use these;
// a selection and the clipboard use write and insert.
QByteArray writeDocument(const QTextDocument &doc,
                         const std::optional<QColor> &background = std::nullopt);
ReadResult insertDocument(QTextCursor &cursor, const QByteArray &data);

// Replaces the whole document (text, paragraph and character formats) as insertDocument
// reads it, RTF or plain text. A document whose text would hold more than maxChars
// characters (a paragraph break counting two, as in the box's Text; -1: no limit) is
// refused before anything changes: tooLarge is set.
ReadResult replaceDocument(QTextDocument &doc, const QByteArray &data, qsizetype maxChars = -1);

} // namespace kv::rtf
