// The RTF reader and writer: text, formats, alignment, bad input and round trips.
#include "rtf.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

#include <memory>

using kv::rtf::ReadResult;

namespace {

// Decoding as UTF-8 is spelled out here so that expectations holding characters such as € or 明朝
// become the same UTF-16 that the reader puts into the document. The length is taken up to the
// terminating NUL, so a literal with an embedded NUL cannot go through this helper.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// Paragraphs joined by '\n'; unlike toPlainText() this keeps U+2028 and U+00A0.
QString textOf(const QTextDocument &doc)
{
    // The join puts a separator between blocks and none after the last, so the count of '\n' is
    // the number of paragraphs less one. A document ending in an empty paragraph gives "A\n", and
    // an empty document, which still has one block, gives "".
    QStringList parts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        parts << b.text();
    return parts.join(QLatin1Char('\n'));
}

// Tells a brush that was set from one that was not. The result is "#rrggbb", without alpha, so two
// colours that differ in transparency alone compare equal here.
QString colourName(const QBrush &brush, bool present)
{
    if (!present || brush.style() == Qt::NoBrush)
        return QStringLiteral("-");
    return brush.color().name();
}

// "family|points|foreground|background|flags" with every property resolved against the
// document's default font, flags from "biu".
QString describe(const QTextCharFormat &f, const QFont &def)
{
    // An absent property yields an invalid QVariant, hence an empty list and an empty string,
    // which the next step replaces with the default font's family. Of several families the first
    // counts.
    QString family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
    if (family.isEmpty())
        family = def.family();
    // The size is looked up as a property first, since an unset one would read as 0 instead of the
    // size the text is shown in. Whole sizes print without decimals, so 12 gives "12" and 10.5
    // gives "10.5".
    const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                    : def.pointSizeF();
    QString flags;
    // Any weight from DemiBold up counts as bold. An explicit normal weight has to win over a bold
    // default font, so the default is asked just when the property is missing. Flags are appended
    // in the fixed order b, i, u; the results are compared as plain strings and depend on that
    // order.
    if (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : def.bold())
        flags += QLatin1Char('b');
    if (f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : def.italic())
        flags += QLatin1Char('i');
    // Underlining can be stored under either of two properties, so the default font decides only
    // when both are missing.
    if (f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle)
            ? f.fontUnderline()
            : def.underline())
        flags += QLatin1Char('u');
    // The four bars are written even when a part is empty: plain 10.5 point text gives "Courier
    // New|10.5|-|-|". formatFrom() splits at those bars, so a family name in a test row must not
    // contain one.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(family)
        .arg(points)
        .arg(colourName(f.foreground(), f.hasProperty(QTextFormat::ForegroundBrush)))
        .arg(colourName(f.background(), f.hasProperty(QTextFormat::BackgroundBrush)))
        .arg(flags);
}

// Builds a format back from describe()'s text; "" is an empty format.
QTextCharFormat formatFrom(const QString &d)
{
    // The empty string has to give a format with no properties at all, which describe() then
    // resolves against the default font. Any other text sets family, size, weight, italic and
    // underline explicitly, so a missing "b" means normal weight and not "unspecified". Colours
    // are the exception: "-" leaves the brush property unset.
    QTextCharFormat f;
    if (d.isEmpty())
        return f;
    const QStringList p = d.split(QLatin1Char('|'));
    f.setFontFamilies({p.value(0)});
    f.setFontPointSize(p.value(1).toDouble());
    if (p.value(2) != QLatin1String("-"))
        f.setForeground(QColor(p.value(2)));
    if (p.value(3) != QLatin1String("-"))
        f.setBackground(QColor(p.value(3)));
    f.setFontWeight(p.value(4).contains(QLatin1Char('b')) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(p.value(4).contains(QLatin1Char('i')));
    f.setFontUnderline(p.value(4).contains(QLatin1Char('u')));
    return f;
}

QTextCharFormat charFormatAt(const QTextDocument &doc, int pos)
{
    // Walks the fragments of the block, each a run of equal formatting, until one covers the
    // position. A paragraph separator lies in no fragment, nor does anything in an empty
    // paragraph, so those positions return an empty format. Callers that care about them must look
    // at the block's own character format, as roundTrip() does.
    const QTextBlock block = doc.findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (frag.contains(pos))
            return frag.charFormat();
    }
    return {};
}

QString formatAt(const QTextDocument &doc, int pos)
{
    return describe(charFormatAt(doc, pos), doc.defaultFont());
}

QChar alignLetter(Qt::Alignment a)
{
    // Vertical flags are masked off first. A value with no horizontal flag falls through to 'L',
    // so an unset alignment and an explicit left one look the same to the tests.
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        return QLatin1Char('J');
    if (a & Qt::AlignHCenter)
        return QLatin1Char('C');
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return QLatin1Char('R');
    return QLatin1Char('L');
}

Qt::Alignment alignFromLetter(QChar c)
{
    // Inverse of alignLetter() for the four letters it produces. 'L' has no case of its own and is
    // served by the default.
    switch (c.toLatin1()) {
    case 'C': return Qt::AlignHCenter;
    case 'R': return Qt::AlignRight;
    case 'J': return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

QString alignmentsOf(const QTextDocument &doc)
{
    // Gives one letter per block, empty ones included, so its length is the paragraph count:
    // centred "A\n" gives "CC".
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out += alignLetter(b.blockFormat().alignment());
    return out;
}

std::unique_ptr<QTextDocument> read(const QByteArray &rtf, ReadResult *result = nullptr)
{
    // Reads by way of insert(), which treats RTF as a part to be put into other text: each \par is
    // a break, so "{\rtf1 A\par}" leaves a second, empty paragraph. The document starts out empty
    // and belongs to the caller.
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    const ReadResult r = kv::rtf::insert(cursor, rtf);
    if (result)
        *result = r;
    return doc;
}

std::unique_ptr<QTextDocument> readDocument(const QByteArray &rtf, ReadResult *result = nullptr)
{
    // Same steps as read(), but by way of insertDocument(), where a final \par closes the last
    // paragraph instead of opening another. "{\rtf1 A\par}" gives one paragraph here and two in
    // read(); choose between the helpers by which of these rules a test is about.
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    const ReadResult r = kv::rtf::insertDocument(cursor, rtf);
    if (result)
        *result = r;
    return doc;
}

QByteArray fixture(const char *name)
{
    // The directory comes from the environment variable KV_TEST_DATA, so the tests that use files
    // depend on it being set by whoever runs them. A file that cannot be opened comes back as
    // empty bytes, which foreignFiles() turns into a failure of its own.
    QFile f(qEnvironmentVariable("KV_TEST_DATA") + QLatin1String("/rtf/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Every Windows-1252 character of the high half, the diagram fonts' glyph places.
QString cp1252High()
{
    // Characters for the bytes 0x80 to 0x9F in byte order, with the five undefined bytes 0x81,
    // 0x8D, 0x8F, 0x90 and 0x9D left out: 27 entries for 32 bytes. Keep the order, because
    // readsText_data() steps through the result in parallel with the byte values.
    static const char16_t high[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                    0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                    0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    QString s;
    for (char16_t c : high)
        s += QChar(c);
    // From 0xA0 up the byte equals the code point, so these 96 need no table. The string is 123
    // characters long in total.
    for (int c = 0xA0; c <= 0xFF; ++c)
        s += QChar(c);
    return s;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with the suffix _data
// fills a table first, and its partner then runs once per row, fetching columns by name and type,
// so QFETCH must match addColumn exactly. Most reading tests go from bytes through read() or
// readDocument() to textOf(), alignmentsOf() and formatAt(); the writing tests also read the
// produced RTF back or search it for expected pieces.
class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void looksLikeRtf_data();
    void looksLikeRtf();
    void plainText_data();
    void plainText();
    void nonRtfGoesInAsPlainText();

    void readsText_data();
    void readsText();
    void readsFormats_data();
    void readsFormats();
    void readsAlignment_data();
    void readsAlignment();
    void insertsIntoExistingText_data();
    void insertsIntoExistingText();
    void badInput_data();
    void badInput();
    void survivesRandomInput_data();
    void survivesRandomInput();
    void foreignFiles_data();
    void foreignFiles();
    void background_data();
    void background();

    void writesBackgroundAfterViewbksp();
    void roundTrip_data();
    void roundTrip();
    void writesPortableRtf_data();
    void writesPortableRtf();
    void writesRange_data();
    void writesRange();
    void documentEnds_data();
    void documentEnds();
    void documentEndsWithEveryParagraphClosed_data();
    void documentEndsWithEveryParagraphClosed();
};

void TestRtf::looksLikeRtf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("expected");
    QTest::newRow("rtf") << QByteArray("{\\rtf1 x}") << true;
    // Blanks, line ends or a byte-order mark may stand before the opening brace. What follows must
    // be the complete start "{\rtf": the row "{\rt" is one letter short and the row "rtf1 x" lacks
    // the brace and backslash, so both are refused.
    QTest::newRow("leading blanks") << QByteArray(" \r\n\t{\\rtf1 x}") << true;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\\rtf1}") << true;
    QTest::newRow("plain") << QByteArray("rtf1 x") << false;
    QTest::newRow("brace only") << QByteArray("{\\rt") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestRtf::looksLikeRtf()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, expected);
    QCOMPARE(kv::rtf::looksLikeRtf(data), expected);
}

void TestRtf::plainText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    // Decoding leaves the line end as \r\n. Turning line ends into paragraphs is expected at
    // insertion, which nonRtfGoesInAsPlainText() covers.
    QTest::newRow("ascii") << QByteArray("Am C\r\nla") << S("Am C\r\nla");
    QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << S("café €");
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBFx") << S("x");
    // One byte that does not fit UTF-8 makes the whole input read as Windows-1252: 0xE9 gives é,
    // 0x80 gives € and 0x83 gives ƒ. The next row has the same outcome for a lead byte, 0xC3, with
    // no continuation after it.
    QTest::newRow("1252 when not utf-8") << QByteArray("caf\xE9 \x80\x83") << S("café €ƒ");
    QTest::newRow("truncated utf-8 is 1252") << QByteArray("a\xC3") << S("aÃ");
}

void TestRtf::plainText()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    QCOMPARE(kv::rtf::decodePlainText(data), expected);
}

void TestRtf::nonRtfGoesInAsPlainText()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // The caret's format is set before inserting because plain text carries none of its own and
    // has to take over the one at the cursor.
    QTextCharFormat caret = formatFrom(S("Korvella 02|10|#ff0000|-|b"));
    cursor.setCharFormat(caret);
    // The input mixes \r\n, a lone \r and a lone \n. Each must give exactly one paragraph break,
    // so \r\n must not count twice. Input that is not RTF is no error: rtf is false while ok stays
    // true.
    const ReadResult r = kv::rtf::insert(cursor, QByteArray("one\r\ntwo\rthree\n"));
    QVERIFY(!r.rtf);
    QVERIFY(r.ok);
    QCOMPARE(textOf(doc), S("one\ntwo\nthree\n"));
    QCOMPARE(formatAt(doc, 0), S("Korvella 02|10|#ff0000|-|b"));
}

void TestRtf::readsText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // The rows are read through insert(), so a \par at the very end adds an empty paragraph to the
    // expected text. \line stays within its paragraph as U+2028.
    QTest::newRow("paragraph, line, tab") << QByteArray("{\\rtf1 A\\par B\\line C\\tab D}")
                                          << S("A\nB\u2028C\tD");
    QTest::newRow("final paragraph mark is a line break")
        << QByteArray("{\\rtf1 A\\par B\\par}") << S("A\nB\n");
    QTest::newRow("blank lines") << QByteArray("{\\rtf1 A\\par\\par\\par B\\par\\par}")
                                 << S("A\n\n\nB\n\n");
    QTest::newRow("only a paragraph mark") << QByteArray("{\\rtf1 \\par}") << S("\n");
    QTest::newRow("vertical tab byte is a forced break") << QByteArray("{\\rtf1 a\\'0bb\\u11?c}")
                                                       << S("a\u2028b\u2028c");
    QTest::newRow("empty") << QByteArray("{\\rtf1}") << S("");
    QTest::newRow("escapes") << QByteArray("{\\rtf1 \\{x\\} \\\\ y}") << S("{x} \\ y");
    QTest::newRow("raw line ends are not text") << QByteArray("{\\rtf1 A\r\nB\nC\rD}") << S("ABCD");
    QTest::newRow("backslash line end is a paragraph") << QByteArray("{\\rtf1 A\\\nB}") << S("A\nB");
    // The first blank ends the control word and belongs to it; the second is text. Eating both
    // would lose leading blanks, eating none would add one.
    QTest::newRow("delimiter space is eaten once") << QByteArray("{\\rtf1 \\b  x}") << S(" x");
    QTest::newRow("hex through 1252") << QByteArray("{\\rtf1\\ansi \\'83\\'85\\'8c\\'a7\\'80\\'e9}")
                                      << S("ƒ…Œ§€é");
    {
        // Builds one row that holds the bytes 0x80 to 0xFF as hex escapes, and its expected text
        // beside it.
        QByteArray all = "{\\rtf1 ";
        QString expected;
        const QString mapped = cp1252High();
        int next = 0;
        for (int b = 0x80; b <= 0xFF; ++b) {
            all += "\\'" + QByteArray::number(b, 16);
            const bool hole = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
            // An undefined byte keeps its own value as a code point and takes nothing from the
            // mapped string, so the index moves on for defined bytes alone. Thus 0x80 uses index
            // 0, 0x81 uses none and 0x82 uses index 1; 0xFF ends at index 122.
            expected += hole ? QChar(b) : mapped.at(next++);
        }
        QTest::newRow("every high byte of 1252") << QByteArray(all + "}") << expected;
    }
    QTest::newRow("1252 holes keep their value") << QByteArray("{\\rtf1 \\'81\\'9d}")
                                                 << S("\u0081\u009d");
    QTest::newRow("upper-case hex") << QByteArray("{\\rtf1 \\'C9\\'e9}") << S("Éé");
    QTest::newRow("raw 8-bit bytes") << QByteArray("{\\rtf1 \xe9t\xe9}") << S("été");
    QTest::newRow("u with fallback") << QByteArray("{\\rtf1 \\u8364?x}") << S("€x");
    // A hex escape counts as one fallback character, just as a plain "?" does, so \'80 is skipped
    // whole and x remains.
    QTest::newRow("u with hex fallback") << QByteArray("{\\rtf1 \\u8364\\'80x}") << S("€x");
    QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0 \\u8364 x}") << S("€x");
    QTest::newRow("uc2") << QByteArray("{\\rtf1\\uc2 \\u8364\\'80\\'80x}") << S("€x");
    QTest::newRow("uc is scoped to its group")
        << QByteArray("{\\rtf1 {\\uc2 \\u8364??}\\u8364?y}") << S("€€y");
    // Three fallback characters are announced but a brace follows the first. The skip has to end
    // there, otherwise it would eat the brace or the x and upset the group structure.
    QTest::newRow("fallback cut short by a group") << QByteArray("{\\rtf1\\uc3 \\u8364?{x}}")
                                                    << S("€x");
    QTest::newRow("negative u") << QByteArray("{\\rtf1 \\u-30000?}") << QString(QChar(char16_t(35536)));
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << S("😀");
    QTest::newRow("u beyond the BMP") << QByteArray("{\\rtf1 \\u128512?}") << S("😀");
    // Values that are no code point, whether too large or below -32768, give one U+FFFD, and their
    // fallback is still skipped.
    QTest::newRow("huge u") << QByteArray("{\\rtf1 \\u99999999999999?x}") << S("\uFFFDx");
    QTest::newRow("u below -32768") << QByteArray("{\\rtf1 \\u-70000?x}") << S("\uFFFDx");
    QTest::newRow("unknown words") << QByteArray("{\\rtf1 \\foo123 A\\bar-4 B\\zz}") << S("AB");
    // Skipping has to follow braces and escapes even though the content is thrown away. The nested
    // group contains an escaped brace, which must not close it; a reader that counted that brace
    // would end the skip too early and let " text" through.
    QTest::newRow("ignorable destination")
        << QByteArray("{\\rtf1 A{\\*\\foo hidden {nested \\} } text}B}") << S("AB");
    QTest::newRow("ignorable known word") << QByteArray("{\\rtf1 A{\\*\\fldinst X}B}") << S("AB");
    QTest::newRow("tables and header groups")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author W}}Body}")
        << S("Body");
    // The five bytes after "\bin5 " are }{\}x and must be passed over by count, since read as RTF
    // they would close the picture too soon. The next brace then ends the picture and B is text
    // again.
    QTest::newRow("picture with binary data")
        << QByteArray("{\\rtf1 A{\\pict\\pngblip\\bin5 }{\\}x}B}") << S("AB");
    QTest::newRow("picture in hex") << QByteArray("{\\rtf1 A{\\pict\\wmetafile8 0a0b{}0c}B}") << S("AB");
    QTest::newRow("binary data in text") << QByteArray("{\\rtf1 A\\bin3 {}\\B}") << S("AB");
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 A\\bin-5 B}") << S("AB");
    // An object is dropped with its \result group, whereas a field in the next row drops its
    // instruction and keeps its \fldrslt text.
    QTest::newRow("object") << QByteArray("{\\rtf1 A{\\object\\objemb{\\*\\objdata 0102}{\\result X}}B}")
                            << S("AB");
    QTest::newRow("field keeps its result")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}} end}")
        << S("link end");
    QTest::newRow("field instruction without star")
        << QByteArray("{\\rtf1 {\\field{\\fldinst PAGE}{\\fldrslt 7}}}") << S("7");
    QTest::newRow("named characters")
        << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\_}")
        << S("—–•‘’“”\u00a0\u2011");
    QTest::newRow("optional hyphen is a soft hyphen") << QByteArray("{\\rtf1 Wol\\-ken}")
                                                      << S("Wol\u00ADken");
    // 8198 is U+2006. A pair made of it and a blank must come out as one character, so three pairs
    // give three. In the following row it stands before a letter and before the end, and there it
    // stays in the text.
    QTest::newRow("U+2006 kept before each blank of a run")
        << QByteArray("{\\rtf1\\uc1 Am\\u8198\\'3f \\u8198\\'3f \\u8198\\'3f G}") << S("Am   G");
    QTest::newRow("U+2006 before anything else stays")
        << QByteArray("{\\rtf1 a\\u8198?b\\u8198?}") << S("a\u2006b\u2006");
    QTest::newRow("unicode pair of upr") << QByteArray("{\\rtf1 {\\upr{ansi}{\\*\\ud{uni}}}}")
                                        << S("uni");
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << S("abd");
    // \cell becomes a tab and \row a paragraph break, so the last cell of a row leaves a tab
    // before the break: "a\tb\t\nc".
    QTest::newRow("table cells") << QByteArray("{\\rtf1 a\\cell b\\cell\\row c}") << S("a\tb\t\nc");
    QTest::newRow("section and page breaks") << QByteArray("{\\rtf1 a\\sect b\\page c}") << S("a\nb\nc");
    QTest::newRow("text after the document") << QByteArray("{\\rtf1 A}B{\\rtf1 C}") << S("A");
    QTest::newRow("charset 204") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial Cyr;}}\\f0 \\'cf\\'f0}")
                                 << S("Пр");
    // These rows fix which code page a byte is read in. A font without \fcharset follows \ansicpg,
    // so 0xCF is П under 1251; a font with an explicit \fcharset0 keeps 1252 and gives Ï for the
    // same byte.
    QTest::newRow("ansicpg for default charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil Arial;}}\\f0 \\'cf}") << S("П");
    QTest::newRow("charset 0 stays 1252 under ansicpg1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0 \\'cf}")
        << S("Ï");
    QTest::newRow("ansicpg without a font table") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf}")
                                                  << S("П");
    QTest::newRow("mac charset") << QByteArray("{\\rtf1\\mac \\'8e}") << S("é");
    QTest::newRow("pc charset") << QByteArray("{\\rtf1\\pc \\'82}") << S("é");
    QTest::newRow("unknown code page falls back to 1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'83}") << S("ƒ");
    // A \cpg given for the font wins over its \fcharset, so 0xE1 is read in 1253 and gives α.
    QTest::newRow("cpg of a font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset0\\cpg1253 Greek;}}\\f0 \\'e1}") << S("α");
    QTest::newRow("symbol charset maps to 1252")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset2 Korvella 05;}}\\f0 \\'83\\'a7\\'8c}")
        << S("ƒ§Œ");
    // Symbol fonts may also be addressed in the private-use range U+F000 to U+F0FF. -3965 plus
    // 65536 is 61571, or 0xF083, whose low byte 0x83 is ƒ in 1252; 61607 is 0xF0A7 and gives §.
    // The result equals that of the hex escapes in the row above.
    QTest::newRow("symbol private-use escapes")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset2 Korvella 05;}}\\f0 \\u-3965?\\u61607?}")
        << S("ƒ§");
    // Two hex escapes together form one character here, so bytes have to be collected and decoded
    // as a sequence instead of one at a time.
    QTest::newRow("double-byte charset")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0\\'82\\'a2}")
        << S("あい");
    // The same byte 0xCF stands on both sides of a font change. Bytes gathered before \f1 must be
    // decoded with the old font's charset before the switch takes effect.
    QTest::newRow("font switch between charsets")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\f0\\'cf\\f1\\'cf}")
        << S("ПÏ");
    // The explicit length of 13 is needed because the data contains a NUL, at which the
    // constructor would otherwise stop. The literal is split after \x01 so that the c is not taken
    // as another hex digit.
    QTest::newRow("nul and control bytes") << QByteArray("{\\rtf1 a\0b\x01" "c}", 13) << S("abc");
    // 65532 is U+FFFC, which QTextDocument uses to mark inline objects, and 64976 is the
    // noncharacter U+FDD0. Neither may enter the document as text, so each is replaced by U+FFFD.
    QTest::newRow("reserved code points") << QByteArray("{\\rtf1 \\u65532?\\u64976?}")
                                          << S("\uFFFD\uFFFD");
    QTest::newRow("unicode paragraph separator") << QByteArray("{\\rtf1 a\\u8233?b}") << S("a\nb");
}

void TestRtf::readsText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    ReadResult r;
    auto doc = read(rtf, &r);
    QCOMPARE(textOf(*doc), expected);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.rtf);
}

void TestRtf::readsFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("expected");

    // Fonts 0 and 1 and three colour entries shared by most rows. The colour table opens with an
    // empty entry, number 0, which stands for the automatic colour, so \cf1 is red and \cf2 is
    // blue.
    const QByteArray tables = "{\\fonttbl{\\f0\\fnil Courier New;}{\\f1\\fnil Korvella 01;}}"
                              "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    auto doc = [&](const char *body) { return "{\\rtf1" + tables + body + "}"; };

    // Without \deff, font 0 applies, and without \fs the size is 12 points. Sizes are given in
    // half points, so \fs20 is 10 and \fs21 is 10.5.
    QTest::newRow("defaults") << doc("x") << 0 << S("Courier New|12|-|-|");
    QTest::newRow("deff") << QByteArray("{\\rtf1\\deff1" + tables + "x}") << 0
                          << S("Korvella 01|12|-|-|");
    QTest::newRow("font and size") << doc("\\f1\\fs20 x") << 0 << S("Korvella 01|10|-|-|");
    QTest::newRow("half point size") << doc("\\fs21 x") << 0 << S("Courier New|10.5|-|-|");
    QTest::newRow("size 0 is the default") << doc("\\fs0 x") << 0 << S("Courier New|12|-|-|");
    // The size is expected to stop at 1638 points however large the number is, including numbers
    // too big for an int.
    QTest::newRow("huge size is bounded") << doc("\\fs999999999999 x") << 0
                                          << S("Courier New|1638|-|-|");
    QTest::newRow("foreground") << doc("\\cf1 x") << 0 << S("Courier New|12|#ff0000|-|");
    // Rows that undo something look at position 1: the a at 0 still has the property, and the x
    // behind it must not.
    QTest::newRow("cf0 is automatic") << doc("\\cf1 a\\cf0 x") << 1 << S("Courier New|12|-|-|");
    QTest::newRow("colour beyond the table") << doc("\\cf9 x") << 0 << S("Courier New|12|-|-|");
    QTest::newRow("cb") << doc("\\cb2 x") << 0 << S("Courier New|12|-|#0000ff|");
    QTest::newRow("highlight") << doc("\\highlight1 x") << 0 << S("Courier New|12|-|#ff0000|");
    QTest::newRow("chcbpat") << doc("\\chcbpat2 x") << 0 << S("Courier New|12|-|#0000ff|");
    QTest::newRow("highlight0 clears") << doc("\\highlight1 a\\highlight0 x") << 1
                                       << S("Courier New|12|-|-|");
    QTest::newRow("bold italic underline") << doc("\\b\\i\\ul x") << 0 << S("Courier New|12|-|-|biu");
    QTest::newRow("b0 i0 ul0") << doc("\\b\\i\\ul a\\b0\\i0\\ul0 x") << 1 << S("Courier New|12|-|-|");
    QTest::newRow("b1") << doc("\\b1 x") << 0 << S("Courier New|12|-|-|b");
    QTest::newRow("ulnone") << doc("\\ul a\\ulnone x") << 1 << S("Courier New|12|-|-|");
    QTest::newRow("double underline") << doc("\\uldb x") << 0 << S("Courier New|12|-|-|u");
    QTest::newRow("underline colour is not underline") << doc("\\ulc1 x") << 0
                                                       << S("Courier New|12|-|-|");
    QTest::newRow("plain resets") << doc("\\f1\\fs40\\cf1\\b\\i\\ul a\\plain x") << 1
                                  << S("Courier New|12|-|-|");
    QTest::newRow("group restores") << doc("{\\b\\f1 a}x") << 1 << S("Courier New|12|-|-|");
    QTest::newRow("inside group") << doc("{\\b\\f1 a}x") << 0 << S("Korvella 01|12|-|-|b");
    QTest::newRow("unknown font number falls back to deff") << doc("\\f7 x") << 0
                                                            << S("Courier New|12|-|-|");
    // The byte \'3b is a semicolon, but as an escape it belongs to the name. Only the plain one
    // after X ends the entry.
    QTest::newRow("escaped font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Caf\\'e9\\'3b X;}}x}") << 0 << S("Café; X|12|-|-|");
    // The entries have no groups of their own, so the semicolon alone has to separate Helvetica
    // from Times.
    QTest::newRow("font table without groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\froman Times;}\\f1 x}") << 0
        << S("Times|12|-|-|");
    QTest::newRow("panose and alternative name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman{\\*\\panose 02020603050405020304}Times New Roman"
                      "{\\*\\falt Times};}}x}")
        << 0 << S("Times New Roman|12|-|-|");
    QTest::newRow("font name without semicolon")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Korvella 34}}x}") << 0 << S("Korvella 34|12|-|-|");
    QTest::newRow("unicode font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 \\u26126?\\u26397?;}}x}") << 0 << S("明朝|12|-|-|");
    QTest::newRow("double-byte font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 \\'96\\'be\\'92\\'a9;}}x}") << 0
        << S("明朝|12|-|-|");
    {
        // The table defines fonts 0 to 1000, one more than the 1000 that are kept. \f999 still
        // finds its font, while \f1000 is treated as an unknown number and falls back to font 0.
        QByteArray table = "{\\rtf1{\\fonttbl";
        for (int i = 0; i < 1001; ++i)
            table += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
        table += "}";
        QTest::newRow("last font within the bound") << QByteArray(table + "\\f999 x}") << 0
                                                    << S("F999|12|-|-|");
        QTest::newRow("font past the bound") << QByteArray(table + "\\f1000 x}") << 0
                                             << S("F0|12|-|-|");
    }
    {
        // In these rows \af names an associated font beside the \f of the run. It is expected to
        // apply when the run is right-to-left, or when the characters themselves are right-to-left
        // letters; otherwise \f decides.
        const QByteArray rtl = "{\\rtf1{\\fonttbl{\\f0\\fnil Courier New;}{\\f1\\fnil Korvella 01;}"
                               "{\\f2\\fnil DejaVu Sans;}}";
        QTest::newRow("rtlch run takes its associated font")
            << QByteArray(rtl + "{\\rtlch\\af2\\f0 abc}}") << 0 << S("DejaVu Sans|12|-|-|");
        QTest::newRow("ltrch run keeps its own font")
            << QByteArray(rtl + "{\\rtlch\\af2\\ltrch\\f0 abc}}") << 0 << S("Courier New|12|-|-|");
        // As LibreOffice writes a Hebrew run: the associated font given in the
        // right-to-left state, the run itself left-to-right.
        QTest::newRow("Hebrew letters in a left-to-right run")
            << QByteArray(rtl + "\\rtlch\\af2 \\ltrch\\hich\\af1\\loch\\f0\\dbch\\af1 "
                                "{\\u1513\\'3f\\u1500\\'3f \\u1493\\'3f} x}")
            << 3 << S("DejaVu Sans|12|-|-|");
        // The two Hebrew letters take positions 0 and 1 and the blank position 2, so position 3 is
        // the x. It shows that the associated font chosen for the letters does not carry on into
        // Latin text.
        QTest::newRow("Latin text beside them keeps the run's font")
            << QByteArray(rtl + "\\rtlch\\af2 \\ltrch\\f0 {\\u1513\\'3f\\u1500\\'3f} x}") << 3
            << S("Courier New|12|-|-|");
        QTest::newRow("af outside a right-to-left run is not the font")
            << QByteArray(rtl + "\\af2\\f0 abc}") << 0 << S("Courier New|12|-|-|");
        QTest::newRow("plain forgets the associated font")
            << QByteArray(rtl + "\\rtlch\\af2\\plain\\f0 \\u1513?}") << 0 << S("Courier New|12|-|-|");
    }
    {
        // Entry i has red i % 256, which makes the last kept entry recognisable: 999 % 256 is 231,
        // or e7. The 20000 semicolons that follow are further, empty entries past the bound, and
        // \cf1000 pointing at one must give no colour.
        QByteArray table = "{\\rtf1{\\colortbl";
        for (int i = 0; i < 1000; ++i)
            table += "\\red" + QByteArray::number(i % 256) + "\\green0\\blue0;";
        table += QByteArray(20000, ';') + "}";
        // These tables have no fonts, so the expected family is whatever the platform gives a new
        // document, put in front of the fixed rest.
        QTest::newRow("last colour within the bound") << QByteArray(table + "\\cf999 x}") << 0
            << S("|12|#e70000|-|").prepend(QTextDocument().defaultFont().family());
        QTest::newRow("colour past the bound") << QByteArray(table + "\\cf1000 x}") << 0
            << S("|12|-|-|").prepend(QTextDocument().defaultFont().family());
    }
    // Parts that are not given count as 0 and parts above 255 are cut to 255, so "\blue300" is
    // #0000ff. Position 1 is the x that uses this entry.
    QTest::newRow("colour with missing parts")
        << QByteArray("{\\rtf1{\\colortbl;\\red255;\\blue300;}\\cf1 a\\cf2 x}") << 1
        << S("|12|#0000ff|-|").prepend(QTextDocument().defaultFont().family());
}

void TestRtf::readsFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, pos);
    QFETCH(QString, expected);
    ReadResult r;
    auto doc = read(rtf, &r);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(formatAt(*doc, pos), expected);
}

void TestRtf::readsAlignment_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alignments");

    // \par does not reset the alignment: B is centred by the \qc before A, and C is left because
    // \pard clears it.
    QTest::newRow("alignment persists until pard")
        << QByteArray("{\\rtf1\\pard\\qc A\\par B\\par\\pard C}") << S("A\nB\nC") << S("CCL");
    QTest::newRow("each kind") << QByteArray("{\\rtf1\\ql A\\par\\qr B\\par\\qc C\\par\\qj D}")
                               << S("A\nB\nC\nD") << S("LRCJ");
    QTest::newRow("final empty paragraph takes the last alignment")
        << QByteArray("{\\rtf1\\pard\\qc A\\par}") << S("A\n") << S("CC");
    // A paragraph takes the alignment in force when its mark is reached, not the one at its first
    // character. \qr after the A therefore applies to A, and it stays in force for B.
    QTest::newRow("alignment set at the mark counts")
        << QByteArray("{\\rtf1 A\\qr\\par B}") << S("A\nB") << S("RR");
    QTest::newRow("scoped to its group") << QByteArray("{\\rtf1{\\qc A\\par}B}") << S("A\nB")
                                         << S("CL");
    // Paragraph by paragraph: \qr\par gives R, \pard\par gives L, \qj\par gives J, and the empty
    // paragraph left at the end inherits J.
    QTest::newRow("empty paragraphs") << QByteArray("{\\rtf1\\qr\\par\\pard\\par\\qj\\par}")
                                      << S("\n\n\n") << S("RLJJ");
}

void TestRtf::readsAlignment()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, alignments);
    auto doc = read(rtf);
    QCOMPARE(textOf(*doc), text);
    QCOMPARE(alignmentsOf(*doc), alignments);
}

void TestRtf::insertsIntoExistingText_data()
{
    QTest::addColumn<QString>("before");      // paragraphs separated by '\n'
    QTest::addColumn<QString>("beforeAlign"); // one letter per paragraph
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("afterAlign");

    // Inserting at position 1 splits XY. X joins the first inserted paragraph and takes its
    // alignment, left, while Y after the last mark keeps the R of the paragraph it came from,
    // hence "LLR".
    QTest::newRow("last mark mid-text is a line break")
        << S("XY") << S("R") << 1 << 0 << QByteArray("{\\rtf1 A\\par B\\par}") << S("XA\nB\nY")
        << S("LLR");
    QTest::newRow("marked paragraphs take their own alignment")
        << S("XY") << S("R") << 1 << 0 << QByteArray("{\\rtf1\\qc A\\par}") << S("XA\nY") << S("CR");
    QTest::newRow("text without a mark keeps the target's alignment")
        << S("XY") << S("R") << 1 << 0 << QByteArray("{\\rtf1 mid}") << S("XmidY") << S("R");
    // An alignment stated after the last mark does reach the target paragraph, unlike the row
    // above, where the RTF says nothing about paragraphs and the R survives.
    QTest::newRow("pard after the last mark sets it")
        << S("XY") << S("R") << 1 << 0 << QByteArray("{\\rtf1\\pard\\qc mid}") << S("XmidY") << S("C");
    QTest::newRow("replaces the selection")
        << S("XabY\nZ") << S("LC") << 1 << 2 << QByteArray("{\\rtf1 1}") << S("X1Y\nZ") << S("LC");
    // The selection of three characters covers a, the paragraph break and b. Replacing it merges
    // the two paragraphs, and the first one's alignment remains.
    QTest::newRow("selection over a paragraph break")
        << S("Xa\nbY") << S("LC") << 1 << 3 << QByteArray("{\\rtf1 1}") << S("X1Y") << S("L");
    QTest::newRow("at the end") << S("X") << S("R") << 1 << 0 << QByteArray("{\\rtf1\\par Z}")
                                << S("X\nZ") << S("LL");
    QTest::newRow("empty rtf") << S("XY") << S("C") << 1 << 0 << QByteArray("{\\rtf1}") << S("XY")
                               << S("C");
    QTest::newRow("into an empty paragraph") << S("X\n\nY") << S("RRR") << 2 << 0
                                             << QByteArray("{\\rtf1\\qc mid}") << S("X\nmid\nY")
                                             << S("RCR");
    // An empty target paragraph has no text whose alignment would need keeping, so it takes the
    // RTF's left default even though no alignment word occurs: "RLR".
    QTest::newRow("unmarked text fills an empty paragraph")
        << S("X\n\nY") << S("RRR") << 2 << 0 << QByteArray("{\\rtf1 mid}") << S("X\nmid\nY")
        << S("RLR");
}

void TestRtf::insertsIntoExistingText()
{
    QFETCH(QString, before);
    QFETCH(QString, beforeAlign);
    QFETCH(int, pos);
    QFETCH(int, selLength);
    QFETCH(QByteArray, rtf);
    QFETCH(QString, after);
    QFETCH(QString, afterAlign);

    QTextDocument doc;
    QTextCursor setup(&doc);
    setup.insertText(before);
    // The alignments go in after the text, one letter per block, so beforeAlign must have at least
    // as many letters as before has paragraphs.
    int i = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i) {
        QTextCursor c(b);
        QTextBlockFormat bf;
        bf.setAlignment(alignFromLetter(beforeAlign.at(i)));
        c.setBlockFormat(bf);
    }
    QTextCursor cursor(&doc);
    // The anchor is set first and the second call moves the cursor alone, which selects selLength
    // characters. A paragraph break counts as one of them, and a length of 0 selects nothing.
    cursor.setPosition(pos);
    cursor.setPosition(pos + selLength, QTextCursor::KeepAnchor);
    const ReadResult r = kv::rtf::insert(cursor, rtf);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(textOf(doc), after);
    QCOMPARE(alignmentsOf(doc), afterAlign);
}

void TestRtf::badInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");    // part of the message
    QTest::addColumn<QString>("text");

    // Failing input still has to deliver the text read up to the failure, which is why these rows
    // expect both an error and a text. Here the bold group and the outer group are both open at
    // the end, yet "Hello wor" arrives.
    QTest::newRow("truncated") << QByteArray("{\\rtf1 Hello {\\b wor") << false << S("not closed")
                               << S("Hello wor");
    QTest::newRow("truncated in a destination")
        << QByteArray("{\\rtf1 A{\\*\\x abc") << false << S("not closed") << S("A");
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 A\\") << false << S("not closed")
                                          << S("A");
    QTest::newRow("hex cut off") << QByteArray("{\\rtf1 A\\'4") << false << S("not closed") << S("A");
    // Digits that are not hex cost only the \' itself. The two characters are kept as text, and
    // the input still counts as well formed.
    QTest::newRow("bad hex digits") << QByteArray("{\\rtf1 A\\'zzB}") << true << S("") << S("AzzB");
    // The count exceeds what is left, so the reader must stop at the end of the data. The xyz
    // belongs to the binary block and is not text.
    QTest::newRow("bin beyond the end") << QByteArray("{\\rtf1 A\\bin99999999 xyz") << false
                                        << S("not closed") << S("A");
    QTest::newRow("bin in a picture beyond the end")
        << QByteArray("{\\rtf1 A{\\pict\\bin2147483647 xyz") << false << S("not closed") << S("A");
    // The first closing brace ends the document; the surplus ones and the B after them are ignored
    // without an error.
    QTest::newRow("surplus closing braces") << QByteArray("{\\rtf1 A}}}B") << true << S("") << S("A");
    // 5000 nested groups must be refused with a message, also inside a skipped group as in the
    // next row, while 900 levels further below have to pass. The A was read before the limit was
    // hit and stays.
    QTest::newRow("deep nesting")
        << QByteArray("{\\rtf1 A" + QByteArray(5000, '{') + "B" + QByteArray(5000, '}') + "}") << false
        << S("nesting too deep") << S("A");
    QTest::newRow("deep nesting in a skipped group")
        << QByteArray("{\\rtf1 A{\\*\\x" + QByteArray(5000, '{') + QByteArray(5000, '}') + "}B}")
        << false << S("nesting too deep") << S("A");
    QTest::newRow("nesting within the bound")
        << QByteArray("{\\rtf1 A" + QByteArray(900, '{') + "B" + QByteArray(900, '}') + "}") << true
        << S("") << S("AB");
    QTest::newRow("huge uc") << QByteArray("{\\rtf1\\uc999999999999 \\u8364 abcdefghijklmnopqrstuvwxyz}")
                             << true << S("") << S("€qrstuvwxyz");
    QTest::newRow("giant numbers") << QByteArray("{\\rtf1\\f99999999999999999999\\cf-99999999999 x}")
                                   << true << S("") << S("x");
    QTest::newRow("long control word") << QByteArray("{\\rtf1 \\" + QByteArray(100000, 'a') + " x}")
                                       << true << S("") << S("x");
    {
        // Thousands of fonts: the first thousand are kept, the rest read in the default font.
        QByteArray table = "{\\rtf1{\\fonttbl";
        QByteArray body;
        // Each font is used for one x, so a run whose font lies past the bound must still deliver
        // its character: 20000 fonts, 20000 letters.
        for (int i = 0; i < 20000; ++i) {
            table += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
            body += "\\f" + QByteArray::number(i) + " x";
        }
        QTest::newRow("many fonts") << QByteArray(table + "}" + body + "}") << true << S("")
                                    << QString(20000, QLatin1Char('x'));
    }
    // Without an opening brace the data is not RTF, so it goes in as plain text, control word
    // included, and is no error.
    QTest::newRow("no outer group") << QByteArray("\\rtf1 x") << true << S("") << S("\\rtf1 x");
}

void TestRtf::badInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(QString, text);
    ReadResult r;
    auto doc = read(rtf, &r);
    QCOMPARE(textOf(*doc), text);
    QCOMPARE(r.ok, ok);
    QVERIFY2(r.error.contains(error), qPrintable(r.error));
    if (!ok)
        QVERIFY(!r.error.isEmpty());
}

void TestRtf::survivesRandomInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // Bytes drawn from the characters that matter to the reader, after a valid start.
    const QByteArray alphabet = "{}\\\\'*;0123456789-abfiluqrcpdtvx \r\n\x83\xe9\x00";
    // Fixed seeds give the same bytes on every run, so a failing row can be repeated.
    for (const quint32 seed : {1u, 2u, 3u}) {
        QRandomGenerator rng(seed);
        QByteArray data = "{\\rtf1{\\fonttbl{\\f0\\fcharset128 A;}{\\f1\\fcharset2 B;}}";
        int depth = 0;   // keep the outer group open to the end
        for (int i = 0; i < 200000; ++i) {
            // Each character of the alphabet is drawn with equal chance, but the backslash stands
            // in it twice and so comes up twice as often, which yields more control words and
            // escapes.
            const char c = alphabet.at(int(rng.bounded(quint32(alphabet.size()))));
            // Two kinds of draw are dropped. A closing brace at depth 0 would end the outer group,
            // and what follows would then be ignored. A brace after a backslash would be an
            // escaped character and not a group, so counting it would make depth wrong.
            if ((c == '}' && depth == 0) || ((c == '{' || c == '}') && data.endsWith('\\')))
                continue;
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
            data += c;
        }
        QTest::newRow(qPrintable(QStringLiteral("control characters, seed %1").arg(seed))) << data;
    }
    // The second kind of input is unrestricted bytes after a valid start, with nothing to keep the
    // groups balanced.
    QRandomGenerator rng(7);
    QByteArray binary = "{\\rtf1 ";
    for (int i = 0; i < 200000; ++i)
        binary += char(rng.bounded(256));
    QTest::newRow("binary") << binary;
}

void TestRtf::survivesRandomInput()
{
    // Whatever the reader makes of it, the writer's RTF of that reads back the same.
    QFETCH(QByteArray, rtf);
    // The first read may fail, provided it says why. The second has no such freedom, as its input
    // comes from our own writer.
    ReadResult r;
    auto doc = read(rtf, &r);
    QVERIFY(r.ok || !r.error.isEmpty());
    // The range 0 to -1 means the whole document. The background is passed along separately,
    // because the reader reports it in the result and not in the document.
    const QByteArray written = kv::rtf::write(*doc, 0, -1, r.background);
    ReadResult r2;
    auto back = read(written, &r2);
    QVERIFY2(r2.ok, qPrintable(r2.error));
    QCOMPARE(textOf(*back), textOf(*doc));
    QCOMPARE(kv::rtf::write(*back, 0, -1, r2.background), written);
}

void TestRtf::foreignFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alignments");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("formats");

    // Positions count characters of the whole text, a paragraph break being one. Line one takes 0
    // to 8, its break is 9 and Hello starts at 10; the 13 characters of that line end with € at
    // 22, and ƒ follows its break at 24. The lists of positions and formats are matched by index
    // and must be equally long.
    QTest::newRow("RichEdit") << S("richedit.rtf") << S("Am      C\nHello wörld €\nƒ…Œ§\ntail")
                              << S("LLCL") << QList<int>{0, 8, 10, 22, 24, 26, 29}
                              << QStringList{S("Courier New|10|#ff0000|-|b"),
                                             S("Courier New|10|#ff0000|-|b"),
                                             S("Courier New|10|-|-|"), S("Courier New|10|-|-|"),
                                             S("Korvella 07|20|-|-|"), S("Korvella 12|20|-|-|"),
                                             S("Courier New|10|-|-|iu")};
    QTest::newRow("LibreOffice") << S("libreoffice.rtf") << S("Café naï’s\nƒ… α€\nEnd") << S("LCR")
                                 << QList<int>{0, 11, 13, 14, 18}
                                 << QStringList{S("Liberation Serif|12|-|-|"),
                                                S("Korvella 03|11|#c9211e|-|b"),
                                                S("Liberation Serif|12|-|-|"),
                                                S("Liberation Serif|12|-|-|"),
                                                S("Arial|12|-|-|iu")};
    // Written by LibreOffice Writer from a document of ours: fonts, sizes, colours,
    // highlight, bold, italic, underline, alignments, blank lines, a forced break and a
    // final empty paragraph.
    QTest::newRow("LibreOffice Writer")
        << S("libreoffice-writer.rtf")
        << S("Title bold\nAm   G   C\nlyrics italic under hl\n\nƒ…Œ§ÀÿŠ€x\n"
             "Tab\there \\ {brace} αβ end\u2028after line\n\nlast\n")
        << S("CLLLRJLLL") << QList<int>{0, 11, 22, 29, 35, 41, 46, 54, 56, 94}
        << QStringList{S("Arial|20|#c80000|-|b"), S("Courier New|11|#0000ff|-|b"),
                       S("Times New Roman|12|-|-|"), S("Times New Roman|12|-|-|i"),
                       S("Times New Roman|12|-|-|u"), S("Times New Roman|12|-|#ffff00|"),
                       S("Korvella 01|36|-|-|"), S("Korvella 34|28|#008000|-|"),
                       S("Arial|10.5|-|-|"), S("Arial|10|-|-|")};
    // One of our documents (a chord line, a soft hyphen, a Hebrew line in its own font, a
    // background) opened in LibreOffice Writer and saved by it as RTF again.
    QTest::newRow("re-saved by LibreOffice")
        << S("libreoffice-resaved.rtf")
        << S("  Am    G   C\nWol\u00ADken  und  Regen\n\u05e9\u05dc\u05d5\u05dd "
             "\u05e2\u05d5\u05dc\u05dd end")
        << S("LLL") << QList<int>{0, 2, 14, 34, 38, 44}
        << QStringList{S("Courier New|10|#c00000|-|"), S("Courier New|10|#c00000|-|"),
                       S("Courier New|10|-|-|"), S("Liberation Mono|12|-|-|"),
                       S("Liberation Mono|12|-|-|"), S("Courier New|10|-|-|")};
    QTest::newRow("WordPad") << S("wordpad.rtf") << S("Verse 1\n\tG\t\tD\nsing along\näöüß")
                             << S("LLLR") << QList<int>{0, 9, 14, 18, 25}
                             << QStringList{S("Arial|11|-|-|"), S("Courier New|10|-|-|"),
                                            S("Courier New|10|-|#008000|"),
                                            S("Courier New|10|-|-|"), S("Arial|10|-|-|")};
}

void TestRtf::foreignFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, alignments);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, formats);
    const QByteArray data = fixture(qPrintable(file));
    QVERIFY(!data.isEmpty());
    ReadResult r;
    // Files are read as whole documents, so the \par that closes the last paragraph does not add
    // an empty one to the expected text.
    auto doc = readDocument(data, &r);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(textOf(*doc), text);
    QCOMPARE(alignmentsOf(*doc), alignments);
    for (int i = 0; i < positions.size(); ++i)
        QCOMPARE(formatAt(*doc, positions.at(i)), formats.at(i));
}

void TestRtf::background_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");   // "" when the document names none

    QTest::newRow("Word's page colour") << fixture("background.rtf") << S("#ffffd9");
    QTest::newRow("none") << QByteArray("{\\rtf1 x}") << S("");
    // The property name alone is not enough: a fillColor in an ordinary shape colours that shape,
    // and only one within \*\background sets the page colour.
    QTest::newRow("fillColor outside the background")
        << QByteArray("{\\rtf1{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}}}x}") << S("");
    // A number too large for a colour is treated as if no background were given, and the rest of
    // the document still reads normally.
    QTest::newRow("value out of range")
        << QByteArray("{\\rtf1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 99999999999}}}}}x}")
        << S("");
    QTest::newRow("another property")
        << QByteArray("{\\rtf1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn lineColor}{\\sv 255}}}}}x}")
        << S("");
}

void TestRtf::background()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    ReadResult r;
    auto doc = read(rtf, &r);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.background ? r.background->name() : QString(), expected);
    QVERIFY(!textOf(*doc).contains(S("fillColor")));
}

// LibreOffice takes the page colour only from \\viewbksp1 followed by the background.
void TestRtf::writesBackgroundAfterViewbksp()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(S("x"));
    // The fill colour is one decimal number with red in the lowest byte and blue in the highest:
    // 224 * 65536 + 255 * 256 + 255 is 14745599. Swapping red and blue would give a different
    // number, which this pale yellow reveals.
    const QByteArray rtf = kv::rtf::writeDocument(doc, QColor(255, 255, 224));
    QVERIFY2(rtf.contains("\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}"
                          "{\\sv 14745599}}"),
             rtf.constData());
    ReadResult r;
    readDocument(rtf, &r);
    QCOMPARE(r.background ? r.background->name() : QString(), S("#ffffe0"));
    // The same colour has to come out of a file that LibreOffice saved, so reading does not depend
    // on the exact form our writer uses.
    QCOMPARE(readDocument(fixture("libreoffice-resaved.rtf"), &r)->toPlainText().left(4), S("  Am"));
    QCOMPARE(r.background ? r.background->name() : QString(), S("#ffffe0"));
}

void TestRtf::roundTrip_data()
{
    // runs: text, format (describe()'s form, "" for none), text, format, ...
    // A '\n' in a run's text starts a paragraph whose own format is the run's.
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QString>("alignments");
    QTest::addColumn<QString>("background");

    const QString mono = S("Courier New|10|-|-|");
    // The second column needs one letter per paragraph, counting empty ones: five breaks in
    // "A\n\n\nB\n\n" make six paragraphs and six letters.
    QTest::newRow("empty document") << QStringList{} << S("L") << S("");
    QTest::newRow("one line") << QStringList{S("Am  C  G"), mono} << S("L") << S("");
    QTest::newRow("final line break") << QStringList{S("A\n"), mono} << S("LL") << S("");
    QTest::newRow("blank lines") << QStringList{S("A\n\n\nB\n\n"), mono} << S("LLLLLL") << S("");
    QTest::newRow("only line breaks") << QStringList{S("\n\n"), mono} << S("LCR") << S("");
    QTest::newRow("formats") << QStringList{S("Am "), S("Courier New|10|#ff0000|-|b"),
                                            S("la "), S("Arial|12|-|#00ff00|i"),
                                            S("la"), S("Times New Roman|14.5|#123456|#fedcba|biu"),
                                            S(" plain"), S("")}
                             << S("L") << S("");
    // Covers the mapped half of 1252 and the five undefined bytes, the latter as the code points
    // U+0081 to U+009D, so that no glyph place is lost or moved between writing and reading.
    QTest::newRow("diagram glyphs")
        << QStringList{S("C "), mono, S("ƒ…Œ§"), S("Korvella 01|36|-|-|"), S(" "), mono,
                       cp1252High(), S("Korvella 34|36|-|-|"), S("\n"), mono,
                       S("\u0081\u008d\u008f\u0090\u009d"), S("Korvella 17|36|-|-|")}
        << S("LC") << S("");
    QTest::newRow("beyond 1252") << QStringList{S("αβγ Пр 明朝 😀 \uFFFD \u0080"), mono} << S("L")
                                 << S("");
    // Holds the characters that mean something in RTF itself. The second run is the literal text
    // \par, which must be escaped on writing or it would come back as a paragraph break.
    QTest::newRow("awkward characters")
        << QStringList{S("{\\}\t;\u2028x\u00a0y\u0001?"), mono, S("\\par"), S("")} << S("L") << S("");
    QTest::newRow("alignments with a final empty paragraph")
        << QStringList{S("l\nc\nr\nj\n"), mono} << S("LCRJR") << S("");
    // The run "\n\n" opens two paragraphs in its own format. The first stays empty and must keep
    // that font, the second receives the B, and the final "\n" leaves another empty one in Arial.
    QTest::newRow("empty paragraphs keep their font")
        << QStringList{S("A"), mono, S("\n\n"), S("Korvella 02|20|#0000ff|-|b"), S("B\n"),
                       S("Arial|8|-|-|u")}
        << S("LCLR") << S("");
    // Semicolon, braces and backslash have a meaning inside a font table, so the name has to be
    // escaped there; the second name needs characters beyond ASCII.
    QTest::newRow("odd font names")
        << QStringList{S("x"), S("Font;With{Braces}\\|9|-|-|"), S("y"), S("Café Ünïcode 明|9|-|-|")}
        << S("L") << S("");
    QTest::newRow("right-to-left text in its own font")
        << QStringList{S("Am "), mono, S("\u05e9\u05dc\u05d5\u05dd \u0645\u0631"),
                       S("DejaVu Sans|10|-|-|"), S(" x"), mono}
        << S("L") << S("");
    QTest::newRow("background colour") << QStringList{S("x"), mono} << S("L") << S("#ffe4c4");
    QTest::newRow("black background") << QStringList{S("x"), mono} << S("L") << S("#000000");
}

void TestRtf::roundTrip()
{
    QFETCH(QStringList, runs);
    QFETCH(QString, alignments);
    QFETCH(QString, background);

    QTextDocument source;
    QTextCursor c(&source);
    // Takes the runs in pairs. Splitting "A\n" gives "A" and "", so the text is inserted and then
    // one block is opened, with nothing to put into it.
    for (int i = 0; i + 1 < runs.size(); i += 2) {
        const QTextCharFormat f = formatFrom(runs.at(i + 1));
        const QStringList lines = runs.at(i).split(QLatin1Char('\n'));
        for (int l = 0; l < lines.size(); ++l) {
            // The run's format is handed to the new block as well, because an empty paragraph has
            // no text to carry it. The default block format keeps a new paragraph from inheriting
            // from the one before.
            if (l > 0)
                c.insertBlock(QTextBlockFormat(), f);
            if (!lines.at(l).isEmpty())
                c.insertText(lines.at(l), f);
        }
    }
    // Alignments are applied once all blocks exist. The comparison after the loop checks the row
    // itself: more letters than paragraphs would show up there and not as a fault of the writer.
    int i = 0;
    for (QTextBlock b = source.begin(); b.isValid(); b = b.next(), ++i) {
        QTextCursor bc(b);
        QTextBlockFormat bf;
        bf.setAlignment(alignFromLetter(alignments.at(i)));
        bc.setBlockFormat(bf);
    }
    QCOMPARE(alignmentsOf(source), alignments);

    std::optional<QColor> bg;
    if (!background.isEmpty())
        bg = QColor(background);
    // Both as a part (write, insert) and as a whole document (writeDocument, insertDocument).
    for (const bool whole : {false, true}) {
        const QByteArray rtf = whole ? kv::rtf::writeDocument(source, bg) : kv::rtf::write(source, 0, -1, bg);
        // Anything above 0x7F must have been written as an escape. The cast matters, since a plain
        // char may be signed and a high byte would then pass as a negative number.
        for (const char ch : rtf)
            QVERIFY2(static_cast<unsigned char>(ch) < 0x80, "the writer emits 7-bit ASCII");
        if (whole)
            QVERIFY2(rtf.endsWith("\\par\r\n}"), "every paragraph of a document ends with \\par");

        ReadResult r;
        auto back = whole ? readDocument(rtf, &r) : read(rtf, &r);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(textOf(*back), textOf(source));
        QCOMPARE(alignmentsOf(*back), alignments);
        QCOMPARE(r.background ? r.background->name() : QString(), background);
        // characterCount() includes the separator of the last block, which is not part of the
        // text, so the loop stops one short of it.
        const int n = source.characterCount() - 1;
        for (int pos = 0; pos < n; ++pos) {
            // Separators lie in no fragment, so charFormatAt() has no format to compare for them.
            if (source.characterAt(pos) == QChar::ParagraphSeparator)
                continue;
            QCOMPARE(formatAt(*back, pos), formatAt(source, pos));
        }
        // Empty paragraphs were not reached by the loop above. A length of 1 is the separator
        // alone, and for such blocks the format stored on the block is compared. Walking both
        // documents in step is sound because their texts, and so their paragraph counts, were
        // found equal before.
        QTextBlock a = source.begin();
        QTextBlock b = back->begin();
        for (; a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
            if (a.length() <= 1)
                QCOMPARE(describe(b.charFormat(), back->defaultFont()),
                         describe(a.charFormat(), source.defaultFont()));
        }

        // A second generation is byte for byte the first.
        QCOMPARE(whole ? kv::rtf::writeDocument(*back, r.background)
                       : kv::rtf::write(*back, 0, -1, r.background),
                 rtf);
    }
}

void TestRtf::documentEnds_data()
{
    // As word processors read a whole document: a final \par closes the last paragraph.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("document");    // insertDocument: paragraphs joined by '\n'
    QTest::addColumn<QString>("alignments");
    QTest::addColumn<QString>("inserted");    // insert: every \par a break

    // The two text columns are the same bytes read both ways: as a document the last \par closes
    // A, and as an insertion it opens an empty paragraph after it.
    QTest::newRow("final par") << QByteArray("{\\rtf1 A\\par}") << S("A") << S("L") << S("A\n");
    QTest::newRow("final par, line end and blank")
        << QByteArray("{\\rtf1 A\\par\r\n}\r\n") << S("A") << S("L") << S("A\n");
    QTest::newRow("no final par") << QByteArray("{\\rtf1 A}") << S("A") << S("L") << S("A");
    // One mark at most is absorbed. Of two trailing ones the first separates A from an empty
    // paragraph and the second closes that paragraph, giving "A\n" instead of "A\n\n".
    QTest::newRow("empty last paragraph")
        << QByteArray("{\\rtf1 A\\par\\par}") << S("A\n") << S("LL") << S("A\n\n");
    // Words that only set properties do not open a new paragraph after the final \par, and the \qc
    // must not reach back to A, which stays left. An empty group in a later row has no effect
    // either.
    QTest::newRow("paragraph properties after the final par")
        << QByteArray("{\\rtf1 A\\par\\pard\\qc}") << S("A") << S("L") << S("A\n");
    QTest::newRow("closed paragraph keeps its alignment")
        << QByteArray("{\\rtf1\\pard\\qr A\\par}") << S("A") << S("R") << S("A\n");
    QTest::newRow("empty group after the final par")
        << QByteArray("{\\rtf1 A\\par{\\b}}") << S("A") << S("L") << S("A\n");
    // Text after the last \par does open a paragraph, so here both ways of reading agree.
    QTest::newRow("text after the last par") << QByteArray("{\\rtf1 A\\par B}") << S("A\nB")
                                             << S("LL") << S("A\nB");
    QTest::newRow("only a par") << QByteArray("{\\rtf1 \\par}") << S("") << S("L") << S("\n");
    QTest::newRow("three pars") << QByteArray("{\\rtf1 A\\par\\par\\par}") << S("A\n\n")
                                << S("LLL") << S("A\n\n\n");
    QTest::newRow("empty document") << QByteArray("{\\rtf1}") << S("") << S("L") << S("");
}

void TestRtf::documentEnds()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, document);
    QFETCH(QString, alignments);
    QFETCH(QString, inserted);
    ReadResult r;
    auto doc = readDocument(rtf, &r);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(textOf(*doc), document);
    QCOMPARE(alignmentsOf(*doc), alignments);
    QCOMPARE(textOf(*read(rtf)), inserted);
}

void TestRtf::documentEndsWithEveryParagraphClosed_data()
{
    QTest::addColumn<QString>("text");     // paragraphs joined by '\n'
    QTest::addColumn<QByteArray>("end");   // how the document ends
    QTest::addColumn<int>("pars");         // \par marks: one per paragraph
    QTest::newRow("one paragraph") << S("A") << QByteArray(" A\\par\r\n}") << 1;
    // The second, empty paragraph is written with a \par of its own. Leaving that out would lose
    // it, since a reader takes the last mark as the end of A.
    QTest::newRow("final line break") << S("A\n") << QByteArray(" A\\par\r\n\\pard\\par\r\n}") << 2;
    QTest::newRow("blank lines") << S("A\n\nB") << QByteArray("\\par\r\n\\pard B\\par\r\n}") << 3;
    QTest::newRow("empty document") << S("") << QByteArray("\\par\r\n}") << 1;
}

void TestRtf::documentEndsWithEveryParagraphClosed()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, end);
    QFETCH(int, pars);
    QTextDocument doc;
    QTextCursor(&doc).insertText(text);
    const QByteArray rtf = kv::rtf::writeDocument(doc);
    QVERIFY2(rtf.endsWith(end), rtf.constData());
    // The line end is part of the pattern, so \pard is not counted by mistake. Even the empty
    // document has one mark, as it still has one paragraph.
    QCOMPARE(int(rtf.count("\\par\r\n")), pars);
    QCOMPARE(textOf(*readDocument(rtf)), text);
}

void TestRtf::writesPortableRtf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArrayList>("contains");

    // The colour table starts with the empty automatic entry, so the first colour used gets number
    // 1. The size of 10 points appears as \fs20.
    QTest::newRow("header and tables")
        << S("x") << S("Arial|10|#ff0000|-|")
        << QByteArrayList{"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl", "\\fnil\\fcharset0 Arial;}",
                          "{\\colortbl ;\\red255\\green0\\blue0;}", "\\viewkind4\\uc1", "\\fs20"};
    QTest::newRow("diagram glyph as its 1252 byte")
        << S("ƒ…Œ§") << S("Korvella 01|36|-|-|")
        << QByteArrayList{"\\fcharset0 Korvella 01;", "\\'83\\'85\\'8c\\'a7"};
    // The emoji lies beyond 16 bits and is written as two surrogates, each as a negative number
    // and each with its own "?" as fallback.
    QTest::newRow("others as u with a fallback")
        << S("α😀") << S("Arial|10|-|-|") << QByteArrayList{"\\u945?\\u-10179?\\u-8704?"};
    QTest::newRow("background as highlight") << S("x") << S("Arial|10|-|#00ff00|")
                                             << QByteArrayList{"\\highlight1"};
    // Exactly one blank may follow \b, the delimiter that the reader eats. The closing brace
    // directly after the text checks that nothing is added behind it.
    QTest::newRow("no stray space in text") << S("a b") << S("Arial|10|-|-|b")
                                            << QByteArrayList{"\\b a b}"};
    // The font is named as the associated one in the right-to-left state before the run switches
    // to \ltrch, the same form that readsFormats_data() expects the reader to understand.
    QTest::newRow("right-to-left text names its associated font")
        << S("\u05e9\u05dc\u05d5\u05dd") << S("DejaVu Sans|10|-|-|")
        << QByteArrayList{"\\rtlch\\af1\\ltrch\\u1513?"};
}

void TestRtf::writesPortableRtf()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QByteArrayList, contains);
    QTextDocument doc;
    QTextCursor(&doc).insertText(text, formatFrom(format));
    const QByteArray rtf = kv::rtf::write(doc);
    for (const QByteArray &part : contains)
        QVERIFY2(rtf.contains(part), rtf.constData());
}

void TestRtf::writesRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("writesLastAlignment");

    // The document: "Hello\nWorld\nEnd", the middle paragraph centred, the last right.
    QTest::newRow("whole") << 0 << -1 << S("Hello\nWorld\nEnd") << true;
    QTest::newRow("inside one paragraph") << 1 << 4 << S("ell") << false;
    QTest::newRow("across a break") << 3 << 8 << S("lo\nWo") << false;
    // This range stops just before the E of the last paragraph, so that paragraph's right
    // alignment must not be written although the text ends with its break. In these rows \qr is
    // expected exactly when the range runs to the end of the document.
    QTest::newRow("a paragraph with its break") << 6 << 12 << S("World\n") << false;
    QTest::newRow("to the end") << 8 << -1 << S("rld\nEnd") << true;
    QTest::newRow("past the end") << 12 << 999 << S("End") << true;
    // An empty or reversed range gives RTF without text, not an error.
    QTest::newRow("empty range") << 4 << 4 << S("") << false;
    QTest::newRow("reversed range") << 9 << 2 << S("") << false;
}

void TestRtf::writesRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    QFETCH(bool, writesLastAlignment);
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(S("Hello\nWorld\nEnd"), formatFrom(S("Arial|10|-|-|")));
    // Only the last paragraph is aligned right, so finding \qr in the output shows that its
    // properties were written; the centred one in the middle cannot be mistaken for it.
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    QTextCursor(doc.findBlockByNumber(1)).setBlockFormat(centre);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    QTextCursor(doc.findBlockByNumber(2)).setBlockFormat(right);

    const QByteArray rtf = kv::rtf::write(doc, from, to);
    auto back = read(rtf);
    QCOMPARE(textOf(*back), text);
    QCOMPARE(rtf.contains("\\qr"), writesLastAlignment);
}

// Creates the application object before running the slots, which documents with fonts depend on.
// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header, so it has to come after the class.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
