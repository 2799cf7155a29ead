/*
 * Turns the TABs of a text into blanks, line by line. ExpandTabs splits the text, strips and
 * expands each line and joins the results, reporting each through lineDone. FindTabs only reports
 * positions and stands apart from that path. No state is kept between calls.
 */
#include "tabexpand.h"

#include <QStringList>

QList<int> FindTabs(const QString &line)
{
    QList<int> tabs;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('\t'))
            tabs.append(int(i));
    }
    return tabs;
}

QString ExpandLineTabs(const QString &line)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    out.reserve(line.size() + 8 * 4);
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\t')) {
            // Gives 1 to 8 blanks: column 1 needs 8 - 1 = 7, while column 8, already at a stop,
            // gets a full 8.
            const int blanks = TabStop - column % TabStop;
            out.append(QString(blanks, QLatin1Char(' ')));
            column += blanks;
            continue;
        }
        out.append(c);
        // A character outside the basic plane takes one column, not two.
        if (!c.isLowSurrogate())
            ++column;
    }
    return out;
}

// The result has at least one line: "" gives one empty line, and "a\n" gives "a" and an empty one.
QStringList SplitInputLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

namespace {
// Only blanks are cut and a TAB ends the cutting, so "a \t " becomes "a \t".
QString trimTrailingBlanks(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    return line.left(end);
}
} // namespace

QString ExpandTabs(const QString &text, const std::function<void()> &lineDone)
{
    QStringList lines = SplitInputLines(text);
    lines.append(QString()); // the empty line after the last one
    QString out;
    out.reserve(text.size() + text.size() / 8 + 2);
    for (const QString &line : std::as_const(lines)) {
        // Trailing blanks go before the TABs are expanded: blanks a TAB makes stay.
        const QString pad = ExpandLineTabs(trimTrailingBlanks(line));
        // While out is empty a line replaces it instead of being joined, which is how leading
        // empty lines vanish: "\n\na" gives "a\r\n".
        if (out.isEmpty())
            out = pad;
        else
            out += QStringLiteral("\r\n") + pad;
        if (lineDone)
            lineDone();
    }
    return out;
}
