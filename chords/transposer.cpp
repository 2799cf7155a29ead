#include "transposer.h"

#include <array>

namespace kv::chords {

namespace {

constexpr std::array<bool, 256> tokenTable()
{
    std::array<bool, 256> t{};
    for (char16_t c : TokenChordSet)
        if (c != 0)
            t[c] = true;
    return t;
}

constexpr std::array<bool, 256> TokenMembers = tokenTable();

// Runs of a line are separated by blanks; "&" separates them too where a token is
// looked for, though no chord line can hold one.
inline bool isSeparator(QChar c)
{
    return c == u' ' || c == u'&';
}

// Root-order index of the spelling that starts at text[i], and its length.
inline int spellingAt(QStringView text, qsizetype i, int *length)
{
    const char16_t c = text[i].unicode();
    if (c < u'A' || c > u'G')
        return -1;
    // Root-order indices of each letter alone, with its sharp and its flat (-1: none).
    static constexpr int natural[7] = {0, 3, 4, 7, 10, 11, 14};  // A B C D E F G
    static constexpr int sharp[7] = {1, -1, 5, 8, -1, 12, 15};   // A# - C# D# - F# G#
    static constexpr int flat[7] = {16, 2, -1, 6, 9, -1, 13};    // Ab Bb - Db Eb - Gb
    const int letter = c - u'A';
    if (i + 1 < text.size()) {
        const QChar next = text[i + 1];
        const int two = next == u'#' ? sharp[letter] : next == u'b' ? flat[letter] : -1;
        if (two >= 0) {
            *length = 2;
            return two;
        }
    }
    *length = 1;
    return natural[letter];
}

// Appends `text` with its note names moved. A left-to-right scan that takes a two-character
// spelling before its letter alone gives the same result as substituting the spellings one
// after the other through placeholders: the second character of a spelling is never a
// letter that starts another one.
void appendTransposed(QString &out, QStringView text, KeyDirection direction, Accidentals accidentals)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        int length = 0;
        const int k = spellingAt(text, i, &length);
        if (k < 0) {
            out.append(text[i]);
            ++i;
            continue;
        }
        out.append(transposedNote(k, direction, accidentals));
        i += length;
    }
}

} // namespace

bool isTokenChordCharacter(QChar ch)
{
    const char16_t c = ch.unicode();
    return c < TokenMembers.size() && TokenMembers[c];
}

QString TransposeNotes(QStringView text, KeyDirection direction, Accidentals accidentals)
{
    QString out;
    out.reserve(text.size() + text.size() / 2 + 4);
    appendTransposed(out, text, direction, accidentals);
    return out;
}

QString transposeLine(QStringView line, KeyDirection direction, Accidentals accidentals)
{
    QString out;
    // A moved note grows by one character at most, and pushing a chord adds one blank.
    out.reserve(line.size() * 2 + 8);
    bool placedAny = false;
    qsizetype lastEnd = 0; // end column of the chord placed last
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        if (isSeparator(line[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        qsizetype tokenEnd = start;
        while (i < n && !isSeparator(line[i])) {
            if (isTokenChordCharacter(line[i]))
                tokenEnd = i + 1;
            ++i;
        }
        if (tokenEnd == start)
            continue; // a run of "i" and "M" only is no chord

        const qsizetype target = (!placedAny || lastEnd < start) ? start : lastEnd + 1;
        out.resize(target, QLatin1Char(' '));
        appendTransposed(out, line.mid(start, tokenEnd - start), direction, accidentals);
        lastEnd = out.size();
        placedAny = true;
    }
    if (!placedAny)
        return line.toString();
    return out;
}

} // namespace kv::chords
