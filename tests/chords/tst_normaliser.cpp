// The chord-spelling normaliser and its replace-all.
#include "chordline.h"
#include "normaliser.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace kv::chords;

namespace {
// Checks the replace-all Re, one run of the rewrite steps in normaliseOnce, and normaliseNotation,
// which repeats that run until the line stays the same. Fixed tables give worked cases. For wider
// cover, PlainSteps holds the same steps as one ordered list of replacements, and plainRe applies
// them slowly; referenceNormalise is the way in, and the agreement tests compare its answers with
// normaliseOnce. A rule works on what the rules before it left, so the order of the list is part
// of the expected behaviour. Random lines come from fixed seeds.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A replace-all written the slow, obvious way: search from the first character, replace,
// start again; when the replacement holds the search text, go on after the inserted text.
QString plainRe(QString txt, const QString &from, const QString &to)
{
    // An empty search text is found at position 0 of whatever text there is, so the loop would go
    // on inserting.
    if (from.isEmpty())
        return txt;
    // With "ab" to "xab", a search from the start would find the same "ab" again and again. Such a
    // replacement goes on behind what it inserted.
    const bool holdsSearch = to.contains(from);
    qsizetype searchFrom = 0;
    // The bound ends a rewrite that goes on making new occurrences.
    for (int guard = 0; guard < 100000; ++guard) {
        // Starting again from 0 finds an occurrence made together with the text in front: "aab"
        // with "ab" to "b" gives "ab" and then "b".
        const qsizetype at = txt.indexOf(from, holdsSearch ? searchFrom : 0);
        if (at < 0)
            break;
        txt = txt.left(at) + to + txt.mid(at + from.size());
        // Counted with the length of the replacement, since that is what now stands in the text.
        searchFrom = at + to.size();
    }
    return txt;
}

// The steps written out plainly, with their own copy of every table written from the
// house-spelling rules (not the normaliser's), one replace-all after the other: the
// reference that the normaliser's fast path and its tables must agree with.
struct PlainSteps {
    // Both the run and the test over the search texts walk this list. Moving a rule changes
    // results, because later rules see its output.
    QList<std::pair<QString, QString>> rules; // search, replacement, in order

    PlainSteps()
    {
        // Rows 0 to 16 are the note names and row 17 is a bare sharp sign. The loops up to 17 rely
        // on this order. The rows after them are what else may stand beside a bracket, and only
        // the bracket step uses them.
        const QStringList spellings = {S("A"), S("A#"), S("Bb"), S("B"), S("C"), S("C#"),
                                       S("Db"), S("D"), S("D#"), S("Eb"), S("E"), S("F"),
                                       S("F#"), S("Gb"), S("G"), S("G#"), S("Ab"), S("#"),
                                       S("m"), S("b"), S("+"), S("-"), S("1"), S("4"),
                                       S("5"), S("6"), S("7"), S("/9"), S("9)"), S("\u00B0")};
        // Runs beside the first 17 rows above: thirds[0], C#, belongs to A, and thirds[16], C, to
        // Ab. Inserting a row in one list means inserting it in the other.
        const QStringList thirds = {S("C#"), S("D"), S("D"), S("D#"), S("E"), S("F"),
                                    S("F"), S("F#"), S("G"), S("G"), S("G#"), S("A"),
                                    S("A#"), S("Bb"), S("B"), S("C"), S("C")};
        auto add = [this](const QString &a, const QString &b) { rules.append({a, b}); };

        // The blank behind the dash is part of the search. For a sharp chord at the end of the
        // input it comes from the end marker.
        add(S("#- "), S("#m "));
        // Cb and Fb go first so that later steps meet the plain names: Fbm becomes Em and is then
        // treated like any other Em.
        add(S("Cb"), S("B"));
        add(S("Fb"), S("E"));

        // The order of the rows decides how a chord is reached. In F#-7/4 the row for -7 gives
        // F#m7/4, and the later row for 7/4 makes F#m4/7 of it. The test rows below name these
        // rows by their index, so a row inserted here shifts those names.
        const char *suffix[32][2] = {
            {"b-", "bm"},     {"A-", "Am"},     {"B-", "Bm"},     {"C-", "Cm"},
            {"D-", "Dm"},     {"E-", "Em"},     {"F-", "Fm"},     {"G-", "Gm"},
            {"C-", "Cm"},     {"9/6", "6/9"},   {"9-", "9b"},     {"-4", "m4"},
            {"-6", "m6"},     {"-7", "m7"},     {"-9", "m9"},     {"-7/4", "m4/7"},
            {"7M", "7+"},     {"7/4", "4/7"},   {"-6/7", "m6/7"}, {"7/6", "6/7"},
            {"m6/7", "m6/7"}, {"-7/9", "m7/9"}, {"-9/7", "m7/9"}, {"9+", "9#"},
            {"11+", "9#"},    {"-/7", "m/7"},   {"5+", "5#"},     {"5+/4", "5#/4"},
            {"4/5+", "5#/4"}, {"4/5#", "5#/4"}, {"-7/9", "m7/9"}, {"9+ ", "9#"},
        };
        for (const auto &r : suffix)
            add(S(r[0]), S(r[1]));

        // The bracket is moved off the ninth so that the next step finds a 9 before a blank. The
        // search with two blanks comes first because it gives one of them up and keeps the length:
        // "D9)  " and "D9 ) " are both five characters. The shorter search would match inside it
        // and push the line right.
        for (int row = 0; row <= 17; ++row) {
            const QString x = spellings[row];
            add(x + S("9)  "), x + S("9 ) "));
            add(x + S("9) "), x + S("9 ) "));
            add(x + S("m9)  "), x + S("m9 ) "));
            add(x + S("m9) "), x + S("m9 ) "));
        }

        // The plain chords go through before the minor ones, each over the same 18 rows.
        for (const QString &m : {QString(), S("m")})
            for (int row = 0; row <= 17; ++row) {
                // The tail has to follow the root or its m directly, so the 9 in C7/9 is left
                // alone.
                const QString p = spellings[row] + m;
                // In each group the longest run of blanks stands first. "9" with six blanks is
                // seven characters, as is "(add9) ", so the next chord keeps its column; with
                // fewer blanks the line grows. Were "9 " tried first, the spare blanks would stay
                // and the column would be lost.
                for (const char *t : {"(ad9)  ", "(ad9) ", "ad9    ", "ad9   ", "ad9  ", "ad9 ",
                                      "Ad9 ", "add9   ", "add9  ", "add9 ", "Add9 ", "9      ",
                                      "9     ", "9    ", "9   ", "9  ", "9 "})
                    add(p + S(t), p + S("(add9) "));
            }

        add(S("11+ "), S("5b  "));

        // thirds ends at row 16, so the sharp sign in row 17 gets nothing after its slash. It
        // comes last: C#/3 has already become C#/F by then and is not caught as "#/3".
        for (int row = 0; row <= 17; ++row)
            add(spellings[row] + S("/3"), spellings[row] + S("/") + (row < 17 ? thirds[row] : QString()));

        // These searches end in a blank, so Dsus4 is not touched. Some replacements carry extra
        // blanks to fill the place of the old text: "maj7 " and "7+   " are both five characters.
        const char *fixed[13][2] = {
            {"sus ", "#  "},       {"Sus ", "#  "},         {"Dim ", "\u00B0  "},
            {"dim ", "\u00B0  "},       {"maj7 ", "7+   "},      {"\u00BA ", "\u00B0 "},
            {"6(9) ", "6/9 "},     {"7(9) ", "7/9 "},       {"7(b9) ", "7/9b "},
            {"7(b5) ", "5b/7 "},   {"7/11#/9 ", "(7/11+/9  "}, {"7(11) ", "(4/7 "},
            {"5- ", "(5b "},
        };
        // The suffix rows have already run, so the 11+ written here for 7/11#/9 stays until the
        // next run, which turns it into 9#.
        for (const auto &r : fixed)
            add(S(r[0]), S(r[1]));

        // Here all 30 rows take part. The two-blank searches trade one blank for the one put
        // inside the bracket and keep the length; the one-blank searches after them add a
        // character. A bracket already followed by a blank no longer matches.
        for (const QString &x : spellings) {
            add(S("  (") + x, S(" ( ") + x);
            add(S(" (") + x, S(" ( ") + x);
            add(x + S(")  "), x + S(" ) "));
            add(x + S(") "), x + S(" ) "));
        }

        // The left column is the minor chord without its m, the right one its bass, which becomes
        // the new root: Am/F# is written F#m5b/7. A bass in both spellings needs two rows, as with
        // F# and Gb under A.
        const char *halfDiminished[24][2] = {
            {"A", "F#"},  {"A", "Gb"},  {"A#", "G"},  {"Bb", "G"},  {"B", "G#"},  {"B", "Ab"},
            {"C", "A"},   {"C#", "A#"}, {"C#", "Bb"}, {"Db", "A#"}, {"Db", "Bb"}, {"D", "B"},
            {"D#", "C"},  {"Eb", "C"},  {"E", "C#"},  {"E", "Db"},  {"F", "D"},   {"F#", "D#"},
            {"F#", "Eb"}, {"Gb", "D#"}, {"Gb", "Eb"}, {"G", "E"},   {"G#", "F"},  {"Ab", "F"},
        };
        // Three blanks come first: "Am/F#" with three and "F#m5b/7" with one are both eight
        // characters. This also has to run before the basses are respelled below, or Am/Gb would
        // reach it as Am/F# and not give Gbm5b/7.
        for (const auto &r : halfDiminished)
            for (const char *t : {"   ", "  ", " "})
                add(S(r[0]) + S("m/") + S(r[1]) + S(t), S(r[1]) + S("m5b/7 "));

        // flat[k] and sharp[k] are the same note. The loops below and the lookup by index depend
        // on the two lists staying in step.
        const QStringList flat = {S("Bb"), S("Db"), S("Eb"), S("Gb"), S("Ab")};
        const QStringList sharp = {S("A#"), S("C#"), S("D#"), S("F#"), S("G#")};
        // Over these roots a flat bass is written as a sharp, so E/Ab becomes E/G#. Some results
        // are turned back by the last table.
        for (const char *x : {"A", "B", "D", "E", "G", "Am", "Bm", "Dm", "Em", "Gm"})
            for (int k = 0; k < 5; ++k) {
                add(S(x) + S("7+/") + flat[k], S(x) + S("7+/") + sharp[k]);
                add(S(x) + S("7/") + flat[k], S(x) + S("7/") + sharp[k]);
                add(S(x) + S("/") + flat[k], S(x) + S("/") + sharp[k]);
            }
        // Over C and F it goes the other way: C/D# becomes C/Eb.
        for (const char *x : {"C", "F", "Cm", "Fm"})
            for (int k = 0; k < 5; ++k) {
                add(S(x) + S("7+/") + sharp[k], S(x) + S("7+/") + flat[k]);
                add(S(x) + S("7/") + sharp[k], S(x) + S("7/") + flat[k]);
                add(S(x) + S("/") + sharp[k], S(x) + S("/") + flat[k]);
            }

        // Each replacement is its search text with the bass respelled: sharps to flats,
        // except rows 24 to 28, flats to sharps.
        const QStringList slash = {
            S("A/A#"),   S("Am/A#"),  S("C/C#"),   S("Cm/C#"),  S("D/D#"),   S("Dm/D#"),
            S("F/F#"),   S("Fm/F#"),  S("G/G#"),   S("Gm/G#"),  S("C9/A#"),  S("Cm9/A#"),
            S("F9/D#"),  S("Fm9/D#"), S("A6/A#"),  S("Am6/A#"), S("C6/C#"),  S("Cm6/C#"),
            S("D6/D#"),  S("Dm6/D#"), S("F6/F#"),  S("Fm6/F#"), S("G6/G#"),  S("Gm6/G#"),
            S("A6/Ab"),  S("B6/Bb"),  S("D6/Db"),  S("E6/Eb"),  S("G6/Gb"),  S("G7/D#"),
            S("Gm7/D#"), S("G/A#"),   S("Gm/A#"),  S("G/C#"),   S("Gm/C#"),  S("G/D#"),
        };
        for (qsizetype row = 0; row < slash.size(); ++row) {
            // The cut lies just behind the slash: for C9/A# it is 3, which leaves "C9/" to keep
            // and "A#" to respell.
            const qsizetype cut = slash[row].indexOf(u'/') + 1;
            const QString bass = slash[row].mid(cut);
            const bool toSharp = row >= 24 && row <= 28;
            // A new row needs a bass from the list searched here. Otherwise k is -1 and the at()
            // below is out of range.
            const qsizetype k = (toSharp ? flat : sharp).indexOf(bass);
            add(slash[row], slash[row].left(cut) + (toSharp ? sharp : flat).at(k));
        }

        // The marker has to go last, since earlier rules use the blank in front of it. Just that
        // one blank goes with it; others stay. A marker that was in the input is removed in the
        // same way.
        add(S(" \u00A7"), QString());
    }

    QString run(const QString &input) const
    {
        // The added blank lets rules that ask for one match a chord at the end of the input.
        QString s = input + S(" \u00A7");
        // A rule is applied until it finds nothing more before the next one starts.
        for (const auto &[from, to] : rules)
            s = plainRe(s, from, to);
        return s;
    }
};

const PlainSteps &plainSteps()
{
    // Built at the first call and kept, since both agreement tests run thousands of lines through
    // the same list.
    static const PlainSteps steps;
    return steps;
}

QString referenceNormalise(const QString &input) { return plainSteps().run(input); }

} // namespace

// The slots share no members, so they can be run alone or in another order.
class TestNormaliser : public QObject
{
    Q_OBJECT

private slots:
    void re_data();
    void re();
    void reDiffersFromPlainReplace();
    void reEndsOnARunawayRewrite();

    void normaliseOnce_data();
    void normaliseOnce();

    void notationRepeatsUntilSettled_data();
    void notationRepeatsUntilSettled();

    void notationSettlesOnRandomLines();
    void agreesWithPlainStepsOnRandomLines();
    void agreesWithPlainStepsOnEverySearchText();
    void rewritesKeepColumnsWhenBlanksAllow_data();
    void rewritesKeepColumnsWhenBlanksAllow();
};

void TestNormaliser::re_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    // The 7/4 at position 2 gives 7/4/7, which has a new 7/4 at the start; that one gives 4/7/7.
    QTest::newRow("new occurrence formed at the start") << S("7/7/4") << S("7/4") << S("4/7") << S("4/7/7");
    // Each 4 has to pass three 7s, so the two of them take six replacements.
    QTest::newRow("bubbles a sign all the way left") << S("7/7/7/4/4") << S("7/4") << S("4/7") << S("4/4/7/7/7");
    QTest::newRow("shrinking run collapses to one") << S("aaa") << S("aa") << S("a") << S("a");
    QTest::newRow("occurrence formed with the text before") << S("aab") << S("ab") << S("b") << S("b");
    QTest::newRow("no occurrence") << S("C G Am") << S("7M") << S("7+") << S("C G Am");
    // The empty search has its own way out; without it there would be no end to the matches.
    QTest::newRow("empty search leaves text") << S("abc") << QString() << S("x") << S("abc");
    QTest::newRow("empty text") << QString() << S("a") << S("b") << QString();
    QTest::newRow("removal") << S("C \u00A7 G \u00A7") << S(" \u00A7") << QString() << S("C G");
    // The replacement holds the search text, so both places are passed once and the call ends.
    QTest::newRow("rewrite onto itself") << S("Am6/7 Dm6/7") << S("m6/7") << S("m6/7") << S("Am6/7 Dm6/7");
    QTest::newRow("replacement holds search: each replaced once")
        << S("ab ab") << S("ab") << S("xab") << S("xab xab");
    // The replacement at position 1 makes "abab". The "ab" now at the start was formed with the
    // text before and is left, because the search goes on behind the insertion.
    QTest::newRow("replacement holds search, overlapping the text before")
        << S("aab") << S("ab") << S("bab") << S("abab");
    QTest::newRow("case-sensitive") << S("A- a-") << S("a-") << S("am") << S("A- am");
    QTest::newRow("whole text replaced") << S("sus ") << S("sus ") << S("#  ") << S("#  ");
    // Growing text moves the second place along: the search has to find G9 where it now stands.
    QTest::newRow("longer replacement, no new occurrence")
        << S("C9 G9 ") << S("9 ") << S("(add9) ") << S("C(add9) G(add9) ");
}

void TestNormaliser::re()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);

    // The copy is compared after the call to show that the text passed in is as it was.
    const QString before = text;
    QCOMPARE(Re(text, search, replacement), expected);
    QCOMPARE(text, before); // arguments are not changed
}

void TestNormaliser::reDiffersFromPlainReplace()
{
    // Where a replacement forms a new occurrence, a one-pass replace-all stops short.
    QString plain = S("7/7/4");
    // QString::replace does not look back at what it has written, so the 7/4 formed at the start
    // stays.
    plain.replace(S("7/4"), S("4/7"));
    QCOMPARE(plain, S("7/4/7"));
    QCOMPARE(Re(S("7/7/4"), S("7/4"), S("4/7")), S("4/7/7"));
}

void TestNormaliser::reEndsOnARunawayRewrite()
{
    // Each replacement doubles the b's in front of the a's: without a bound this would
    // run for 2^40 replacements. The call must end, with the rewrite stopped part way.
    const QString text = QString(40, u'a') + S("b");
    // One replacement adds one character, two becoming three, so the size checked below also
    // limits how many were made. An "ab" still in the result shows that the call gave up before
    // the rewrite was complete.
    const QString out = Re(text, S("ab"), S("bba"));
    QVERIFY(out.contains(S("ab")));
    QVERIFY(out.size() < 100000);
}

void TestNormaliser::normaliseOnce_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Worked cases of the house spelling.
    QTest::newRow("added ninth keeps the next column") << (S("C9") + blanks(6) + S("G")) << S("C(add9) G");
    // The row for "A-" fires before the one for "-7", and the rest of the chord is already in
    // house order.
    QTest::newRow("minor seventh ninth") << S("A-7/9") << S("Am7/9");
    QTest::newRow("7M") << S("A7M") << S("A7+");
    QTest::newRow("9/6") << S("C9/6") << S("C6/9");
    // The m is no part of the search, so Fbm needs no row of its own.
    QTest::newRow("Cb and Fbm") << S("Cb  Fbm") << S("B  Em");
    QTest::newRow("sharp minor dash") << S("C#- G") << S("C#m G");
    QTest::newRow("sus at the end") << S("Dsus") << S("D# ");
    // Three blanks follow 7+ in the table, and two remain once the marker is gone.
    QTest::newRow("maj7 at the end") << S("Cmaj7") << S("C7+  ");
    QTest::newRow("half-diminished at the end") << S("Am/F#") << S("F#m5b/7");
    // Two blanks behind G match the middle one of the three searches, and one blank is left before
    // C.
    QTest::newRow("half-diminished before a chord") << S("Bbm/G  C") << S("Gm5b/7 C");
    QTest::newRow("third as bass") << S("E/3") << S("E/G#");
    QTest::newRow("sign has no third") << S("#/3") << S("#/");
    QTest::newRow("7(b5)") << S("G7(b5)") << S("G5b/7");
    QTest::newRow("7(11)") << S("C7(11)") << S("C(4/7");
    QTest::newRow("5-") << S("F5-") << S("F(5b");
    QTest::newRow("masculine ordinal to degree") << S("G\u00BA") << S("G\u00B0");
    // This row and the next two follow one chord through three runs: the sharp eleventh gets its
    // plus, the suffix rows make 9# of 11+, and then nothing matches.
    QTest::newRow("7/11#/9 first run") << S("G7/11#/9") << S("G(7/11+/9 ");
    QTest::newRow("7/11#/9 second run") << S("G(7/11+/9 ") << S("G(7/9#/9 ");
    QTest::newRow("7/11#/9 third run") << S("G(7/9#/9 ") << S("G(7/9#/9 ");
    QTest::newRow("m6/7 rewritten onto itself") << S("Am6/7") << S("Am6/7");
    QTest::newRow("slash bass Fm9/D#") << S("Fm9/D#") << S("Fm9/Eb");
    // Step 10 writes A/A# and step 12 writes A/Bb again. One run ends where it began, so repeated
    // runs settle.
    QTest::newRow("A/Bb there and back") << S("A/Bb") << S("A/Bb");
    // Step 10 looks for flat basses over D, and the last table has no row for D over A#.
    QTest::newRow("D/A# has no rewrite") << S("D/A#") << S("D/A#");
    QTest::newRow("Cm/C#") << S("Cm/C#") << S("Cm/Db");
    // The marker in the middle goes together with the blank before it, and the blank after it
    // keeps the chords apart.
    QTest::newRow("end marker inside the input") << S("C \u00A7 G") << S("C G");
    // With the added marker there are two of them, and both are removed.
    QTest::newRow("end marker alone") << S(" \u00A7") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain chords unchanged") << S("C   G   Am   F") << S("C   G   Am   F");
    // The chord rules are case-sensitive and ask for a capital root or a sign, so small letters
    // that happen to be note names do not match.
    QTest::newRow("lyrics untouched") << S("a mad dad") << S("a mad dad");

    // Step 1.
    QTest::newRow("Fb") << S("Fb") << S("E");
    // The blank is supplied by the end marker.
    QTest::newRow("#- needs a blank after it") << S("F#-") << S("F#m");

    // Step 2, every row that can fire.
    QTest::newRow("row 0 b-") << S("Bb- Eb-") << S("Bbm Ebm");
    QTest::newRow("row 1 A-") << S("A-") << S("Am");
    QTest::newRow("row 2 B-") << S("B-") << S("Bm");
    QTest::newRow("row 3 C-") << S("C-") << S("Cm");
    QTest::newRow("row 4 D-") << S("D-") << S("Dm");
    // The letter row takes the dash, so the -7 row finds nothing left to do.
    QTest::newRow("row 5 E-") << S("E-7") << S("Em7");
    QTest::newRow("row 6 F-") << S("F-") << S("Fm");
    QTest::newRow("row 7 G-") << S("G-6") << S("Gm6");
    QTest::newRow("row 10 9-") << S("C9-") << S("C9b");
    // A sharp root is used for the rows that begin with a dash: after a natural or a flat, rows 0
    // to 7 would have changed the dash before.
    QTest::newRow("row 11 -4") << S("C#-4") << S("C#m4");
    QTest::newRow("row 12 -6") << S("F#-6") << S("F#m6");
    QTest::newRow("row 13 -7") << S("C#-7") << S("C#m7");
    // Row 14 gives G#m9, and step 4 reads that as a minor ninth before the blank of the marker.
    QTest::newRow("row 14 -9, then the minor ninth") << S("G#-9") << S("G#m(add9)");
    QTest::newRow("row 17 7/4") << S("D7/4") << S("D4/7");
    QTest::newRow("row 19 7/6") << S("G7/6") << S("G6/7");
    QTest::newRow("row 23 9+") << S("A9+") << S("A9#");
    QTest::newRow("row 24 11+") << S("A11+") << S("A9#");
    QTest::newRow("row 25 -/7") << S("D#-/7") << S("D#m/7");
    QTest::newRow("row 26 5+") << S("C5+") << S("C5#");
    QTest::newRow("row 29 4/5#") << S("C4/5#") << S("C5#/4");
    // Row 13 gives F#m7/4, and row 17 then turns 7/4 round.
    QTest::newRow("rows 13 then 17: -7/4") << S("F#-7/4") << S("F#m4/7");

    // Step 3 (and step 4 then finding the ninth it leaves before a blank).
    QTest::newRow("bracketed ninth, two blanks") << S("(D9)  A") << S("(D(add9) ) A");
    // Step 3 makes "(Dm9 ) A", and step 4 replaces "Dm9 " inside it. The blank that step 3 put in
    // is the one that step 4 needs.
    QTest::newRow("bracketed minor ninth, one blank") << S("(Dm9) A") << S("(Dm(add9) ) A");

    // Step 4.
    QTest::newRow("minor ninth") << S("Am9 G") << S("Am(add9) G");
    QTest::newRow("add9") << S("Cadd9  G") << S("C(add9) G");
    QTest::newRow("Add9") << S("CAdd9 G") << S("C(add9) G");
    // The tail "ad9" with four blanks is seven characters, as long as "(add9) ", so G stays in
    // column 8.
    QTest::newRow("ad9 four blanks") << S("Ead9    G") << S("E(add9) G");
    QTest::newRow("Ad9") << S("EAd9 G") << S("E(add9) G");
    QTest::newRow("(ad9)") << S("G(ad9)  C") << S("G(add9) C");
    QTest::newRow("sharp ninth at the end") << S("F#9") << S("F#(add9)");
    // The 9 follows a slash and not a root, so step 4 passes it by.
    QTest::newRow("ninth after a sign") << S("C7/9") << S("C7/9");

    // Step 6, a few rows.
    QTest::newRow("/3 of A") << S("A/3") << S("A/C#");
    QTest::newRow("/3 of Gb") << S("Gb/3") << S("Gb/Bb");
    QTest::newRow("/3 of Ab") << S("Ab/3") << S("Ab/C");

    // Step 7.
    QTest::newRow("Sus") << S("DSus G") << S("D#  G");
    QTest::newRow("Dim") << S("CDim G") << S("C\u00B0  G");
    QTest::newRow("dim") << S("Cdim") << S("C\u00B0 ");
    QTest::newRow("6(9)") << S("C6(9)") << S("C6/9");
    QTest::newRow("7(9)") << S("C7(9) G") << S("C7/9 G");
    QTest::newRow("7(b9)") << S("A7(b9)") << S("A7/9b");
    // The 4 stands where the search wants a blank.
    QTest::newRow("sus not at a blank") << S("Dsus4") << S("Dsus4");

    // Step 8.
    QTest::newRow("blanks round a bracketed chord") << S("Am  (G)  C") << S("Am ( G ) C");
    // The opening bracket gets its blank from " (7" and the closing one from "7) ". Each adds a
    // character, so G moves two columns to the right.
    QTest::newRow("one blank before a bracket") << S("C (7) G") << S("C ( 7 ) G");
    // The opening bracket is moved because "9)" is a row and matches behind it. For the closing
    // one that row would ask for "9))", and there is no row for 9 alone.
    QTest::newRow("a bare 9 is no row: its bracket stays") << S("C (9) G") << S("C ( 9) G");

    // Step 9.
    QTest::newRow("half-diminished, three blanks") << S("Cm/A   D") << S("Am5b/7 D");
    // With one blank behind it, the chord grows by a character and G moves one column to the
    // right.
    QTest::newRow("half-diminished, flat lower note") << S("C#m/Bb G") << S("Bbm5b/7 G");

    // Step 10.
    QTest::newRow("E over Ab") << S("E/Ab") << S("E/G#");
    // The form with 7 has its own rule, since the plain one looks for the slash right after Am.
    QTest::newRow("Am7 over Eb") << S("Am7/Eb") << S("Am7/D#");
    QTest::newRow("D7+ over Gb") << S("D7+/Gb") << S("D7+/F#");
    // Step 10 gives G/A#, and the last table has a row that makes G/Bb of it.
    QTest::newRow("G over Bb there and back") << S("G/Bb") << S("G/Bb");

    // Step 11.
    QTest::newRow("C over D#") << S("C/D#") << S("C/Eb");
    QTest::newRow("F7 over G#") << S("F7/G#") << S("F7/Ab");
    QTest::newRow("Cm7+ over A#") << S("Cm7+/A#") << S("Cm7+/Bb");

    // Step 12.
    QTest::newRow("C9 over A#") << S("C9/A#") << S("C9/Bb");
    // One of the five rows of the last table that go from flat to sharp.
    QTest::newRow("A6 over Ab") << S("A6/Ab") << S("A6/G#");
    QTest::newRow("G7 over D#") << S("G7/D#") << S("G7/Eb");
    QTest::newRow("Gm over C#") << S("Gm/C#") << S("Gm/Db");

    // Every half-diminished row, chord at the end of the input.
    QTest::newRow("half-diminished Am/F#") << S("Am/F#") << S("F#m5b/7");
    // The flat bass comes through as the flat root because step 9 runs before step 10 can respell
    // it.
    QTest::newRow("half-diminished Am/Gb") << S("Am/Gb") << S("Gbm5b/7");
    QTest::newRow("half-diminished A#m/G") << S("A#m/G") << S("Gm5b/7");
    QTest::newRow("half-diminished Bbm/G") << S("Bbm/G") << S("Gm5b/7");
    QTest::newRow("half-diminished Bm/G#") << S("Bm/G#") << S("G#m5b/7");
    QTest::newRow("half-diminished Bm/Ab") << S("Bm/Ab") << S("Abm5b/7");
    QTest::newRow("half-diminished Cm/A") << S("Cm/A") << S("Am5b/7");
    QTest::newRow("half-diminished C#m/A#") << S("C#m/A#") << S("A#m5b/7");
    QTest::newRow("half-diminished C#m/Bb") << S("C#m/Bb") << S("Bbm5b/7");
    QTest::newRow("half-diminished Dbm/A#") << S("Dbm/A#") << S("A#m5b/7");
    QTest::newRow("half-diminished Dbm/Bb") << S("Dbm/Bb") << S("Bbm5b/7");
    QTest::newRow("half-diminished Dm/B") << S("Dm/B") << S("Bm5b/7");
    QTest::newRow("half-diminished D#m/C") << S("D#m/C") << S("Cm5b/7");
    QTest::newRow("half-diminished Ebm/C") << S("Ebm/C") << S("Cm5b/7");
    QTest::newRow("half-diminished Em/C#") << S("Em/C#") << S("C#m5b/7");
    QTest::newRow("half-diminished Em/Db") << S("Em/Db") << S("Dbm5b/7");
    QTest::newRow("half-diminished Fm/D") << S("Fm/D") << S("Dm5b/7");
    QTest::newRow("half-diminished F#m/D#") << S("F#m/D#") << S("D#m5b/7");
    QTest::newRow("half-diminished F#m/Eb") << S("F#m/Eb") << S("Ebm5b/7");
    QTest::newRow("half-diminished Gbm/D#") << S("Gbm/D#") << S("D#m5b/7");
    QTest::newRow("half-diminished Gbm/Eb") << S("Gbm/Eb") << S("Ebm5b/7");
    QTest::newRow("half-diminished Gm/E") << S("Gm/E") << S("Em5b/7");
    QTest::newRow("half-diminished G#m/F") << S("G#m/F") << S("Fm5b/7");
    QTest::newRow("half-diminished Abm/F") << S("Abm/F") << S("Fm5b/7");

    // Every slash-bass respelling (C, Cm, F and Fm over a sharp are respelled one step earlier).
    QTest::newRow("respelling A/A#") << S("A/A#") << S("A/Bb");
    QTest::newRow("respelling Am/A#") << S("Am/A#") << S("Am/Bb");
    QTest::newRow("respelling C/C#") << S("C/C#") << S("C/Db");
    QTest::newRow("respelling Cm/C#") << S("Cm/C#") << S("Cm/Db");
    QTest::newRow("respelling D/D#") << S("D/D#") << S("D/Eb");
    QTest::newRow("respelling Dm/D#") << S("Dm/D#") << S("Dm/Eb");
    QTest::newRow("respelling F/F#") << S("F/F#") << S("F/Gb");
    QTest::newRow("respelling Fm/F#") << S("Fm/F#") << S("Fm/Gb");
    QTest::newRow("respelling G/G#") << S("G/G#") << S("G/Ab");
    QTest::newRow("respelling Gm/G#") << S("Gm/G#") << S("Gm/Ab");
    QTest::newRow("respelling C9/A#") << S("C9/A#") << S("C9/Bb");
    QTest::newRow("respelling Cm9/A#") << S("Cm9/A#") << S("Cm9/Bb");
    QTest::newRow("respelling F9/D#") << S("F9/D#") << S("F9/Eb");
    QTest::newRow("respelling Fm9/D#") << S("Fm9/D#") << S("Fm9/Eb");
    QTest::newRow("respelling A6/A#") << S("A6/A#") << S("A6/Bb");
    QTest::newRow("respelling Am6/A#") << S("Am6/A#") << S("Am6/Bb");
    QTest::newRow("respelling C6/C#") << S("C6/C#") << S("C6/Db");
    QTest::newRow("respelling Cm6/C#") << S("Cm6/C#") << S("Cm6/Db");
    QTest::newRow("respelling D6/D#") << S("D6/D#") << S("D6/Eb");
    QTest::newRow("respelling Dm6/D#") << S("Dm6/D#") << S("Dm6/Eb");
    QTest::newRow("respelling F6/F#") << S("F6/F#") << S("F6/Gb");
    QTest::newRow("respelling Fm6/F#") << S("Fm6/F#") << S("Fm6/Gb");
    QTest::newRow("respelling G6/G#") << S("G6/G#") << S("G6/Ab");
    QTest::newRow("respelling Gm6/G#") << S("Gm6/G#") << S("Gm6/Ab");
    QTest::newRow("respelling A6/Ab") << S("A6/Ab") << S("A6/G#");
    QTest::newRow("respelling B6/Bb") << S("B6/Bb") << S("B6/A#");
    QTest::newRow("respelling D6/Db") << S("D6/Db") << S("D6/C#");
    QTest::newRow("respelling E6/Eb") << S("E6/Eb") << S("E6/D#");
    QTest::newRow("respelling G6/Gb") << S("G6/Gb") << S("G6/F#");
    QTest::newRow("respelling G7/D#") << S("G7/D#") << S("G7/Eb");
    QTest::newRow("respelling Gm7/D#") << S("Gm7/D#") << S("Gm7/Eb");
    QTest::newRow("respelling G/A#") << S("G/A#") << S("G/Bb");
    QTest::newRow("respelling Gm/A#") << S("Gm/A#") << S("Gm/Bb");
    QTest::newRow("respelling G/C#") << S("G/C#") << S("G/Db");
    QTest::newRow("respelling Gm/C#") << S("Gm/C#") << S("Gm/Db");
    QTest::newRow("respelling G/D#") << S("G/D#") << S("G/Eb");

    // Every major third as a bass.
    QTest::newRow("third of A") << S("A/3 C") << S("A/C# C");
    QTest::newRow("third of A#") << S("A#/3 C") << S("A#/D C");
    QTest::newRow("third of Bb") << S("Bb/3 C") << S("Bb/D C");
    QTest::newRow("third of B") << S("B/3 C") << S("B/D# C");
    QTest::newRow("third of C") << S("C/3 C") << S("C/E C");
    QTest::newRow("third of C#") << S("C#/3 C") << S("C#/F C");
    QTest::newRow("third of Db") << S("Db/3 C") << S("Db/F C");
    QTest::newRow("third of D") << S("D/3 C") << S("D/F# C");
    QTest::newRow("third of D#") << S("D#/3 C") << S("D#/G C");
    QTest::newRow("third of Eb") << S("Eb/3 C") << S("Eb/G C");
    QTest::newRow("third of E") << S("E/3 C") << S("E/G# C");
    QTest::newRow("third of F") << S("F/3 C") << S("F/A C");
    QTest::newRow("third of F#") << S("F#/3 C") << S("F#/A# C");
    QTest::newRow("third of Gb") << S("Gb/3 C") << S("Gb/Bb C");
    QTest::newRow("third of G") << S("G/3 C") << S("G/B C");
    QTest::newRow("third of G#") << S("G#/3 C") << S("G#/C C");
    QTest::newRow("third of Ab") << S("Ab/3 C") << S("Ab/C C");
}

void TestNormaliser::normaliseOnce()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // The full name is needed: inside the class the short one means this slot.
    QCOMPARE(kv::chords::normaliseOnce(input), expected);
}

void TestNormaliser::notationRepeatsUntilSettled_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("visits");

    // A line is listed once per pass, and the pass that changes nothing is listed as well. A
    // settled line therefore gives one entry equal to itself.
    QTest::newRow("unchanged line, one pass") << S("C   G") << QStringList{S("C   G")};
    QTest::newRow("one change, then settled") << S("A7M  D") << QStringList{S("A7+  D"), S("A7+  D")};
    // The rewrite of 7/11#/9 is two characters longer than its search text, so three blanks stand
    // before C after the first pass. The third pass repeats the second and ends the loop.
    QTest::newRow("three runs of 7/11#/9")
        << S("G7/11#/9  C")
        << QStringList{S("G(7/11+/9   C"), S("G(7/9#/9   C"), S("G(7/9#/9   C")};
}

void TestNormaliser::notationRepeatsUntilSettled()
{
    QFETCH(QString, line);
    QFETCH(QStringList, visits);

    QStringList seen;
    const QString result = normaliseNotation(line, &seen);
    QCOMPARE(seen, visits);
    // The result is what the last pass left, and asking for the list of passes must not change it,
    // as the next check shows.
    QCOMPARE(result, visits.last());
    QCOMPARE(normaliseNotation(line), result);
}

void TestNormaliser::notationSettlesOnRandomLines()
{
    // Lines built from chord-alphabet characters and common chord parts: the notation's
    // repeated use must reach a line that one more run leaves as it is.
    const QStringList parts = {S("A"), S("Bb"), S("C#"), S("D"), S("Eb"), S("F#"), S("G"), S("Ab"),
                               S("m"), S("7"), S("9"), S("/"), S("-"), S("+"), S("#"), S("b"),
                               S("sus"), S("dim"), S("add9"), S("(ad9)"), S("M"), S("11+"),
                               S("7/4"), S("(9)"), S("/3"), S("\u00BA"), S("\u00B0"), S("6"),
                               S("5"), S("4"), S("1"), S(")"), S("("), S("i"), S("S"), S("u"),
                               S("a"), S("d"), S(" "), S("  "), S("   ")};
    // Read up to its terminating zero, as no length is given.
    const QString alphabet = QString::fromUtf16(ChordAlphabet);
    // The fixed seed gives the same lines on every run, so a failing line comes up again.
    QRandomGenerator rng(20261218);
    for (int i = 0; i < 4000; ++i) {
        QString line;
        const int n = 1 + int(rng.bounded(24));
        for (int k = 0; k < n; ++k) {
            // About one character in four is a single one from the alphabet; the rest are chord
            // parts, which make real chords and rewrites more likely.
            if (rng.bounded(4) == 0)
                line += alphabet.at(int(rng.bounded(alphabet.size())));
            else
                line += parts.at(int(rng.bounded(parts.size())));
        }
        // Shows that the made-up line is one the chord-line test accepts, before anything is said
        // about its rewriting.
        QVERIFY2(IsChordLine(line), qPrintable(line));
        QStringList seen;
        const QString result = normaliseNotation(line, &seen);
        // The number of passes has to stay below 16; a line that went round in a circle would not
        // settle.
        QVERIFY2(seen.size() < 16, qPrintable(line));
        QCOMPARE(kv::chords::normaliseOnce(result), result);
        // A rewritten line has to be recognised as a chord line again, or a later use of the
        // notation would take it for lyrics.
        QVERIFY2(IsChordLine(result), qPrintable(line + S(" -> ") + result));
    }
}

void TestNormaliser::agreesWithPlainStepsOnRandomLines()
{
    // Short random texts over the characters the tables use, so that many rewrites fire,
    // one after the other, in one line.
    const QStringList parts = {S("A"), S("Bb"), S("C#"), S("D"), S("E"), S("F"), S("G#"), S("Ab"),
                               S("m"), S("7"), S("9"), S("/"), S("-"), S("+"), S("#"), S("b"),
                               S("sus"), S("dim"), S("ad"), S("d9"), S("(ad9)"), S("maj7"), S("11+"),
                               S("7/4"), S("(9)"), S("/3"), S("\u00BA"), S("6"), S("5"), S("4"),
                               S("1"), S(")"), S("("), S("M"), S(" "), S("  "), S("   "), S("\u00A7"),
                               S("Sus"), S("Dim"), S("Cb"), S("Fb"), S("Ad9"), S("Add9"), S("add9"),
                               S("9)"), S("\u00B0"), S("(b5)"), S("(b9)"), S("(11)"), S("11#"),
                               S("7M"), S("6/7"), S("/9"), S("#-"), S("Db"), S("Eb"), S("Gb")};
    // The seed is fixed here too, and the lines have one to twelve parts. Pieces such as "ad" and
    // "d9" are there to form a search text across a join: together they read "add9".
    QRandomGenerator rng(77);
    for (int i = 0; i < 4000; ++i) {
        QString line;
        const int n = 1 + int(rng.bounded(12));
        for (int k = 0; k < n; ++k)
            line += parts.at(int(rng.bounded(parts.size())));
        // The lines are not tested for being chord lines first: the two ways have to agree on
        // whatever text comes.
        QCOMPARE(kv::chords::normaliseOnce(line), referenceNormalise(line));
    }
}

void TestNormaliser::agreesWithPlainStepsOnEverySearchText()
{
    // Every search text of every step, alone, at the end, before and after other chords,
    // and without its trailing blanks (the end marker gives one back): a table row that
    // differs by one character, a missing row or rows out of order show here.
    const QList<std::pair<QString, QString>> &rules = plainSteps().rules;
    for (const auto &rule : rules) {
        const QString &search = rule.first;
        // The marker is not a chord spelling. Markers inside a text are met in the fixed rows and
        // in the random lines.
        if (search == S(" \u00A7"))
            continue;
        QString bare = search;
        // "sus " becomes "sus", which matches only if the end marker gives the blank back.
        while (bare.endsWith(u' '))
            bare.chop(1);
        // The chords around the search text may join with it into another rule. The last input
        // holds the bare text twice, so a rule must also work in the middle and at the end of one
        // line.
        const QStringList inputs = {search,         search + S("G"),      search + S("   D"),
                                    S("A ") + search, S("Em  ") + search + S("C"), bare,
                                    bare + S("  ") + bare};
        for (const QString &input : inputs)
            QCOMPARE(kv::chords::normaliseOnce(input), referenceNormalise(input));
    }
}

void TestNormaliser::rewritesKeepColumnsWhenBlanksAllow_data()
{
    QTest::addColumn<QString>("chord");
    QTest::addColumn<int>("followingBlanks");

    // With enough blanks after it, a chord's rewritten form is as long as the text it
    // replaces, so the chord after it stays in its column.
    QTest::newRow("C9") << S("C9") << 6;
    QTest::newRow("Am9") << S("Am9") << 6;
    QTest::newRow("F#add9") << S("F#add9") << 3;
    // One blank is enough here, because the replacement brings its own: "maj7 " and "7+   " have
    // the same length.
    QTest::newRow("Cmaj7") << S("Cmaj7") << 1;
    // Five characters and three blanks against seven and one: both are eight.
    QTest::newRow("Am/F#") << S("Am/F#") << 3;
}

void TestNormaliser::rewritesKeepColumnsWhenBlanksAllow()
{
    QFETCH(QString, chord);
    QFETCH(int, followingBlanks);

    // The tail of two chords is looked for as one piece, so it cannot be confused with a G or an
    // Em in the chord before it.
    const QString line = chord + blanks(followingBlanks) + S("G  Em");
    const QString out = kv::chords::normaliseOnce(line);
    QCOMPARE(out.indexOf(S("G  Em")), line.indexOf(S("G  Em")));
    // A line left as it was would keep its columns too, so the rewrite has to have happened.
    QVERIFY(out != line);
}

// Strings are all that is handled here, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestNormaliser)
#include "tst_normaliser.moc"
