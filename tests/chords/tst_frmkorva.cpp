// The chord worker window's work box: the line cursor, its line state and the chord-line
// test on it, the end-of-text rule, the document copy and split, and the list stepper.

#include "frmkorva.h"

#include "richtextbox.h"
#include "scripteddialogs.h"
#include "workerhost.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QtTest>

namespace {

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// Gives the window real text boxes but no chord table, and drops the backup, modified-flag and
// command calls, so the tests see only what the window does to the boxes and dialogs.
class Host : public WorkerHost
{
public:
    RichTextBox document, text, glyphs;
    ScriptedDialogService dialogs;
    RichTextBox &documentBox() override { return document; }
    RichTextBox &notationTextBox() override { return text; }
    RichTextBox &diagramRunBox() override { return glyphs; }
    // Null here is what makes CreateNotation() give up in designValues().
    kv::platform::Recordset *chordTable() override { return nullptr; }
    QString chordTableError() const override { return QStringLiteral("no table"); }
    void Backup() override {}
    void setModifiedFlag(bool) override {}
    void SetKeyChangeCommands(bool) override {}
    DialogService &dialogService() override { return dialogs; }
    kv::chords::Accidentals accidentals() const override { return kv::chords::Accidentals::Sharps; }
};

} // namespace

class TestFrmKorva : public QObject
{
    Q_OBJECT
private slots:
    void chordLineTestOnTheCaretLine_data();
    void chordLineTestOnTheCaretLine();
    void rawLineIsSelected();
    void ensureLineBreak_data();
    void ensureLineBreak();
    void backScp_data();
    void backScp();
    void lineMovePastTheLastLineDoesNothing();
    void takeAndSplitTheDocument();
    void cmdMoveDown();
    void designValues();
};

void TestFrmKorva::chordLineTestOnTheCaretLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("chordLine");
    QTest::newRow("chords") << S("Am7  G/B  C(add9)") << true;
    QTest::newRow("half-diminished") << S("F#m5b/7") << true;
    QTest::newRow("degree sign") << S("D\u00B0") << true;
    QTest::newRow("masculine ordinal") << S("D\u00BA") << true;
    QTest::newRow("dash") << S("C-7") << true;
    QTest::newRow("sus") << S("Asus") << true;
    QTest::newRow("member letters only") << S("a mad dad") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("five blanks") << S("     ") << true;
    QTest::newRow("digit 2") << S("C2") << false;
    QTest::newRow("letter j") << S("Cmaj7") << false;
    QTest::newRow("digit 8") << S("G7/B8") << false;
    QTest::newRow("N.C.") << S("N.C.") << false;
    QTest::newRow("SUS") << S("SUS") << false;
    QTest::newRow("TAB") << S("C\tG") << false;
}

void TestFrmKorva::chordLineTestOnTheCaretLine()
{
    QFETCH(QString, line);
    QFETCH(bool, chordLine);
    // The host is declared before the window, which is given a reference to it, so that it is
    // destroyed after the window.
    Host host;
    FrmKorva w(host, QStringLiteral("Lucida Console"));
    w.RichTextBox1->setText(line + QStringLiteral("\r\nla la\r\n"));
    // The target line goes into Text5 as a number counted from 1, before the click handler is
    // called; the results are then read from Text1 to Text4.
    w.Text5 = QStringLiteral("1");
    w.IrParaLine_Click();
    QCOMPARE(w.isChordLine(), chordLine);
    QCOMPARE(w.Text2, S("1"));
    // Two line breaks make three lines, the last of them empty.
    QCOMPARE(w.Text1, S("3"));
}

void TestFrmKorva::rawLineIsSelected()
{
    Host host;
    FrmKorva w(host, QStringLiteral("Lucida Console"));
    w.RichTextBox1->setText(S("la\r\n   Em   \r\nla\r\n"));
    w.Text5 = QStringLiteral("2");
    w.IrParaLine_Click();
    // Text4 holds the line without its outer blanks, Text3 the length of the raw line: 3 + 2 + 3 =
    // 8.
    QCOMPARE(w.Text4, S("Em"));
    QCOMPARE(w.Text3, S("8"));
    QVERIFY(w.isChordLine());
    // The selection, unlike Text4, keeps the outer blanks, and it leaves out the line break.
    QCOMPARE(w.RichTextBox1->SelText(), S("   Em   "));
    // Colouring the selection colours that line alone.
    w.RichTextBox1->setSelColor(QColor(192, 0, 0));
    QTextCursor c(w.RichTextBox1->document());
    c.setPosition(1);
    QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::black));
}

void TestFrmKorva::ensureLineBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("trailing empty lines") << S("A\r\n\r\n\r\n") << S("A\r\n");
    QTest::newRow("no line break") << S("A") << S("A\r\n");
    // Blanks make a line non-empty, so it is kept and only gets its break.
    QTest::newRow("a line of blanks stays") << S("A\r\n   ") << S("A\r\n   \r\n");
    // An empty box gets one blank as its line, then the break.
    QTest::newRow("empty box") << QString() << S(" \r\n");
    QTest::newRow("one line break") << S("A\r\n") << S("A\r\n");
}

void TestFrmKorva::ensureLineBreak()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    Host host;
    FrmKorva w(host, QStringLiteral("Lucida Console"));
    w.RichTextBox1->setText(text);
    w.EnsureLineBreak();
    QCOMPARE(w.RichTextBox1->Text(), result);
}

void TestFrmKorva::backScp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("last character") << S("AB") << S("A");
    // The two characters of a break go as one, and the A before it is left alone.
    QTest::newRow("line break") << S("A\r\n") << S("A");
    QTest::newRow("empty") << QString() << QString();
}

void TestFrmKorva::backScp()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    Host host;
    FrmKorva w(host, QStringLiteral("Lucida Console"));
    w.RichTextBox1->setText(text);
    w.BackScp();
    QCOMPARE(w.RichTextBox1->Text(), result);
    // The caret has to end up behind the last remaining character, at 0 for an empty box.
    QCOMPARE(w.RichTextBox1->SelStart(), int(result.size()));
}

void TestFrmKorva::lineMovePastTheLastLineDoesNothing()
{
    Host host;
    FrmKorva w(host, QStringLiteral("Lucida Console"));
    w.RichTextBox1->setText(S("A\r\nB\r\nC"));
    w.Text5 = QStringLiteral("2");
    w.IrParaLine_Click();
    QCOMPARE(w.Text1, S("3"));
    QCOMPARE(w.Text4, S("B"));
    const int caret = w.RichTextBox1->SelStart();
    w.Text5 = QStringLiteral("4");
    w.IrParaLine_Click();
    QCOMPARE(w.RichTextBox1->SelStart(), caret);
    QCOMPARE(w.Text2, S("2"));
    QCOMPARE(w.Text4, S("B"));
}

void TestFrmKorva::takeAndSplitTheDocument()
{
    Host host;
    host.document.setText(S("Am\tG\r\n\r\nla la"));
    FrmKorva w(host, QStringLiteral("Lucida Console"));
    w.TakeDocument();
    // The copy gains the closing break and still has its TAB; it is SplitLines() that turns the
    // TAB into four blanks.
    QCOMPARE(w.RichTextBox1->Text(), S("Am\tG\r\n\r\nla la\r\n"));
    w.SplitLines();
    // The closing break starts no fourth item, while the empty line in the middle keeps an item of
    // its own.
    QCOMPARE(w.List1->count(), 3);
    QCOMPARE(w.List1->item(0)->text(), S("Am    G"));
    QCOMPARE(w.List1->item(1)->text(), QString());
    QCOMPARE(w.List1->item(2)->text(), S("la la"));
}

void TestFrmKorva::cmdMoveDown()
{
    // The handler is static and works on the list it is passed, so no window or host is built.
    QListWidget list;
    list.addItems({"a", "b", "c"});
    FrmKorva::cmdMoveDown_Click(list); // nothing selected: nothing changes
    QCOMPARE(list.currentRow(), -1);
    list.setCurrentRow(1);
    FrmKorva::cmdMoveDown_Click(list);
    QCOMPARE(list.currentRow(), 2);
    FrmKorva::cmdMoveDown_Click(list); // the last: stays
    QCOMPARE(list.currentRow(), 2);
}

void TestFrmKorva::designValues()
{
    Host host;
    FrmKorva w(host, QStringLiteral("Courier New"));
    QCOMPARE(w.windowTitle(), FrmKorva::CreatingCaption);
    QCOMPARE(w.Text5, S("1"));
    QCOMPARE(w.Text5FontName, S("Courier New"));
    QCOMPARE(w.Label10->text(), S("0"));
    // The window is not shown here, so isVisible() would be false for every child; isHidden() is
    // true just for those hidden on their own.
    QVERIFY(w.Label2->isHidden());
    QVERIFY(w.Command2->isHidden());
    QVERIFY(w.ProgressBar3->isHidden());
    QVERIFY(!w.Timer2.isActive());
    QCOMPARE(w.Frame3->title(), S(" Creating Chord Notation "));
    // Without a chord table the run says so and changes nothing.
    host.document.setText(S("Am  G\r\n"));
    // The RTF is compared rather than the plain text, so a change of formatting alone would be
    // noticed as well.
    const QString before = host.document.TextRTF();
    QVERIFY(!w.CreateNotation());
    QCOMPARE(host.dialogs.shown().size(), 1);
    QCOMPARE(host.document.TextRTF(), before);
}

// The tests create widgets, which need the QApplication that this macro sets up.
QTEST_MAIN(TestFrmKorva)
#include "tst_frmkorva.moc"
