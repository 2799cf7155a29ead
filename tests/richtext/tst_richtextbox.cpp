/*
 * Drives a RichTextBox through its calls, synthetic key, mouse, drop and input method events, and
 * files in temporary folders, then reads back text, selection, formats, display lines and signals.
 * Positions are counted in the string that Text() returns, where a paragraph break is the two
 * characters CR LF and a forced line break is one vertical tab; most expected numbers rest on
 * that. The boxes are local to each test, so the tests share no document. A typical test sets the
 * text, selects with the select helper, acts, and selects again before reading an attribute,
 * because attributes describe the current selection or caret.
 */
#include "richtextbox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

#include <sys/stat.h>

// Reaches the clipboard hooks without going through the system clipboard.
class ProbeBox : public RichTextBox
{
public:
    using RichTextBox::canInsertFromMimeData;
    using RichTextBox::createMimeDataFromSelection;
    using RichTextBox::insertFromMimeData;
};

namespace {

// The wrapping tests turn a number of characters into a width by multiplying the advance of one
// letter, which holds only for a monospaced font.
const QString kMono = QStringLiteral("DejaVu Sans Mono");

// The start goes first: setting it drops the old selection and leaves a caret, from which the
// length then extends.
void select(RichTextBox &box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

// A hidden box that wraps after `chars` characters of a monospace font.
void wrapAfter(RichTextBox &box, int chars)
{
    QFont f(kMono);
    f.setPointSize(10);
    box.setFont(f);
    // The fractional advance is used, because a rounding error per letter would add up over a
    // line.
    const qreal advance = QFontMetricsF(f).horizontalAdvance(QLatin1Char('x'));
    const qreal margins = 2 * box.document()->documentMargin();
    // The half character is slack: the wanted number of letters fits and one more does not. With a
    // margin of 4, an advance of 8 and 10 characters this gives 8 + 84 + 1 = 93, which leaves 85
    // for text, or 10.6 letters. The final 1 makes up for int() cutting off the fraction.
    box.setWrapWidth(int(margins + advance * (chars + 0.5)) + 1);
}

} // namespace

// A slot with the suffix _data supplies the rows for the slot of the same name without it; the
// rest run once.
class TestRichTextBox : public QObject
{
    Q_OBJECT
private slots:
    void textRoundTrip_data();
    void textRoundTrip();
    void setTextKeepsFirstCharacterFormat();
    void indexSpace_data();
    void indexSpace();
    void find_data();
    void find();
    void findLeavesSelectionWhenNotFound();
    void span_data();
    void span();
    void mixedAttributes_data();
    void mixedAttributes();
    void caretFormatReachesTypedText();
    void caretFormatLeavesTheViewAlone();
    void selTextTakesFirstSelectedCharacterFormat_data();
    void selTextTakesFirstSelectedCharacterFormat();
    void alignment();
    void changeOncePerOperation_data();
    void changeOncePerOperation();
    void changeSeesFinalCaret();
    void changeForEditsPastTheBox();
    void keyPressCancelsAndReplaces();
    void keyUpReportsKey();
    void mouseEvents();
    void displayLines_data();
    void displayLines();
    void emptyBoxLines();
    void forcedBreakAgreesEverywhere_data();
    void forcedBreakAgreesEverywhere();
    void lineOfLastCharacters();
    void visibleBoxFollowsItsWidth();
    void rightMarginWraps();
    void firstVisibleLine();
    void loadPlainText_data();
    void loadPlainText();
    void loadRtfOrText_data();
    void loadRtfOrText();
    void loadFailureChangesNothing_data();
    void loadFailureChangesNothing();
    void saveAndLoadRoundTrip_data();
    void saveAndLoadRoundTrip();
    void saveFailureIsReported_data();
    void saveFailureIsReported();
    void textRtfRoundTrip();
    void backgroundTravelsWithTheDocument();
    void rtfKeepsText_data();
    void rtfKeepsText();
    void selRtfInsertsFormattedText();
    void clipboardCarriesRtfAndPlainOnly();
    void pasteTakesRtfElsePlainInCaretFormat();
    void clearAndUndo();
    void deferredDelete();

    void enterStartsAParagraph_data();
    void enterStartsAParagraph();
    void userEditsSayNoKeyFollows_data();
    void userEditsSayNoKeyFollows();
    void noContextMenuOfItsOwn();
    void loadRefusesWhatIsNoDocument_data();
    void loadRefusesWhatIsNoDocument();
    void documentNearTheLimitOpensAgain_data();
    void documentNearTheLimitOpensAgain();
};

// CR LF, a lone LF and a lone CR each count as one break, and reading gives CR LF for all three.
void TestRichTextBox::textRoundTrip_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("one line") << "abc" << "abc";
    QTest::newRow("crlf") << "a\r\nb" << "a\r\nb";
    QTest::newRow("lf alone") << "a\nb" << "a\r\nb";
    QTest::newRow("cr alone") << "a\rb" << "a\r\nb";
    QTest::newRow("trailing break") << "a\r\n" << "a\r\n";
    QTest::newRow("only breaks") << "\r\n\r\n" << "\r\n\r\n";
    // The breaks here are CR LF, LF and, after b, CR: three breaks, so the first two enclose an
    // empty line.
    QTest::newRow("mixed breaks") << "a\r\n\nb\rc" << "a\r\n\r\nb\r\nc";
    // QTextDocument::toPlainText turns a no-break space into an ordinary one, so this row fails if
    // Text() is taken straight from it.
    QTest::newRow("nbsp kept") << QStringView(u"a\u00A0b").toString() << QStringView(u"a\u00A0b").toString();
    QTest::newRow("forced line break") << "a\vb" << "a\vb";
    QTest::newRow("tab") << "a\tb" << "a\tb";
}

void TestRichTextBox::textRoundTrip()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    RichTextBox box;
    // Old content of two paragraphs goes in first, so that the second call has something to
    // replace and the caret check has more to prove than the state of a new box.
    box.setText(QStringLiteral("old\r\ncontent"));
    box.setText(input);
    QCOMPARE(box.Text(), expected);
    QCOMPARE(box.SelStart(), 0);
}

void TestRichTextBox::setTextKeepsFirstCharacterFormat()
{
    RichTextBox box;
    box.setText(QStringLiteral("first\r\nsecond"));
    select(box, 0, 1);
    box.setSelColor(QColor(192, 0, 0));
    box.setSelFontName(kMono);
    box.setSelFontSize(14);
    // The length is far past the end and is cut to the text, so what follows the first letter
    // turns blue and only that letter stays red.
    select(box, 1, 100);
    box.setSelColor(Qt::blue);

    box.setText(QStringLiteral("new\r\ntext here"));
    // The new text has two paragraphs. An attribute is reported for a selection only when it is
    // the same throughout, so these comparisons also show that both paragraphs took the format.
    select(box, 0, box.Text().size());
    QCOMPARE(box.SelColor(), QVariant(QColor(192, 0, 0)));
    QCOMPARE(box.SelFontName(), QVariant(kMono));
    QCOMPARE(box.SelFontSize().toDouble(), 14.0);
}

void TestRichTextBox::indexSpace_data()
{
    // a0 b1 CR2 LF3 c4 d5 CR6 LF7 CR8 LF9 e10 f11
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<QString>("selText");
    QTest::newRow("first line") << 0 << 2 << 0 << "ab";
    QTest::newRow("a line break") << 2 << 2 << 2 << "\r\n";
    QTest::newRow("second line") << 4 << 2 << 4 << "cd";
    QTest::newRow("across a break") << 1 << 5 << 1 << "b\r\ncd";
    QTest::newRow("empty line") << 6 << 4 << 6 << "\r\n\r\n";
    // From 10 only two characters are left, so a length of 5 is cut to 2.
    QTest::newRow("last line, length clamped") << 10 << 5 << 10 << "ef";
    // The text is 12 characters long, so a start of 50 becomes 12, the position after the last
    // letter.
    QTest::newRow("start past the end") << 50 << 0 << 12 << "";
    // Position 3 lies between the CR and the LF of one break, where no caret can stand; it moves
    // back to 2, before the break.
    QTest::newRow("start on the LF") << 3 << 0 << 2 << "";
    QTest::newRow("after the last break") << 10 << 0 << 10 << "";
    QTest::newRow("whole text") << 0 << 12 << 0 << "ab\r\ncd\r\n\r\nef";
    // A negative length counts as zero: the selection is empty and the start stays where it was.
    QTest::newRow("negative length") << 4 << -3 << 4 << "";
}

void TestRichTextBox::indexSpace()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, selStart);
    QFETCH(QString, selText);
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd\r\n\r\nef"));
    select(box, start, length);
    QCOMPARE(box.SelStart(), selStart);
    QCOMPARE(box.SelText(), selText);
    QCOMPARE(box.SelLength(), int(selText.size()));
    // The three selection properties have to agree with Text() itself: cutting the text at
    // SelStart for SelLength characters must give SelText, breaks included.
    QCOMPARE(box.Text().mid(box.SelStart(), box.SelLength()), selText);
}

void TestRichTextBox::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("selected");
    // The second line starts at 6, after Am G and its two break characters. The cat inside
    // concatenate is then at 9, the word cat at 18, the second break at 21, Cat at 23 and the last
    // Am at 27.
    const QString song = QStringLiteral("Am G\r\nconcatenate cat\r\nCat Am");
    QTest::newRow("plain") << song << "G" << 0 << 0 << 3 << "G";
    QTest::newRow("counts breaks as two") << song << "cat" << 0 << 0 << 9 << "cat";
    QTest::newRow("case-insensitive by default") << song << "CAT" << 0 << 0 << 9 << "cat";
    QTest::newRow("match case") << song << "Cat" << 0 << int(RichTextBox::rtfMatchCase) << 23 << "Cat";
    // Without the option the match would be at 9, inside concatenate; as a whole word the first
    // one is at 18.
    QTest::newRow("whole word") << song << "cat" << 0 << int(RichTextBox::rtfWholeWord) << 18 << "cat";
    // A start of 19 is already inside the lower-case cat at 18, and the remaining Cat at 23
    // differs in case, so nothing matches.
    QTest::newRow("whole word and case") << song << "cat" << 19 << 6 << -1 << "";
    QTest::newRow("from a start") << song << "am" << 1 << 0 << 27 << "Am";
    QTest::newRow("start on the match") << song << "am" << 27 << 0 << 27 << "Am";
    QTest::newRow("a line break") << song << "\r\n" << 0 << 0 << 4 << "\r\n";
    // The first break covers 4 and 5. A start of 5 is on its LF, where no full CR LF begins, so
    // the next match is at 21.
    QTest::newRow("next line break") << song << "\r\n" << 5 << 0 << 21 << "\r\n";
    QTest::newRow("not there") << song << "Dm" << 0 << 0 << -1 << "";
    QTest::newRow("start past the end") << song << "Am" << 99 << 0 << -1 << "";
    QTest::newRow("empty pattern") << song << "" << 0 << 0 << -1 << "";
    QTest::newRow("word at the very end") << song << "am" << 0 << int(RichTextBox::rtfWholeWord) << 0 << "Am";
}

void TestRichTextBox::find()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, options);
    QFETCH(int, expected);
    QFETCH(QString, selected);
    RichTextBox box;
    box.setText(text);
    QCOMPARE(box.Find(what, start, options), expected);
    // For -1 this test looks at the return value alone; findLeavesSelectionWhenNotFound covers
    // what happens to the selection.
    if (expected >= 0) {
        QCOMPARE(box.SelStart(), expected);
        QCOMPARE(box.SelText(), selected);
    }
}

void TestRichTextBox::findLeavesSelectionWhenNotFound()
{
    RichTextBox box;
    box.setText(QStringLiteral("one two"));
    // The selection is made away from the start of the text, so a caret reset to 0 by a failed
    // search would show.
    select(box, 4, 3);
    QCOMPARE(box.Find(QStringLiteral("three")), -1);
    QCOMPARE(box.SelStart(), 4);
    QCOMPARE(box.SelLength(), 3);
}

void TestRichTextBox::span_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("forward");
    // With negate false the span runs over characters that are in the set; with true it runs up to
    // the first one that is.
    QTest::addColumn<bool>("negate");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    // The blanks are at 3, 4, 8 and 9, G#m covers 5 to 7, C is at 10 and the length is 11.
    const QString line = QStringLiteral("Am7  G#m  C");
    QTest::newRow("forward over the set") << line << 3 << 0 << " " << true << false << 3 << 2;
    QTest::newRow("forward up to the set") << line << 0 << 0 << " " << true << true << 0 << 3;
    // The selection covers 5 alone. Spanning goes on from its end at 6 to the blank at 8 and keeps
    // the old start, which gives 5 to 8, a length of 3.
    QTest::newRow("forward from a selection's end") << line << 5 << 1 << " " << true << true << 5 << 3;
    QTest::newRow("forward to the end") << line << 10 << 0 << " " << true << true << 10 << 1;
    QTest::newRow("backward over not-set") << line << 8 << 0 << " " << false << true << 5 << 3;
    // The selection covers 7 and 8. Spanning goes back from its start to 5, after the blank at 4,
    // and keeps the old end at 9: a length of 4.
    QTest::newRow("backward from a selection's start") << line << 7 << 2 << " " << false << true << 5 << 4;
    QTest::newRow("backward over blanks") << line << 5 << 0 << " iM" << false << false << 3 << 2;
    QTest::newRow("backward to the start") << line << 2 << 0 << " " << false << true << 0 << 2;
    QTest::newRow("nothing to span") << line << 3 << 0 << "x" << true << false << 3 << 0;
    // CR and LF are treated like other characters that are not in the set, so the span covers ab,
    // the break and cd: 2 + 2 + 2 = 6.
    QTest::newRow("a negated span crosses a break") << "ab\r\ncd e" << 0 << 0 << " " << true << true << 0 << 6;
    QTest::newRow("break in the set is spanned") << "ab\r\ncd" << 0 << 0 << "ab\r\n" << true << false << 0 << 4;
}

void TestRichTextBox::span()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, set);
    QFETCH(bool, forward);
    QFETCH(bool, negate);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    RichTextBox box;
    box.setText(text);
    select(box, start, length);
    box.Span(set, forward, negate);
    QCOMPARE(box.SelStart(), selStart);
    QCOMPARE(box.SelLength(), selLength);
}

// The rows pair a value to apply with a different plain one. The test puts plain on the whole text
// first, so its result does not hang on the box's default font or colour.
void TestRichTextBox::mixedAttributes_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("applied");
    QTest::addColumn<QVariant>("plain");
    QTest::newRow("colour") << "SelColor" << QVariant(QColor(192, 0, 0)) << QVariant(QColor(Qt::black));
    QTest::newRow("font name") << "SelFontName" << QVariant(kMono) << QVariant(QStringLiteral("Liberation Serif"));
    QTest::newRow("font size") << "SelFontSize" << QVariant(17.0) << QVariant(10.0);
    QTest::newRow("bold") << "SelBold" << QVariant(true) << QVariant(false);
    QTest::newRow("italic") << "SelItalic" << QVariant(true) << QVariant(false);
    QTest::newRow("underline") << "SelUnderline" << QVariant(true) << QVariant(false);
}

namespace {

// Maps a row's attribute name to the getter. A name that matches none of the tests falls through
// to underline, so a new attribute needs its own line here and in setAttribute.
QVariant attribute(const RichTextBox &box, const QString &name)
{
    if (name == u"SelColor") return box.SelColor();
    if (name == u"SelFontName") return box.SelFontName();
    if (name == u"SelFontSize") return box.SelFontSize();
    if (name == u"SelBold") return box.SelBold();
    if (name == u"SelItalic") return box.SelItalic();
    return box.SelUnderline();
}

// The counterpart of attribute(): the same names, with the value unpacked to the type that the
// setter takes.
void setAttribute(RichTextBox &box, const QString &name, const QVariant &v)
{
    if (name == u"SelColor") box.setSelColor(v.value<QColor>());
    else if (name == u"SelFontName") box.setSelFontName(v.toString());
    else if (name == u"SelFontSize") box.setSelFontSize(v.toDouble());
    else if (name == u"SelBold") box.setSelBold(v.toBool());
    else if (name == u"SelItalic") box.setSelItalic(v.toBool());
    else box.setSelUnderline(v.toBool());
}

} // namespace

void TestRichTextBox::mixedAttributes()
{
    QFETCH(QString, attribute);
    QFETCH(QVariant, applied);
    QFETCH(QVariant, plain);
    RichTextBox box;
    box.setText(QStringLiteral("abcdef\r\nghij"));
    select(box, 0, 100);
    setAttribute(box, attribute, plain);
    select(box, 2, 2); // "cd"
    setAttribute(box, attribute, applied);

    select(box, 2, 2);
    // The :: is needed because QFETCH has declared a local string named attribute, which hides the
    // helper function of that name.
    QCOMPARE(::attribute(box, attribute), applied);
    // One plain and one applied letter have no common value, and the getter then returns an
    // invalid QVariant in place of either one.
    select(box, 1, 2); // "bc": mixed
    QVERIFY(!::attribute(box, attribute).isValid());
    select(box, 3, 3); // "d" + "ef": mixed
    QVERIFY(!::attribute(box, attribute).isValid());
    // The selection reaches into the second paragraph; the break between the two must not make
    // equal formats look mixed.
    select(box, 4, 6); // "ef", the break, "gh": all plain
    QCOMPARE(::attribute(box, attribute), plain);
    box.setSelStart(3); // caret after "c": its format
    QCOMPARE(::attribute(box, attribute), applied);
}

void TestRichTextBox::caretFormatReachesTypedText()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab"));
    // The caret stands after the last letter with nothing selected, so the three setters below
    // change no text: they add up to a format that the next typed letters take.
    box.setSelStart(2);
    box.setSelBold(true);
    box.setSelColor(QColor(192, 0, 0));
    box.setSelFontName(kMono);
    QTest::keyClicks(&box, QStringLiteral("xy"));
    QCOMPARE(box.Text(), QStringLiteral("abxy"));
    select(box, 2, 2);
    QCOMPARE(box.SelBold(), QVariant(true));
    QCOMPARE(box.SelColor(), QVariant(QColor(192, 0, 0)));
    QCOMPARE(box.SelFontName(), QVariant(kMono));
    // The letters that were there before must not pick up the caret's format.
    select(box, 0, 2);
    QCOMPARE(box.SelBold(), QVariant(false));
}

// Setting a format at a caret that has been scrolled out of sight must change the format only:
// neither the scroll position nor the caret may move.
void TestRichTextBox::caretFormatLeavesTheViewAlone()
{
    RichTextBox box;
    box.resize(300, 120);
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    box.setText(lines.join(QStringLiteral("\r\n")));
    box.show();
    // The window has to be up before the scroll bar has a range that follows from the real layout.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setSelStart(0);
    QScrollBar *bar = box.verticalScrollBar();
    // The view goes to the bottom while the caret stays at 0, on the first line. A setter that
    // brings the caret into view would scroll back to the top.
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    // Without a real scroll distance the comparison at the end would hold even if the setters did
    // scroll.
    QVERIFY(scrolled > 0);
    box.setSelFontName(kMono);
    box.setSelFontSize(10);
    box.setSelColor(Qt::black);
    box.setSelBold(false);
    box.setSelAlignment(RichTextBox::rtfLeft);
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(box.SelStart(), 0);
    QCOMPARE(box.SelFontName(), QVariant(kMono));
}

void TestRichTextBox::selTextTakesFirstSelectedCharacterFormat_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QColor>("expected");
    // "ab" red, "cd" blue
    QTest::newRow("selection across both") << 1 << 2 << QColor(Qt::red);
    QTest::newRow("selection starting in blue") << 2 << 2 << QColor(Qt::blue);
    // With nothing selected the format comes from the letter before the caret: at 2 that is the
    // red b, not the blue c.
    QTest::newRow("caret after red") << 2 << 0 << QColor(Qt::red);
    QTest::newRow("caret after blue") << 4 << 0 << QColor(Qt::blue);
}

void TestRichTextBox::selTextTakesFirstSelectedCharacterFormat()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QColor, expected);
    RichTextBox box;
    box.setText(QStringLiteral("abcd"));
    select(box, 0, 2);
    box.setSelColor(Qt::red);
    select(box, 2, 2);
    box.setSelColor(Qt::blue);

    select(box, start, length);
    box.setSelText(QStringLiteral("XY\r\nZ"));
    // XY, CR, LF and Z are five characters, and the caret ends up after them with nothing
    // selected.
    QCOMPARE(box.SelStart(), start + 5);
    QCOMPARE(box.SelLength(), 0);
    select(box, start, 5);
    QCOMPARE(box.SelText(), QStringLiteral("XY\r\nZ"));
    // A valid value here also means that both paragraphs of the inserted text have the one colour,
    // as a mixture would read as invalid.
    QCOMPARE(box.SelColor(), QVariant(expected));
}

void TestRichTextBox::alignment()
{
    RichTextBox box;
    box.setText(QStringLiteral("one\r\ntwo\r\nthree"));
    // The line two covers 5 to 7, so 6 is inside it. Alignment belongs to the paragraph, and a
    // caret anywhere in it is enough to set it.
    box.setSelStart(6);
    box.setSelAlignment(RichTextBox::rtfCenter);
    QCOMPARE(box.SelAlignment(), QVariant(int(RichTextBox::rtfCenter)));
    box.setSelStart(0);
    QCOMPARE(box.SelAlignment(), QVariant(int(RichTextBox::rtfLeft)));
    // This covers the left-aligned first line and part of the centred second, so there is no
    // common value to report.
    select(box, 0, 7);
    QVERIFY(!box.SelAlignment().isValid());
    // Two letters of the third line are selected, and the setter aligns the paragraph they are in;
    // the centred line before it must stay as it was.
    select(box, 10, 2);
    box.setSelAlignment(RichTextBox::rtfRight);
    QCOMPARE(box.SelAlignment(), QVariant(int(RichTextBox::rtfRight)));
    select(box, 5, 3); // within "two"
    QCOMPARE(box.SelAlignment(), QVariant(int(RichTextBox::rtfCenter)));
}

// An operation that alters the text raises Change once, however many steps it takes inside;
// formats, caret moves, searches and copying raise none.
void TestRichTextBox::changeOncePerOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("changes");
    QTest::newRow("setText") << "setText" << 1;
    // The same text again is no change, so a caller that writes the text back gets no signal.
    QTest::newRow("setText to the same text") << "setTextSame" << 0;
    QTest::newRow("setSelText") << "setSelText" << 1;
    // The text length stays at three letters for three, so the change cannot be told by comparing
    // lengths.
    QTest::newRow("same-length replacement") << "replaceSameLength" << 1;
    QTest::newRow("setSelRTF plain") << "setSelRTFPlain" << 1;
    QTest::newRow("setSelRTF empty deletes") << "setSelRTFEmpty" << 1;
    QTest::newRow("setTextRTF") << "setTextRTF" << 1;
    QTest::newRow("typing a key") << "type" << 1;
    QTest::newRow("backspace") << "backspace" << 1;
    QTest::newRow("enter") << "enter" << 1;
    QTest::newRow("bold on a selection") << "bold" << 0;
    QTest::newRow("colour and font on a selection") << "format" << 0;
    QTest::newRow("alignment") << "align" << 0;
    QTest::newRow("moving the caret") << "caret" << 0;
    QTest::newRow("arrow key") << "arrow" << 0;
    QTest::newRow("find") << "find" << 0;
    // Undoing follows what is undone: taking back bold leaves the text alone, while taking back a
    // typed letter changes it.
    QTest::newRow("undo of a format change") << "undoFormat" << 0;
    QTest::newRow("undo of typing") << "undoTyping" << 1;
    QTest::newRow("clear") << "clear" << 1;
    QTest::newRow("setSelRTF with formatted text") << "setSelRTF" << 1;
    QTest::newRow("cut") << "cut" << 1;
    QTest::newRow("paste") << "paste" << 1;
    QTest::newRow("copy") << "copy" << 0;
    QTest::newRow("forced line break typed") << "shiftEnter" << 1;
    QTest::newRow("LoadFile") << "load" << 1;
    QTest::newRow("italic, underline and font name") << "moreFormat" << 0;
    QTest::newRow("caret format with nothing selected") << "caretFormat" << 0;
    QTest::newRow("background colour and box font") << "boxLook" << 0;
}

void TestRichTextBox::changeOncePerOperation()
{
    QFETCH(QString, operation);
    QFETCH(int, changes);
    RichTextBox box;
    box.setText(QStringLiteral("abc def\r\nghi"));
    select(box, 0, 3);
    // The undo rows need something to take back, and it has to happen before the spy exists so
    // that it is not counted.
    if (operation == u"undoFormat") {
        box.setSelBold(true);
    } else if (operation == u"undoTyping") {
        box.setSelStart(3);
        QTest::keyClick(&box, Qt::Key_X);
    }
    // Anything the setup has left in the event queue is delivered now, ahead of the spy.
    QCoreApplication::processEvents();
    QSignalSpy spy(&box, &RichTextBox::Change);

    // The names have to match the data table letter for letter. The paste row copies the selected
    // abc itself, so it does not depend on what the clipboard held before.
    if (operation == u"setText") box.setText(QStringLiteral("x\r\ny\r\nz"));
    else if (operation == u"setTextSame") box.setText(box.Text());
    else if (operation == u"setSelText") box.setSelText(QStringLiteral("longer text\r\nwith a break"));
    else if (operation == u"replaceSameLength") box.setSelText(QStringLiteral("xyz"));
    else if (operation == u"setSelRTFPlain") box.setSelRTF(QStringLiteral("plain"));
    else if (operation == u"setSelRTFEmpty") box.setSelRTF(QString());
    else if (operation == u"setTextRTF") box.setTextRTF(QStringLiteral("{\\rtf1 one\\par two}"));
    else if (operation == u"type") QTest::keyClick(&box, Qt::Key_Q);
    else if (operation == u"backspace") QTest::keyClick(&box, Qt::Key_Backspace);
    else if (operation == u"enter") QTest::keyClick(&box, Qt::Key_Return);
    else if (operation == u"bold") box.setSelBold(true);
    else if (operation == u"format") { box.setSelColor(Qt::red); box.setSelFontSize(20); }
    else if (operation == u"align") box.setSelAlignment(RichTextBox::rtfCenter);
    else if (operation == u"caret") box.setSelStart(5);
    else if (operation == u"arrow") QTest::keyClick(&box, Qt::Key_Right);
    else if (operation == u"find") box.Find(QStringLiteral("ghi"));
    else if (operation == u"undoFormat" || operation == u"undoTyping") box.UndoEdit();
    else if (operation == u"clear") box.Clear();
    else if (operation == u"setSelRTF") box.setSelRTF(QStringLiteral("{\\rtf1 {\\b one}\\par two}"));
    else if (operation == u"cut") box.Cut();
    else if (operation == u"paste") { box.Copy(); box.setSelStart(8); box.Paste(); }
    else if (operation == u"copy") box.Copy();
    else if (operation == u"shiftEnter") QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    else if (operation == u"load") {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.rtf"));
        QFile f(path);
        // The file is written and closed inside the branch; only LoadFile touches the box, so the
        // one Change belongs to it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 one\\par two\\par}");
        f.close();
        QVERIFY(box.LoadFile(path));
    }
    else if (operation == u"moreFormat") {
        box.setSelItalic(true);
        box.setSelUnderline(true);
        box.setSelFontName(QStringLiteral("Korvella 01"));
    }
    else if (operation == u"caretFormat") {
        // Moving the caret drops the selection abc, so the setters below work on the caret's
        // format and not on letters.
        box.setSelStart(2);
        box.setSelBold(true);
        box.setSelColor(Qt::red);
        box.setSelFontSize(30);
    }
    else if (operation == u"boxLook") {
        // These change the look of the whole box, and the margin can wrap the text anew, yet the
        // text itself is the same.
        box.setBackColor(Qt::yellow);
        box.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 20));
        box.setRightMargin(50);
    }

    QCOMPARE(spy.count(), changes); // raised before the operation returns
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), changes); // and nothing follows later
}

void TestRichTextBox::changeSeesFinalCaret()
{
    RichTextBox box;
    box.setText(QStringLiteral("abc"));
    box.setSelStart(1);
    QList<int> carets;
    QList<QString> texts;
    // The caret and the text are read inside the handler, so the lists show the state at the
    // moment of the signal and not after the operation has returned.
    connect(&box, &RichTextBox::Change, &box, [&] {
        carets << box.SelStart();
        texts << box.Text();
    });
    box.setSelText(QStringLiteral("XY\r\nZ"));
    QTest::keyClick(&box, Qt::Key_Q);
    box.setSelRTF(QStringLiteral("12"));
    box.setSelRTF(QStringLiteral("{\\rtf1 {\\b A}\\par B}"));
    // The caret starts at 1. Five characters bring it to 6, the typed q to 7, the two digits to 9,
    // and A, CR, LF and B to 13.
    QCOMPARE(carets, (QList<int>{6, 7, 9, 13}));
    QCOMPARE(texts.last(), QStringLiteral("aXY\r\nZq12A\r\nBbc"));
}

void TestRichTextBox::changeForEditsPastTheBox()
{
    RichTextBox box;
    box.setText(QStringLiteral("abc"));
    QSignalSpy spy(&box, &RichTextBox::Change);
    // The cursor works on the document directly, past the box's own methods; such edits must still
    // be reported, one signal each.
    QTextCursor c(box.document());
    c.insertText(QStringLiteral("1"));
    QCOMPARE(spy.count(), 1);
    c.insertText(QStringLiteral("2"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(box.Text(), QStringLiteral("12abc"));
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Bold alone changes no text, so the count stays at 2.
    c.mergeCharFormat(bold);
    QCOMPARE(spy.count(), 2);
    // The lower-case clear() empties the whole document, unlike Clear(), which removes the
    // selection.
    box.clear();
    QCOMPARE(spy.count(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 3);

    // A handler may edit the box again; that edit is reported in its turn.
    int depth = 0;
    // The handler's setText raises Change again and comes back in here. The counter lets only the
    // first entry edit, which ends the recursion.
    connect(&box, &RichTextBox::Change, &box, [&] {
        if (++depth == 1)
            box.setText(box.Text() + QLatin1Char('!'));
    });
    c.insertText(QStringLiteral("x"));
    QCOMPARE(box.Text(), QStringLiteral("x!"));
    // Three signals from before, one for the inserted x and one for the handler's own edit make
    // five.
    QCOMPARE(spy.count(), 5);
}

void TestRichTextBox::keyPressCancelsAndReplaces()
{
    RichTextBox box;
    QList<int> seen;
    // The key is passed by reference. The box reads it again after the handlers: 0 drops the
    // character, another value is typed in its place.
    connect(&box, &RichTextBox::KeyPress, &box, [&](int &key) {
        seen << key;
        if (key == 'x')
            key = 0;
        else if (key == 'a')
            key = 'b';
    });
    QTest::keyClicks(&box, QStringLiteral("axc"));
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Left); // no character: no KeyPress
    // The a was replaced by b, x was dropped, c went through, and Return (13) became a break.
    QCOMPARE(box.Text(), QStringLiteral("bc\r\n"));
    // The handler sees the codes as typed, before any replacement, so a and x are in the list
    // although neither reaches the text.
    QCOMPARE(seen, (QList<int>{'a', 'x', 'c', 13}));
}

void TestRichTextBox::keyUpReportsKey()
{
    RichTextBox box;
    QSignalSpy spy(&box, &RichTextBox::KeyUp);
    // The releases are built by hand and sent straight to the box, because the auto-repeat flag,
    // the last argument of the second one, has to be set to see it reported.
    QKeyEvent shiftA(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&box, &shiftA);
    QCoreApplication::sendEvent(&box, &repeat);
    QCOMPARE(spy.count(), 2);
    // The signal carries the key, the modifiers and the auto-repeat flag, in that order.
    QCOMPARE(spy.at(0).at(0).toInt(), int(Qt::Key_A));
    QCOMPARE(spy.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(spy.at(0).at(2).toBool(), false);
    QCOMPARE(spy.at(1).at(0).toInt(), int(Qt::Key_PageUp));
    QCOMPARE(spy.at(1).at(2).toBool(), true);
}

void TestRichTextBox::mouseEvents()
{
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy down(&box, &RichTextBox::MouseDown);
    QSignalSpy up(&box, &RichTextBox::MouseUp);
    QSignalSpy click(&box, &RichTextBox::Click);
    // The click goes to the viewport, the child widget that gets the mouse in a scroll area; the x
    // and y checked below are in its coordinates.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(down.count(), 1);
    QCOMPARE(up.count(), 1);
    QCOMPARE(click.count(), 1);
    QCOMPARE(down.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(up.at(0).at(2).toInt(), 20);
    QCOMPARE(up.at(0).at(3).toInt(), 10);
}

void TestRichTextBox::displayLines_data()
{
    QTest::addColumn<QString>("text");
    // A chars value of 0 stands for no wrapping; another value is the number of letters that fit
    // on a line.
    QTest::addColumn<int>("chars");
    QTest::addColumn<QStringList>("lines");
    // Wrapped lines keep the blank they were broken at, so the pieces joined again give the
    // paragraph without loss: aaaa bbbb with its blank is 10 characters.
    QTest::newRow("short lines") << "Am G\r\nla la" << 20 << QStringList{"Am G", "la la"};
    QTest::newRow("a long paragraph wraps")
        << "aaaa bbbb cccc dddd" << 10 << QStringList{"aaaa bbbb ", "cccc dddd"};
    QTest::newRow("three display lines")
        << "aaaa bbbb cccc dddd eeee\r\nx" << 10 << QStringList{"aaaa bbbb ", "cccc dddd ", "eeee", "x"};
    QTest::newRow("empty lines between") << "a\r\n\r\n\r\nb" << 10 << QStringList{"a", "", "", "b"};
    // A break at the end opens one more line, which is empty.
    QTest::newRow("trailing break") << "a\r\n" << 10 << QStringList{"a", ""};
    // With no blank to break at, the word itself is cut: 16 letters at 10 a line give 10 and 6.
    QTest::newRow("a word longer than the width")
        << "abcdefghijklmnop" << 10 << QStringList{"abcdefghij", "klmnop"};
    QTest::newRow("no wrap") << "aaaa bbbb cccc dddd" << 0 << QStringList{"aaaa bbbb cccc dddd"};
    QTest::newRow("forced line break") << "Am\vG\r\nx" << 20 << QStringList{"Am", "G", "x"};
}

void TestRichTextBox::displayLines()
{
    QFETCH(QString, text);
    QFETCH(int, chars);
    QFETCH(QStringList, lines);
    RichTextBox box; // never shown, as a work box
    if (chars > 0)
        wrapAfter(box, chars);
    else
        box.setWrapWidth(0);
    box.setText(text);

    QCOMPARE(box.LineCount(), int(lines.size()));
    // One past the last line is out of range: the index is -1 and the text is empty.
    QCOMPARE(box.LineIndex(int(lines.size())), -1);
    QCOMPARE(box.LineText(int(lines.size())), QString());
    // Tracks where the next line should start, worked out from the expected lines alone and not
    // from the box.
    int expectedStart = 0;
    for (int k = 0; k < lines.size(); ++k) {
        QCOMPARE(box.LineText(k), lines.at(k));
        QCOMPARE(box.LineIndex(k), expectedStart);
        QCOMPARE(box.LineFromChar(expectedStart), k);
        QCOMPARE(box.LineLength(expectedStart), int(lines.at(k).size()));
        // For an empty line this is the position before its start, which belongs to the line
        // above, so the check is skipped then.
        const int lastChar = expectedStart + int(lines.at(k).size()) - 1;
        if (!lines.at(k).isEmpty())
            QCOMPARE(box.LineFromChar(lastChar), k);
        expectedStart += int(lines.at(k).size());
        // After CR LF the next line starts 2 further on, after a vertical tab 1, and at a wrap not
        // at all. In the three-line row the starts are 0, 10, 20 and, past the break, 20 + 4 + 2 =
        // 26.
        if (text.mid(expectedStart, 2) == u"\r\n") {
            QCOMPARE(box.LineFromChar(expectedStart), k);     // the CR
            QCOMPARE(box.LineFromChar(expectedStart + 1), k); // the LF
            expectedStart += 2;
        } else if (text.mid(expectedStart, 1) == u"\v") {
            QCOMPARE(box.LineFromChar(expectedStart), k);
            expectedStart += 1;
        }
    }
}

void TestRichTextBox::forcedBreakAgreesEverywhere_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("noWrap");   // false: a box never shown, with no wrap width set
    // Four ways of getting the same text into a box, with and without a wrap width set, make eight
    // rows. The row names are built here so that a failure tells which one it was.
    for (bool noWrap : {true, false}) {
        const char *wrap = noWrap ? "" : ", never shown";
        QTest::addRow("rtf \\line%s", wrap) << "rtf" << noWrap;
        QTest::addRow("text with a vertical tab%s", wrap) << "text" << noWrap;
        QTest::addRow("selected text%s", wrap) << "seltext" << noWrap;
        QTest::addRow("selected rtf%s", wrap) << "selrtf" << noWrap;
    }
}

// A forced break (\line, U+2028) is one character, a vertical tab, in Text, SelStart, Find
// and the line services alike, ends its display line, and is written back as \line.
void TestRichTextBox::forcedBreakAgreesEverywhere()
{
    QFETCH(QString, how);
    QFETCH(bool, noWrap);
    RichTextBox box;
    if (noWrap)
        box.setWrapWidth(0);
    const QString text = QStringLiteral("Am\vG\r\nx");
    if (how == u"rtf") {
        box.setTextRTF(QStringLiteral("{\\rtf1 Am\\line G\\par x}"));
    } else if (how == u"text") {
        box.setText(text);
    } else if (how == u"seltext") {
        box.setText(QStringLiteral("x"));
        // After setText the caret is at 0, so the text goes in before the x and completes the same
        // string as the other ways.
        box.setSelText(QStringLiteral("Am\vG\r\n"));
    } else {
        box.setText(QStringLiteral("x"));
        // The closing \par of inserted RTF counts as a break, which puts x on a line of its own.
        // LoadFile takes a last \par as the end of the last line instead.
        box.setSelRTF(QStringLiteral("{\\rtf1 Am\\line G\\par}"));
    }
    // The positions are A 0, m 1, the forced break 2, G 3, CR 4, LF 5 and x 6; the searches and
    // line queries below follow from them.
    QCOMPARE(box.Text(), text);
    QCOMPARE(box.Find(QStringLiteral("G")), 3);
    QCOMPARE(box.SelStart(), 3);
    QCOMPARE(box.SelText(), QStringLiteral("G"));
    QCOMPARE(box.Find(QStringLiteral("x")), 6);
    select(box, 2, 1);
    QCOMPARE(box.SelText(), QStringLiteral("\v"));

    QCOMPARE(box.LineCount(), 3);
    QCOMPARE(box.LineFromChar(1), 0);
    QCOMPARE(box.LineFromChar(2), 0);   // the break belongs to the line it ends
    QCOMPARE(box.LineFromChar(3), 1);
    QCOMPARE(box.LineFromChar(6), 2);
    QCOMPARE(box.LineIndex(1), 3);
    QCOMPARE(box.LineIndex(2), 6);
    // LineLength takes a character position and not a line number, and its result leaves out the
    // break that ends the line.
    QCOMPARE(box.LineLength(0), 2);
    QCOMPARE(box.LineLength(3), 1);
    QCOMPARE(box.LineText(0), QStringLiteral("Am"));
    QCOMPARE(box.LineText(1), QStringLiteral("G"));

    QVERIFY2(box.TextRTF().contains(QLatin1String("Am\\line G\\par")), qPrintable(box.TextRTF()));
    // The RTF goes through a second box to show that \line is read back as the same single
    // character.
    RichTextBox copy;
    copy.setTextRTF(box.TextRTF());
    QCOMPARE(copy.Text(), text);
}

void TestRichTextBox::emptyBoxLines()
{
    RichTextBox box;
    // A box without text still has one line, empty and starting at 0, so callers need no special
    // case for it.
    QCOMPARE(box.LineCount(), 1);
    QCOMPARE(box.LineIndex(0), 0);
    QCOMPARE(box.LineIndex(1), -1);
    QCOMPARE(box.LineFromChar(0), 0);
    // A position of -1 asks for the line the caret is on, here the first.
    QCOMPARE(box.LineFromChar(-1), 0);
    QCOMPARE(box.LineLength(0), 0);
    QCOMPARE(box.LineText(0), QString());
}

void TestRichTextBox::lineOfLastCharacters()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd"));
    QCOMPARE(box.LineFromChar(6), 1);   // the end of the text
    QCOMPARE(box.LineFromChar(500), 1); // past it
    box.setSelStart(4);
    QCOMPARE(box.LineFromChar(-1), 1);
    QCOMPARE(box.LineIndex(-1), 4);

    // Edits are seen by the next query.
    box.setSelStart(0);
    // The five characters go in front, which moves ab to 5 and cd to 9. Line data kept from the
    // queries above would now be out of date.
    box.setSelText(QStringLiteral("new\r\n"));
    QCOMPARE(box.LineCount(), 3);
    QCOMPARE(box.LineText(1), QStringLiteral("ab"));
    QCOMPARE(box.LineIndex(2), 9);
}

void TestRichTextBox::visibleBoxFollowsItsWidth()
{
    RichTextBox box;
    QFont f(kMono);
    f.setPointSize(10);
    box.setFont(f);
    // A scroll bar that comes and goes with the number of lines would change the viewport's width
    // and with it the wrapping under test.
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.setText(QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh"));
    box.resize(900, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.LineCount(), 1);
    const qreal advance = QFontMetricsF(f).horizontalAdvance(QLatin1Char('x'));
    // The difference between the box and its viewport is what the frame takes; it is added back
    // below, so that the viewport gets the computed width.
    const int frame = box.width() - box.viewport()->width();
    box.resize(frame + int(2 * box.document()->documentMargin() + advance * 10.5) + 1, 200);
    // Lets events that the resize may have left in the queue run before the lines are counted.
    QCoreApplication::processEvents();
    // Eight words of four letters, two to a line of ten characters, make four lines.
    QCOMPARE(box.LineCount(), 4);
    QCOMPARE(box.LineText(3), QStringLiteral("gggg hhhh"));
}

void TestRichTextBox::rightMarginWraps()
{
    RichTextBox box;
    QFont f(kMono);
    f.setPointSize(10);
    box.setFont(f);
    box.setWrapWidth(0);
    box.setText(QStringLiteral("aaaa bbbb cccc dddd"));
    QCOMPARE(box.LineCount(), 1);
    const qreal advance = QFontMetricsF(f).horizontalAdvance(QLatin1Char('x'));
    // The right margin is the width at which the text wraps, in pixels: here it has room for ten
    // letters, so 19 characters take two lines. A margin of 0 switches the wrapping off again.
    box.setRightMargin(int(2 * box.document()->documentMargin() + advance * 10.5) + 1);
    QCOMPARE(box.LineCount(), 2);
    box.setRightMargin(0);
    QCOMPARE(box.LineCount(), 1);
}

void TestRichTextBox::firstVisibleLine()
{
    RichTextBox box;
    box.resize(300, 120);
    QStringList lines;
    // The text of a line is its own number, so a line number can be checked against the text found
    // there.
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    box.setText(lines.join(QStringLiteral("\r\n")));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.FirstVisibleLine(), 0);
    box.setSelStart(box.Text().size());
    box.ensureCursorVisible();
    QCoreApplication::processEvents();
    const int top = box.FirstVisibleLine();
    // The view at the bottom shows the last few lines, so the top one is below 199 but well past
    // the middle. The exact number depends on the font, hence the range.
    QVERIFY2(top > 150 && top < 199, qPrintable(QString::number(top)));
    QCOMPARE(box.LineText(top), QString::number(top));
}

void TestRichTextBox::loadPlainText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii with crlf") << QByteArray("Am G\r\nla la\r\n") << "Am G\r\nla la\r\n";
    QTest::newRow("lf only") << QByteArray("a\nb") << "a\r\nb";
    // The bytes C3 A9 are the one letter e with an acute accent in UTF-8.
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QStringView(u"caf\u00e9").toString();
    // The byte order mark is dropped and must not show up as a first character.
    QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf" "x") << "x";
    // E9 followed by a blank is not valid UTF-8, so the whole file is read as Windows-1252, where
    // E9 is the accented e and 80 the euro sign.
    QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80") << QStringView(u"caf\u00e9 \u20ac").toString();
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestRichTextBox::loadPlainText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    RichTextBox box;
    box.setText(QStringLiteral("old"));
    QSignalSpy spy(&box, &RichTextBox::Change);
    // A leftover message must be cleared by a load that succeeds, so the caller can go by the
    // string alone.
    QString error = QStringLiteral("stale");
    QVERIFY(box.LoadFile(path, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(box.Text(), expected);
    // One signal in all, even for the empty file, since the old text is replaced by nothing.
    QCOMPARE(spy.count(), 1);
}

void TestRichTextBox::loadRtfOrText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0 Am\\par G}") << "Am\r\nG";
    // Blanks and line ends before the opening brace are skipped when the file is checked for RTF.
    QTest::newRow("rtf after blanks") << QByteArray("  \r\n{\\rtf1 x}") << "x";
    QTest::newRow("rtf with a forced break") << QByteArray("{\\rtf1 a\\line b}") << "a\vb";
    // The RTF header has to come first. Behind other text it is ordinary content and is shown with
    // its braces.
    QTest::newRow("rtf inside text is text") << QByteArray("song {\\rtf1 x}") << "song {\\rtf1 x}";
    // Word processors end the last paragraph with \par as well.
    QTest::newRow("final par closes the last line") << QByteArray("{\\rtf1 Am\\par G\\par }\r\n") << "Am\r\nG";
    // The first \par ends the Am line and the second closes the empty line after it, so one break
    // is left in the text.
    QTest::newRow("final line break") << QByteArray("{\\rtf1 Am\\par\\pard\\par}") << "Am\r\n";
}

void TestRichTextBox::loadRtfOrText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.rtf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    RichTextBox box;
    box.setText(QStringLiteral("old\r\ntext"));
    QVERIFY(box.LoadFile(path));
    QCOMPARE(box.Text(), expected);
    QCOMPARE(box.SelStart(), 0);
}

void TestRichTextBox::loadFailureChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "nothing-here.kvn";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("empty path") << "";
}

void TestRichTextBox::loadFailureChangesNothing()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    RichTextBox box;
    box.setText(QStringLiteral("keep me"));
    QSignalSpy spy(&box, &RichTextBox::Change);
    QString error;
    // The empty row passes an empty path on as it is; joined to the temporary folder it would name
    // that folder, which the row before already covers with one of its own.
    QVERIFY(!box.LoadFile(name.isEmpty() ? QString() : dir.filePath(name), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(box.Text(), QStringLiteral("keep me"));
    // The text is untouched, so no Change may be raised, or the owner would take the document for
    // edited.
    QCOMPARE(spy.count(), 0);
}

void TestRichTextBox::saveAndLoadRoundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("document") << int(RichTextBox::SaveKind::Document);
    QTest::newRow("scratch") << int(RichTextBox::SaveKind::Scratch);
}

void TestRichTextBox::saveAndLoadRoundTrip()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.kvn"));
    RichTextBox box;
    box.setText(QStringLiteral("Am   G\r\nla la\r\n\r\nend"));
    select(box, 0, 6);
    box.setSelColor(QColor(192, 0, 0));
    box.setSelBold(true);
    box.setSelAlignment(RichTextBox::rtfCenter);
    QString error;
    // A scratch save over a longer file leaves none of the old bytes behind.
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is much longer than the new document, so a save that does not cut it would
        // leave a tail.
        old.write(QByteArray(100000, 'x'));
    }
    QVERIFY2(box.SaveFile(path, &error, RichTextBox::SaveKind(kind)), qPrintable(error));

    RichTextBox other;
    QVERIFY2(other.LoadFile(path, &error), qPrintable(error));
    QCOMPARE(other.Text(), box.Text());
    select(other, 0, 6);
    QCOMPARE(other.SelColor(), QVariant(QColor(192, 0, 0)));
    QCOMPARE(other.SelBold(), QVariant(true));
    QCOMPARE(other.SelAlignment(), QVariant(int(RichTextBox::rtfCenter)));
    // The first line is six characters and its break two, so la la starts at 8; the bold of the
    // first line must end there.
    select(other, 8, 5);
    QCOMPARE(other.SelBold(), QVariant(false));
}

void TestRichTextBox::saveFailureIsReported_data()
{
    // Both kinds of save have to report failure alike, so the rows are those of the round trip.
    saveAndLoadRoundTrip_data();
}

void TestRichTextBox::saveFailureIsReported()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    RichTextBox box;
    box.setText(QStringLiteral("x"));
    QString error;
    QVERIFY(!box.SaveFile(dir.filePath(QStringLiteral("no/such/folder/doc.kvn")), &error,
                          RichTextBox::SaveKind(kind)));
    QVERIFY(!error.isEmpty());
    // The second path is an existing folder: it is there, but cannot be written as a file.
    QVERIFY(!box.SaveFile(dir.path(), &error, RichTextBox::SaveKind(kind)));
    QVERIFY(!error.isEmpty());
}

void TestRichTextBox::textRtfRoundTrip()
{
    RichTextBox box;
    box.setText(QStringLiteral("Am G\r\nla la"));
    select(box, 0, 4);
    box.setSelFontName(kMono);
    box.setSelFontSize(12);
    box.setSelItalic(true);
    // The second line gets underline and no italic, and the first the other way round, so an
    // attribute that leaks past its run shows up below.
    select(box, 6, 2);
    box.setSelUnderline(true);

    RichTextBox other;
    other.setTextRTF(box.TextRTF());
    QCOMPARE(other.Text(), box.Text());
    select(other, 0, 4);
    QCOMPARE(other.SelFontName(), QVariant(kMono));
    QCOMPARE(other.SelFontSize().toDouble(), 12.0);
    QCOMPARE(other.SelItalic(), QVariant(true));
    select(other, 6, 2);
    QCOMPARE(other.SelUnderline(), QVariant(true));
    QCOMPARE(other.SelItalic(), QVariant(false));

    // Not RTF: plain text.
    other.setTextRTF(QStringLiteral("just text"));
    QCOMPARE(other.Text(), QStringLiteral("just text"));
}

void TestRichTextBox::backgroundTravelsWithTheDocument()
{
    RichTextBox box;
    box.setText(QStringLiteral("Am G"));
    box.setBackColor(QColor(255, 255, 192));

    // The colour is set on the box, yet it is part of the RTF, so a new box takes it over together
    // with the text.
    RichTextBox copy;
    copy.setTextRTF(box.TextRTF());
    QCOMPARE(copy.BackColor(), QColor(255, 255, 192));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bg.kvn"));
    QVERIFY(box.SaveFile(path));
    RichTextBox loaded;
    QVERIFY(loaded.LoadFile(path));
    QCOMPARE(loaded.BackColor(), QColor(255, 255, 192));
    QCOMPARE(loaded.Text(), QStringLiteral("Am G"));

    // A document that names no background leaves the box's own colour alone.
    RichTextBox plain;
    plain.setText(QStringLiteral("x"));
    // The plain box never had a colour set and so names none in its RTF. Loaded keeps the colour
    // it took from the file.
    loaded.setTextRTF(plain.TextRTF());
    QCOMPARE(loaded.BackColor(), QColor(255, 255, 192));
}

void TestRichTextBox::rtfKeepsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("one line") << "Am G";
    // Reading drops one closing \par, so writing has to add one; otherwise a trailing break would
    // be lost on each round trip.
    QTest::newRow("trailing break") << "A\r\n";
    QTest::newRow("only breaks") << "\r\n\r\n";
    QTest::newRow("empty line inside") << "A\r\n\r\nB";
    QTest::newRow("forced line break") << "A\vB";
    // Braces and the backslash are RTF's own syntax and have to be written as escapes.
    QTest::newRow("tabs and braces") << "\t{x}\\y";
    // The section sign is within Latin-1, while the euro sign and the s with caron are not and
    // need another way of writing.
    QTest::newRow("beyond latin-1") << QStringView(u"\u00a7 \u20ac \u0161").toString();
}

void TestRichTextBox::rtfKeepsText()
{
    QFETCH(QString, text);
    RichTextBox box;
    box.setText(text);
    RichTextBox copy;
    copy.setText(QStringLiteral("old"));
    copy.setTextRTF(box.TextRTF());
    QCOMPARE(copy.Text(), text);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.kvn"));
    QVERIFY(box.SaveFile(path));
    RichTextBox loaded;
    QVERIFY(loaded.LoadFile(path));
    QCOMPARE(loaded.Text(), text);

    // The selection's RTF replaces a selection with the same text.
    select(box, 0, int(text.size()));
    RichTextBox target;
    target.setText(QStringLiteral("[]"));
    // The caret goes between the brackets, so text added or lost at either edge of the insertion
    // shows.
    target.setSelStart(1);
    target.setSelRTF(box.SelRTF());
    // A break too many at the end of the selection's RTF would appear before the closing bracket.
    QCOMPARE(target.Text(), QLatin1Char('[') + text + QLatin1Char(']'));
}

void TestRichTextBox::selRtfInsertsFormattedText()
{
    RichTextBox source;
    source.setText(QStringLiteral("XY"));
    select(source, 0, 2);
    source.setSelBold(true);
    const QString rtf = source.SelRTF();
    QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf")));

    RichTextBox box;
    box.setText(QStringLiteral("abcd"));
    select(box, 1, 2);
    box.setSelRTF(rtf);
    QCOMPARE(box.Text(), QStringLiteral("aXYd"));
    // Two letters replaced two, starting at 1, so the caret is at 3, behind the insertion.
    QCOMPARE(box.SelStart(), 3);
    select(box, 1, 2);
    QCOMPARE(box.SelBold(), QVariant(true));
    // The d behind the insertion must keep its own format and not take on the bold.
    select(box, 3, 1);
    QCOMPARE(box.SelBold(), QVariant(false));

    select(box, 0, 1);
    // An empty string is a valid replacement and simply deletes the selection.
    box.setSelRTF(QString());
    QCOMPARE(box.Text(), QStringLiteral("XYd"));
}

void TestRichTextBox::clipboardCarriesRtfAndPlainOnly()
{
    ProbeBox box;
    box.setText(QStringLiteral("Am G\r\nla"));
    select(box, 0, 8);
    // The hook returns a new object that the caller owns, so a smart pointer takes it.
    std::unique_ptr<QMimeData> m(box.createMimeDataFromSelection());
    QVERIFY(m->hasFormat(QStringLiteral("text/rtf")));
    QVERIFY(m->hasText());
    QVERIFY(!m->hasHtml());
    // QTextEdit's own version offers HTML and OpenDocument as well; the count makes sure that
    // nothing beyond the two formats is handed out.
    QCOMPARE(m->formats().size(), 2);
    // In clipboard text a break is LF alone, while the box's own text has CR LF.
    QCOMPARE(m->text(), QStringLiteral("Am G\nla"));
    QVERIFY(m->data(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
}

void TestRichTextBox::pasteTakesRtfElsePlainInCaretFormat()
{
    ProbeBox box;
    box.setText(QStringLiteral("ab"));
    select(box, 0, 2);
    box.setSelBold(true);
    box.setSelStart(2);

    QMimeData plain;
    plain.setText(QStringLiteral("c\nd"));
    // HTML is offered beside the plain text to show that the box passes it over: the italic must
    // not arrive.
    plain.setHtml(QStringLiteral("<i>ignored</i>"));
    QVERIFY(box.canInsertFromMimeData(&plain));
    QSignalSpy spy(&box, &RichTextBox::Change);
    box.insertFromMimeData(&plain);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(box.Text(), QStringLiteral("abc\r\nd"));
    // This covers c, the break and d. They are bold because the caret stood after bold text, while
    // the clipboard text had no format.
    select(box, 2, 4);
    QCOMPARE(box.SelBold(), QVariant(true));
    QCOMPARE(box.SelItalic(), QVariant(false));

    QMimeData rich;
    rich.setData(QStringLiteral("text/rtf"), "{\\rtf1 {\\i zz}}");
    // The plain text differs from the RTF on purpose, so the result shows which of the two was
    // taken.
    rich.setText(QStringLiteral("wrong"));
    box.setSelStart(0);
    box.insertFromMimeData(&rich);
    QCOMPARE(box.Text(), QStringLiteral("zzabc\r\nd"));
    select(box, 0, 2);
    QCOMPARE(box.SelItalic(), QVariant(true));

    QMimeData other;
    // Some programs offer RTF under this second name; it is accepted without any plain text beside
    // it.
    other.setData(QStringLiteral("application/rtf"), "{\\rtf1 Q}");
    QVERIFY(box.canInsertFromMimeData(&other));
    box.setSelStart(0);
    box.insertFromMimeData(&other);
    QCOMPARE(box.Text(), QStringLiteral("Qzzabc\r\nd"));
}

void TestRichTextBox::clearAndUndo()
{
    RichTextBox box;
    box.setText(QStringLiteral("one two"));
    // Covers the blank and two, so Clear leaves one.
    select(box, 3, 4);
    box.Clear();
    QCOMPARE(box.Text(), QStringLiteral("one"));
    box.UndoEdit();
    QCOMPARE(box.Text(), QStringLiteral("one two"));
    box.setSelStart(1);
    box.Clear(); // nothing selected: nothing happens
    QCOMPARE(box.Text(), QStringLiteral("one two"));
}

void TestRichTextBox::deferredDelete()
{
    QPointer<RichTextBox> box = new RichTextBox;
    box->setText(QStringLiteral("x"));
    box->deleteLater();
    // deleteLater only posts an event, and a plain processEvents here might not deliver it.
    // Sending the deferred deletes by type makes it happen now, and the QPointer turns null with
    // the object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(box.isNull());
}

void TestRichTextBox::enterStartsAParagraph_data()
{
    QTest::addColumn<QString>("source");  // how "ab", an empty line and "cd" came in
    QTest::addColumn<int>("at");          // where Enter is pressed
    // The text is ab, an empty line and cd: a 0, CR 2, the empty line at 4, c 6 and the end at 8.
    // The fixed positions below rest on this.
    for (const char *source : {"rtf", "plain", "typed"}) {
        QTest::addRow("%s, start of a line", source) << source << 0;
        QTest::addRow("%s, middle of a line", source) << source << 1;
        QTest::addRow("%s, end of a line", source) << source << 2;
        QTest::addRow("%s, empty line", source) << source << 4;
        QTest::addRow("%s, end of the text", source) << source << 8;
    }
}

// Enter always breaks the paragraph, and what is typed next takes the format set at the
// caret before Enter, wherever the document came from.
void TestRichTextBox::enterStartsAParagraph()
{
    QFETCH(QString, source);
    QFETCH(int, at);
    QTemporaryDir dir;
    RichTextBox box;
    const QString text = QStringLiteral("ab\r\n\r\ncd");
    if (source == u"rtf") {
        box.setText(text);
        const QString path = dir.filePath(QStringLiteral("doc.kvn"));
        // Saved and loaded through the same box, so the paragraphs under test are the ones built
        // by the RTF reader.
        QVERIFY(box.SaveFile(path));
        QVERIFY(box.LoadFile(path));
    } else if (source == u"plain") {
        const QString path = dir.filePath(QStringLiteral("doc.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
        f.close();
        QVERIFY(box.LoadFile(path));
    } else {
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, QStringLiteral("cd"));
    }
    // All three ways must arrive at the same text, or the position in the row would mean something
    // else.
    QCOMPARE(box.Text(), text);

    box.setSelStart(at);
    // Set with nothing selected, the colour is held by the caret alone. It has to survive Enter,
    // even on the empty line, which has no letter to take a format from.
    box.setSelColor(QColor(Qt::red));
    QSignalSpy changes(&box, &RichTextBox::Change);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(changes.count(), 1);
    // For a position of 1 the a stays, a break follows, and b begins the new line. The caret is
    // then at 3, two characters further on.
    QCOMPARE(box.Text(), QString(text).insert(at, QStringLiteral("\r\n")));
    QCOMPARE(box.SelStart(), at + 2);
    QTest::keyClicks(&box, QStringLiteral("C#"));
    QCOMPARE(box.Text(), QString(text).insert(at, QStringLiteral("\r\nC#")));
    select(box, at + 2, 2);
    QCOMPARE(box.SelColor(), QVariant(QColor(Qt::red)));
}

// Four ways for the same X to get between a and b, so that only the signals can differ.
void TestRichTextBox::userEditsSayNoKeyFollows_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("drop") << "drop";
    QTest::newRow("input method") << "im";
    QTest::newRow("typed key") << "key";
    QTest::newRow("program") << "program";
}

// A drop or an input method's text raises Change and UserEdit once; a key's edit and the
// program's own raise Change alone.
void TestRichTextBox::userEditsSayNoKeyFollows()
{
    QFETCH(QString, how);
    RichTextBox box;
    box.setText(QStringLiteral("ab"));
    box.show(); // a drop lands where the text is laid out
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setSelStart(1);
    QSignalSpy changes(&box, &RichTextBox::Change);
    QSignalSpy user(&box, &RichTextBox::UserEdit);
    if (how == u"drop") {
        QMimeData mime;
        mime.setText(QStringLiteral("X"));
        // The caret's rectangle is in viewport coordinates, as are the events below, so the drop
        // lands at position 1.
        const QPoint at = box.cursorRect().center();
        // A drop is preceded by an enter and a move, as in a real drag, since the view prepares
        // for the drop in those steps.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box.viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box.viewport(), &drop);
    } else if (how == u"im") {
        QInputMethodEvent im;
        // A commit string is finished text from an input method. It arrives without a key press,
        // just as a drop does.
        im.setCommitString(QStringLiteral("X"));
        QCoreApplication::sendEvent(&box, &im);
    } else if (how == u"key") {
        QTest::keyClicks(&box, QStringLiteral("X"));
    } else {
        box.setSelText(QStringLiteral("X"));
    }
    QCOMPARE(box.Text(), QStringLiteral("aXb"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(user.count(), how == u"drop" || how == u"im" ? 1 : 0);
}

// Right-click menus are the owner's: the box pops up none of its own.
void TestRichTextBox::noContextMenuOfItsOwn()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    bool shown = false;
    // Bound to the box, so that a tick coming after the wait (a busy machine) is dropped
    // with it instead of reaching the next test.
    QTimer::singleShot(200, &box, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), box.viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(box.viewport(), &menu);
    // Longer than the timer's 200 ms, so the look for a popup has normally taken place when shown
    // is checked.
    QTest::qWait(300);
    QVERIFY(!shown);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(box.Text(), QStringLiteral("ab"));
}

void TestRichTextBox::loadRefusesWhatIsNoDocument_data()
{
    QTest::addColumn<QString>("kind");
    // Opening a pipe for reading waits until somebody writes, so it has to be recognised before it
    // is opened in the ordinary way.
    QTest::newRow("a pipe with no writer") << "fifo";
    // The device has no end, and its reported size says nothing about how much can be read.
    QTest::newRow("an endless device") << "device";
    QTest::newRow("a file over the size limit") << "huge";
    QTest::newRow("plain text over the text limit") << "text";
    QTest::newRow("RTF over the text limit") << "rtf";
}

// Nothing that is not a regular document is read, and nothing beyond the limits: the box
// stays as it was, and the reason is given.
void TestRichTextBox::loadRefusesWhatIsNoDocument()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("doc"));
    if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"device") {
        path = QStringLiteral("/dev/zero");
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == u"huge") {
            // One byte over the limit. The file is only stretched to that size, with nothing
            // written, so the row is quick.
            QVERIFY(f.resize(RichTextBox::MaxFileBytes + 1));
        } else if (kind == u"text") {
            f.write(QByteArray(RichTextBox::MaxTextChars + 1, 'a'));
        } else {
            // Two halves of the text limit and a paragraph break between them take the text just
            // over it: a limit of 10 would give 5 + 2 + 5 = 12.
            f.write("{\\rtf1 ");
            f.write(QByteArray(RichTextBox::MaxTextChars / 2, 'a'));
            f.write("\\par ");
            f.write(QByteArray(RichTextBox::MaxTextChars / 2, 'a'));
            f.write("}");
        }
    }
    RichTextBox box;
    box.setText(QStringLiteral("keep me"));
    QSignalSpy spy(&box, &RichTextBox::Change);
    QString error;
    // Starts as true, so the test shows that a refusal sets it to false: the file was turned down,
    // not found broken.
    bool damaged = true;
    QVERIFY(!box.LoadFile(path, &error, &damaged));
    QVERIFY(!damaged);
    QVERIFY(error.contains(path));
    QCOMPARE(box.Text(), QStringLiteral("keep me"));
    QCOMPARE(spy.count(), 0);
}

void TestRichTextBox::documentNearTheLimitOpensAgain_data()
{
    QTest::addColumn<QString>("line");
    // RTF writes such a letter as an escape with its number, several bytes for one character.
    QTest::newRow("Cyrillic") << QStringLiteral("Привет мир, как дела сегодня вечером у вас");
    // RTF gives the number as a signed 16-bit value, so characters above U+7FFF come out negative:
    // U+884C is 34892 and is written as -30644.
    QTest::newRow("CJK") << QStringLiteral("明朝体の文字で書かれた歌の一行です漢字と仮名");
}

// What the box saves opens again, up to the limit of what a document may hold, whatever
// the characters cost in RTF.
void TestRichTextBox::documentNearTheLimitOpensAgain()
{
    QFETCH(QString, line);
    const QString withBreak = line + QStringLiteral("\r\n");
    QString text;
    text.reserve(RichTextBox::MaxTextChars);
    // The 2 leaves room for the Am added at the end. With lines of 10 and a limit of 100 the loop
    // stops at 90, and the text ends up at 92, within the limit.
    while (text.size() + withBreak.size() <= RichTextBox::MaxTextChars - 2)
        text += withBreak;
    text += QStringLiteral("Am");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kvn"));
    {
        // The block ends the first box before the second one loads, so the two large documents are
        // not in memory together.
        RichTextBox box;
        box.setText(text);
        // The whole text has to be in the box before it is saved, or the file would prove less
        // than it seems to.
        QCOMPARE(box.Text().size(), text.size());
        QString error;
        QVERIFY2(box.SaveFile(path, &error), qPrintable(error));
    }
    QVERIFY(QFileInfo(path).size() > 24LL * 1024 * 1024); // far more than the text
    RichTextBox back;
    QString error;
    QVERIFY2(back.LoadFile(path, &error), qPrintable(error));
    // The sizes are compared first for a short message. The full comparison uses QVERIFY, which
    // does not print the two texts.
    QCOMPARE(back.Text().size(), text.size());
    QVERIFY(back.Text() == text);
}

// The boxes are widgets and need the QApplication that this macro creates before it runs the
// slots.
QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
