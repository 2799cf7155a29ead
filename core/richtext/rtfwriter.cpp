/*
 * Turns a range of a QTextDocument into RTF bytes. The body is built first, and fonts and colours
 * get their table indexes as runs are met, so the header tables can only be written once the walk
 * over the blocks is over. Each text fragment's format is resolved to a RunState, compared with
 * the state already in force, and only the differences are emitted before the escaped text. Body,
 * tables and current state accumulate in the Writer, so one instance serves one document() call.
 */
#include "rtf.h"
#include "rtfcharset.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>

namespace kv::rtf {

namespace {

// The character format as RTF sees it: every property resolved against the document's
// default font, colours as colour-table indexes (0: automatic).
struct RunState
{
    // The defaults are what an RTF reader assumes before any control word: font 0 and 24
    // half-points (12 pt). A first run that matches them emits nothing, so they must stay in step
    // with the reader's defaults.
    int font = 0;
    int halfPoints = 24;
    int fg = 0;
    int bg = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class Writer
{
public:
    explicit Writer(const QTextDocument &doc) : doc_(doc), defaultFont_(doc.defaultFont())
    {
        // Registered before any run, so the default family gets index 0, which \deff0 and the
        // initial RunState both refer to.
        fontIndex(defaultFont_.family());   // \deff0
        body_.reserve(4096);
    }

    // closeLast: the last paragraph ends with \par too, as in a whole document
    QByteArray document(int from, int to, const std::optional<QColor> &background,
                        bool closeLast = false);

private:
    int fontIndex(const QString &family)
    {
        auto it = fontIds_.constFind(family);
        if (it != fontIds_.constEnd())
            return *it;
        const int id = int(fonts_.size());
        fonts_.append(family);
        fontIds_.insert(family, id);
        return id;
    }
    int colorIndex(const QBrush &brush)
    {
        if (brush.style() == Qt::NoBrush)
            return 0;
        // Alpha is masked off, so colours differing only in opacity share one table entry.
        const QRgb rgb = brush.color().rgb() & 0xFFFFFF;
        auto it = colorIds_.constFind(rgb);
        if (it != colorIds_.constEnd())
            return *it;
        // Indexes start at 1 because entry 0 is the empty, automatic one that document() writes at
        // the head of the colour table.
        const int id = int(colors_.size()) + 1;
        colors_.append(rgb);
        colorIds_.insert(rgb, id);
        return id;
    }
    RunState stateOf(const QTextCharFormat &f);
    void switchTo(const RunState &s);
    void word(const char *w) { body_.append(w); pendingSpace_ = true; }
    void wordNum(const char *w, int n)
    {
        body_.append(w);
        body_.append(QByteArray::number(n));
        pendingSpace_ = true;
    }
    void text(QStringView s, QByteArray &out);
    // Right-to-left text is shown in its run's associated font by other editors: the run
    // names its own font as that, and the text stays a left-to-right run otherwise.
    void rightToLeftFont()
    {
        if (rtlFont_ == cur_.font)
            return;
        wordNum("\\rtlch\\af", cur_.font);
        word("\\ltrch");
        rtlFont_ = cur_.font;
    }
    static bool hasRightToLeft(QStringView s)
    {
        for (const QChar c : s) {
            const QChar::Direction d = c.direction();
            if (d == QChar::DirR || d == QChar::DirAL)
                return true;
        }
        return false;
    }
    void paragraphStart(const QTextBlock &block);
    static void fontName(const QString &name, QByteArray &out);

    const QTextDocument &doc_;
    const QFont defaultFont_;
    QByteArray body_;
    // True while the output ends in a control word that literal text would run into. text() then
    // writes one delimiting space, which readers swallow; a following backslash ends the word by
    // itself. Bold "a" gives "\b a", but bold followed by a tab gives "\b\tab".
    bool pendingSpace_ = false;
    // The character state the reader has at the end of body_. It carries over from paragraph to
    // paragraph, as \pard resets paragraph properties only.
    RunState cur_;
    // Font last named as the associated one; -1 matches no index, so the first right-to-left run
    // always emits it.
    int rtlFont_ = -1;
    QStringList fonts_;
    QHash<QString, int> fontIds_;
    QList<QRgb> colors_;
    QHash<QRgb, int> colorIds_;
};

RunState Writer::stateOf(const QTextCharFormat &f)
{
    RunState s;
    QString family;
    // The family list takes precedence and only its first name is used; an empty list falls
    // through to the single family, then to the default font.
    const QVariant families = f.property(QTextFormat::FontFamilies);
    if (families.isValid())
        family = families.toStringList().value(0);
    if (family.isEmpty())
        family = f.property(QTextFormat::FontFamily).toString();
    if (family.isEmpty())
        family = defaultFont_.family();
    s.font = fontIndex(family);

    double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 0.0;
    // Written as !(points > 0) so that NaN is caught too. A default font sized in pixels reports
    // -1 here, which leads on to the 12 pt fallback.
    if (!(points > 0) || !std::isfinite(points))
        points = defaultFont_.pointSizeF();
    if (!(points > 0) || !std::isfinite(points))
        points = 12;
    // RTF sizes are whole half-points: 10.5 pt becomes 21, and 0.1 pt is raised to 1 so that the
    // size never reaches 0.
    s.halfPoints = int(std::lround(std::clamp(points * 2, 1.0, 3276.0)));

    s.fg = f.hasProperty(QTextFormat::ForegroundBrush) ? colorIndex(f.foreground()) : 0;
    s.bg = f.hasProperty(QTextFormat::BackgroundBrush) ? colorIndex(f.background()) : 0;
    s.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                                    : defaultFont_.bold();
    s.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont_.italic();
    s.underline = (f.hasProperty(QTextFormat::TextUnderlineStyle)
                   || f.hasProperty(QTextFormat::FontUnderline))
                      ? f.fontUnderline()
                      : defaultFont_.underline();
    return s;
}

// A character that cannot go as itself: \'hh for a byte of the code page (byte >= 0),
// else \uN with '?' for readers that do not know \u.
void appendEscaped(char16_t c, int byte, QByteArray &out)
{
    static const char hexDigits[] = "0123456789abcdef";
    if (byte >= 0) {
        out.append("\\'");
        out.append(hexDigits[byte >> 4]);
        out.append(hexDigits[byte & 0xF]);
    } else {
        out.append("\\u");
        out.append(QByteArray::number(int(static_cast<short>(c))));
        out.append('?');
    }
}

void Writer::switchTo(const RunState &s)
{
    if (s.font != cur_.font)
        wordNum("\\f", s.font);
    if (s.halfPoints != cur_.halfPoints)
        wordNum("\\fs", s.halfPoints);
    if (s.fg != cur_.fg)
        wordNum("\\cf", s.fg);
    if (s.bg != cur_.bg) {
        // \highlight for WordPad and LibreOffice, \cb for older readers.
        wordNum("\\cb", s.bg);
        wordNum("\\highlight", s.bg);
    }
    if (s.bold != cur_.bold)
        word(s.bold ? "\\b" : "\\b0");
    if (s.italic != cur_.italic)
        word(s.italic ? "\\i" : "\\i0");
    if (s.underline != cur_.underline)
        word(s.underline ? "\\ul" : "\\ulnone");
    cur_ = s;
}

void Writer::text(QStringView s, QByteArray &out)
{
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (pendingSpace_) {
                out.append(' ');
                pendingSpace_ = false;
            }
            if (c == '\\' || c == '{' || c == '}')
                out.append('\\');
            out.append(char(c));
            continue;
        }
        if (c == '\t') {
            out.append("\\tab");
            pendingSpace_ = true;
            continue;
        }
        if (c == 0x2028) {
            out.append("\\line");
            pendingSpace_ = true;
            continue;
        }
        // Both escapes begin with a backslash, which ends any preceding control word, and neither
        // needs a delimiter after it.
        pendingSpace_ = false;
        const int byte = c < 0x20 ? int(c) : detail::unicodeToCp1252(c);
        appendEscaped(c, byte, out);
    }
}

// A font name ends at ';' and holds no control words, so those characters go as bytes
// or \uN escapes.
void Writer::fontName(const QString &name, QByteArray &out)
{
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x7F && c != ';') {
            if (c == '\\' || c == '{' || c == '}')
                out.append('\\');
            out.append(char(c));
            continue;
        }
        // A ';' is written as \'3b, since a bare one would end the table entry early.
        const int byte = c < 0x20 || c == ';' ? int(c) : detail::unicodeToCp1252(c);
        appendEscaped(c, byte, out);
    }
}

void Writer::paragraphStart(const QTextBlock &block)
{
    // \pard clears the previous paragraph's alignment; left alignment is the default and so needs
    // no word.
    body_.append("\\pard");
    pendingSpace_ = true;
    const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        word("\\qj");
    else if (a & Qt::AlignHCenter)
        word("\\qc");
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        word("\\qr");
}

QByteArray Writer::document(int from, int to, const std::optional<QColor> &background,
                            bool closeLast)
{
    // characterCount() includes the final block's separator: for "ab" it is 3, so docEnd is 2. An
    // empty document gives 0, which keeps the clamp below valid.
    const int docEnd = doc_.characterCount() - 1;   // the last block's end
    if (to < 0 || to > docEnd)
        to = docEnd;
    from = std::clamp(from, 0, to);

    for (QTextBlock block = doc_.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int blockStart = block.position();
        const int blockEnd = blockStart + block.length() - 1;   // the separator's position
        // its separator is in range, or it is the document's last paragraph
        const bool terminated = blockEnd < to || (closeLast && blockEnd == docEnd);
        // The last paragraph taken from its start to its end keeps its alignment but gets no \par.
        // With paragraphs "ab" and "cd" (docEnd 5), range 1 to 5 closes "b" with \par and leaves
        // "cd" open; range 1 to 4 writes "c" without its own \pard.
        const bool wholeLast = !terminated && to == docEnd && from <= blockStart;
        if (terminated || wholeLast)
            paragraphStart(block);
        bool anyText = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            // Clips the fragment to the requested range and to the block's text, leaving out the
            // separator.
            const int fs = std::max(frag.position(), from);
            const int fe = std::min(frag.position() + frag.length(), std::min(to, blockEnd));
            if (fs >= fe)
                continue;
            switchTo(stateOf(frag.charFormat()));
            const QString t = frag.text();
            // Must follow switchTo(), because rightToLeftFont() reads the font from cur_. Only the
            // clipped part is tested, not the whole fragment.
            if (hasRightToLeft(QStringView(t).mid(fs - frag.position(), fe - fs)))
                rightToLeftFont();
            text(QStringView(t).mid(fs - frag.position(), fe - fs), body_);
            anyText = true;
        }
        if ((terminated || wholeLast) && !anyText && block.length() <= 1)
            switchTo(stateOf(block.charFormat()));   // an empty paragraph keeps its font
        if (terminated) {
            // The line break ends the control word and is ignored by readers, so no space is owed.
            body_.append("\\par\r\n");
            pendingSpace_ = false;
        }
        if (!terminated)
            break;
    }

    QByteArray out;
    out.reserve(body_.size() + 512);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts_.size(); ++i) {
        out.append("{\\f");
        out.append(QByteArray::number(i));
        out.append("\\fnil\\fcharset0 ");
        fontName(fonts_.at(i), out);
        out.append(";}");
    }
    // The lone ';' is entry 0, the automatic colour.
    out.append("}\r\n{\\colortbl ;");
    for (const QRgb rgb : std::as_const(colors_)) {
        out.append("\\red" + QByteArray::number(qRed(rgb)) + "\\green"
                   + QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb))
                   + ";");
    }
    out.append("}\r\n");
    if (background && background->isValid()) {
        const QRgb rgb = background->rgb();
        // The fill colour is a decimal number with red in the low byte: #FF8000 gives 255 + 128 *
        // 256 = 33023.
        const int bgr = qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
        // \viewbksp1 first: LibreOffice applies the page colour only in that order.
        out.append("\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv "
                   + QByteArray::number(bgr) + "}}{\\sp{\\sn fFilled}{\\sv 1}}}}}\r\n");
    }
    out.append("\\viewkind4\\uc1");
    if (!body_.isEmpty() && body_.front() != '\\')
        out.append(' ');
    out.append(body_);
    out.append("}");
    return out;
}

} // namespace

// Leaves a paragraph open when the range stops at or before its end; a negative "to" means the end
// of the document.
QByteArray write(const QTextDocument &doc, int from, int to, const std::optional<QColor> &background)
{
    Writer writer(doc);
    return writer.document(from, to, background);
}

QByteArray writeDocument(const QTextDocument &doc, const std::optional<QColor> &background)
{
    Writer writer(doc);
    return writer.document(0, -1, background, true);
}

} // namespace kv::rtf
