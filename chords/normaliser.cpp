#include "normaliser.h"

#include "normaliser_tables.h"

#include <cstdint>
#include <vector>

namespace kv::chords {

namespace {

QString qs(std::u16string_view v)
{
    return QString(reinterpret_cast<const QChar *>(v.data()), qsizetype(v.size()));
}

// A 128-bit set of the characters a text holds (ASCII exactly, others folded onto the
// control-character bits). A search text can only occur in a text whose set holds all of
// its bits; almost every one of the normaliser's steps fails on a given chord line, and
// this lets it skip them without searching.
struct CharSet {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;

    static CharSet of(QStringView text)
    {
        CharSet s;
        for (QChar c : text)
            s.add(c.unicode());
        return s;
    }
    void add(char16_t c)
    {
        const unsigned bit = c < 128 ? c : (c & 31u);
        if (bit < 64)
            lo |= std::uint64_t(1) << bit;
        else
            hi |= std::uint64_t(1) << (bit - 64);
    }
    bool within(const CharSet &other) const
    {
        return (lo & ~other.lo) == 0 && (hi & ~other.hi) == 0;
    }
    CharSet operator&(const CharSet &o) const { return {lo & o.lo, hi & o.hi}; }
};

struct Rule {
    QString search;
    QString replacement;
    CharSet needs;
};

// Rules that share characters; the group is skipped when the text lacks them.
struct Group {
    CharSet needs;
    std::vector<Rule> rules;
};

struct Step {
    CharSet needs;
    std::vector<Group> groups;
};

class Program
{
public:
    Program() { build(); }

    QString run(QString s) const
    {
        CharSet present = CharSet::of(s);
        for (const Step &step : steps) {
            if (!step.needs.within(present))
                continue;
            for (const Group &group : step.groups) {
                if (!group.needs.within(present))
                    continue;
                for (const Rule &rule : group.rules) {
                    if (!rule.needs.within(present))
                        continue;
                    if (!s.contains(rule.search))
                        continue;
                    s = Re(s, rule.search, rule.replacement);
                    present = CharSet::of(s);
                }
            }
        }
        return s;
    }

private:
    std::vector<Step> steps;

    // Adds one rewrite to the last group of the last step.
    void add(const QString &search, const QString &replacement)
    {
        steps.back().groups.back().rules.push_back({search, replacement, CharSet::of(search)});
    }
    void add(const tables::Rewrite &r) { add(qs(r.search), qs(r.replacement)); }
    void beginStep() { steps.emplace_back(); }
    void beginGroup() { steps.back().groups.emplace_back(); }

    void build();
    void seal();
};

void Program::build()
{
    using namespace tables;
    auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };

    // 1. Leading fixed rewrites.
    beginStep();
    beginGroup();
    for (const Rewrite &r : LeadingRewrites)
        add(r);

    // 2. Suffix rewrites.
    beginStep();
    beginGroup();
    for (const Rewrite &r : SuffixRewrites)
        add(r);

    // 3. Bracketed ninths, over the note spellings and "#".
    beginStep();
    for (int row = 0; row <= NoteSpellingCount; ++row) {
        const QString x = qs(NoteSpellingList[row]);
        beginGroup();
        add(x + QStringLiteral("9)") + blanks(2), x + QStringLiteral("9 ) "));
        add(x + QStringLiteral("9)") + blanks(1), x + QStringLiteral("9 ) "));
        add(x + QStringLiteral("m9)") + blanks(2), x + QStringLiteral("m9 ) "));
        add(x + QStringLiteral("m9)") + blanks(1), x + QStringLiteral("m9 ) "));
    }

    // 4. Added ninth: first plain, then minor.
    beginStep();
    for (const QString &m : {QString(), QStringLiteral("m")}) {
        for (int row = 0; row <= NoteSpellingCount; ++row) {
            const QString p = qs(NoteSpellingList[row]) + m;
            const QString to = p + QStringLiteral("(add9) ");
            beginGroup();
            // Each written form, with the most trailing blanks first.
            struct Form {
                const char16_t *text;
                int mostBlanks;
            };
            static constexpr Form forms[] = {
                {u"(ad9)", 2}, {u"ad9", 4}, {u"Ad9", 1}, {u"add9", 3}, {u"Add9", 1}, {u"9", 6},
            };
            for (const Form &f : forms)
                for (int n = f.mostBlanks; n >= 1; --n)
                    add(p + QString::fromUtf16(f.text) + blanks(n), to);
        }
    }

    // 5. An augmented eleventh at the end of a chord.
    beginStep();
    beginGroup();
    add(AugmentedEleventh);

    // 6. "/3" names the major third as the bass; "#" has no third, so "#/3" becomes "#/".
    beginStep();
    beginGroup();
    for (int row = 0; row <= NoteSpellingCount; ++row) {
        const QString x = qs(NoteSpellingList[row]);
        const QString third = row < NoteSpellingCount ? qs(MajorThirdList[row]) : QString();
        add(x + QStringLiteral("/3"), x + QStringLiteral("/") + third);
    }

    // 7. Fixed rewrites.
    beginStep();
    beginGroup();
    for (const Rewrite &r : FixedRewrites)
        add(r);

    // 8. Blanks round brackets, over all rows of the spelling list.
    beginStep();
    for (std::u16string_view v : NoteSpellingList) {
        const QString x = qs(v);
        beginGroup();
        add(blanks(2) + QStringLiteral("(") + x, QStringLiteral(" ( ") + x);
        add(QStringLiteral(" (") + x, QStringLiteral(" ( ") + x);
        add(x + QStringLiteral(")") + blanks(2), x + QStringLiteral(" ) "));
        add(x + QStringLiteral(") "), x + QStringLiteral(" ) "));
    }

    // 9. A minor chord over the note a minor third below its root is the half-diminished
    //    chord of that note.
    beginStep();
    for (const Rewrite &r : HalfDiminishedRoots) {
        const QString root = qs(r.search);
        const QString lower = qs(r.replacement);
        beginGroup();
        for (int n : {3, 2, 1})
            add(root + QStringLiteral("m/") + lower + blanks(n), lower + QStringLiteral("m5b/7 "));
    }

    // 10. Flat bass to sharp for the chords whose bass is written with a sharp.
    beginStep();
    for (std::u16string_view v : SharpBassChordList) {
        const QString x = qs(v);
        beginGroup();
        for (std::size_t k = 0; k < FlatNoteList.size(); ++k) {
            const QString f = qs(FlatNoteList[k]);
            const QString sh = qs(SharpNoteList[k]);
            add(x + QStringLiteral("7+/") + f, x + QStringLiteral("7+/") + sh);
            add(x + QStringLiteral("7/") + f, x + QStringLiteral("7/") + sh);
            add(x + QStringLiteral("/") + f, x + QStringLiteral("/") + sh);
        }
    }

    // 11. Sharp bass to flat for the chords whose bass is written with a flat.
    beginStep();
    for (std::u16string_view v : FlatBassChordList) {
        const QString x = qs(v);
        beginGroup();
        for (std::size_t k = 0; k < SharpNoteList.size(); ++k) {
            const QString sh = qs(SharpNoteList[k]);
            const QString f = qs(FlatNoteList[k]);
            add(x + QStringLiteral("7+/") + sh, x + QStringLiteral("7+/") + f);
            add(x + QStringLiteral("7/") + sh, x + QStringLiteral("7/") + f);
            add(x + QStringLiteral("/") + sh, x + QStringLiteral("/") + f);
        }
    }

    // 12. Slash-bass respellings.
    beginStep();
    beginGroup();
    for (const Rewrite &r : SlashBassRespellings)
        add(r);

    // 13. The end marker goes.
    beginStep();
    beginGroup();
    add(qs(EndMarker), QString());

    seal();
}

// Each group needs what all of its rules need, each step what all of its groups need.
void Program::seal()
{
    for (Step &step : steps) {
        bool firstGroup = true;
        for (Group &group : step.groups) {
            bool firstRule = true;
            for (const Rule &rule : group.rules) {
                group.needs = firstRule ? rule.needs : (group.needs & rule.needs);
                firstRule = false;
            }
            step.needs = firstGroup ? group.needs : (step.needs & group.needs);
            firstGroup = false;
        }
    }
}

const Program &program()
{
    static const Program p;
    return p;
}

// Passes of the notation's use before it gives up on a line that keeps changing.
constexpr int MaxNotationPasses = 16;

} // namespace

QString Re(const QString &text, const QString &search, const QString &replacement)
{
    if (search.isEmpty())
        return text;
    qsizetype at = text.indexOf(search);
    if (at < 0)
        return text;

    QString s = text;
    const qsizetype n = search.size();
    const bool selfContaining = replacement.contains(search);
    // A rewrite that keeps making new occurrences is stopped; the bound lies far above
    // what any real rewrite needs (a rewrite that moves a sign along the text needs at
    // most one replacement per pair of positions).
    const qint64 len = s.size() + replacement.size() + 8;
    qint64 budget = 64 + len * len;
    while (at >= 0 && budget-- > 0) {
        s.replace(at, n, replacement);
        // Restarting at the first character finds nothing before at - n + 1: that text is
        // unchanged and held no occurrence, so the search may resume there.
        const qsizetype from = selfContaining ? at + replacement.size() : qMax<qsizetype>(0, at - n + 1);
        at = s.indexOf(search, from);
    }
    return s;
}

QString normaliseOnce(const QString &input)
{
    return program().run(input + qs(tables::EndMarker));
}

QString normaliseNotation(const QString &line, QStringList *visits)
{
    QString current = line;
    for (int pass = 0; pass < MaxNotationPasses; ++pass) {
        QString out = normaliseOnce(current);
        if (visits)
            visits->append(out);
        if (out == current)
            return out;
        current = std::move(out);
    }
    return current;
}

} // namespace kv::chords
