/*
 * Turns a text table into instruments and families of bar-line patterns, and composes tablature
 * blocks from them. The shared table is parsed on first use and is read-only from then on. Parsing
 * is all or nothing: the first error empties both lists and leaves a reason, so the lookups can
 * index a family's runs without checking how many there are. Patterns are stored as dash counts
 * and become text in BarPattern, whose result the caller passes to BlockText with an instrument
 * and a string order.
 */
#include "tabpatterns.h"

#include <QFile>

#include <algorithm>

namespace kv::tab {

// The length is the sum of the runs plus one bar more than there are runs: {3, 3} gives
// "|---|---|", 6 + 3 = 9 characters. A negative run counts as 0, and an empty list gives a single
// bar.
QString BarPattern(const QList<int> &runs)
{
    QString s(1, QLatin1Char('|'));
    for (int run : runs) {
        s += QString(std::max(0, run), QLatin1Char('-'));
        s += QLatin1Char('|');
    }
    return s;
}

const TabPatterns &TabPatterns::instance()
{
    // A function-local static is built once, on the first call, even with several threads, and
    // lives until the program ends. References and pointers into it therefore stay good between
    // calls.
    static const TabPatterns table = [] {
        QFile file(QStringLiteral(":/kv/data/tablature.txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            TabPatterns t;
            t.m_error = QStringLiteral("the tablature table is missing from the program");
            return t;
        }
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

namespace {

QStringList words(const QString &s)
{
    // Skipping empty parts lets columns be padded with several blanks. A tab does not separate
    // words.
    return s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TabPatterns TabPatterns::parse(const QString &text)
{
    TabPatterns t;
    // Works on t by reference and returns a copy. Clearing both lists keeps a half-read table from
    // being used by a caller that does not ask valid().
    auto fail = [&](int lineNo, const QString &why) {
        t.m_error = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
        t.m_families.clear();
        t.m_instruments.clear();
        return t;
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The "#" must be in the first column; an indented one falls through to "unknown line".
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;

        if (line.startsWith(QLatin1String("instrument|"))) {
            // The split keeps empty fields, so the keyword and five fields always make 6 parts,
            // and a field cannot itself contain "|".
            const QStringList f = line.split(QLatin1Char('|'));
            if (f.size() != 6)
                return fail(lineNo, QStringLiteral("an instrument needs five fields"));
            Instrument ins{f[1], f[2], f[3], words(f[4]), words(f[5])};
            // An empty lowOnTop needs no test here: highOnTop has at least one letter, so the size
            // comparison below catches it.
            if (ins.entry.isEmpty() || ins.title.isEmpty() || ins.highOnTop.isEmpty())
                return fail(lineNo, QStringLiteral("an instrument field is empty"));
            if (ins.highOnTop.size() != ins.lowOnTop.size())
                return fail(lineNo, QStringLiteral("the two string orders differ in size"));
            t.m_instruments.append(ins);
            continue;
        }

        // The line holds something other than white space, so there is at least one word and
        // first() is valid.
        const QStringList w = words(line);
        bool ok = true;
        if (w.first() == QLatin1String("family")) {
            if (w.size() < 4)
                return fail(lineNo, QStringLiteral("a family needs a name, a length and a use"));
            PatternFamily fam;
            fam.name = w[1];
            fam.length = w[2].toInt(&ok);
            if (!ok || fam.length < 2)
                return fail(lineNo, QStringLiteral("bad length"));
            if (w[3] == QLatin1String("preview") && w.size() == 4) {
                fam.use = PatternFamily::Use::Preview;
            } else if ((w[3] == QLatin1String("from") || w[3] == QLatin1String("at")) && w.size() == 5) {
                fam.use = w[3] == QLatin1String("from") ? PatternFamily::Use::FromWidth
                                                        : PatternFamily::Use::AtWidth;
                fam.width = w[4].toDouble(&ok);
                if (!ok || fam.width <= 0)
                    return fail(lineNo, QStringLiteral("bad width"));
            } else {
                return fail(lineNo, QStringLiteral("unknown use"));
            }
            // Names must be unique because runs lines find their family by name and would reach
            // just the first of two.
            for (const PatternFamily &other : t.m_families)
                if (other.name == fam.name)
                    return fail(lineNo, QStringLiteral("family %1 named twice").arg(fam.name));
            t.m_families.append(fam);
        } else if (w.first() == QLatin1String("runs")) {
            // The size test guards w[1]: a bare "runs" matches no family and is reported like an
            // unknown name.
            auto fam = std::find_if(t.m_families.begin(), t.m_families.end(),
                                    [&](const PatternFamily &f) { return w.size() > 1 && f.name == w[1]; });
            if (fam == t.m_families.end())
                return fail(lineNo, QStringLiteral("runs of a family not declared before"));
            QList<int> runs;
            for (int k = 2; k < w.size(); ++k) {
                const int run = w[k].toInt(&ok);
                if (!ok || run < 1)
                    return fail(lineNo, QStringLiteral("bad run"));
                runs.append(run);
            }
            // Runs lines must come in order, one measure first, then two and so on, so that runs[m
            // - 1] has m entries. A sixth line can pass here but fails the count after the loop.
            if (runs.size() != fam->runs.size() + 1)
                return fail(lineNo, QStringLiteral("family %1: expected %2 measures")
                                        .arg(fam->name).arg(fam->runs.size() + 1));
            // Equal length keeps a family's blocks equally wide. For a length of 61, one measure
            // is 59 dashes and 2 bars, and two measures are 29 + 29 dashes and 3 bars.
            if (BarPattern(runs).size() != fam->length)
                return fail(lineNo, QStringLiteral("family %1: pattern of %2 measures is not %3 long")
                                        .arg(fam->name).arg(runs.size()).arg(fam->length));
            fam->runs.append(runs);
        } else {
            return fail(lineNo, QStringLiteral("unknown line"));
        }
    }

    // These checks need the whole table, so their errors carry the number of the last line.
    // Exactly MaxMeasures patterns per family is what keeps runs.at(measures - 1) in range later.
    bool preview = false;
    for (const PatternFamily &fam : t.m_families) {
        if (fam.runs.size() != MaxMeasures)
            return fail(lines.size(), QStringLiteral("family %1 has %2 patterns, not %3")
                                          .arg(fam.name).arg(fam.runs.size()).arg(MaxMeasures));
        preview = preview || fam.use == PatternFamily::Use::Preview;
    }
    if (!preview)
        return fail(lines.size(), QStringLiteral("no preview family"));
    if (t.m_instruments.isEmpty())
        return fail(lines.size(), QStringLiteral("no instrument"));
    return t;
}

QString TabPatterns::previewPattern(int measures) const
{
    if (measures < 1 || measures > MaxMeasures)
        return QString();
    // If several families are marked as preview, the first in the table is used.
    for (const PatternFamily &fam : m_families)
        if (fam.use == PatternFamily::Use::Preview)
            return BarPattern(fam.runs.at(measures - 1));
    return QString();
}

const PatternFamily *TabPatterns::familyForWidth(double w) const
{
    // The first match in table order wins, so the order of the table matters: with "from 800"
    // ahead of "from 1024", a width of 1100 takes the 800 family. Exact comparison works for whole
    // pixel widths, as 12000 / 15.0 is exactly 800.
    for (const PatternFamily &fam : m_families) {
        if ((fam.use == PatternFamily::Use::FromWidth && w >= fam.width)
            || (fam.use == PatternFamily::Use::AtWidth && w == fam.width))
            return &fam;
    }
    return nullptr;
}

std::optional<QString> TabPatterns::insertPattern(double w, int measures) const
{
    const PatternFamily *fam = familyForWidth(w);
    if (!fam || measures < 1 || measures > MaxMeasures)
        return std::nullopt;
    return BarPattern(fam->runs.at(measures - 1));
}

QString TabPatterns::widthsText() const
{
    QList<const PatternFamily *> fams;
    for (const PatternFamily &fam : m_families)
        if (fam.use != PatternFamily::Use::Preview)
            fams.append(&fam);
    // Sorts pointers, not the families, so the table keeps the order familyForWidth depends on.
    std::sort(fams.begin(), fams.end(),
              [](const PatternFamily *a, const PatternFamily *b) { return a->width < b->width; });
    QStringList parts;
    for (const PatternFamily *fam : fams) {
        const QString n = QString::number(fam->width);
        parts.append(fam->use == PatternFamily::Use::FromWidth ? QStringLiteral("at least ") + n : n);
    }
    // One part is returned as it is and none gives an empty string; the code below needs a last
    // part and at least one before it.
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QStringList BlockLines(const Instrument &instrument, StringOrder order, const QString &pattern)
{
    // A block has three lines more than the instrument has strings: six strings make 9 lines,
    // joined by 8 breaks in BlockText.
    QStringList lines{TabMarker + QLatin1Char(' ')};
    for (const QString &letter : instrument.rows(order))
        lines.append(letter + pattern);
    lines.append(instrument.title);
    lines.append(instrument.underline);
    return lines;
}

QString BlockText(const Instrument &instrument, StringOrder order, const QString &pattern)
{
    return BlockLines(instrument, order, pattern).join(QStringLiteral("\r\n"));
}

} // namespace kv::tab
