// The chord-line test over the chord alphabet.
#include "chordline.h"

#include <QtTest>

using namespace kv::chords;

namespace {
// A degree sign in a narrow literal arrives as two UTF-8 bytes and becomes one QChar here, so the
// per-character checks see the sign itself.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

class TestChordLine : public QObject
{
    Q_OBJECT

private slots:
    void isChordLine_data();
    void isChordLine();
    void alphabetMembers_data();
    void alphabetMembers();
    void trimsBlanksOnly_data();
    void trimsBlanksOnly();
};

// The rule under test is per character, not chord grammar: a line passes when it holds no
// character outside the alphabet, whatever the order of its characters.
void TestChordLine::isChordLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("chordLine");

    QTest::newRow("chords separated by blanks") << S("Am7   G/B   C(add9)") << true;
    QTest::newRow("half-diminished") << S("F#m5b/7") << true;
    QTest::newRow("degree sign") << S("D\u00B0") << true;
    QTest::newRow("masculine ordinal") << S("D\u00BA") << true;
    QTest::newRow("dash minor") << S("C-7") << true;
    QTest::newRow("sus") << S("Asus") << true;
    QTest::newRow("Dim and Sus") << S("CDim  GSus") << true;
    QTest::newRow("all signs") << S("A#+(9)/-") << true;
    // Not a chord, yet a, m, d and the blank are all members, so the expected answer is true.
    QTest::newRow("lyric of member letters") << S("a mad dad") << true;
    QTest::newRow("chord between blanks") << S("   Em   ") << true;
    // With no characters there is none outside the alphabet, so a null line passes, just as one of
    // blanks alone does.
    QTest::newRow("empty line") << QString() << true;
    QTest::newRow("five blanks") << S("     ") << true;

    QTest::newRow("digit 2") << S("C2") << false;
    QTest::newRow("digit 8") << S("G7/B8") << false;
    QTest::newRow("digit 0") << S("C10") << false;
    QTest::newRow("letter j") << S("Cmaj7") << false;
    QTest::newRow("N.C.") << S("N.C.") << false;
    // S is a member, but u only in lower case.
    QTest::newRow("upper-case SUS") << S("SUS") << false;
    QTest::newRow("upper-case I") << S("DIM") << false;
    QTest::newRow("TAB between chords") << S("C\tG") << false;
    QTest::newRow("TAB before a chord") << S("\tC") << false;
    QTest::newRow("TAB after a chord") << S("C\t") << false;
    QTest::newRow("non-breaking space between chords") << S("C\u00A0G") << false;
    QTest::newRow("non-breaking space at the end") << S("Am\u00A0") << false;
    QTest::newRow("lyric line") << S("Hello darkness my old friend") << false;
    QTest::newRow("section sign") << S("C \u00A7") << false;
    QTest::newRow("comma") << S("C, G") << false;
    // The carriage return is no member either, so a caller has to cut the line break off before
    // asking.
    QTest::newRow("carriage return") << S("C G\r") << false;
}

void TestChordLine::isChordLine()
{
    QFETCH(QString, line);
    QFETCH(bool, chordLine);
    QCOMPARE(IsChordLine(line), chordLine);
    QCOMPARE(IsChordLine(QStringView(line)), chordLine);
}

void TestChordLine::alphabetMembers_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("members");

    QTest::newRow("blank") << S(" ") << true;
    QTest::newRow("note letters") << S("ABCDEFG") << true;
    QTest::newRow("digits") << S("1345679") << true;
    QTest::newRow("signs") << S("#/+()-") << true;
    QTest::newRow("degree signs") << S("\u00B0\u00BA") << true;
    QTest::newRow("other letters") << S("mbiSusMad") << true;
    QTest::newRow("missing digits") << S("028") << false;
    // M and S are left out because they are members; the next row leaves out a, b, d, i, m, s and
    // u for the same reason.
    QTest::newRow("letters H to Z") << S("HIJKLNOPQRTUVWXYZ") << false;
    QTest::newRow("other lower-case letters") << S("cefghjklnopqrtvwxyz") << false;
    QTest::newRow("punctuation") << S(".,;:!?'\"&*~_=") << false;
    QTest::newRow("white space other than the blank") << S("\t\r\n\u00A0\u2009") << false;
    // Sharp, flat, en dash and ring above resemble #, b, - and the degree sign, but their code
    // points differ and must be refused.
    QTest::newRow("lookalikes") << S("\u266F\u266D\u2013\u02DA") << false;
}

void TestChordLine::alphabetMembers()
{
    QFETCH(QString, characters);
    QFETCH(bool, members);
    for (QChar c : characters)
        QVERIFY2(isChordAlphabetMember(c) == members, qPrintable(QString(c)));
    // The count must be the full length or 0, so a row may hold members or non-members but not a
    // mix.
    QCOMPARE(chordAlphabetCount(characters), members ? characters.size() : 0);
}

void TestChordLine::trimsBlanksOnly_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<int>("memberCount");

    QTest::newRow("blanks both sides") << S("   Em   ") << S("Em") << 2;
    QTest::newRow("blanks only") << S("     ") << QString() << 0;
    // Trimming takes the first blank and stops at the TAB; the TAB is no member, so only C is
    // counted.
    QTest::newRow("TAB stays") << S(" \tC ") << S("\tC") << 1;
    QTest::newRow("non-breaking space stays") << S("\u00A0C\u00A0") << S("\u00A0C\u00A0") << 1;
    // Blanks are members: C, two blanks and G make 4 once the outer ones are gone.
    QTest::newRow("inner blanks stay") << S(" C  G ") << S("C  G") << 4;
}

void TestChordLine::trimsBlanksOnly()
{
    QFETCH(QString, line);
    QFETCH(QString, trimmed);
    QFETCH(int, memberCount);
    const QStringView t = trimBlanks(line);
    QCOMPARE(t.toString(), trimmed);
    QCOMPARE(chordAlphabetCount(t), qsizetype(memberCount));
}

QTEST_APPLESS_MAIN(TestChordLine)
#include "tst_chordline.moc"
