/*
 * Reads the compiled-in glyph table into one flat list, row after row, and answers lookups in it.
 * All parsing happens in the constructor, which instance() runs once; the shared object is const
 * afterwards. If the file cannot be opened or a row is missing, the item list stays empty, and
 * lookups then return empty texts.
 */
#include "diagramglyphs.h"

#include <QFile>
#include <QSet>

namespace kv::data {

const DiagramGlyphTable &DiagramGlyphTable::instance()
{
    static const DiagramGlyphTable table;
    return table;
}

DiagramGlyphTable::DiagramGlyphTable()
{
    QFile file(QStringLiteral(":/kv/data/diagram-glyphs.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    QStringList rows[Rows];
    int rowsRead = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '));
        const QString &kind = parts.first();
        // A row line is the word, its number and 94 items, 96 parts in all. A doubled blank makes
        // an empty part, so such a line fails the count and is ignored.
        if (kind == QLatin1String("row") && parts.size() == Columns + 2) {
            bool ok = false;
            const int r = parts[1].toInt(&ok);
            // The first line for a row wins; repeats are not counted, so rowsRead reaches 6 only
            // when rows 0 to 5 have all come.
            if (ok && r >= 0 && r < Rows && rows[r].isEmpty()) {
                rows[r] = parts.mid(2);
                ++rowsRead;
            }
        } else if (kind == QLatin1String("even") && parts.size() == 3 && parts[1].size() == 1
                   && parts[2].size() == 1) {
            m_evenMap.insert(parts[1].at(0), parts[2].at(0));
        } else if (kind == QLatin1String("even-fixed")) {
            for (int i = 1; i < parts.size(); ++i)
                m_evenFixed += parts[i];
        }
    }
    if (rowsRead != Rows)
        return;
    // Joined by row number, not file order, because item(row, column) computes its index from the
    // row.
    for (const QStringList &row : rows)
        m_items += row;
    m_valid = m_items.size() == Items;
}

QString DiagramGlyphTable::item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : QString();
}

QString DiagramGlyphTable::item(int row, int column) const
{
    // The column needs its own check: column 94 of row 0 would otherwise give row 1's column 0.
    if (row < 0 || row >= Rows || column < 0 || column >= Columns)
        return QString();
    return item(row * Columns + column);
}

QString DiagramGlyphTable::glyphOf(const QString &item)
{
    if (item.size() == 2 && item.at(0) == item.at(1))
        return item.left(1);
    return item;
}

bool DiagramGlyphTable::isOddFontColumn(int column)
{
    return column >= 1 && column <= 50;
}

bool DiagramGlyphTable::isEvenFontColumn(int column)
{
    return column == 0 || (column >= 51 && column < Columns);
}

// Uses rows 0 to 4 and leaves out the sixth. A column out of range gives five empty texts, not an
// empty list.
QStringList DiagramGlyphTable::recordGlyphs(int column) const
{
    QStringList out;
    for (int r = 0; r < 5; ++r)
        out << glyphOf(item(r, column));
    return out;
}

QString DiagramGlyphTable::characters() const
{
    // The set only detects repeats; out keeps the order of first appearance.
    QSet<QChar> seen;
    QString out;
    for (const QString &it : m_items)
        for (QChar c : it)
            if (!seen.contains(c)) {
                seen.insert(c);
                out += c;
            }
    return out;
}

} // namespace kv::data
