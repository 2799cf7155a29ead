#pragma once
// Our RTF reader and writer: the file format of every document.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>

class QTextCursor;
class QTextDocument;

namespace kv::rtf {

// True when data starts (after blanks) with "{\rtf".
bool looksLikeRtf(const QByteArray &data);

struct ReadResult
{
    bool ok = true;                       // false: malformed; what was read so far is inserted
    QString error;                        // a clear reason when !ok
    std::optional<QColor> background;     // the document's background colour, if it names one
};

// Inserts the RTF document at the cursor, replacing its selection. Never crashes or hangs
// on bad input: depth and sizes are bounded.
ReadResult insert(QTextCursor &cursor, const QByteArray &data);

// Writes Qt positions [from, to) of the document (to < 0: to the end) as one RTF document.
QByteArray write(const QTextDocument &doc, int from = 0, int to = -1,
                 const std::optional<QColor> &background = std::nullopt);

} // namespace kv::rtf
