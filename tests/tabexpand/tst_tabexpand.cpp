// The TAB expander: the engine over text, and the window that delivers its result.

#include "frmtxt.h"
#include "tabexpand.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>

namespace {
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}
} // namespace

// Each test that needs a table has a slot of the same name ending in _data; Qt Test runs that one
// first and then calls the test once per row. The first tests call the engine's free functions
// directly. The window tests then check where FrmTxt puts the result and how its progress bar
// moves.
class TestTabExpand : public QObject
{
    Q_OBJECT
private slots:
    void expandTabs_data();
    void expandTabs();
    void longLineKeepsEveryCharacter();
    void lineTabs_data();
    void lineTabs();
    void splitLines_data();
    void splitLines();

    void windowDelivers_data();
    void windowDelivers();
    void windowProgress_data();
    void windowProgress();
    void windowDesign();
};

void TestTabExpand::expandTabs_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");
    // Tab stops stand every 8 columns, and a TAB fills up to the next one. Here it begins at
    // column 1, so it becomes 7 blanks and b lands in column 8. The result also gains a CR LF that
    // the input did not have.
    QTest::newRow("letter TAB letter") << "a\tb" << "a" + blanks(7) + "b\r\n";
    QTest::newRow("TAB after 7 characters") << "1234567\tx" << "1234567 x\r\n";
    // A TAB that begins exactly on a stop takes the full 8 blanks, not none. The rows on either
    // side, with 7 and 9 characters, pin the boundary from both directions.
    QTest::newRow("TAB after 8 characters") << "12345678\tx" << "12345678" + blanks(8) + "x\r\n";
    QTest::newRow("TAB after 9 characters") << "123456789\tx" << "123456789" + blanks(7) + "x\r\n";
    QTest::newRow("two leading TABs") << "\t\tx" << blanks(16) + "x\r\n";
    QTest::newRow("TABs in a row mid-line") << "ab\t\tc" << "ab" + blanks(14) + "c\r\n";
    // The column is counted in the expanded line: 1 letter, 7 blanks and 9 letters make 17, so the
    // second TAB needs 7 blanks to reach 24. Counting in the input, where it stands at index 11,
    // would give 5.
    QTest::newRow("later TAB counts the earlier blanks") << "a\tbcdefghij\tk"
                                                          << "a" + blanks(7) + "bcdefghij" + blanks(7) + "k\r\n";
    QTest::newRow("leading blanks stay, trailing go") << "  a  " << "  a\r\n";
    // Blanks that come from a TAB survive at the end of a line, while typed ones in the row above
    // do not. Trailing blanks therefore have to be cut before the TABs are expanded.
    QTest::newRow("line ending in a TAB") << "ab\t" << "ab" + blanks(6) + "\r\n";
    // The blank is not trailing, because a TAB follows it. It takes column 1, the TAB fills 6
    // more, and 7 blanks remain in all.
    QTest::newRow("blank before a final TAB") << "a \t" << "a" + blanks(7) + "\r\n";
    QTest::newRow("blanks after a final TAB go") << "a\t  " << "a" + blanks(7) + "\r\n";
    QTest::newRow("two lines, no final break") << "a\r\nb" << "a\r\nb\r\n";
    // A final break opens one more, empty line, and that line gets its own CR LF too. This is why
    // the result ends in two breaks.
    QTest::newRow("two lines, final break") << "a\r\nb\r\n" << "a\r\nb\r\n\r\n";
    QTest::newRow("LF lines") << "a\nb\n" << "a\r\nb\r\n\r\n";
    QTest::newRow("CR lines") << "a\rb\r" << "a\r\nb\r\n\r\n";
    QTest::newRow("mixed line ends") << "a\r\nb\nc\rd" << "a\r\nb\r\nc\r\nd\r\n";
    QTest::newRow("CR then CR LF is two breaks") << "a\r\r\nb" << "a\r\n\r\nb\r\n";
    QTest::newRow("LF then CR is two breaks") << "a\n\rb" << "a\r\n\r\nb\r\n";
    // Lines are dropped only before the first one with content. A line of mere blanks counts as
    // empty there, since its blanks are cut first, but the empty line between a and b stays.
    QTest::newRow("leading empty and blank lines go") << "\r\n   \r\n\r\na\r\n\r\nb" << "a\r\n\r\nb\r\n";
    QTest::newRow("blank line later becomes empty") << "a\r\n   \r\nb" << "a\r\n\r\nb\r\n";
    // Only blanks are cut, so a line holding a TAB is not empty. It ends the leading run and is
    // kept as 8 blanks.
    QTest::newRow("leading line of a TAB stays") << "\t\r\nx" << blanks(8) + "\r\nx\r\n";
    QTest::newRow("leading blanks of the first line stay") << "\r\n  x" << "  x\r\n";
    QTest::newRow("empty input") << "" << "";
    QTest::newRow("only line breaks") << "\r\n\n\r" << "";
    QTest::newRow("only blanks") << "    " << "";
    // This symbol takes two QChars in a QString but a single column. The TAB thus begins at column
    // 1 and gives 7 blanks; counting QChars would give 6.
    QTest::newRow("column counts characters, not halves of pairs")
            << QStringLiteral("\U0001F3B8\tx") << QStringLiteral("\U0001F3B8") + blanks(7) + "x\r\n";
    QTest::newRow("chord line") << "C\tAm\tF\tG" << "C" + blanks(7) + "Am" + blanks(6) + "F" + blanks(7) + "G\r\n";
}

void TestTabExpand::expandTabs()
{
    QFETCH(QString, input);
    QFETCH(QString, result);
    int lines = 0;
    QCOMPARE(ExpandTabs(input, [&] { ++lines; }), result);
    // The callback also counts lines that leave nothing in the result. Three line breaks alone
    // split into 4 empty lines and give 5 calls, although the result is empty.
    QCOMPARE(lines, SplitInputLines(input).size() + 1); // every line and the extra one
    QVERIFY(!ExpandTabs(input).contains(QLatin1Char('\t')));
}

// Guards against any limit on line length or number of TABs. Each of the 5000 letters with its TAB
// fills exactly 8 columns, so the expanded line has 40001 characters before the CR LF.
void TestTabExpand::longLineKeepsEveryCharacter()
{
    QString line;
    QString expected;
    for (int i = 0; i < 5000; ++i) {
        const QChar c = QLatin1Char(char('a' + i % 26));
        line += c;
        line += QLatin1Char('\t');
        expected += c;
        expected += blanks(7);
    }
    line += QLatin1Char('z');
    expected += QLatin1Char('z');
    QCOMPARE(ExpandTabs(line), expected + QStringLiteral("\r\n"));
}

void TestTabExpand::lineTabs_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("tabs");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("none") << "abc" << QList<int>{} << "abc";
    // FindTabs gives indexes into the line as it was passed in. In the expanded line the second
    // TAB would begin at 9, not 3.
    QTest::newRow("positions before replacing") << "a\tb\tc" << QList<int>{1, 3} << "a" + blanks(7) + "b" + blanks(7) + "c";
    QTest::newRow("only TABs") << "\t\t\t" << QList<int>{0, 1, 2} << blanks(24);
    // ExpandLineTabs cuts nothing: the first blank takes column 0, the TAB fills 7 more, and the
    // last blank stays, which makes 9. Cutting trailing blanks belongs to ExpandTabs.
    QTest::newRow("blanks kept inside") << " \t " << QList<int>{1} << blanks(9);
}

void TestTabExpand::lineTabs()
{
    QFETCH(QString, line);
    QFETCH(QList<int>, tabs);
    QFETCH(QString, expanded);
    QCOMPARE(FindTabs(line), tabs);
    QCOMPARE(ExpandLineTabs(line), expanded);
}

void TestTabExpand::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Splitting gives one line more than there are breaks, so even an empty text is one empty
    // line. The line count in expandTabs builds on this.
    QTest::newRow("empty") << "" << QStringList{""};
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("final break") << "a\n" << QStringList{"a", ""};
    // CR, LF and the pair CR LF each count as one break. Taking the pair as two would put an empty
    // line between c and d.
    QTest::newRow("mixed") << "a\rb\nc\r\nd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty lines") << "\r\n\r\n" << QStringList{"", "", ""};
}

void TestTabExpand::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitInputLines(text), lines);
}

void TestTabExpand::windowDelivers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("toDocument");
    QTest::addColumn<QString>("clipboard"); // after the run; "<untouched>" keeps what was there
    QTest::newRow("import replaces the document") << "0" << "a\tb" << "a" + blanks(7) + "b\r\n" << true << "<untouched>";
    // An empty result is still delivered: the document callback gets one call with an empty
    // string. Skipping that call would leave the old document in place.
    QTest::newRow("import of an empty file empties the document") << "0" << "" << "" << true << "<untouched>";
    QTest::newRow("paste puts the result on the clipboard") << "1" << "x\ty\r\n" << "x" + blanks(7) + "y\r\n\r\n" << false
                                                            << "x" + blanks(7) + "y\r\n\r\n";
    // The clipboard holds other text before the run, so an empty paste has to clear it and not
    // merely leave it alone.
    QTest::newRow("empty paste leaves the clipboard empty") << "1" << "" << "" << false << "";
    // The caller still gets the expanded text as the return value. Only the delivery to document
    // and clipboard is left out.
    QTest::newRow("other mode drops the result") << "2" << "a\tb" << "a" + blanks(7) + "b\r\n" << false << "<untouched>";
}

void TestTabExpand::windowDelivers()
{
    QFETCH(QString, mode);
    QFETCH(QString, input);
    QFETCH(QString, result);
    QFETCH(bool, toDocument);
    QFETCH(QString, clipboard);
    QClipboard *cb = QGuiApplication::clipboard();
    // A known text makes an untouched clipboard distinguishable from one that was cleared or
    // rewritten.
    cb->setText(QStringLiteral("before"));

    // Collecting each call in a list checks the number of deliveries along with the text: exactly
    // one for mode 0, and none for the others.
    QStringList document;
    const QString got = FrmTxt::RunTabExpander(mode, input, [&](const QString &t) { document << t; });
    QCOMPARE(got, result);
    QCOMPARE(document, toDocument ? QStringList{result} : QStringList{});
    if (clipboard == QLatin1String("<untouched>")) {
        QCOMPARE(cb->text(), QStringLiteral("before"));
    } else {
        QCOMPARE(cb->text(), clipboard);
        // Comparing text alone cannot tell an empty clipboard from one that holds an empty string,
        // so the formats are checked as well. A result that is not empty must come without an HTML
        // format.
        const QMimeData *data = cb->mimeData();
        if (clipboard.isEmpty())
            QVERIFY(!data || data->formats().isEmpty());
        else
            QVERIFY(!data->hasHtml());
    }
    QVERIFY(!QApplication::activeModalWidget()); // the window has closed
}

void TestTabExpand::windowProgress_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("progress");
    // Each line and the one extra step move the bar by 2, so n lines give n + 1 steps. One line
    // ends at 4, and 49 lines make 50 steps and end at 100.
    QTest::newRow("one line: two steps") << 1 << 4;
    QTest::newRow("49 lines reach 100") << 49 << 100;
    // The 51st step would pass 100, so the bar begins again at 2. With 60 lines there are 61
    // steps, 11 of them after the restart, which gives 22.
    QTest::newRow("50 lines start again") << 50 << 2;
    QTest::newRow("60 lines") << 60 << 22;
}

void TestTabExpand::windowProgress()
{
    QFETCH(int, lines);
    QFETCH(int, progress);
    FrmTxt w;
    // Mode 2 keeps the document and the clipboard out of this test. It has to be set before the
    // handler runs.
    w.TabExpandMode = QStringLiteral("2");
    QStringList input(lines, QStringLiteral("x"));
    // The input starts with a line break that adds no step to the bar and no line to the result.
    w.TxTab5 = QStringLiteral("\r\n") + input.join(QStringLiteral("\r\n"));
    // Calling the handler directly does the whole run at once, with no event loop and no wait for
    // the timer.
    w.Timer1_Timer();
    QCOMPARE(w.progressValue(), progress);
    QVERIFY(w.TxTab5.isEmpty());
    QCOMPARE(w.TxTab4, input.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TestTabExpand::windowDesign()
{
    FrmTxt w;
    QCOMPARE(w.windowTitle(), QStringLiteral(" "));
    QCOMPARE(w.size(), QSize(279, 45));
    QCOMPARE(w.TabExpandMode, QStringLiteral("0"));
    QCOMPARE(w.ProgressBar1->minimum(), 0);
    QCOMPARE(w.ProgressBar1->maximum(), 100);
    QCOMPARE(w.ProgressBar1->size(), QSize(249, 15));
    // Building the window must not start the work, because mode and input are set afterwards.
    QVERIFY(!w.Timer1.isActive());
    QCOMPARE(w.Timer1.interval(), 1);
}

QTEST_MAIN(TestTabExpand)
#include "tst_tabexpand.moc"
