/*
 * Checks the helpers that count, measure and read the display lines of a rich text box, and two
 * ways of removing its blank lines. Data rows give a text and the wanted result; the test slot
 * puts the text into a fresh box, makes the call and compares. Offsets passed to the box count a
 * paragraph break as two characters, CR and LF, while positions in its QTextDocument count it as
 * one, so the two must not be mixed. The last test works out its expected result from the document
 * itself before the removal, then compares character by character.
 */
#include "editlines.h"
#include "richtextbox.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <iterator>
#include <vector>

namespace {

void select(RichTextBox &box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

// Wraps a hidden box after `chars` characters of a monospace font.
void wrapAfter(RichTextBox &box, int chars)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPointSize(10);
    box.setFont(f);
    const qreal advance = QFontMetricsF(f).horizontalAdvance(QLatin1Char('x'));
    // The margin counts twice, for left and right. The extra half character is slack against
    // rounding: for 10 characters the line is 10.5 advances wide, so ten fit and an eleventh does
    // not. int() drops a fraction, which the + 1 makes up for.
    box.setWrapWidth(int(2 * box.document()->documentMargin() + advance * (chars + 0.5)) + 1);
}

} // namespace

class TestEditLines : public QObject
{
    Q_OBJECT
private slots:
    void lineHelpers_data();
    void lineHelpers();
    void lineText_data();
    void lineText();
    void firstVisibleLine_data();
    void firstVisibleLine();
    void firstVisibleLineScrolled();
    void removeBlankLines_data();
    void removeBlankLines();
    void removeBlankLinesKeepsFirstCharacterFormat();
    void removeBlankLinesOnEmptyBox();
    void removeBlankLinesRtf_data();
    void removeBlankLinesRtf();
    void removeBlankLinesRtfKeepsFormatting_data();
    void removeBlankLinesRtfKeepsFormatting();
    void removeBlankLinesRtfKeepsEveryCharacterFormat_data();
    void removeBlankLinesRtfKeepsEveryCharacterFormat();
};

// index is an offset in Text, and length is that of the display line holding it, without its
// break. The first paragraph has 19 characters, so the CR is at 19, the LF at 20, "x" at 21 and
// the end of the text at 22.
void TestEditLines::lineHelpers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("length");
    // "aaaa bbbb " | "cccc dddd" | "x": the first paragraph wraps into two display lines.
    const QString text = QStringLiteral("aaaa bbbb cccc dddd\r\nx");
    QTest::newRow("start") << text << 0 << 3 << 0 << 10;
    QTest::newRow("last character of a wrapped line") << text << 9 << 3 << 0 << 10;
    QTest::newRow("first character after the wrap") << text << 10 << 3 << 1 << 9;
    QTest::newRow("the CR") << text << 19 << 3 << 1 << 9;
    QTest::newRow("the LF") << text << 20 << 3 << 1 << 9;
    QTest::newRow("next paragraph") << text << 21 << 3 << 2 << 1;
    QTest::newRow("end of text") << text << 22 << 3 << 2 << 1;
    QTest::newRow("empty box") << "" << 0 << 1 << 0 << 0;
    QTest::newRow("empty line") << "a\r\n\r\nb" << 3 << 3 << 1 << 0;
}

void TestEditLines::lineHelpers()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, line);
    QFETCH(int, length);
    RichTextBox box;
    wrapAfter(box, 10);
    box.setText(text);
    QCOMPARE(GetLineCount(box), count);
    QCOMPARE(GetLineFromChar(box, index), line);
    QCOMPARE(GetLineLength(box, index), length);
}

void TestEditLines::lineText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("trimmed");
    QTest::addColumn<QString>("expected");
    // By offset: "  Am  " is 0 to 5 with its break at 6 and 7, the empty line is just the break at
    // 8 and 9, "\tG7 " is 10 to 13 with its break at 14 and 15, and the three spaces are 16 to 18.
    const QString text = QStringLiteral("  Am  \r\n\r\n\tG7 \r\n   ");
    QTest::newRow("trimmed chord") << text << 3 << true << "Am";
    QTest::newRow("untrimmed") << text << 0 << false << "  Am  ";
    QTest::newRow("at the CR") << text << 6 << true << "Am";
    QTest::newRow("empty line") << text << 8 << false << "";
    QTest::newRow("empty line trimmed") << text << 8 << true << "";
    QTest::newRow("tab is not trimmed") << text << 10 << true << "\tG7";
    QTest::newRow("only spaces trimmed") << text << 16 << true << "";
    QTest::newRow("only spaces untrimmed") << text << 16 << false << "   ";
}

void TestEditLines::lineText()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(bool, trimmed);
    QFETCH(QString, expected);
    RichTextBox box;
    box.setWrapWidth(0);
    box.setText(text);
    QCOMPARE(GetLineText(box, index, trimmed), expected);
}

void TestEditLines::firstVisibleLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("kind 2") << 2 << QVariant(0);
    QTest::newRow("kind 8") << 8 << QVariant(QStringLiteral(""));
    QTest::newRow("kind 0") << 0 << QVariant();
    QTest::newRow("kind 3") << 3 << QVariant();
}

void TestEditLines::firstVisibleLine()
{
    QFETCH(int, kind);
    QFETCH(QVariant, expected);
    RichTextBox box;
    box.setText(QStringLiteral("a\r\nb"));
    const QVariant v = GetFirstVisibleLine(box, kind);
    // Validity comes first, because an invalid answer has no type or value to compare. The type is
    // compared on its own too, since QVariant can find numbers of different types equal, such as
    // an int 0 and a double 0.
    QCOMPARE(v.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(v.metaType(), expected.metaType());
        QCOMPARE(v, expected);
    }
}

void TestEditLines::firstVisibleLineScrolled()
{
    RichTextBox box;
    box.resize(300, 120);
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    box.setText(lines.join(QStringLiteral("\r\n")));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setSelStart(box.Text().size());
    box.ensureCursorVisible();
    QCoreApplication::processEvents();
    const int top = GetFirstVisibleLine(box, 2).toInt();
    QVERIFY(top > 50);
    QCOMPARE(GetFirstVisibleLine(box, 8), QVariant(QStringLiteral(""))); // whatever is shown
    QCOMPARE(GetLineText(box, box.LineIndex(top), false), QStringLiteral("line %1").arg(top));
}

void TestEditLines::removeBlankLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blank and empty lines go")
        << "A\r\n   \r\n\r\nB\r\n" << "A\r\nB\r\n";
    QTest::newRow("a TAB line stays") << "A\r\n\t\r\nB\r\n" << "A\r\n\t\r\nB\r\n";
    // A line is kept only if a break closes it, so B goes although it has text.
    // RemoveBlankLinesRtf differs: there "A\r\nB" stays as it is.
    QTest::newRow("last line without a break is dropped") << "A\r\nB" << "A\r\n";
    QTest::newRow("one line without a break") << "A" << "";
    QTest::newRow("only blanks") << "   \r\n\r\n" << "";
    QTest::newRow("leading blank lines") << "\r\n \r\nA\r\n" << "A\r\n";
    QTest::newRow("inner spaces kept") << " A  B \r\n" << " A  B \r\n";
    // QChar::isSpace() is true for U+00A0, so this row fails if blank lines are told by it instead
    // of by the plain space.
    QTest::newRow("nbsp is not a blank") << QStringView(u"\u00A0\r\n").toString()
                                         << QStringView(u"\u00A0\r\n").toString();
}

void TestEditLines::removeBlankLines()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    RichTextBox box;
    box.setText(text);
    RemoveBlankLines(box);
    QCOMPARE(box.Text(), expected);
    // A leftover override cursor would stay for the whole application, and a box with updates off
    // would not repaint, so neither may outlast the call.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(box.updatesEnabled());
}

void TestEditLines::removeBlankLinesKeepsFirstCharacterFormat()
{
    RichTextBox box;
    box.setText(QStringLiteral("Am\r\n\r\nla la\r\n"));
    select(box, 0, box.Text().size());
    box.setSelFontName(QStringLiteral("DejaVu Sans Mono"));
    box.setSelFontSize(10);
    box.setSelColor(QColor(192, 0, 0));
    // Offset 6 is the start of "la la": "Am" takes two characters and the two breaks two each. The
    // whole text ends up in the format of its first character, so this blue must give way to the
    // red.
    select(box, 6, 2);
    box.setSelColor(Qt::blue); // a second colour is lost
    RemoveBlankLines(box);
    QCOMPARE(box.Text(), QStringLiteral("Am\r\nla la\r\n"));
    select(box, 0, box.Text().size());
    QCOMPARE(box.SelColor(), QVariant(QColor(192, 0, 0)));
    QCOMPARE(box.SelFontName(), QVariant(QStringLiteral("DejaVu Sans Mono")));
    QCOMPARE(box.SelFontSize().toDouble(), 10.0);
}

void TestEditLines::removeBlankLinesOnEmptyBox()
{
    RichTextBox box;
    QSignalSpy spy(&box, &RichTextBox::Change);
    RemoveBlankLines(box);
    QCOMPARE(box.Text(), QString());
    QCOMPARE(spy.count(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// met tells whether a blank line was found, which is not the same as a change: in "A\r\nB\r\n" the
// empty last line is met, yet it stays. ran is false when the text has nothing but spaces and
// breaks; it is then left alone and met is false too.
void TestEditLines::removeBlankLinesRtf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("met");
    QTest::addColumn<bool>("ran");
    QTest::newRow("empty box") << "" << "" << false << false;
    QTest::newRow("only spaces and breaks") << "  \r\n\r\n   " << "  \r\n\r\n   " << false << false;
    QTest::newRow("only a break") << "\r\n" << "\r\n" << false << false;
    QTest::newRow("no blank line") << "A\r\nB" << "A\r\nB" << false << true;
    QTest::newRow("ends with a break") << "A\r\nB\r\n" << "A\r\nB\r\n" << true << true;
    QTest::newRow("inner blank lines") << "A\r\n\r\n  \r\nB" << "A\r\nB" << true << true;
    QTest::newRow("first line blank") << "\r\nA" << "A" << true << true;
    QTest::newRow("several leading blanks") << " \r\n\r\nA\r\nB" << "A\r\nB" << true << true;
    QTest::newRow("trailing blank lines") << "A\r\n\r\n\r\n" << "A\r\n" << true << true;
    QTest::newRow("last line of spaces stays") << "A\r\n   " << "A\r\n   " << true << true;
    QTest::newRow("TAB line stays") << "A\r\n\t\r\nB" << "A\r\n\t\r\nB" << false << true;
    QTest::newRow("spaces around text stay") << "  A  \r\nB" << "  A  \r\nB" << false << true;
    // A forced line break (a vertical tab in Text) ends a line too.
    QTest::newRow("empty line between forced breaks") << "A\v\vB" << "A\vB" << true << true;
    QTest::newRow("spaces between forced breaks") << "A\v   \vB\r\nC" << "A\vB\r\nC" << true << true;
    // Dropping the empty line along with its paragraph break would leave "A\vB" and join two
    // paragraphs. So the forced break goes and the paragraph break stays.
    QTest::newRow("forced break before a paragraph break") << "A\v\r\nB" << "A\r\nB" << true << true;
    QTest::newRow("blanks after a forced break") << "A\v  \r\nB" << "A\r\nB" << true << true;
    QTest::newRow("only forced breaks and blanks") << " \v\v  \r\n\v" << " \v\v  \r\n\v" << false << false;
    QTest::newRow("forced break first") << "\vA" << "A" << true << true;
    QTest::newRow("forced break last") << "A\v" << "A\v" << true << true;
    QTest::newRow("forced breaks between text") << "A\vB\vC" << "A\vB\vC" << false << true;
}

void TestEditLines::removeBlankLinesRtf()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, met);
    QFETCH(bool, ran);
    RichTextBox box;
    box.setText(text);
    QCoreApplication::processEvents();
    QSignalSpy spy(&box, &RichTextBox::Change);
    // Starts as the opposite of the wanted value, so a call that leaves the flag unset fails.
    bool didRun = !ran;
    QCOMPARE(RemoveBlankLinesRtf(box, &didRun), met);
    QCOMPARE(didRun, ran);
    QCOMPARE(box.Text(), expected);
    // The removal must reach listeners as one Change, however many lines went, and an unchanged
    // text as none. The second count, after events have run, catches a signal sent late.
    QCOMPARE(spy.count(), expected == text ? 0 : 1);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), expected == text ? 0 : 1);
}

void TestEditLines::removeBlankLinesRtfKeepsFormatting_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("blank between") << "Am G\r\n\r\nla la\r\n   \r\nend";
    QTest::newRow("blank first") << "\r\n  \r\nAm G\r\nla la\r\nend";
}

void TestEditLines::removeBlankLinesRtfKeepsFormatting()
{
    QFETCH(QString, text);
    RichTextBox box;
    wrapAfter(box, 60);
    box.setText(text);
    // Searches for the text because its offset depends on the row: "Am G" starts at 0 in the first
    // row and at 6 in the second.
    const auto style = [&](const QString &what, const QColor &color, int align, bool bold) {
        const int at = box.Text().indexOf(what);
        select(box, at, int(what.size()));
        box.setSelColor(color);
        box.setSelAlignment(align);
        box.setSelBold(bold);
    };
    style(QStringLiteral("Am G"), QColor(192, 0, 0), RichTextBox::rtfCenter, true);
    style(QStringLiteral("la la"), Qt::blue, RichTextBox::rtfRight, false);
    style(QStringLiteral("end"), Qt::darkGreen, RichTextBox::rtfLeft, true);

    QVERIFY(RemoveBlankLinesRtf(box));
    QCOMPARE(box.Text(), QStringLiteral("Am G\r\nla la\r\nend"));
    QCOMPARE(GetLineCount(box), 3);
    const auto check = [&](int at, int len, const QColor &color, int align, bool bold) {
        select(box, at, len);
        QCOMPARE(box.SelColor(), QVariant(color));
        QCOMPARE(box.SelAlignment(), QVariant(align));
        QCOMPARE(box.SelBold(), QVariant(bold));
    };
    check(0, 4, QColor(192, 0, 0), RichTextBox::rtfCenter, true);
    check(6, 5, Qt::blue, RichTextBox::rtfRight, false);
    check(13, 3, Qt::darkGreen, RichTextBox::rtfLeft, true);
}

void TestEditLines::removeBlankLinesRtfKeepsEveryCharacterFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blank lines between") << "Am G\r\n\r\nla la\r\n   \r\nend\r\n"
                                         << "Am G\r\nla la\r\nend\r\n";
    QTest::newRow("blank lines first") << "\r\n  \r\nAm G\r\nla" << "Am G\r\nla";
    QTest::newRow("forced breaks") << "Am\v\vG \v  \r\n\r\nla\v\r\nx" << "Am\vG \r\nla\r\nx";
    QTest::newRow("blank lines after forced breaks") << "A\v\v  \r\nB\v\r\nC"
                                                      << "A\r\nB\r\nC";
    QTest::newRow("nothing blank") << "Am G\r\nla la" << "Am G\r\nla la";
}

// Every kept character keeps its own format, and every paragraph the alignment of the
// paragraph whose break ends it.
void TestEditLines::removeBlankLinesRtfKeepsEveryCharacterFormat()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    RichTextBox box;
    wrapAfter(box, 80);
    box.setText(text);

    // Formats cycle over the characters; alignments over the paragraphs.
    struct Style { const char *font; double size; QColor fg, bg; bool b, i, u; };
    // Neighbours in the cycle differ, the last and the first too, so a format that slips by one
    // character is noticed. An invalid QColor stands for a colour that is left unset.
    const Style styles[] = {
        {"Courier New", 10, QColor(192, 0, 0), QColor(), true, false, false},
        {"Korvella 01", 36, QColor(), QColor(255, 255, 0), false, false, false},
        {"Arial", 12.5, QColor(0, 0, 255), QColor(), false, true, true},
        {"Times New Roman", 8, QColor(0, 128, 0), QColor(200, 200, 255), true, true, false},
        {"Korvella 34", 20, QColor(), QColor(), false, false, true},
    };
    const int nStyles = int(std::size(styles));
    QTextDocument *doc = box.document();
    // characterCount() includes the closing separator of the last block, which is not part of the
    // text. For "A\r\nB", four characters in Text, n is 3.
    const int n = doc->characterCount() - 1;
    for (int pos = 0; pos < n; ++pos) {
        const Style &st = styles[pos % nStyles];
        QTextCharFormat f;
        f.setFontFamilies({QString::fromLatin1(st.font)});
        f.setFontPointSize(st.size);
        if (st.fg.isValid())
            f.setForeground(st.fg);
        if (st.bg.isValid())
            f.setBackground(st.bg);
        f.setFontWeight(st.b ? QFont::Bold : QFont::Normal);
        f.setFontItalic(st.i);
        f.setFontUnderline(st.u);
        QTextCursor c(doc);
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(f);
    }
    const Qt::Alignment aligns[] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft, Qt::AlignJustify};
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf;
        bf.setAlignment(aligns[b.blockNumber() % 4]);
        QTextCursor(b).setBlockFormat(bf);
    }

    // What stays: each line that is not blank (the last line always) with its own break.
    struct Kept { int pos; QChar ch; int block; };
    std::vector<Kept> kept;
    {
        std::vector<Kept> line;
        bool blank = true;
        // Goes one past the text, to n, because the last line has no break to close it. That extra
        // turn adds no character but decides on the line.
        for (int pos = 0; pos <= n; ++pos) {
            const QChar ch = pos < n ? doc->characterAt(pos) : QChar();
            const int block = doc->findBlock(pos).blockNumber();
            const bool isBreak = ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator;
            if (pos < n)
                line.push_back({pos, ch, block});
            if (pos < n && !isBreak) {
                if (ch != u' ')
                    blank = false;
                continue;
            }
            // A blank line is dropped with its break, except the last line. In "A\v  \r\nB" the
            // positions are A 0, forced break 1, spaces 2 and 3, separator 4, B 5. The line from 2
            // to 4 is blank, so the break at 4 takes the place of the one at 1, and kept ends up
            // with 0, 4 and 5.
            if (!blank || pos == n) {
                kept.insert(kept.end(), line.begin(), line.end());
            } else if (ch == QChar::ParagraphSeparator && !kept.empty()
                       && kept.back().ch == QChar::LineSeparator && kept.back().block == block) {
                // A blank line between a forced break and a paragraph break goes with the
                // forced break: the paragraph break stays.
                kept.back() = line.back();
            }
            line.clear();
            blank = true;
        }
    }
    // Puts the properties under test into one string, so that a failure prints both formats
    // readably. The first style gives "Courier New|10|#c00000||b". hasProperty() is asked because
    // an unset brush still reports black, which would look like a colour that was set.
    auto describe = [](const QTextCharFormat &f) {
        return QStringLiteral("%1|%2|%3|%4|%5%6%7")
            .arg(f.fontFamilies().toStringList().value(0))
            .arg(f.fontPointSize())
            .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString())
            .arg(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : QString())
            .arg(f.fontWeight() >= QFont::DemiBold ? "b" : "")
            .arg(f.fontItalic() ? "i" : "")
            .arg(f.fontUnderline() ? "u" : "");
    };
    // QTextCursor::charFormat() tells the format of the character before the cursor, hence pos +
    // 1. After a paragraph separator the cursor would be in the next block, so separators are not
    // looked up this way.
    auto formatAt = [](QTextDocument *d, int pos) {
        QTextCursor c(d);
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    QStringList keptFormats;
    QList<Qt::Alignment> keptAligns;
    // Must come before the removal, while the positions in kept still fit the document. Separators
    // get an empty entry to keep the lists in step with kept.
    for (const Kept &k : kept) {
        keptFormats << (k.ch == QChar::ParagraphSeparator ? QString() : describe(formatAt(doc, k.pos)));
        keptAligns << doc->findBlockByNumber(k.block).blockFormat().alignment();
    }

    RemoveBlankLinesRtf(box);
    QCOMPARE(box.Text(), expected);
    QCOMPARE(doc->characterCount() - 1, int(kept.size()));
    for (int pos = 0; pos < int(kept.size()); ++pos) {
        QCOMPARE(doc->characterAt(pos), kept[pos].ch);
        if (kept[pos].ch != QChar::ParagraphSeparator)
            QCOMPARE(describe(formatAt(doc, pos)), keptFormats.at(pos));
        // A paragraph takes the alignment of the paragraph whose break ends it (the last
        // one: of the last paragraph).
        const QTextBlock b = doc->findBlock(pos);
        // length() counts the block's separator, so this is the position of the break that ends
        // the block. The last block's separator lies past the text: for "A\r\nB" it is 2 + 2 - 1 =
        // 3, and the min brings it back to 2, the last kept character.
        const int endOfBlock = b.position() + b.length() - 1;
        QCOMPARE(b.blockFormat().alignment(), keptAligns.at(std::min(endOfBlock, int(kept.size()) - 1)));
    }
}

QTEST_MAIN(TestEditLines)
#include "tst_editlines.moc"
