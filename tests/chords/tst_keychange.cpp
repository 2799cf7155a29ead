// The key change of a whole notation: text and glyph run, without a window.
#include "fontstep.h"
#include "keychange.h"
#include "recordset.h"
#include "transposer.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace kv::chords;

namespace {

// Feeds small notations and glyph runs, built in memory, to changeKey, stepGlyphRun and
// buildNotationDocument, and compares the text, fonts and formats that come back. Most checks come
// in pairs: the _data slot fills a table and Qt Test calls the slot of the same name once per row.
// The round trips feed each result into the next step, so an error made on one step is carried on
// and shows at the end. The comparison with the chord database rests on initTestCase, which runs
// first and leaves the open recordset and its flag in the test object.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// The data tables carry directions and accidentals as int, and the tests turn them back into these
// values.
const KeyDirection Down = KeyDirection::Down;
const KeyDirection Up = KeyDirection::Up;
const Accidentals Sharps = Accidentals::Sharps;
const Accidentals Flats = Accidentals::Flats;

const QColor Blue(0, 0, 255);

// The font number goes in as a family name, which is what a key change replaces. Size and colour
// have defaults so that a test can vary one of them and leave the rest of the format equal.
DiagramGlyphItem glyph(QChar c, int font, double size = 98, QColor colour = Blue)
{
    QTextCharFormat f;
    f.setFontFamilies({diagramFontName(font)});
    f.setFontPointSize(size);
    f.setForeground(colour);
    return {c, f};
}

// A format without families gives an empty string here, because value(0) does not fail on an empty
// list.
QString fontOf(const DiagramGlyphItem &g) { return g.format.fontFamilies().toStringList().value(0); }

// "g@05 G@31": a run shown as glyph@font number.
QString describe(const GlyphRun &run)
{
    // Size and colour are not part of this form, so tests that care about them compare the formats
    // as well. Font 5 is padded to "05", and a family that is no diagram font shows as 00.
    QStringList out;
    for (const DiagramGlyphItem &g : run)
        out << QString(g.glyph) + u'@' + QString::number(diagramFontNumber(fontOf(g))).rightJustified(2, u'0');
    return out.join(u' ');
}

// Pass text with bare line feeds: a "\r\n" already in it would become "\r\r\n".
QString crlf(const char *lines) { return S(lines).replace(QStringLiteral("\n"), QStringLiteral("\r\n")); }

} // namespace

class TstKeyChange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lines_data();
    void lines();
    void spellings_data();
    void spellings();
    void fontSteps_data();
    void fontSteps();
    void repeatedGlyphsMerge();
    void glyphsKeepTheirFormat();
    void roundTrips_data();
    void roundTrips();
    void sameChordTypeOnTheNewRoot_data();
    void sameChordTypeOnTheNewRoot();
    void notationDocument();

private:
    // One recordset serves the four rows of the database test, and each lookup moves its current
    // record.
    kv::platform::Recordset m_db;
    bool m_dbOpen = false;
};

void TstKeyChange::initTestCase()
{
    const QString dir = qEnvironmentVariable("KV_DATA_DIR");
    // The empty check comes first so that an unset variable does not lead to an open at the root
    // of the file system.
    m_dbOpen = !dir.isEmpty() && m_db.open(dir + u'/' + kv::platform::ChordDatabaseFile);
    if (m_dbOpen) {
        m_db.setRecordSource(QStringLiteral(
            "Select Fname, Course, Mname, Refum, Refdois, Reftres, Refquatro, refcinco from Borrower"));
        // A query that fails counts as a database that is not open, so the later test has one flag
        // to look at.
        m_dbOpen = m_db.refresh();
    }
}

void TstKeyChange::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("chordLines"); // one digit per kept line: 1 chord line, 0 not

    // Chords keep their columns: G stands in column 4 and Am in column 8. F# is one character
    // longer than G, so one of the four blanks after it is taken up and G#m still starts in column
    // 8.
    QTest::newRow("chord line over a lyric line")
        << crlf("C   G   Am\nOde to joy, la la\n") << crlf("B   F#  G#m\nOde to joy, la la\n") << "10";
    // Six lines go in and two come out, so the flags have two digits. A line of blanks counts as
    // blank too.
    QTest::newRow("blank lines go")
        << crlf("\n   \nC\n\nla la la\n  \n") << crlf("B\nla la la\n") << "10";
    // A paragraph is one line, however wide: nothing of it is cut or moved twice.
    QTest::newRow("a very long chord line")
        << crlf(QByteArray("C ").repeated(400).append("G\n").constData())
        << crlf(QByteArray("B ").repeated(400).append("F#\n").constData()) << "1";
    QTest::newRow("blanks before the first chord stay, after the last go")
        << crlf("    C     G    \n") << crlf("    B     F#\n") << "1";
    // The last line is kept even without its line break.
    QTest::newRow("no final line break") << S("la\r\nC") << crlf("la\nB\n") << "01";
    // The line is judged as a whole: one lyric word is enough to leave the C in it alone.
    QTest::newRow("a lyric line with chord letters stays")
        << crlf("Amazing Grace, C major\n") << crlf("Amazing Grace, C major\n") << "0";
    // No line break is made up for empty text, and no line is reported.
    QTest::newRow("empty") << "" << "" << "";
}

void TstKeyChange::lines()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, chordLines);
    // The empty glyph run shows that the text is changed without needing diagrams.
    const KeyChange k = changeKey(text, {}, Down, Sharps);
    QCOMPARE(k.text, expected);
    QString flags;
    // The flags follow the order of the kept lines, so a line dropped or judged wrongly shows at
    // its own place.
    for (const NotationLine &l : k.lines)
        flags += l.chordLine ? u'1' : u'0';
    QCOMPARE(flags, chordLines);
}

void TstKeyChange::spellings_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("accidentals");
    QTest::addColumn<QString>("expected");

    const int down = int(Down), up = int(Up), sharps = int(Sharps), flats = int(Flats);
    // The names start three columns apart. Db fills one of the two blanks after D, so Eb still
    // starts in column 3. C and F step down to the naturals B and E whichever accidentals are
    // chosen.
    QTest::newRow("naturals down with flats")
        << "D  E  G  A  B  C  F" << down << flats << "Db Eb Gb Ab Bb B  E";
    QTest::newRow("naturals down with sharps")
        << "D  E  G  A  B  C  F" << down << sharps << "C# D# F# G# A# B  E";
    QTest::newRow("Bb down") << "Bb" << down << flats << "A";
    QTest::newRow("A up with flats") << "A" << up << flats << "Bb";
    QTest::newRow("A up with sharps") << "A" << up << sharps << "A#";
    // Root and bass both move: C to B and E to Eb.
    QTest::newRow("slash chord down with flats") << "C/E" << down << flats << "B/Eb";
    // The accidentals choose how the result is spelled, not what is read: D# is understood
    // although flats are asked for.
    QTest::newRow("D#m up") << "D#m" << up << flats << "Em";
}

void TstKeyChange::spellings()
{
    QFETCH(QString, line);
    QFETCH(int, direction);
    QFETCH(int, accidentals);
    QFETCH(QString, expected);
    // The line break is added on both sides because changeKey ends a kept line with one.
    const KeyChange k = changeKey(line + QStringLiteral("\r\n"), {}, KeyDirection(direction),
                                  accidentals == int(Sharps) ? Sharps : Flats);
    QCOMPARE(k.text, expected + QStringLiteral("\r\n"));
}

void TstKeyChange::fontSteps_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("accidentals");
    QTest::addColumn<int>("expected");

    // Fonts come in pairs per root spelling, from 1 and 2 for A to 33 and 34 for Ab. A half step
    // below A wraps to the end of the row: G# is 31, Ab is 33.
    QTest::newRow("01 down with sharps") << 1 << int(Down) << int(Sharps) << 31;
    QTest::newRow("01 down with flats") << 1 << int(Down) << int(Flats) << 33;
    // The second font of a pair leads to the second font of the new pair: 34 is Ab, and one step
    // up is A, whose second font is 2.
    QTest::newRow("34 up") << 34 << int(Up) << int(Sharps) << 2;
    QTest::newRow("08 down with flats") << 8 << int(Down) << int(Flats) << 6;
}

void TstKeyChange::fontSteps()
{
    QFETCH(int, font);
    QFETCH(int, direction);
    QFETCH(int, accidentals);
    QFETCH(int, expected);
    const GlyphRun out = stepGlyphRun({glyph(u'g', font)}, KeyDirection(direction),
                                      accidentals == int(Sharps) ? Sharps : Flats);
    // The size is compared first, since a failed QCOMPARE leaves the function before out[0] is
    // read.
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].glyph, QChar(u'g'));
    QCOMPARE(fontOf(out[0]), diagramFontName(expected));
}

void TstKeyChange::repeatedGlyphsMerge()
{
    // C# (fonts 11, 12) and Db (13, 14) with the same shape both become C (9, 10).
    const GlyphRun in = {glyph(u'g', 11), glyph(u'x', 7), glyph(u'g', 13), glyph(u'x', 7, 98),
                         glyph(u'x', 7, 72), glyph(u'x', 7, 98, Qt::red), glyph(u'g', 12)};
    // Seven items become five. Font 13 turns into 9 and repeats the first g, and the second x at
    // 98 points repeats the first x. Both are dropped although other glyphs stand between them and
    // their twins, and the first of each keeps its place.
    const GlyphRun out = stepGlyphRun(in, Down, Flats);
    // The same character at another size or colour, or in the other font of the pair, stays.
    QCOMPARE(describe(out), QStringLiteral("g@09 x@05 x@05 x@05 g@10"));
    // The three x look alike in describe, so size and colour tell which ones were kept and in what
    // order.
    QCOMPARE(out[1].format.fontPointSize(), 98.0);
    QCOMPARE(out[2].format.fontPointSize(), 72.0);
    QCOMPARE(out[3].format.foreground().color(), QColor(Qt::red));
}

void TstKeyChange::glyphsKeepTheirFormat()
{
    // Bold stands for a property that the step has no reason to touch; E in font 21 goes up to F
    // in font 23.
    DiagramGlyphItem bold = glyph(u'v', 21);
    bold.format.setFontWeight(QFont::Bold);
    QTextCharFormat courier;
    courier.setFontFamilies({QStringLiteral("Courier New")});
    const GlyphRun out = stepGlyphRun({bold, {u'q', courier}}, Up, Sharps);
    QCOMPARE(describe(out), QStringLiteral("v@23 q@00"));
    QCOMPARE(out[0].format.fontWeight(), int(QFont::Bold));
    QCOMPARE(out[0].format.foreground().color(), Blue);
    // A character in a font that is no diagram font stays as it is.
    QCOMPARE(fontOf(out[1]), QStringLiteral("Courier New"));
}

void TstKeyChange::roundTrips_data()
{
    QTest::addColumn<int>("accidentals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("fonts");

    // Twelve half steps up, then twelve down, give the notation back exactly when its notes
    // are spelled the chosen way and its chords stand at least three blanks apart. Spellings
    // of the other kind come back enharmonically (with sharps, Bb returns as A#, as every
    // sharp or flat becomes a natural on the way), and chords closer together can be pushed
    // right by one column on a step and keep that place.
    QTest::newRow("sharps") << int(Sharps)
        << crlf("C     G#m   A7/9   F#/A#\nSing the first verse\n   D#4/7    E7+   B\n")
        << QList<int>{9, 31, 1, 25, 17, 21, 7};
    // The fonts follow the roots of the chords in reading order: 9 for C, 33 for Ab, 1 for A, 27
    // for Gb, 19 for Eb, 21 for E and 7 for B.
    QTest::newRow("flats") << int(Flats)
        << crlf("C     Abm   A7/9   Gb/Bb\nSing the first verse\n   Eb4/7    E7+   B\n")
        << QList<int>{9, 33, 1, 27, 19, 21, 7};
}

void TstKeyChange::roundTrips()
{
    QFETCH(int, accidentals);
    QFETCH(QString, text);
    QFETCH(QList<int>, fonts);
    const Accidentals a = accidentals == int(Sharps) ? Sharps : Flats;
    GlyphRun run;
    // Seven different characters keep two items from becoming equal on the way and merging. A
    // longer font list needs more characters here.
    const QString glyphs = QStringLiteral("gxtvrkn");
    for (int i = 0; i < fonts.size(); ++i)
        run << glyph(glyphs[i], fonts[i] + (i % 2)); // both fonts of a pair take part

    QString t = text;
    GlyphRun g = run;
    // The second direction starts from the result of the first, which has just been shown to equal
    // the start.
    for (KeyDirection d : {Up, Down}) {
        for (int i = 0; i < 12; ++i) {
            const KeyChange k = changeKey(t, g, d, a);
            t = k.text;
            g = k.glyphs;
            // Checked on each step, so a merge is reported where it happens and not after twelve
            // steps.
            QCOMPARE(g.size(), run.size());
        }
        QCOMPARE(t, text); // twelve half steps are an octave
        QCOMPARE(describe(g), describe(run));
    }
    // describe compares glyph and font; this compares the whole format, with size and colour.
    for (int i = 0; i < run.size(); ++i)
        QCOMPARE(g[i].format, run[i].format);
}

void TstKeyChange::sameChordTypeOnTheNewRoot_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("accidentals");
    for (int d : {int(Down), int(Up)})
        for (int a : {int(Sharps), int(Flats)})
            QTest::newRow(qPrintable(QStringLiteral("%1 with %2")
                                         .arg(d == int(Down) ? "down" : "up", a == int(Sharps) ? "sharps" : "flats")))
                << d << a;
}

void TstKeyChange::sameChordTypeOnTheNewRoot()
{
    // Without the database the test fails and is not skipped, so a missing KV_DATA_DIR cannot pass
    // unnoticed.
    if (!m_dbOpen)
        QFAIL("the chord database in KV_DATA_DIR could not be opened");
    QFETCH(int, direction);
    QFETCH(int, accidentals);
    const KeyDirection d = KeyDirection(direction);
    const Accidentals a = accidentals == int(Sharps) ? Sharps : Flats;

    // A notation of chords of many types on the roots of both spellings, each found in the
    // database, with one diagram per chord as Create Chord Notation appends them.
    const QStringList types = {"", "m", "7", "m7", "7+", "6", "m6", "6/9", "(add9)", "7/9",
                               "4", "4/7", "5#", "5b/7", "m5b/7", "\u00B0", "7/9b", "m7+"};
    // Five roots with eighteen types give ninety chords. The roots are naturals or spelled in the
    // chosen way, as the steps will spell them.
    const QStringList roots = a == Sharps ? QStringList{"A", "C#", "E", "F#", "G"}
                                          : QStringList{"Bb", "D", "Eb", "F", "Ab"};
    auto lookUp = [this](const QString &chord, DiagramGlyphItem *out) {
        // The search begins from the first record, so a lookup does not depend on where the one
        // before it stopped. The name is searched for in upper case: Am7 as AM7.
        if (!m_db.moveFirst() || !m_db.findFname(chord.toUpper()))
            return false;
        const QString g = m_db.fieldText(QStringLiteral("Refum")).value_or(QString());
        const QString m = m_db.fieldText(QStringLiteral("Mname")).value_or(QString());
        // A missing field has become an empty string and is refused here. Mname has to be two
        // characters, which are read as the font number: "09" gives 9.
        if (g.isEmpty() || m.size() != 2)
            return false;
        *out = glyph(g.at(0), m.toInt());
        return true;
    };
    // chords[i] and run[i] belong together throughout, because both are filled in the same pass.
    QString text;
    GlyphRun run;
    QStringList chords;
    for (const QString &root : roots) {
        QStringList line;
        for (const QString &type : types) {
            DiagramGlyphItem g;
            QVERIFY2(lookUp(root + type, &g), qPrintable(root + type));
            line << root + type;
            chords << root + type;
            run << g;
        }
        // Three blanks between chords leave room for names that grow, and the lyric line shows
        // that text between chord lines does not disturb the glyph order.
        text += line.join(QStringLiteral("   ")) + QStringLiteral("\r\nla la la\r\n");
    }

    for (int step = 1; step <= 12; ++step) {
        const KeyChange k = changeKey(text, run, d, a);
        // This has to hold before the loop below uses one index for the chords and for the glyphs.
        QCOMPARE(k.glyphs.size(), run.size()); // no two chords of the fixture meet
        for (int i = 0; i < chords.size(); ++i) {
            // The expected diagram is found by another way than the one under test: the name is
            // transposed alone and looked up, while changeKey has moved the font of the old
            // diagram.
            chords[i] = TransposeNotes(chords[i], d, a);
            DiagramGlyphItem expected;
            QVERIFY2(lookUp(chords[i], &expected), qPrintable(chords[i]));
            QVERIFY2(k.glyphs[i].glyph == expected.glyph && fontOf(k.glyphs[i]) == fontOf(expected),
                     qPrintable(QStringLiteral("step %1, %2: %3 in %4, the database has %5 in %6")
                                    .arg(step).arg(chords[i], k.glyphs[i].glyph, fontOf(k.glyphs[i]),
                                         expected.glyph, fontOf(expected))));
            QVERIFY(k.text.contains(chords[i]));
        }
        // The next step starts from this result, so after twelve steps the chords have passed
        // through the whole octave.
        text = k.text;
        run = k.glyphs;
    }
}

void TstKeyChange::notationDocument()
{
    QTextCharFormat base;
    base.setFontFamilies({QStringLiteral("Lucida Console")});
    base.setFontPointSize(10);
    base.setForeground(QColor(Qt::black));
    const KeyChange k = changeKey(crlf("C   G\nla la\n"), {glyph(u'g', 9), glyph(u'v', 29)}, Down, Sharps);
    QTextDocument doc;
    buildNotationDocument(doc, k.lines, base, k.glyphs);
    // One block for each of the two lines, and one block for the glyph run after them.
    QCOMPARE(doc.blockCount(), 3);
    QTextBlock b = doc.begin();
    QCOMPARE(b.text(), QStringLiteral("B   F#"));
    QCOMPARE(b.begin().fragment().charFormat().foreground().color(), ChordLineColor);
    // The chord line differs from the base format in colour while its family stays; the lyric line
    // below has to equal the base in full.
    QCOMPARE(b.begin().fragment().charFormat().fontFamilies(), base.fontFamilies());
    b = b.next();
    QCOMPARE(b.text(), QStringLiteral("la la"));
    QCOMPARE(b.begin().fragment().charFormat(), base);
    b = b.next();
    QCOMPARE(b.text(), QStringLiteral("gv"));
    // glyphRunOf covers the whole document. The first 11 items are the characters of the text, 6
    // in "B   F#" and 5 in "la la"; the breaks between blocks are not counted.
    QCOMPARE(describe(glyphRunOf(doc).mid(11)), QStringLiteral("g@07 v@25"));
}

// The application object made here has to exist before fonts and text documents are used.
QTEST_MAIN(TstKeyChange)
#include "tst_keychange.moc"
