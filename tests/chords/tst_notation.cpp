// Create Chord Notation as a function over a document: line taking, the walk, the chord
// list, the lookup over a small chord table and the written notation.
#include "chordlookup.h"
#include "notation.h"
#include "recordset.h"

#include <QAbstractTextDocumentLayout>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <map>

using namespace kv::chords;

namespace {

// Feeds small songs through the notation code and compares lines, chords, looks and written output
// with expected values. For table-driven tests, a slot ending in _data fills rows and the slot of
// the same name runs once per row. The notation tests mostly build a document with song(), pass it
// to createNotation with an in-memory lookup, and read the result through texts() and lookOf().
// The last three tests use a RecordsetLookup instead, the first two over SQLite files that
// initTestCase must have created beforehand.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// A chord table in memory: key -> diagram.
class FakeLookup : public ChordLookup
{
public:
    std::map<QString, ChordDiagram> table;
    // Keeps the searched keys in call order, misses included, so a test can see both the spelling
    // of a key and whether a repeated chord was asked for twice.
    QStringList asked;
    // Makes begin() fail while the table stays filled, so an empty result then comes from the
    // failure and not from missing entries.
    bool fails = false;
    bool begin(QString *error) override
    {
        if (fails && error)
            *error = QStringLiteral("unreadable");
        return !fails;
    }
    // The match is exact, so table keys must be in the upper-case form that createNotation asks
    // for: "Am" is looked up as "AM". On a miss *d is left as it was, and the error argument goes
    // unused because this lookup has no failing outcome here.
    Outcome find(const QString &key, ChordDiagram *d, QString *) override
    {
        asked << key;
        const auto it = table.find(key);
        if (it == table.end())
            return Outcome::NotFound;
        *d = it->second;
        return Outcome::Found;
    }
};

// Returned by value, so a test can change its copy or read its own asked list without touching
// another test. G and D share the glyph g but differ in font, and BB7/D is present while BB7 is
// not; several expectations below rest on these two points.
FakeLookup commonChords()
{
    FakeLookup l;
    l.table[QStringLiteral("C(ADD9)")] = {u'a', QStringLiteral("Korvella 09")};
    l.table[QStringLiteral("G")] = {u'g', QStringLiteral("Korvella 29")};
    l.table[QStringLiteral("AM")] = {u'b', QStringLiteral("Korvella 01")};
    l.table[QStringLiteral("D")] = {u'g', QStringLiteral("Korvella 15")};
    l.table[QStringLiteral("G#M")] = {u'c', QStringLiteral("Korvella 31")};
    l.table[QStringLiteral("BB7/D")] = {u'd', QStringLiteral("Korvella 05")};
    return l;
}

// A song as plain text in one font; CR LF or LF end lines.
std::unique_ptr<QTextDocument> song(const QString &text, qreal width = -1,
                                    const QString &family = QStringLiteral("DejaVu Sans Mono"))
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(10);
    QString t = text;
    // A final line end leaves an empty last block in the document. The expected results have no
    // paragraph for it, because blank lines are dropped on the way.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    c.insertText(t, f);
    // The default width of -1 turns wrapping off, so a paragraph is one display line. Tests that
    // need wrapped lines pass a positive width.
    doc->setTextWidth(width);
    return doc;
}

QStringList texts(const NotationResult &r)
{
    QStringList out;
    for (const NotationParagraph &p : r.paragraphs)
        out << p.text;
    return out;
}

// Turns the look values into readable digits, one per character of the text: 0 plain, 1 chord
// line, 2 chord not found. "Bb7  G#m" with Bb7 unknown reads 22211111.
QByteArray lookOf(const NotationParagraph &p)
{
    QByteArray out;
    for (char c : p.look)
        out.append(char('0' + c));
    return out;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, after initTestCase, and takes a
// _data slot as the row source of its namesake rather than as a test.
class TestNotation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void countWords_data();
    void countWords();
    void diagramFontNames_data();
    void diagramFontNames();
    void takeLinesBlanksGlyphsAndExpandsTabs();
    void takeLinesFollowsTheLayout();
    void lineBreakerAgreesWithTheDocumentLayout_data();
    void lineBreakerAgreesWithTheDocumentLayout();
    void keptLinesDropEmptyAndBlankLines_data();
    void keptLinesDropEmptyAndBlankLines();

    void walk_data();
    void walk();
    void wideChordLineIsWalkedPartByPart();
    void lookupSortsTheChords();
    void unreadableTableLeavesNothingFound();
    void notFoundMarking_data();
    void notFoundMarking();
    void writtenNotationLooks();
    void secondRunKeepsOneDiagramLine();

    void tableLookup_data();
    void tableLookup();
    void emptyTableFindsNothing();
    void closedDatabaseFails();

private:
    // The directory is deleted together with this object, so the database files outlast all the
    // test slots.
    QTemporaryDir m_dir;
    QString m_db, m_emptyDb;
};

// Builds two databases with the same table: m_db gets records, m_emptyDb none. A QVERIFY that
// fails here leaves the slot at once, and Qt Test then does not run the other tests.
void TestNotation::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = m_dir.filePath(QStringLiteral("chords.db"));
    m_emptyDb = m_dir.filePath(QStringLiteral("empty.db"));
    for (const QString &path : {m_db, m_emptyDb}) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral(
            "CREATE TABLE Borrower (Fname TEXT, Course TEXT, Mname TEXT, Refum TEXT, Refdois TEXT,"
            " Reftres TEXT, Refquatro TEXT, refcinco TEXT)")));
        if (path == m_db) {
            // Values stand in column order. The lookup tests depend on three of them: Fname is the
            // key, Mname the font number and Refum the glyph. The first record therefore gives
            // glyph g in "Korvella 01".
            const char *rows[][8] = {
                {"A", "A major", "01", "g", "h", "i", "j", "k"},
                {"AM", "A minor", "01", "bc", "§", "§", "§", "§"},
                {"C", "C major", "09", "", "h", "§", "§", "§"},   // no first glyph
                {"D", "D major", "", "g", "h", "§", "§", "§"},    // no font number
                {"E", "E major", "21", "g", "h", "§", "§", "§"},
            };
            for (auto &r : rows) {
                q.prepare(QStringLiteral("INSERT INTO Borrower VALUES (?,?,?,?,?,?,?,?)"));
                // An empty C string becomes an empty but non-null QString, so the records C and D
                // hold empty text. That keeps them distinct from record F, whose font number is
                // NULL.
                for (const char *v : r)
                    q.addBindValue(QString::fromUtf8(v));
                QVERIFY(q.exec());
            }
            // A record whose font number is NULL.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Borrower (Fname, Course, Refum) VALUES ('F', 'F major', 'g')")));
        }
        db.close();
        // The handle has to be dropped before removeDatabase, which warns when a copy of the
        // connection is still held. Removing the name lets the next pass of the loop add "fixture"
        // again for the other file.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }
}

// The count and the list follow different rules: the count takes in the last word and empty words
// between separators, while the list leaves both out and names a repeated word once. Text that is
// empty or all blanks counts as -1.
void TestNotation::countWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("build");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("empty") << QString() << true << -1 << QStringList();
    QTest::newRow("blanks only") << S("    ") << true << -1 << QStringList();
    QTest::newRow("one word") << S("Am") << true << 1 << QStringList();
    QTest::newRow("last word is not recorded") << S("Am G") << true << 2 << QStringList{"Am"};
    // The section sign serves as a closing word: it is the one left off the list, so the real last
    // word gets listed. The count of 4 is C, G, C and the sign; the leading blank adds nothing.
    QTest::newRow("end marker") << S(" C G C \u00A7") << true << 4 << QStringList{"C", "G"};
    // The count of 6 is C, two empty words from the three blanks, G, one empty word from the two
    // blanks, and the sign.
    QTest::newRow("repeated separators record the empty word once, not listed")
        << S("C   G  \u00A7") << true << 6 << QStringList{"C", "G"};
    QTest::newRow("comma and full stop after a digit stay") << S("1,5 2.5 x") << true << 3
                                                           << QStringList{"1,5", "2.5"};
    QTest::newRow("comma and full stop after a letter go") << S("a,b c. d") << true << 3
                                                          << QStringList{"ab", "c"};
    QTest::newRow("dropped signs") << S("don't! \"go\"? x") << true << 3
                                   << QStringList{"dont", "go"};
    QTest::newRow("CR ends a word, LF is dropped") << S("ab\r\ncd\re") << true << 3
                                                   << QStringList{"ab", "cd"};
    // The LF is dropped without ending the word, and the CR right after it is then kept as a
    // character. That leaves two words, "ab\rcd" and "x", the second unlisted because it is last.
    QTest::newRow("CR after LF is part of the word") << S("ab\n\rcd x") << true << 2
                                                     << QStringList{"ab\rcd"};
    QTest::newRow("no list") << S("a b c") << false << 3 << QStringList();
    QTest::newRow("first-seen order") << S(" G D G Am D \u00A7") << true << 6
                                      << QStringList{"G", "D", "Am"};
}

void TestNotation::countWords()
{
    QFETCH(QString, text);
    QFETCH(bool, build);
    QFETCH(int, count);
    QFETCH(QStringList, words);
    // Starts empty, so the row with build set to false also shows that CountWords adds nothing to
    // it.
    QStringList list;
    QCOMPARE(CountWords(text, build, &list, 0), count);
    QCOMPARE(list, words);
}

// The rows pin the edges of the rule: one blank after the name, then one or two digits with a
// value above 0 and below 35. "010" is refused for its length although its value would fit.
void TestNotation::diagramFontNames_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("diagram");
    QTest::newRow("two digits") << S("Korvella 05") << true;
    QTest::newRow("one digit") << S("Korvella 5") << true;
    QTest::newRow("34") << S("Korvella 34") << true;
    QTest::newRow("35") << S("Korvella 35") << false;
    QTest::newRow("00") << S("Korvella 00") << false;
    QTest::newRow("0") << S("Korvella 0") << false;
    QTest::newRow("three digits") << S("Korvella 010") << false;
    QTest::newRow("no number") << S("Korvella ") << false;
    QTest::newRow("other font") << S("Lucida Console") << false;
    QTest::newRow("no blank") << S("Korvella05") << false;
}

void TestNotation::diagramFontNames()
{
    QFETCH(QString, family);
    QFETCH(bool, diagram);
    QCOMPARE(isDiagramFontName(family), diagram);
}

// A TAB advances to the next multiple of six columns: a leading one gives six blanks, and after
// "Am" it gives four. Characters in a diagram font become one blank each, so "abcd" turns into
// four blanks, while x stays because "Korvella 35" is not a diagram font.
void TestNotation::takeLinesBlanksGlyphsAndExpandsTabs()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("DejaVu Sans Mono")});
    QTextCharFormat one = plain, two = plain, other = plain;
    one.setFontFamilies({QStringLiteral("Korvella 5")});
    two.setFontFamilies({QStringLiteral("Korvella 05")});
    other.setFontFamilies({QStringLiteral("Korvella 35")});
    c.insertText(QStringLiteral("\tC\n"), plain);
    c.insertText(QStringLiteral("Am\tG\n"), plain);
    c.insertText(QStringLiteral("ab"), one);
    c.insertText(QStringLiteral("cd"), two);
    c.insertText(QStringLiteral("x"), other);
    c.insertText(QStringLiteral("\n"), plain);
    c.insertText(QStringLiteral("one"), plain);
    // U+2028 breaks the line without starting a new block, so one block must yield the two lines
    // "one" and "two".
    c.insertText(QString(QChar(0x2028)), plain);
    c.insertText(QStringLiteral("two"), plain);
    const QStringList lines = takeLines(doc);
    QCOMPARE(lines, (QStringList{S("      C"), S("Am    G"), S("    x"), S("one"), S("two")}));
}

void TestNotation::takeLinesFollowsTheLayout()
{
    // A paragraph too wide for the document's width gives one line per display line.
    const QString wide = QString(QStringLiteral("Am   ")).repeated(40).trimmed();
    auto doc = song(wide + QStringLiteral("\nla"), 300);
    const QStringList lines = takeLines(*doc);
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines.last(), S("la"));
    // Joining without a separator must give back the whole paragraph, which shows that blanks at a
    // break stay in their display line and no character is lost or doubled.
    QCOMPARE(lines.mid(0, lines.size() - 1).join(QString()), wide);
    for (const QString &l : lines.mid(0, lines.size() - 1))
        QVERIFY(l.size() < wide.size());
}

// The rows hold no line starts because these depend on the fonts installed. The test reads them
// from the document's own layout instead.
void TestNotation::lineBreakerAgreesWithTheDocumentLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::newRow("fits") << S("C   G   Am   F") << 400.0;
    QTest::newRow("chords wider than the box") << QString(QStringLiteral("C(add9)   ")).repeated(12) << 300.0;
    QTest::newRow("no blank to break at") << QString(QStringLiteral("x")).repeated(120) << 250.0;
    QTest::newRow("just at the edge") << QString(QStringLiteral("G ")).repeated(24) << 200.0;
}

void TestNotation::lineBreakerAgreesWithTheDocumentLayout()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFont font(QStringLiteral("Lucida Console"));
    font.setPointSizeF(10);
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setPlainText(text);
    doc.setTextWidth(width);
    // Asking for the last block's rectangle makes the layout work through the document to its end.
    // Layout can be lazy, so reading the line count without this could find lines not yet made.
    doc.documentLayout()->blockBoundingRect(doc.lastBlock());
    QList<int> expected;
    const QTextLayout *lay = doc.firstBlock().layout();
    for (int i = 0; i < lay->lineCount(); ++i)
        expected << lay->lineAt(i).textStart();
    // The document keeps its margin free on both sides, so the breaker gets the width less twice
    // the margin: with Qt's default of 4, a width of 300 leaves 292. It takes the document's own
    // text option so that both sides wrap by the same mode.
    const LineBreaker breaker(font, width - 2 * doc.documentMargin(), doc.defaultTextOption());
    QCOMPARE(breaker.lineStarts(text), expected);
}

// Lines with text come back unchanged, outer blanks included. When nothing is left, the result is
// one line holding a single blank, so later steps have at least one line to work on.
void TestNotation::keptLinesDropEmptyAndBlankLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("second line empty") << QStringList{"A", "", "B"} << QStringList{"A", "B"};
    QTest::newRow("blank lines go") << QStringList{"   ", "A", "  "} << QStringList{"A"};
    QTest::newRow("blank lines only") << QStringList{"", "   ", ""} << QStringList{" "};
    QTest::newRow("nothing") << QStringList{} << QStringList{" "};
    QTest::newRow("blanks round text stay") << QStringList{"  Em  "} << QStringList{"  Em  "};
}

void TestNotation::keptLinesDropEmptyAndBlankLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, kept);
    QCOMPARE(keptLines(lines), kept);
}

// The visit counts fit one visit for a chord line that stays as it is, one more after each
// rewriting of the line, and none for a lyric line.
void TestNotation::walk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("notation");
    QTest::addColumn<QByteArrayList>("looks"); // per paragraph: 1 chord line, 0 plain
    QTest::addColumn<QStringList>("chords");
    QTest::addColumn<int>("visits");

    QTest::newRow("chord line over a lyric line")
        << S("C9      G\r\nHello there\r\n") << QStringList{"C(add9) G", "Hello there"}
        << QByteArrayList{"1", "0"} << QStringList{"C(add9)", "G"} << 2;
    // Two rewritings and a last visit that changes nothing make three, and both intermediate
    // spellings enter the chord list. The trailing blank fills the place lost when the nine
    // characters of "G(7/11+/9" shrink to eight.
    QTest::newRow("line visited three times")
        << S("G7/11#/9\r\n") << QStringList{"G(7/9#/9 "} << QByteArrayList{"1"}
        << QStringList{"G(7/11+/9", "G(7/9#/9"} << 3;
    QTest::newRow("chord used on several lines is listed once")
        << S("Am   G\r\nla la\r\nG  Am  D\r\n") << QStringList{"Am   G", "la la", "G  Am  D"}
        << QByteArrayList{"1", "0", "1"} << QStringList{"Am", "G", "D"} << 2;
    QTest::newRow("blank lines go") << S("\r\n  \r\nAm\r\n\r\n   \r\nla\r\n\r\n")
                                    << QStringList{"Am", "la"} << QByteArrayList{"1", "0"}
                                    << QStringList{"Am"} << 1;
    // The single blank line kept in place of nothing is treated as a chord line, hence look 1 and
    // one visit, though it adds no chord.
    QTest::newRow("blank lines only") << S("\r\n   \r\n\r\n") << QStringList{" "}
                                      << QByteArrayList{"1"} << QStringList{} << 1;
    QTest::newRow("empty document") << QString() << QStringList{" "} << QByteArrayList{"1"}
                                    << QStringList{} << 1;
    QTest::newRow("no chord lines") << S("Hello there\r\nmy old friend\r\n")
                                    << QStringList{"Hello there", "my old friend"}
                                    << QByteArrayList{"0", "0"} << QStringList{} << 0;
    // With stops every six columns, C, G and Am land in columns 0, 6 and 12.
    QTest::newRow("TABs") << S("C\tG\tAm\r\n\tla\r\n") << QStringList{"C     G     Am", "      la"}
                          << QByteArrayList{"1", "0"} << QStringList{"C", "G", "Am"} << 1;
    // All three chords change within a single visit, so one further visit brings the count to 2.
    QTest::newRow("chords keep their columns")
        << S("Dsus     A-7   C9/6\r\n") << QStringList{"D#      Am7   C6/9"} << QByteArrayList{"1"}
        << QStringList{"D#", "Am7", "C6/9"} << 2;
}

void TestNotation::walk()
{
    QFETCH(QString, text);
    QFETCH(QStringList, notation);
    QFETCH(QByteArrayList, looks);
    QFETCH(QStringList, chords);
    QFETCH(int, visits);
    FakeLookup lookup = commonChords();
    // The temporary document is destroyed at the end of this statement, so everything checked
    // below has to be held by the result itself.
    const NotationResult r = createNotation(*song(text), lookup);
    QVERIFY(r.ok);
    // Must come before the loop: it ties the number of paragraphs to the row, and the loop then
    // indexes looks by paragraph. A row needs one look for each expected paragraph.
    QCOMPARE(texts(r), notation);
    // Whether a chord was found does not matter here: marked chords are chord-line text.
    for (int i = 0; i < r.paragraphs.size(); ++i)
        QCOMPARE(lookOf(r.paragraphs[i]).replace('2', '1'),
                 QByteArray(r.paragraphs[i].text.size(), looks.at(i).at(0)));
    QCOMPARE(r.chords, chords);
    QCOMPARE(r.lineVisits, visits);
    // The plain text puts CR LF after every paragraph, the last one too.
    QCOMPARE(r.plainText(), notation.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TestNotation::wideChordLineIsWalkedPartByPart()
{
    // Wider than the box: each display line is tested and rewritten on its own; the
    // paragraph stays one line of the notation.
    const QString chords = QString(QStringLiteral("C9      G      ")).repeated(8).trimmed();
    auto doc = song(chords + QStringLiteral("\nla la la"), 320, QStringLiteral("Lucida Console"));
    FakeLookup lookup = commonChords();
    NotationOptions options;
    options.notationFont = QStringLiteral("Lucida Console");
    const NotationResult r = createNotation(*doc, lookup, options);
    QVERIFY(r.paragraphs.size() >= 3);
    QCOMPARE(r.paragraphs.last().text, S("la la la"));
    QString joined;
    // Stops before the last paragraph, which is the lyric line. The parts of the chord line are
    // joined so that the eight repeats can be counted whatever the width of the parts.
    for (int i = 0; i + 1 < r.paragraphs.size(); ++i) {
        joined += r.paragraphs[i].text;
        QVERIFY(!r.paragraphs[i].look.contains(char(CharLook::Plain)));
    }
    QVERIFY(!joined.contains(S("C9")));
    QCOMPARE(joined.count(S("C(add9)")), 8);
    QCOMPARE(r.chords, (QStringList{"C(add9)", "G"}));
    QCOMPARE(r.found, (QStringList{"C(add9)", "G"}));
}

// The second Am is not searched again, and keys are asked in upper case while the result keeps the
// song's spelling. The lone "(" is listed and searched but ends up in neither found nor notFound.
// Diagrams follow the order of the found chords.
void TestNotation::lookupSortsTheChords()
{
    FakeLookup lookup = commonChords();
    const NotationResult r =
        createNotation(*song(S("Am   Bb7  (  G   Am\r\nla la\r\n")), lookup);
    QVERIFY(r.ok);
    QCOMPARE(r.chords, (QStringList{"Am", "Bb7", "(", "G"}));
    QCOMPARE(lookup.asked, (QStringList{"AM", "BB7", "(", "G"}));
    QCOMPARE(r.researched, r.chords);
    QCOMPARE(r.found, (QStringList{"Am", "G"}));
    QCOMPARE(r.notFound, QStringList{"Bb7"});
    QCOMPARE(r.diagrams, (QList<ChordDiagram>{{u'b', "Korvella 01"}, {u'g', "Korvella 29"}}));
}

// Am and G are both in the table, so the empty lists show that a failing begin() stops the search,
// and its message reaches the result.
void TestNotation::unreadableTableLeavesNothingFound()
{
    FakeLookup lookup = commonChords();
    lookup.fails = true;
    const NotationResult r = createNotation(*song(S("Am G\r\n")), lookup);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, S("unreadable"));
    QVERIFY(r.found.isEmpty());
    QVERIFY(r.diagrams.isEmpty());
}

void TestNotation::notFoundMarking_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArrayList>("looks"); // per paragraph, one digit per character

    // G#m is found and Bb7 is not: only whole chords in chord lines are marked.
    QTest::newRow("whole chord in a chord line")
        << S("Bb7  G#m\r\n") << QByteArrayList{"22211111"};
    QTest::newRow("a lyric line keeps its look") << S("Bb7\r\nBb7 is here\r\n")
                                                 << QByteArrayList{"222", "00000000000"};
    // Bb7/D is in the table and Bb7 is not. The first seven characters, the found chord and two
    // blanks, stay 1; the Bb7 inside it must not be marked, while the separate one at the end is.
    QTest::newRow("part of a longer token") << S("Bb7/D  Bb7\r\n")
                                            << QByteArrayList{"1111111222"};
    // The blank between two marked chords keeps the chord-line look, so marking covers the chord's
    // own characters and nothing more.
    QTest::newRow("only unknown chords") << S("Bb7 E7\r\n") << QByteArrayList{"222122"};
}

void TestNotation::notFoundMarking()
{
    QFETCH(QString, text);
    QFETCH(QByteArrayList, looks);
    FakeLookup lookup = commonChords();
    const NotationResult r = createNotation(*song(text), lookup);
    // Checked first because the loop below runs over the expected looks and indexes the paragraphs
    // with the same number.
    QCOMPARE(r.paragraphs.size(), looks.size());
    for (int i = 0; i < looks.size(); ++i)
        QCOMPARE(lookOf(r.paragraphs[i]), looks.at(i));
}

void TestNotation::writtenNotationLooks()
{
    FakeLookup lookup = commonChords();
    const NotationResult r = createNotation(*song(S("Am  Bb7  G\r\nla la\r\n")), lookup);
    QTextDocument out;
    // Gives the target some content, so the comparison below also shows that writeNotation
    // replaces what was there.
    QTextCursor(&out).insertText(QStringLiteral("old text"));
    writeNotation(out, r);
    // Two paragraphs of notation and one line of diagrams, where b stands for Am and g for G. Bb7
    // was not found and adds no glyph.
    QCOMPARE(out.blockCount(), 3);
    QCOMPARE(out.toPlainText(), S("Am  Bb7  G\nla la\nbg"));

    // QTextCursor::charFormat describes the character before the cursor, so the cursor is set one
    // past the wanted position.
    auto formatAt = [&](int pos) {
        QTextCursor c(&out);
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    const QTextCharFormat chord = formatAt(0);
    QCOMPARE(chord.foreground().color(), ChordLineColor);
    QCOMPARE(chord.fontFamilies().toStringList(), QStringList{"Lucida Console"});
    QCOMPARE(chord.fontPointSize(), 10.0);
    QVERIFY(!chord.fontItalic());
    // Position 4 is the B of Bb7, after "Am" and two blanks.
    const QTextCharFormat missing = formatAt(4);
    QCOMPARE(missing.foreground().color(), QColor(Qt::black));
    QVERIFY(missing.fontItalic());
    QCOMPARE(missing.fontWeight(), int(QFont::Normal));
    // The chord line takes positions 0 to 9 and the paragraph break position 10, so 11 is the
    // first letter of "la la".
    const QTextCharFormat lyric = formatAt(11);
    QCOMPARE(lyric.foreground().color(), QColor(Qt::black));
    QVERIFY(!lyric.fontItalic());
    const int glyphs = out.lastBlock().position();
    const QTextCharFormat first = formatAt(glyphs), second = formatAt(glyphs + 1);
    QCOMPARE(first.fontFamilies().toStringList(), QStringList{"Korvella 01"});
    QCOMPARE(second.fontFamilies().toStringList(), QStringList{"Korvella 29"});
    QCOMPARE(first.fontPointSize(), DiagramPointSize);
    QCOMPARE(first.foreground().color(), DiagramColor);

    // The two halves can be written on their own. The text half ends with a line break, so the
    // diagram run put after it gives the same content as writeNotation.
    QTextDocument text, run;
    writeNotationText(text, r);
    QCOMPARE(text.toPlainText(), S("Am  Bb7  G\nla la\n"));
    writeDiagramRun(run, r);
    QCOMPARE(run.toPlainText(), S("bg"));
}

// Feeds a written notation back in. Its diagram line is read as blanks because of its fonts and
// then dropped as a blank line, so the second result equals the first and the document ends with
// one "bgg", not two.
void TestNotation::secondRunKeepsOneDiagramLine()
{
    FakeLookup lookup = commonChords();
    const NotationResult first = createNotation(*song(S("Am  G  D\r\nla la\r\n")), lookup);
    QTextDocument doc;
    writeNotation(doc, first);
    doc.setTextWidth(600);
    const NotationResult second = createNotation(doc, lookup);
    QCOMPARE(texts(second), texts(first));
    QCOMPARE(second.diagrams, first.diagrams);
    writeNotation(doc, second);
    QCOMPARE(doc.toPlainText(), S("Am  G  D\nla la\nbgg"));
}

void TestNotation::tableLookup_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<QString>("font");
    QTest::newRow("first record") << S("A") << true << S("g") << S("Korvella 01");
    QTest::newRow("two-character glyph gives its first") << S("AM") << true << S("b") << S("Korvella 01");
    QTest::newRow("later record") << S("E") << true << S("g") << S("Korvella 21");
    // A record that exists but lacks its glyph or font number counts as not found rather than as a
    // failure; the same goes for the next two rows.
    QTest::newRow("empty first glyph") << S("C") << false << QString() << QString();
    QTest::newRow("empty font number") << S("D") << false << QString() << QString();
    QTest::newRow("null font number") << S("F") << false << QString() << QString();
    QTest::newRow("missing") << S("B") << false << QString() << QString();
    // The key must be compared as a plain value. Pasted into a query condition, its OR part would
    // hold for every record and the search would find something.
    QTest::newRow("quote is part of the value") << S("A' OR '1'='1") << false << QString() << QString();
}

void TestNotation::tableLookup()
{
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, glyph);
    QFETCH(QString, font);
    kv::platform::Recordset rs;
    QVERIFY(rs.open(m_db));
    // The source has to be set before refresh() reads the records, and the lookup is begun after
    // that.
    rs.setRecordSource(QStringLiteral(
        "Select Fname, Course, Mname, Refum, Refdois, Reftres, Refquatro, refcinco from Borrower"));
    QVERIFY(rs.refresh());
    RecordsetLookup lookup(rs);
    QString error;
    QVERIFY(lookup.begin(&error));
    // A search after a failed one still runs over the whole table.
    ChordDiagram d;
    QCOMPARE(lookup.find(QStringLiteral("NOSUCH"), &d, &error), ChordLookup::Outcome::NotFound);
    // Clears the diagram so that the values compared below can come only from the second search.
    d = {};
    QCOMPARE(lookup.find(key, &d, &error),
             found ? ChordLookup::Outcome::Found : ChordLookup::Outcome::NotFound);
    if (found) {
        QCOMPARE(QString(d.glyph), glyph);
        QCOMPARE(d.fontName, font);
    }
}

// A table without records is no error: the result is ok and every chord lands in notFound. The
// query names just the key, font number and glyph columns, which is enough for the lookup.
void TestNotation::emptyTableFindsNothing()
{
    kv::platform::Recordset rs;
    QVERIFY(rs.open(m_emptyDb));
    rs.setRecordSource(QStringLiteral("Select Fname, Mname, Refum from Borrower"));
    QVERIFY(rs.refresh());
    RecordsetLookup lookup(rs);
    const NotationResult r = createNotation(*song(S("Am G  D\r\n")), lookup);
    QVERIFY(r.ok);
    QVERIFY(r.found.isEmpty());
    QCOMPARE(r.notFound, (QStringList{"Am", "G", "D"}));
    QVERIFY(r.diagrams.isEmpty());
}

void TestNotation::closedDatabaseFails()
{
    kv::platform::Recordset rs;
    // SQLite by default creates a file that does not exist, so this expects Recordset to refuse
    // the path itself. The lookup then sits on a closed recordset.
    QVERIFY(!rs.open(m_dir.filePath(QStringLiteral("missing.db"))));
    RecordsetLookup lookup(rs);
    const NotationResult r = createNotation(*song(S("Am G\r\n")), lookup);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    // A song without chords needs no table.
    QVERIFY(createNotation(*song(S("la la\r\n")), lookup).ok);
}

// Supplies main() with an application object, which Qt needs before fonts and text layouts can be
// used.
QTEST_MAIN(TestNotation)
#include "tst_notation.moc"
