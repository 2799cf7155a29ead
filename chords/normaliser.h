// The chord-spelling normaliser: rewrites chord spellings into the house spelling
// (the one the notation shows and whose upper-case form keys the chord database).
#pragma once

#include <QString>
#include <QStringList>

namespace kv::chords {

// Replace-all as the normaliser and the transposer use it. After each replacement the
// search starts again at the first character, so an occurrence that a replacement forms
// together with the text before it is replaced too ("7/7/4", "7/4" -> "4/7" gives
// "4/7/7"). When `replacement` contains `search`, each occurrence is replaced once, left
// to right, and the search goes on after the inserted text, so the call always ends.
// An empty `search` leaves `text` unchanged.
QString Re(const QString &text, const QString &search, const QString &replacement);

// One run of the normaliser (the Find Chord use): the end marker " \u00A7" is appended,
// the rewrite steps run in order, and every occurrence of the marker is removed.
QString normaliseOnce(const QString &input);

// The notation's use: normaliseOnce is applied again to its own output until the line no
// longer changes (at most a few passes; every table settles well within the bound).
// When `visits` is given, it receives the output of every pass in order, the last one
// equal to the result.
QString normaliseNotation(const QString &line, QStringList *visits = nullptr);

} // namespace kv::chords
