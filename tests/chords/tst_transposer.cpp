// The chord-line transposer and the note tables it moves notes by.
#include "chordline.h"
#include "normaliser.h"
#include "transposer.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

using namespace kv::chords;

namespace {

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

const KeyDirection Down = KeyDirection::Down;
const KeyDirection Up = KeyDirection::Up;
const Accidentals Sharps = Accidentals::Sharps;
const Accidentals Flats = Accidentals::Flats;

// Pitch class of a note name (letter and an optional "#" or "b").
int pitch(QStringView name)
{
    // Indexed by letter minus A, in semitones above C: A is 9, B is 11, C is 0. The name must be
    // non-empty and start with a capital from A to G, as nothing here checks the index.
    static const int natural[7] = {9, 11, 0, 2, 4, 5, 7};
    int p = natural[name[0].unicode() - u'A'];
    // A "#" adds a semitone and whatever else follows the letter takes one away, so repeated signs
    // add up: "D##" is 2 + 2 = 4.
    for (qsizetype i = 1; i < name.size(); ++i)
        p += name[i] == u'#' ? 1 : -1;
    // In C++ the remainder of a negative number is negative, so "Cb" gives -1 and needs the added
    // 12 to become 11. "B#" gives 12 and wraps to 0.
    return ((p % 12) + 12) % 12;
}

// Reference: every spelling replaced by a placeholder of its own with the normaliser's
// replace-all, in substitution order, then every placeholder by the new name.
QString transposeByPlaceholders(const QString &text, KeyDirection d, Accidentals a)
{
    QString s = text;
    // Two passes are needed because a new name may contain an old one. Moved up with flats, A
    // becomes Bb, and a later replacement of B would move that note a second time.
    for (int k = 0; k < NoteSpellingTotal; ++k) {
        const QString spelling = QString::fromUtf16(SubstitutionOrder[std::size_t(k)].data(),
                                                    qsizetype(SubstitutionOrder[std::size_t(k)].size()));
        // The code of the placeholder carries k, taken from Unicode's private-use range. The order
        // counts here: if C were replaced before C#, the "#" would be left behind.
        s = Re(s, spelling, QString(QChar(char16_t(0xE000 + k))));
    }
    // The same index k leads back to the spelling each placeholder stands for. This pass searches
    // for placeholders alone, so names it has already written cannot be matched again.
    for (int k = 0; k < NoteSpellingTotal; ++k) {
        const QString spelling = QString::fromUtf16(SubstitutionOrder[std::size_t(k)].data(),
                                                    qsizetype(SubstitutionOrder[std::size_t(k)].size()));
        s = Re(s, QString(QChar(char16_t(0xE000 + k))), transposedNote(spelling, d, a).toString());
    }
    return s;
}

// Tokens of a line from right to left, found as the worker window finds them: from the
// caret, skip back over characters outside the token set, then take the run of characters
// that are neither blanks nor "&" before that point.
QList<std::pair<qsizetype, QString>> scanFromTheRight(const QString &text)
{
    QList<std::pair<qsizetype, QString>> tokens;
    qsizetype caret = text.size();
    for (;;) {
        qsizetype end = caret;
        // Characters outside the token set are dropped just here, at the right end of a token.
        // That is how the "i" of "Ci" gets lost.
        while (end > 0 && !isTokenChordCharacter(text[end - 1]))
            --end;
        qsizetype start = end;
        // Leftwards the run stops at a blank or "&" alone, so a character outside the token set
        // survives inside a token, as the "i" in "Ebim" does.
        while (start > 0 && text[start - 1] != u' ' && text[start - 1] != u'&')
            --start;
        // An empty run means that no token is left, as when the line starts with blanks. Without
        // this stop an empty token would be added to the list.
        if (start == end)
            break;
        // The list runs from the rightmost token to the leftmost, so a reader that wants line
        // order must walk it backwards.
        tokens.append({start, text.mid(start, end - start)});
        if (start == 0)
            break;
        caret = start;
    }
    return tokens;
}

// Reference layout: columns from a scan of the old line, the whole line's notes moved
// through placeholders, a second scan for the new tokens, and each token inserted into a row
// of fillers, left to right, at its old column or one past the end of the token before it.
// The row is long enough never to run out, as lines have no column limit.
QString transposeOnCanvas(const QString &line, KeyDirection d, Accidentals a);

struct Token {
    qsizetype column;
    QString text;
};

// Splits at blanks alone, left to right, with zero-based columns. Unlike scanFromTheRight it keeps
// a trailing "i" or "M" in the token, which leaves the column of its first character the same.
QList<Token> tokensOf(const QString &line)
{
    QList<Token> out;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] == u' ') {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < line.size() && line[i] != u' ')
            ++i;
        out.append({start, line.mid(start, i - start)});
    }
    return out;
}

// Splits a generated chord into root, suffix and bass note (empty when none).
struct Parts {
    // The root and the bass keep their sign. The suffix may hold a slash of its own, as in "6/9".
    QString root, suffix, bass;
};

Parts partsOf(const QString &chord)
{
    Parts p;
    qsizetype n = 1;
    // A "#" or "b" right after the letter belongs to the root, so "Bbm7" splits into "Bb" and
    // "m7".
    if (chord.size() > 1 && (chord[1] == u'#' || chord[1] == u'b'))
        n = 2;
    p.root = chord.left(n);
    QString rest = chord.mid(n);
    const qsizetype slash = rest.lastIndexOf(u'/');
    // A slash starts a bass note only when a letter from A to G follows. "C6/9/E" gives suffix
    // "6/9" and bass "E", while "C6/9" keeps "6/9" as its suffix and has no bass.
    if (slash >= 0 && slash + 1 < rest.size() && rest[slash + 1] >= u'A' && rest[slash + 1] <= u'G') {
        p.bass = rest.mid(slash + 1);
        rest = rest.left(slash);
    }
    p.suffix = rest;
    return p;
}

// QVERIFY2 returns from this helper alone, so after a failure the caller still runs on to its next
// check, although the test is recorded as failed.
void checkMovedNote(const QString &oldName, const QString &newName, KeyDirection d, Accidentals a,
                    const QString &context)
{
    // Eleven semitones up is one down modulo 12, which keeps the sum from going negative: C down
    // is (0 + 11) % 12 = 11, a B.
    const int step = d == Down ? 11 : 1;
    QVERIFY2(pitch(newName) == (pitch(oldName) + step) % 12,
             qPrintable(context + S(": ") + oldName + S(" -> ") + newName));
    // A natural that moves to a natural, such as E up to F, has no sign to check and passes
    // through both branches.
    if (oldName.size() == 2) {
        QVERIFY2(newName.size() == 1, qPrintable(context + S(": a sharp or flat becomes a natural")));
    } else if (newName.size() == 2) {
        QVERIFY2(newName[1] == (a == Sharps ? u'#' : u'b'), qPrintable(context + S(": spelling ") + newName));
    }
}

QString transposeOnCanvas(const QString &line, KeyDirection d, Accidentals a)
{
    // Both scans list their tokens from the right, so index k means the same chord in each. Old
    // columns come from the first, new text from the second.
    const auto columns = scanFromTheRight(line);
    const auto moved = scanFromTheRight(transposeByPlaceholders(line, d, a));
    // Pairing by index needs equal counts. The text returned here is no chord line, so a mismatch
    // shows up as a failed comparison in the caller.
    if (columns.size() != moved.size())
        return S("<scans differ>");
    // Without a token the line comes back untouched, its trailing blanks included.
    if (columns.isEmpty())
        return line;
    QString canvas(line.size() * 3 + 64, u'~');
    qsizetype lb = 0;
    // Counting down from the last index visits the tokens from left to right, which the running
    // end position lb depends on.
    for (qsizetype k = columns.size() - 1; k >= 0; --k) {
        const qsizetype old = columns[k].first;
        // The comparison is strict because an end equal to the old column would make two chords
        // touch. For "C G" up with sharps, "C#" ends at 2, the old column of G, so "G#" goes to 3.
        qsizetype target = (k == columns.size() - 1 || lb < old) ? old : lb + 1;
        target = std::min(target, canvas.size());
        // Inserting shifts the fillers to the right and leaves everything before target as it was,
        // so the tokens already placed keep their columns.
        canvas.insert(target, moved[k].second);
        lb = target + moved[k].second.size();
    }
    // Cutting at the end of the last token removes the blanks after it. The fillers between tokens
    // then turn into blanks.
    return canvas.left(lb).replace(u'~', u' ').replace(u'\u00A7', u' ');
}

} // namespace

// Checks the transposer in three ways: fixed lines with their expected results, random text
// compared with the slower reference functions above, and random chords whose pitch, suffix and
// column are worked out one by one. The random generators have fixed seeds, so a failing line
// comes up again on the next run.
class TestTransposer : public QObject
{
    Q_OBJECT

private slots:
    void transposeLine_data();
    void transposeLine();
    void downThenUp_data();
    void downThenUp();
    void notesMatchPlaceholderSubstitution();
    void layoutMatchesCanvasOnRandomLines();
    void randomChordLines_data();
    void randomChordLines();
};

void TestTransposer::transposeLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("flats");
    QTest::addColumn<QString>("expected");

    // The enum travels through the table as an int, which QTest can store without a registered
    // type, and is cast back after QFETCH.
    const int down = int(Down), up = int(Up);
    // The chords start at columns 0, 4 and 8 before and after. "F#" is one character longer than
    // "G" and uses up one blank of the gap.
    QTest::newRow("columns kept, down with sharps") << S("C   G   Am") << down << false << S("B   F#  G#m");
    QTest::newRow("columns kept, down with flats") << S("C   G   Am") << down << true << S("B   Gb  Abm");
    QTest::newRow("pushed right to keep a blank") << S("C G") << up << false << S("C# G#");
    QTest::newRow("pushed right, flats") << S("C G") << up << true << S("Db Ab");
    QTest::newRow("gap widens") << S("Bb  C") << down << false << S("A   B");
    QTest::newRow("bass moves too") << S("C/E") << down << true << S("B/Eb");
    QTest::newRow("sharp minor up, sharps") << S("D#m") << up << false << S("Em");
    QTest::newRow("sharp minor up, flats") << S("D#m") << up << true << S("Em");
    QTest::newRow("leading blanks stay, trailing go") << S("  C   G  ") << down << false << S("  B   F#");
    QTest::newRow("trailing M is lost") << S("CM") << down << false << S("B");
    QTest::newRow("trailing i is lost") << S("Ci  G") << down << false << S("B   F#");
    QTest::newRow("inner i and M stay") << S("CM7 Dim") << up << true << S("DbM7 Ebim");
    // The E moves to D# and the old "#" stays behind it, giving "D##". The Cb row below works the
    // same way: C becomes Db and keeps its "b".
    QTest::newRow("E# down") << S("E#") << down << false << S("D##");
    QTest::newRow("E# up") << S("E#") << up << false << S("F#");
    QTest::newRow("Cb up with flats") << S("Cb") << up << true << S("Dbb");
    // The bass C# becomes C and must stay there. Moving it once more would give B.
    QTest::newRow("bass after slash moves once") << S("A/C#") << down << false << S("G#/C");
    QTest::newRow("bass after slash, up with flats") << S("F#m7/C#") << up << true << S("Gm7/D");
    QTest::newRow("every chord pushed") << S("D E G A B C F") << down << true << S("Db Eb Gb Ab Bb B E");
    QTest::newRow("every chord pushed, sharps") << S("D E G A B C F") << down << false << S("C# D# F# G# A# B E");
    QTest::newRow("push does not reach a distant chord") << S("C  G      D") << up << false << S("C# G#     D#");
    // "A#" ends at 2, so B moves from column 2 to 3 and ends at 4. That is the old column of C,
    // which therefore moves to 5.
    QTest::newRow("push cascades") << S("A B C") << up << false << S("A# C C#");
    QTest::newRow("shorter chords keep their columns") << S("Bb Eb Ab") << up << true << S("B  E  A");
    QTest::newRow("signs and digits stay") << S("G(add9) Am5b/7 D\u00B0 E#5/9") << down << false
                                           << S("F#(add9) G#m5b/7 C#\u00B0 D##5/9");
    QTest::newRow("masculine ordinal") << S("A\u00BA") << up << true << S("Bb\u00BA");
    QTest::newRow("lower-case b of a suffix stays") << S("Ab9b") << down << true << S("G9b");
    QTest::newRow("far right, no column limit") << (QString(300, u' ') + S("C")) << down << false
                                                << (QString(300, u' ') + S("B"));
    // The chords at 290, 292, 294 and 296 end up at 290, 293, 296 and 299.
    QTest::newRow("far right pushes keep a blank")
        << (QString(290, u' ') + S("C G D A")) << up << false << (QString(290, u' ') + S("C# G# D# A#"));
    QTest::newRow("empty line") << QString() << down << false << QString();
    QTest::newRow("blanks only stay") << S("    ") << up << false << S("    ");
    QTest::newRow("no chord: only i and M") << S(" i  M ") << down << false << S(" i  M ");
    // The run "Mi" yields no token, so its place fills with blanks and G keeps column 5.
    QTest::newRow("a run of i and M between chords goes") << S("C Mi G") << down << false << S("B    F#");
    QTest::newRow("a lyric of member letters") << S("a mad dad") << up << false << S("a mad dad");
}

void TestTransposer::transposeLine()
{
    QFETCH(QString, line);
    QFETCH(int, direction);
    QFETCH(bool, flats);
    QFETCH(QString, expected);
    // The test method of the same name hides the free function inside this class, so the call
    // needs its full qualification.
    QCOMPARE(kv::chords::transposeLine(line, KeyDirection(direction), flats ? Flats : Sharps), expected);
}

void TestTransposer::downThenUp_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("flats");
    QTest::addColumn<QString>("expected");

    // A round trip gives back every chord whose sign matches the chosen spelling.
    QTest::newRow("Bb with flats") << S("Bb") << true << S("Bb");
    // Down turns Bb into A, which no longer tells how it was spelled. The way up then writes the
    // chosen sharp.
    QTest::newRow("Bb with sharps") << S("Bb") << false << S("A#");
    QTest::newRow("naturals come back") << S("C  D  E  F  G  A  B") << false << S("C  D  E  F  G  A  B");
    QTest::newRow("sharps with sharps") << S("C#m F#/A#") << false << S("C#m F#/A#");
    QTest::newRow("sharps with flats") << S("C#m F#/A#") << true << S("Dbm Gb/Bb");
}

void TestTransposer::downThenUp()
{
    QFETCH(QString, line);
    QFETCH(bool, flats);
    QFETCH(QString, expected);
    const Accidentals a = flats ? Flats : Sharps;
    QCOMPARE(kv::chords::transposeLine(kv::chords::transposeLine(line, Down, a), Up, a), expected);
}

void TestTransposer::notesMatchPlaceholderSubstitution()
{
    // Any text of chord-alphabet characters: the scan equals the substitution through
    // placeholders, spelling after spelling, with the normaliser's replace-all.
    const QString alphabet = QString::fromUtf16(ChordAlphabet);
    QRandomGenerator rng(1218);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        // Lengths run from 0 to 29, so the empty text is covered too.
        const int n = int(rng.bounded(30));
        for (int k = 0; k < n; ++k)
            text += alphabet.at(int(rng.bounded(alphabet.size())));
        for (KeyDirection d : {Down, Up})
            for (Accidentals a : {Sharps, Flats})
                QCOMPARE(TransposeNotes(text, d, a), transposeByPlaceholders(text, d, a));
    }
}

void TestTransposer::layoutMatchesCanvasOnRandomLines()
{
    // Runs of chord-alphabet characters in any order, "i" and "M" anywhere in them, between
    // blanks of any width: the layout must equal the token-by-token insertion.
    const QString alphabet = QString::fromUtf16(ChordAlphabet);
    // Whole chords are mixed with lone signs, "i", "M" and blanks, so that pushed chords, lost
    // line ends and runs without a chord turn up often.
    const QStringList pieces = {S("C"), S("G#"), S("Bb"), S("E#"), S("Cb"), S("Am7"), S("D/F#"),
                                S("M"), S("i"), S("iM"), S("Mi"), S("m"), S("b"), S("#"),
                                S(" "), S("  "), S("   "), S("(add9)"), S("\u00B0"), S("-")};
    QRandomGenerator rng(4101);
    for (int i = 0; i < 3000; ++i) {
        QString line;
        const int n = int(rng.bounded(16));
        for (int k = 0; k < n; ++k)
            line += rng.bounded(3) == 0 ? QString(alphabet.at(int(rng.bounded(alphabet.size()))))
                                        : pieces.at(int(rng.bounded(pieces.size())));
        // Guards the generator: a line that is no chord line would make the comparison below
        // meaningless.
        QVERIFY2(IsChordLine(line), qPrintable(line));
        for (KeyDirection d : {Down, Up})
            for (Accidentals a : {Sharps, Flats})
                QCOMPARE(kv::chords::transposeLine(line, d, a), transposeOnCanvas(line, d, a));
    }
}

void TestTransposer::randomChordLines_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("flats");
    QTest::newRow("down, sharps") << int(Down) << false;
    QTest::newRow("down, flats") << int(Down) << true;
    QTest::newRow("up, sharps") << int(Up) << false;
    QTest::newRow("up, flats") << int(Up) << true;
}

void TestTransposer::randomChordLines()
{
    QFETCH(int, direction);
    QFETCH(bool, flats);
    const KeyDirection d = KeyDirection(direction);
    const Accidentals a = flats ? Flats : Sharps;

    const QStringList suffixes = {S(""), S("m"), S("7"), S("m7"), S("7+"), S("6/9"), S("(add9)"),
                                  S("\u00B0"), S("m5b/7"), S("sus"), S("4/7"), S("+"), S("-"),
                                  S("m6"), S("9"), S("5#/4"), S("(4/7")};
    // Gives each pair of direction and spelling a seed of its own, so the four rows work on
    // different lines.
    QRandomGenerator rng(quint32(direction * 2 + int(flats)));
    for (int i = 0; i < 3000; ++i) {
        QString line(int(rng.bounded(4)), u' ');
        QList<Parts> chords;
        const int count = 1 + int(rng.bounded(10));
        for (int c = 0; c < count; ++c) {
            // At least one blank must separate two chords, or they would merge into one token and
            // the counts below would no longer match.
            if (c > 0)
                line += QString(1 + int(rng.bounded(4)), u' ');
            Parts p;
            // Without a length, fromUtf16 reads up to the terminating zero, so the table entries
            // have to end in one.
            p.root = QString::fromUtf16(NoteSpellings[rng.bounded(NoteSpellingTotal)].data());
            p.suffix = suffixes.at(int(rng.bounded(suffixes.size())));
            if (rng.bounded(3) == 0)
                p.bass = QString::fromUtf16(NoteSpellings[rng.bounded(NoteSpellingTotal)].data());
            line += p.root + p.suffix + (p.bass.isEmpty() ? QString() : S("/") + p.bass);
            // The extra letter goes into the line but not into p, so the checks below fail if the
            // transposer keeps it.
            if (rng.bounded(6) == 0)
                line += rng.bounded(2) ? S("M") : S("i"); // not part of the chord
            chords.append(p);
        }
        line += QString(int(rng.bounded(3)), u' ');
        QVERIFY2(IsChordLine(line), qPrintable(line));

        const QString out = kv::chords::transposeLine(line, d, a);
        // Tokens in before may still end in that extra "M" or "i". Only their columns are used,
        // and those do not depend on it.
        const QList<Token> before = tokensOf(line);
        const QList<Token> after = tokensOf(out);
        QCOMPARE(after.size(), chords.size());
        QVERIFY2(!out.endsWith(u' '), qPrintable(out));

        // Holds the column just past the last placed chord. The start value is not used for a
        // decision, as k == 0 is tested first.
        qsizetype lastEnd = -1;
        for (qsizetype k = 0; k < after.size(); ++k) {
            const QString context = line + S(" -> ") + out;
            const Parts moved = partsOf(after[k].text);
            checkMovedNote(chords[k].root, moved.root, d, a, context);
            QCOMPARE(moved.suffix, chords[k].suffix);
            QCOMPARE(moved.bass.isEmpty(), chords[k].bass.isEmpty());
            if (!chords[k].bass.isEmpty())
                checkMovedNote(chords[k].bass, moved.bass, d, a, context);

            // Old column unless the chord before reaches it; never touching.
            const qsizetype expectedColumn =
                (k == 0 || lastEnd < before[k].column) ? before[k].column : lastEnd + 1;
            // Recomputes the layout rule from the new line itself, so a chord pushed too far fails
            // just as one not pushed far enough does.
            QVERIFY2(after[k].column == expectedColumn, qPrintable(context));
            QVERIFY2(k == 0 || after[k].column > lastEnd, qPrintable(context));
            lastEnd = after[k].column + after[k].text.size();
        }
    }
}

QTEST_APPLESS_MAIN(TestTransposer)
#include "tst_transposer.moc"
