/*
 * Supplies the data and rules behind a font dialog without touching a widget: colour swatches and
 * their places, size entries, typed sizes and the family list. The swatch palette is parsed once
 * from a text resource, and a parse yields either a complete palette or one holding just an error
 * text. place() turns the parsed edges into rectangles. The size functions share one rule: an
 * entry's index is its size minus MinSize.
 */
#include "fontdialogengine.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kv::fontdlg {

const SwatchPalette &SwatchPalette::instance()
{
    static const SwatchPalette table = [] {
        QFile file(QStringLiteral(":/kv/data/palette.txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            SwatchPalette p;
            p.m_error = QStringLiteral("the swatch table is missing from the program");
            return p;
        }
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

// Handles each line by its first word and stops at the first faulty one. Lines may come in any
// order, because completeness is checked after the loop.
SwatchPalette SwatchPalette::parse(const QString &text)
{
    SwatchPalette p;
    p.m_swatches.resize(SwatchCount);
    QList<bool> seen(SwatchCount, false);
    // Returns a fresh palette, so nothing half-read reaches the caller along with the error.
    auto fail = [&](int lineNo, const QString &why) {
        SwatchPalette bad;
        bad.m_error = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
        return bad;
    };
    auto numbers = [](const QStringList &w, QList<int> *out) {
        for (int k = 1; k < w.size(); ++k) {
            bool ok = false;
            const int v = w[k].toInt(&ok);
            if (!ok || v < 0)
                return false;
            out->append(v);
        }
        return true;
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        // Splitting at LF leaves the CR of a CR LF ending behind, where it would become part of a
        // tooltip.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Skipping blank lines also guarantees that w.first() below has an element.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString &kind = w.first();
        if (kind == QLatin1String("swatch")) {
            bool ok = false;
            const int index = w.size() >= 3 ? w[1].toInt(&ok) : -1;
            if (!ok || index < 0 || index >= SwatchCount)
                return fail(lineNo, QStringLiteral("bad swatch index"));
            if (seen[index])
                return fail(lineNo, QStringLiteral("swatch %1 given twice").arg(index));
            // With another length the conversion is skipped and ok keeps its value from the index,
            // hence the second length test.
            const uint rgb = w[2].size() == 6 ? w[2].toUInt(&ok, 16) : 0;
            if (!ok || w[2].size() != 6)
                return fail(lineNo, QStringLiteral("bad colour"));
            Swatch &s = p.m_swatches[index];
            // The file writes red first, while bgr holds red in the lowest byte: FF8000 becomes
            // 0x0080FF.
            s.bgr = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
            // The line was split at blanks with empty parts dropped, so a run of blanks inside a
            // tooltip shrinks to one.
            s.tooltip = w.mid(3).join(QLatin1Char(' '));
            seen[index] = true;
        } else if (kind == QLatin1String("columns") || kind == QLatin1String("rows")) {
            QList<int> &edges = kind == QLatin1String("columns") ? p.m_columns : p.m_rows;
            // A later line of the same kind replaces the earlier edges instead of adding to them.
            edges.clear();
            if (!numbers(w, &edges))
                return fail(lineNo, QStringLiteral("bad edge"));
        } else if (kind == QLatin1String("cell") || kind == QLatin1String("inset")) {
            // A cell line gives width and height. An inset line gives the swatch's offset in its
            // cell, then how much narrower and lower than the cell it is.
            QList<int> v;
            if (!numbers(w, &v) || v.size() != (kind == QLatin1String("cell") ? 2 : 4))
                return fail(lineNo, QStringLiteral("bad %1").arg(kind));
            if (kind == QLatin1String("cell"))
                p.m_cell = QSize(v[0], v[1]);
            else
                p.m_inset = QRect(v[0], v[1], v[2], v[3]);
        } else {
            return fail(lineNo, QStringLiteral("unknown line"));
        }
    }
    // What is missing has no line of its own, so these errors carry the number of the last line.
    const int end = int(lines.size());
    for (int i = 0; i < SwatchCount; ++i)
        if (!seen[i])
            return fail(end, QStringLiteral("swatch %1 missing").arg(i));
    if (p.m_columns.size() != SwatchColumns || p.m_rows.size() != SwatchCount / SwatchColumns)
        return fail(end, QStringLiteral("need %1 column and %2 row edges")
                             .arg(SwatchColumns).arg(SwatchCount / SwatchColumns));
    // place() subtracts the inset from the cell, so an inset as large as the cell would leave a
    // swatch without width or height.
    if (p.m_cell.isEmpty() || p.m_inset.width() >= p.m_cell.width()
        || p.m_inset.height() >= p.m_cell.height())
        return fail(end, QStringLiteral("no room for a swatch in its cell"));
    return p;
}

// A width of 252 counts whatever the number of fonts; 240 counts only from 328 fonts on, so 240
// with 327 gives None.
SwatchAdjustment AdjustmentFor(int scrollBarTwips, int fontCount)
{
    if (scrollBarTwips == 252)
        return SwatchAdjustment::ScrollBar252;
    if (scrollBarTwips == 240 && fontCount > 327)
        return SwatchAdjustment::ScrollBar240;
    return SwatchAdjustment::None;
}

SwatchPlace SwatchPalette::place(int i, int scrollBarTwips, int fontCount) const
{
    if (!valid() || i < 0 || i >= SwatchCount)
        return {};
    // Swatches are numbered along the rows, so the remainder is the column and the quotient the
    // row.
    const int column = i % SwatchColumns;
    const int row = i / SwatchColumns;
    SwatchPlace pl;
    pl.cell = QRect(QPoint(m_columns[column], m_rows[row]), m_cell);
    pl.swatch = QRect(pl.cell.left() + m_inset.x(), pl.cell.top() + m_inset.y(),
                      m_cell.width() - m_inset.width(), m_cell.height() - m_inset.height());

    // These offsets change the swatch only; the cell keeps its place and size.
    int dl = 0, dt = 0, dw = 0, dh = 0;
    const bool wider = i == 33 || i == 39;
    switch (AdjustmentFor(scrollBarTwips, fontCount)) {
    case SwatchAdjustment::None:
        break;
    case SwatchAdjustment::ScrollBar252:
        // Moving left by 10 and widening by 10 keeps the right edge still: left 100 and width 50
        // become 90 and 60. Where the left edge stays, as in columns 2 and 6, the swatch grows to
        // the right instead; row 2 likewise grows downwards.
        dl = (i == 0 || column == 2 || column == 6) ? 0 : -10;
        dt = row == 2 ? 0 : -10;
        dw = i == 0 ? 0 : (wider ? 20 : 10);
        dh = 10;
        break;
    case SwatchAdjustment::ScrollBar240:
        if (i == 0) {
            dt = -10;
            dh = 10;
        } else {
            // Up by 10 and 20 higher makes the swatch grow 10 at the top and 10 at the bottom,
            // while swatch 0 above grows at the top only.
            dl = -10;
            dt = -10;
            dw = wider ? 20 : 10;
            dh = 20;
        }
        break;
    }
    pl.swatch = QRect(pl.swatch.left() + dl, pl.swatch.top() + dt, pl.swatch.width() + dw,
                      pl.swatch.height() + dh);
    return pl;
}

// The leading blank is part of each entry's text, so a lookup by text has to include it.
QStringList SizeEntries()
{
    QStringList entries;
    for (int n = MinSize; n <= MaxSize; ++n)
        entries.append(QLatin1Char(' ') + QString::number(n));
    return entries;
}

int SizeEntryForPoints(double points)
{
    // Rounds up only from three quarters on: 9.75 gives 10, but 9.5 gives 9.
    const double whole = std::floor(points + 0.25);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected before the conversion to int.
    if (!(whole >= MinSize && whole <= MaxSize))
        return -1;
    return int(whole) - MinSize;
}

// Reads the number at the start of the text and ignores what follows: "12.5pt" gives 12.5, and a
// second point ends it, so "1.2.3" gives 1.2. Text without a leading number gives 0.
double LeadingNumber(const QString &text)
{
    int k = 0;
    while (k < text.size() && (text[k] == QLatin1Char(' ') || text[k] == QLatin1Char('\t')))
        ++k;
    const int from = k;
    bool point = false;
    while (k < text.size()
           && (text[k].isDigit() || (!point && text[k] == QLatin1Char('.')))) {
        point = point || text[k] == QLatin1Char('.');
        ++k;
    }
    bool ok = false;
    const double v = text.mid(from, k - from).toDouble(&ok);
    return ok ? v : 0.0;
}

// Unlike SizeEntryForPoints this does not round: "10.5" matches no entry. An entry's own text with
// its leading blank is understood, as LeadingNumber skips blanks.
int SizeEntryForTyped(const QString &text)
{
    const double v = LeadingNumber(text);
    if (v != std::floor(v) || v < MinSize || v > MaxSize)
        return -1;
    return int(v) - MinSize;
}

// Returns the families sorted and without exact duplicates. A notation font that is absent is
// still listed when one of its substitutes is present, since text in it can then be shown.
QStringList FontListFamilies(const QStringList &families,
                             const std::function<QStringList(const QString &)> &substitutes)
{
    QSet<QString> names;
    // Used for comparing only; names keeps the original spelling for the result.
    QSet<QString> folded; // Qt keeps substitutes in lower case
    for (const QString &f : families)
        if (!f.isEmpty()) {
            names.insert(f);
            folded.insert(f.toCaseFolded());
        }
    for (const QString &notation : {QStringLiteral("Courier New"), QStringLiteral("Lucida Console")}) {
        if (folded.contains(notation.toCaseFolded()) || !substitutes)
            continue;
        const QStringList subs = substitutes(notation);
        if (std::any_of(subs.begin(), subs.end(),
                        [&](const QString &s) { return folded.contains(s.toCaseFolded()); }))
            names.insert(notation);
    }
    QStringList out(names.begin(), names.end());
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // The second comparison orders names that differ only in case; otherwise their order would
        // depend on how the set happens to iterate.
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

bool IsOwnFont(const QString &family)
{
    // The 8 has to equal the length of OwnFontPrefix, and the comparison is case-sensitive, unlike
    // isDiagramFontFamily.
    return family.left(8) == OwnFontPrefix;
}

// All three fields follow from the one flag, so font, tela and the name inside the message cannot
// disagree.
NotationChoice NotationChoiceFor(bool courierNew)
{
    NotationChoice c;
    c.font = courierNew ? QStringLiteral("Courier New") : QStringLiteral("Lucida Console");
    c.tela = courierNew ? QStringLiteral("0") : QStringLiteral("1");
    c.message = QStringLiteral("Your New Chord Notations will be created with the Font: ") + c.font
                + QStringLiteral("      ");
    return c;
}

} // namespace kv::fontdlg
