/*
 * Classifies a line by looking up each character in a table built at compile time. IsChordLine
 * trims the blanks and compares the member count with the trimmed length, so one foreign character
 * makes a lyric line: "Am7 x" counts 4 of 5.
 */
#include "chordline.h"

#include <array>

namespace kv::chords {

namespace {

// Every member lies below U+0100, so one table over that range decides membership.
constexpr std::array<bool, 256> memberTable()
{
    std::array<bool, 256> t{};
    for (char16_t c : ChordAlphabet)
        if (c != 0)
            t[c] = true;
    return t;
}

constexpr std::array<bool, 256> Members = memberTable();

} // namespace

bool isChordAlphabetMember(QChar ch)
{
    const char16_t c = ch.unicode();
    return c < Members.size() && Members[c];
}

QStringView trimBlanks(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin] == u' ')
        ++begin;
    while (end > begin && line[end - 1] == u' ')
        --end;
    return line.mid(begin, end - begin);
}

qsizetype chordAlphabetCount(QStringView text)
{
    qsizetype n = 0;
    for (QChar c : text)
        if (isChordAlphabetMember(c))
            ++n;
    return n;
}

bool IsChordLine(QStringView line)
{
    const QStringView t = trimBlanks(line);
    return chordAlphabetCount(t) == t.size();
}

} // namespace kv::chords
