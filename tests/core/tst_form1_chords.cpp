// The main window and the chord engine: the database binding filling the diagram buttons,
// and Create Chord Notation run end to end through the chord worker window, over a small
// chord table of the test's own.

#include "form1.h"

#include "frmkorva.h"
#include "notation.h"
#include "recordset.h"
#include "richtextbox.h"
#include "scripteddialogs.h"
#include "talvenbutton.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// Fname, Course, Mname, Refum, Refdois, Reftres, Refquatro, refcinco.
struct Row
{
    // A null pointer is stored as SQL NULL and "" as an empty string. The fixture needs both: D
    // has a NULL Mname, E an empty Refum.
    const char *f[8];
};

// Returns true only if the file opened, the table was created and each row went in. If the open
// fails, the result stays false.
bool makeTable(const QString &path, std::initializer_list<Row> rows)
{
    // The inner block ends the lifetime of the query and the connection handle before
    // removeDatabase(). Qt warns that a connection is still in use if either is alive at that
    // point.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral(
                "CREATE TABLE Borrower (Fname TEXT, Course TEXT, Mname TEXT, Refum TEXT, "
                "Refdois TEXT, Reftres TEXT, Refquatro TEXT, refcinco TEXT)"));
            for (const Row &r : rows) {
                q.prepare(QStringLiteral("INSERT INTO Borrower VALUES (?,?,?,?,?,?,?,?)"));
                for (const char *v : r.f)
                    q.addBindValue(v ? QVariant(QString::fromUtf8(v)) : QVariant(QMetaType(QMetaType::QString)));
                // exec() stands on the left of && so that a row is still inserted after an earlier
                // failure, while ok stays false.
                ok = q.exec() && ok;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}

// Members are destroyed in reverse order, and that order matters: the form goes first, while the
// dialog service it was given still exists, and the temporary directory with the database goes
// last.
struct Env
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope{&dialogs};
    std::unique_ptr<Form1> form;

    // With withTable false no table file is made, but the form still gets the path, so Form_Load()
    // runs against a database that isn't there. The path has to be set before Form_Load(), since
    // the tests expect the first record, or the error, straight afterwards.
    explicit Env(bool withTable = true)
    {
        const QString db = dir.filePath(QStringLiteral("chords.db"));
        if (withTable)
            makeTable(db, {
                {{"A", "A major", "01", "g", "h", "\u00A7", "j", "k"}},
                {{"AM", "A minor", "05", "bc", "\u00A7", "x", "y", "\u00A7"}},
                {{"G", "G major", "29", "g", "h", "i", "\u00A7", "\u00A7"}},
                {{"C(ADD9)", "C add 9", "09", "d", "e", "f", "\u00A7", "\u00A7"}},
                {{"D", "D major", nullptr, "m", "n", "o", "p", "q"}},
                {{"E", "E major", "21", "", "h", "i", "j", "k"}},
            });
        form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        form->setChordDatabasePath(db);
        form->resize(900, 650);
        form->show();
        form->Form_Load();
    }

    // Backup1() follows setText() so that it sees the new song. The undo test relies on this pair:
    // one undo after a run must bring this text back.
    void setSong(const QString &text)
    {
        form->rtftext->setText(text);
        form->Backup1();
    }

    // Runs Create Chord Notation, presses "Ok" on the result, and returns what the result
    // view showed: the three counts and the three lists.
    struct Shown
    {
        // Stays false if resultShown never fires, which is how a test tells a refused run from one
        // that found nothing.
        bool shown = false;
        QString researched, found, notFound, caption;
        QStringList list2, list3, list4;
    };
    // The window is fetched first so that the handler is connected before the command starts. The
    // results are gathered while mnuEditKorva_Click() is still running, because s is returned
    // right after it and the handler holds s by reference.
    Shown run()
    {
        Shown s;
        FrmKorva &w = form->frmKorva();
        QObject::connect(&w, &FrmKorva::resultShown, &w, [&s, &w] {
            s.shown = true;
            s.researched = w.Label10->text();
            s.found = w.Label10b->text();
            s.notFound = w.Label12->text();
            s.caption = w.windowTitle();
            for (int i = 0; i < w.List2->count(); ++i)
                s.list2 << w.List2->item(i)->text();
            for (int i = 0; i < w.List3->count(); ++i)
                s.list3 << w.List3->item(i)->text();
            for (int i = 0; i < w.List4->count(); ++i)
                s.list4 << w.List4->item(i)->text();
            // The press on "Ok" is queued so that it happens after the handler has returned, not
            // in the middle of the window's own signal. By then the labels and lists have been
            // copied.
            QTimer::singleShot(0, &w, [&w] { w.Command2_Click(); });
        });
        form->mnuEditKorva_Click();
        return s;
    }

    // Takes a document position, where a line break counts as one, unlike the "\r\n" in Text().
    // QTextCursor::charFormat() describes the character before the cursor, hence pos + 1: for
    // position 0 the cursor stands at 1 and reports the first character.
    QTextCharFormat formatAt(int pos) const
    {
        QTextCursor c(form->rtftext->document());
        c.setPosition(pos + 1);
        return c.charFormat();
    }
};

} // namespace

class TestForm1Chords : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other slots, so the standard paths already point to Qt's test locations
    // when the first form is built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startUpShowsTheFirstRecord();
    void assignBorVal();
    void missingDatabaseIsReportedOnceAndLeavesTheDocument();

    void notationEndToEnd();
    void oneUndoGivesTheSongBack();
    void keyChangeCommandsNeedAFoundChord_data();
    void keyChangeCommandsNeedAFoundChord();
    void secondRunKeepsOneDiagramLine();
    void emptyDocument();
    void clipboardIsEmptiedAndTheWindowUnloaded();
};

void TestForm1Chords::startUpShowsTheFirstRecord()
{
    Env env;
    QVERIFY(env.form->ChordDatabaseError.isEmpty());
    QCOMPARE(env.form->LB->text(), S("A major"));
    QCOMPARE(env.form->GB1->Caption(), S("g"));
    for (TalvenButton *b : env.form->GB)
        QCOMPARE(b->Font()->Name(), S("Korvella 01"));
    // isHidden() is used instead of isVisible() because it reports the button's own state,
    // whatever its parents are doing.
    QVERIFY(env.form->GB3->isHidden());  // "§"
    QVERIFY(!env.form->GB6->isHidden()); // first glyph "g": the sixth fingering "J"
    QCOMPARE(env.form->GB6->Caption(), S("J"));
    QVERIFY(env.dialogs.shown().isEmpty());
}

void TestForm1Chords::assignBorVal()
{
    Env env;
    Form1 &f = *env.form;
    // The test only moves this recordset. The buttons and the caption have to follow without a
    // further call to the form.
    kv::platform::Recordset &rs = *f.AdoDel;

    // Am: a "§" second glyph still shows GB2; a real third glyph shows GB3 again; no "g",
    // so GB6 goes; Mname "05" gives every button that font.
    QVERIFY(rs.moveNext());
    QVERIFY(!f.GB2->isHidden());
    QCOMPARE(f.GB2->Caption(), S("\u00A7"));
    QVERIFY(!f.GB3->isHidden());
    // The fifth glyph is "§" as well, yet GB5 is hidden where GB2 stays shown with the same
    // caption.
    QVERIFY(f.GB5->isHidden());
    QVERIFY(f.GB6->isHidden());
    QCOMPARE(f.GB6->Caption(), S("\u00A7"));
    QCOMPARE(f.LB->text(), S("A minor"));
    for (TalvenButton *b : f.GB)
        QCOMPARE(b->Font()->Name(), S("Korvella 05"));

    // D: a NULL font number leaves the six buttons in the last font.
    QVERIFY(rs.findFname(QStringLiteral("D")));
    for (TalvenButton *b : f.GB)
        QCOMPARE(b->Font()->Name(), S("Korvella 05"));
    QCOMPARE(f.GB1->Caption(), S("m"));
    QCOMPARE(f.LB->text(), S("D major"));

    // A search without a match leaves the buttons and the caption as they were.
    QVERIFY(!rs.findFname(QStringLiteral("NOSUCH")));
    QCOMPARE(f.GB1->Caption(), S("m"));
    QCOMPARE(f.LB->text(), S("D major"));
    QCOMPARE(f.GB1->Font()->Name(), S("Korvella 05"));
}

void TestForm1Chords::missingDatabaseIsReportedOnceAndLeavesTheDocument()
{
    Env env(false);
    QVERIFY(!env.form->ChordDatabaseError.isEmpty());
    // The service's list is cumulative: one message from Form_Load() here, and a second after the
    // refused run below.
    QCOMPARE(env.dialogs.shown().size(), 1);
    QVERIFY(env.dialogs.shown().first().text.startsWith(S("The chord database could not be opened")));

    env.setSong(S("Am   G\r\nla la\r\n"));
    // RTF is compared instead of plain text, so a change of formatting alone would also be caught.
    const QString before = env.form->rtftext->TextRTF();
    const Env::Shown s = env.run();
    QVERIFY(!s.shown);
    QCOMPARE(env.dialogs.shown().size(), 2);
    QVERIFY(env.dialogs.shown().last().text.contains(S("The document is left as it was")));
    QCOMPARE(env.form->rtftext->TextRTF(), before);
    QVERIFY(!env.form->KeyChangeCommandsEnabled());
    // run() itself loaded the window, so the refused command must have unloaded it again.
    QVERIFY(!env.form->frmKorvaLoaded());
    // A null override cursor means that none is left on the application's cursor stack.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestForm1Chords::notationEndToEnd()
{
    Env env;
    // "C9" is rewritten as "C(add9)" and must not push G along: 2 characters and 6 blanks become 7
    // characters and 1 blank, so G stays in column 8.
    env.setSong(S("C9      G   Am  Bb7  (\r\nHello Bb7 there\r\n\r\n  \r\nAm\tG\r\n"));
    const Env::Shown s = env.run();
    QVERIFY(s.shown);
    QCOMPARE(s.caption, FrmKorva::ResultCaption);
    QCOMPARE(s.list2, (QStringList{"C(add9)", "G", "Am", "Bb7", "("}));
    QCOMPARE(s.list3, (QStringList{"C(add9)", "G", "Am"}));
    QCOMPARE(s.list4, QStringList{"Bb7"});
    // Five distinct entries: the second Am and G aren't counted again. "(" is listed here but is
    // neither found nor missing, so 3 + 1 falls one short of 5.
    QCOMPARE(s.researched, S("5"));
    QCOMPARE(s.found, S("3"));
    QCOMPARE(s.notFound, S("1"));

    RichTextBox &doc = *env.form->rtftext;
    // The caret at the start, nothing selected.
    QCOMPARE(doc.SelStart(), 0);
    QCOMPARE(doc.SelLength(), 0);
    // Chords keep their columns; the blank lines are gone; TABs are blanks; then the
    // diagrams of the found chords, first-seen order, each in its record's font.
    QCOMPARE(doc.Text(), S("C(add9) G   Am  Bb7  (\r\nHello Bb7 there\r\nAm    G\r\ndgb"));
    const QTextCharFormat chord = env.formatAt(0);
    QCOMPARE(chord.foreground().color(), kv::chords::ChordLineColor);
    QCOMPARE(chord.fontPointSize(), 10.0);
    QCOMPARE(chord.fontFamilies().toStringList(), QStringList{env.form->NotationFont()});
    // Position 16 is the "B" of Bb7 in the first line: G is at 8 and Am at 12.
    const QTextCharFormat missing = env.formatAt(16);
    QCOMPARE(missing.foreground().color(), QColor(Qt::black));
    QVERIFY(missing.fontItalic());
    // One is taken off because the text has "\r\n" before this line where the document has a
    // single position: index 30 becomes position 29.
    const QTextCharFormat lyric = env.formatAt(int(doc.Text().indexOf(S("Bb7 there"))) - 1);
    QVERIFY(!lyric.fontItalic());
    const QTextBlock glyphs = doc.document()->lastBlock();
    QStringList fonts;
    for (int i = 0; i < 3; ++i) {
        const QTextCharFormat f = env.formatAt(glyphs.position() + i);
        fonts << f.fontFamilies().toStringList().value(0);
        QCOMPARE(f.fontPointSize(), kv::chords::DiagramPointSize);
        QCOMPARE(f.foreground().color(), kv::chords::DiagramColor);
    }
    // Each font ends in its record's Mname. The glyphs are the first characters of Refum, so "bc"
    // for Am gives only "b" in "dgb".
    QCOMPARE(fonts, (QStringList{"Korvella 09", "Korvella 29", "Korvella 05"}));

    // Left for the key change.
    QCOMPARE(env.form->Rb1->Text(), S("C(add9) G   Am  Bb7  (\r\nHello Bb7 there\r\nAm    G\r\n"));
    // Rb1 followed by Rb2 makes up the whole document text: the song with its last line break,
    // then the diagrams alone.
    QCOMPARE(env.form->Rb2->Text(), S("dgb"));
    QVERIFY(env.form->ModifiedFlag());
    QVERIFY(env.form->KeyChangeCommandsEnabled());
    // The panel shows the first record again.
    QCOMPARE(env.form->LB->text(), S("A major"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestForm1Chords::oneUndoGivesTheSongBack()
{
    Env env;
    env.setSong(S("Am   G\r\nla la\r\n"));
    const QString song = env.form->rtftext->Text();
    env.run();
    // Shows that the run changed the text. Without this the undo check could pass with nothing
    // undone.
    QVERIFY(env.form->rtftext->Text() != song);
    env.form->mnuEditUndo_Click();
    QCOMPARE(env.form->rtftext->Text(), song);
}

void TestForm1Chords::keyChangeCommandsNeedAFoundChord_data()
{
    QTest::addColumn<QString>("song");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("one found chord") << S("Bb7  G\r\n") << true;
    QTest::newRow("only unknown chords") << S("Bb7  F#m\r\n") << false;
    QTest::newRow("no chord lines") << S("Hello there\r\n") << false;
    // E and D are in the table, but a record lacking its first glyph or its font number counts as
    // not found, so the expected count is 0.
    QTest::newRow("a record with no first glyph") << S("E\r\n") << false;
    QTest::newRow("a record with no font number") << S("D\r\n") << false;
}

void TestForm1Chords::keyChangeCommandsNeedAFoundChord()
{
    QFETCH(QString, song);
    QFETCH(bool, enabled);
    Env env;
    env.setSong(song);
    QVERIFY(!env.form->KeyChangeCommandsEnabled());
    const Env::Shown s = env.run();
    // The result view appears even when no chord was found.
    QVERIFY(s.shown);
    QCOMPARE(env.form->KeyChangeCommandsEnabled(), enabled);
    QCOMPARE(s.found, QString::number(enabled ? 1 : 0));
    if (!enabled)
        QCOMPARE(env.form->Rb2->Text(), QString());
}

void TestForm1Chords::secondRunKeepsOneDiagramLine()
{
    Env env;
    env.setSong(S("Am   G\r\nla la\r\n"));
    env.run();
    const QString first = env.form->rtftext->Text();
    // The input now ends with the first run's "bg" line, which must be replaced, neither kept as
    // lyrics nor followed by a second one.
    env.run();
    QCOMPARE(env.form->rtftext->Text(), first);
    QCOMPARE(env.form->rtftext->Text(), S("Am   G\r\nla la\r\nbg"));
}

void TestForm1Chords::emptyDocument()
{
    Env env;
    // No song is set, so the run works on the text box as Form_Load() left it. The result is one
    // blank in the chord colour and a line break, with no diagrams.
    const Env::Shown s = env.run();
    QVERIFY(s.shown);
    QCOMPARE(s.researched, S("0"));
    QCOMPARE(env.form->rtftext->Text(), S(" \r\n"));
    QCOMPARE(env.formatAt(0).foreground().color(), kv::chords::ChordLineColor);
    QVERIFY(!env.form->KeyChangeCommandsEnabled());
}

void TestForm1Chords::clipboardIsEmptiedAndTheWindowUnloaded()
{
    Env env;
    // Puts text on the clipboard first, so that finding it empty afterwards is the run's doing.
    QApplication::clipboard()->setText(QStringLiteral("the user's text"));
    env.setSong(S("Am\r\n"));
    env.run();
    const QMimeData *m = QApplication::clipboard()->mimeData();
    QVERIFY(!m || m->text().isEmpty());
    QVERIFY(!env.form->frmKorvaLoaded());
    // The next access starts from the design values.
    FrmKorva &w = env.form->frmKorva();
    // The run listed Am, so an empty list, a count of "0" and the first caption show that nothing
    // was carried over.
    QCOMPARE(w.List2->count(), 0);
    QCOMPARE(w.Label10->text(), S("0"));
    QCOMPARE(w.windowTitle(), FrmKorva::CreatingCaption);
}

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc file is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestForm1Chords)
#include "tst_form1_chords.moc"
