#include "normaliser.h"

#include "normaliser_tables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kv::chords {

namespace {

QString qs(std::u16string_view v)
{
    return QString(reinterpret_cast<const QChar *>(v.data()), qsizetype(v.size()));
}

struct Rule {
    QString search;
    QString replacement;
    int pattern; // index of the distinct search text
};

// The rewrite steps as one list of replace-alls, in order, with an automaton that finds
// in one pass over a text every search text it holds. Almost every rewrite fails on a
// given chord line; the automaton tells which rewrite is the next one that can fire, so
// only those run. After each rewrite that fires, the text is scanned again.
class Program
{
public:
    Program()
    {
        build();
        compile();
    }

    QString run(QString s) const
    {
        int next = 0;
        while (next < int(rules.size())) {
            const int r = firstFiring(s, next);
            if (r < 0)
                break;
            s = Re(s, rules[std::size_t(r)].search, rules[std::size_t(r)].replacement);
            next = r + 1;
        }
        return s;
    }

private:
    std::vector<Rule> rules;
    std::vector<QString> patterns;                  // distinct search texts
    std::vector<std::vector<int>> rulesOfPattern;   // ascending rule indices

    // Aho-Corasick automaton over character classes; class 0 is any character that no
    // search text holds.
    std::vector<std::uint8_t> classOf = std::vector<std::uint8_t>(0x10000, 0);
    int classCount = 1;
    std::vector<std::int32_t> next_;     // node * classCount + class -> node
    std::vector<std::int32_t> ending;    // pattern that ends at the node, or -1
    std::vector<std::int32_t> dictLink;  // nearest node on the failure chain with a pattern, or -1

    int charClass(QChar c) const { return classOf[c.unicode()]; }

    // Smallest rule index >= from whose search text occurs in s, or -1.
    int firstFiring(const QString &s, int from) const
    {
        int best = -1;
        std::int32_t node = 0;
        for (QChar c : s) {
            node = next_[std::size_t(node) * std::size_t(classCount) + std::size_t(charClass(c))];
            for (std::int32_t n = ending[std::size_t(node)] >= 0 ? node : dictLink[std::size_t(node)]; n >= 0;
                 n = dictLink[std::size_t(n)]) {
                const std::vector<int> &rs = rulesOfPattern[std::size_t(ending[std::size_t(n)])];
                const auto it = std::lower_bound(rs.begin(), rs.end(), from);
                if (it != rs.end() && (best < 0 || *it < best))
                    best = *it;
            }
        }
        return best;
    }

    void add(const QString &search, const QString &replacement)
    {
        rules.push_back({search, replacement, -1});
    }
    void add(const tables::Rewrite &r) { add(qs(r.search), qs(r.replacement)); }

    void build();
    void compile();
};

void Program::build()
{
    using namespace tables;
    auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };

    // 1. Leading fixed rewrites.
    for (const Rewrite &r : LeadingRewrites)
        add(r);

    // 2. Suffix rewrites.
    for (const Rewrite &r : SuffixRewrites)
        add(r);

    // 3. Bracketed ninths, over the note spellings and "#".
    for (int row = 0; row <= NoteSpellingCount; ++row) {
        const QString x = qs(NoteSpellingList[row]);
        add(x + QStringLiteral("9)") + blanks(2), x + QStringLiteral("9 ) "));
        add(x + QStringLiteral("9)") + blanks(1), x + QStringLiteral("9 ) "));
        add(x + QStringLiteral("m9)") + blanks(2), x + QStringLiteral("m9 ) "));
        add(x + QStringLiteral("m9)") + blanks(1), x + QStringLiteral("m9 ) "));
    }

    // 4. Added ninth: first plain, then minor.
    for (const QString &m : {QString(), QStringLiteral("m")}) {
        for (int row = 0; row <= NoteSpellingCount; ++row) {
            const QString p = qs(NoteSpellingList[row]) + m;
            const QString to = p + QStringLiteral("(add9) ");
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
    add(AugmentedEleventh);

    // 6. "/3" names the major third as the bass; "#" has no third, so "#/3" becomes "#/".
    for (int row = 0; row <= NoteSpellingCount; ++row) {
        const QString x = qs(NoteSpellingList[row]);
        const QString third = row < NoteSpellingCount ? qs(MajorThirdList[row]) : QString();
        add(x + QStringLiteral("/3"), x + QStringLiteral("/") + third);
    }

    // 7. Fixed rewrites.
    for (const Rewrite &r : FixedRewrites)
        add(r);

    // 8. Blanks round brackets, over all rows of the spelling list.
    for (std::u16string_view v : NoteSpellingList) {
        const QString x = qs(v);
        add(blanks(2) + QStringLiteral("(") + x, QStringLiteral(" ( ") + x);
        add(QStringLiteral(" (") + x, QStringLiteral(" ( ") + x);
        add(x + QStringLiteral(")") + blanks(2), x + QStringLiteral(" ) "));
        add(x + QStringLiteral(") "), x + QStringLiteral(" ) "));
    }

    // 9. A minor chord over the note a minor third below its root is the half-diminished
    //    chord of that note.
    for (const Rewrite &r : HalfDiminishedRoots) {
        const QString root = qs(r.search);
        const QString lower = qs(r.replacement);
        for (int n : {3, 2, 1})
            add(root + QStringLiteral("m/") + lower + blanks(n), lower + QStringLiteral("m5b/7 "));
    }

    // 10 and 11. A bass note respelled for the chords listed: X7+/from, X7/from and
    // X/from become the same with the bass note of the same row of the other list.
    const auto respellBass = [&](const auto &chords, const auto &from, const auto &to) {
        for (std::u16string_view v : chords) {
            const QString x = qs(v);
            for (std::size_t k = 0; k < from.size(); ++k) {
                const QString a = qs(from[k]);
                const QString b = qs(to[k]);
                add(x + QStringLiteral("7+/") + a, x + QStringLiteral("7+/") + b);
                add(x + QStringLiteral("7/") + a, x + QStringLiteral("7/") + b);
                add(x + QStringLiteral("/") + a, x + QStringLiteral("/") + b);
            }
        }
    };
    // 10. Flat bass to sharp for the chords whose bass is written with a sharp.
    respellBass(SharpBassChordList, FlatNoteList, SharpNoteList);
    // 11. Sharp bass to flat for the chords whose bass is written with a flat.
    respellBass(FlatBassChordList, SharpNoteList, FlatNoteList);

    // 12. Slash-bass respellings.
    for (const Rewrite &r : SlashBassRespellings)
        add(r);

    // 13. The end marker goes.
    add(qs(EndMarker), QString());
}

void Program::compile()
{
    // Distinct search texts and the rules that use each.
    for (std::size_t r = 0; r < rules.size(); ++r) {
        Rule &rule = rules[r];
        const auto it = std::find(patterns.begin(), patterns.end(), rule.search);
        if (it == patterns.end()) {
            rule.pattern = int(patterns.size());
            patterns.push_back(rule.search);
            rulesOfPattern.emplace_back();
        } else {
            rule.pattern = int(it - patterns.begin());
        }
        rulesOfPattern[std::size_t(rule.pattern)].push_back(int(r));
    }

    // One class for each character the search texts hold (a few dozen).
    for (const QString &p : patterns)
        for (QChar c : p)
            if (classOf[c.unicode()] == 0) {
                Q_ASSERT(classCount < 255);
                classOf[c.unicode()] = std::uint8_t(classCount++);
            }
    const std::size_t k = std::size_t(classCount);

    // The trie.
    next_.assign(k, -1);
    ending.assign(1, -1);
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        std::int32_t node = 0;
        for (QChar c : patterns[p]) {
            const std::size_t at = std::size_t(node) * k + std::size_t(charClass(c));
            if (next_[at] < 0) {
                next_[at] = std::int32_t(ending.size());
                ending.push_back(-1);
                next_.resize(next_.size() + k, -1);
            }
            node = next_[at];
        }
        ending[std::size_t(node)] = std::int32_t(p);
    }

    // Failure links breadth first, turning the trie into a full transition table.
    const std::size_t nodes = ending.size();
    std::vector<std::int32_t> fail(nodes, 0);
    dictLink.assign(nodes, -1);
    std::vector<std::int32_t> queue;
    queue.reserve(nodes);
    for (std::size_t c = 0; c < k; ++c) {
        std::int32_t &t = next_[c];
        if (t < 0) {
            t = 0;
        } else {
            fail[std::size_t(t)] = 0;
            queue.push_back(t);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t u = queue[head];
        const std::int32_t f = fail[std::size_t(u)];
        dictLink[std::size_t(u)] = ending[std::size_t(f)] >= 0 ? f : dictLink[std::size_t(f)];
        for (std::size_t c = 0; c < k; ++c) {
            std::int32_t &t = next_[std::size_t(u) * k + c];
            const std::int32_t viaFail = next_[std::size_t(f) * k + c];
            if (t < 0) {
                t = viaFail;
            } else {
                fail[std::size_t(t)] = viaFail;
                queue.push_back(t);
            }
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
