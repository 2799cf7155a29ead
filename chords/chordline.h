// The test that tells a chord line from a lyric line.
#pragma once

#include <QString>
#include <QStringView>

namespace kv::chords {

// The characters a chord line may consist of, each listed once (case matters; both the
// degree sign U+00B0 and the masculine ordinal indicator U+00BA are members).
inline constexpr char16_t ChordAlphabet[] =
    u" ABCDEFGmb#1345679\u00B0iSus/+M\u00BAad()-";

// True when `ch` is a member of ChordAlphabet.
bool isChordAlphabetMember(QChar ch);

// The line's text with leading and trailing blanks (U+0020 only) removed.
QStringView trimBlanks(QStringView line);

// Number of characters of `text` that belong to ChordAlphabet.
qsizetype chordAlphabetCount(QStringView text);

// True when the line, without its leading and trailing blanks, consists of ChordAlphabet
// members only. An empty line and a line of blanks are chord lines.
bool IsChordLine(QStringView line);
inline bool IsChordLine(const QString &line) { return IsChordLine(QStringView(line)); }

} // namespace kv::chords
