#include "richtextbox.h"

#include "diagramfonts.h"
#include "rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr QChar kParagraph = QChar::ParagraphSeparator; // U+2029, as selectedText gives it
constexpr QChar kLineSep = QChar::LineSeparator;        // U+2028, a forced break
constexpr QChar kVerticalTab = QChar(0x0B);

const char *const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// RTF travels as bytes; a QString holding RTF keeps one byte per character. Anything beyond
// Latin-1 (typed by a caller into a string) goes in as \uN so the reader still sees it.
QByteArray rtfBytes(const QString &rtf)
{
    QByteArray out;
    out.reserve(rtf.size());
    for (QChar ch : rtf) {
        if (ch.unicode() < 0x100) {
            out.append(static_cast<char>(ch.unicode()));
        } else {
            out.append("\\u");
            out.append(QByteArray::number(static_cast<qint16>(ch.unicode())));
            out.append('?');
        }
    }
    return out;
}

// Plain text of a caller: CR LF, CR and LF are each one paragraph break; a vertical tab is
// a forced line break inside the paragraph.
QString toDocumentText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\r') {
            out.append(kParagraph);
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (ch == u'\n') {
            out.append(kParagraph);
        } else if (ch == kVerticalTab) {
            out.append(kLineSep);
        } else {
            out.append(ch);
        }
    }
    return out;
}

// Document characters (selectedText form) to the box's Text form.
QString toBoxText(QStringView raw, QStringView paragraphBreak = u"\r\n")
{
    const qsizetype breaks = raw.count(kParagraph);
    QString out(raw.size() + breaks * (paragraphBreak.size() - 1), Qt::Uninitialized);
    QChar *o = out.data();
    for (QChar ch : raw) {
        if (ch == kParagraph) {
            for (QChar b : paragraphBreak)
                *o++ = b;
        } else {
            *o++ = (ch == kLineSep) ? kVerticalTab : ch;
        }
    }
    return out;
}

bool isWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'_';
}

int toAlignmentCode(Qt::Alignment a)
{
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        return RichTextBox::rtfCenter;
    if (h & (Qt::AlignRight | Qt::AlignTrailing))
        return RichTextBox::rtfRight;
    return RichTextBox::rtfLeft;
}

} // namespace

struct RichTextBox::Private
{
    explicit Private(RichTextBox *box) : q(box) {}

    RichTextBox *q;

    // Mirror of the document's characters (U+2029 between blocks, no final separator). It
    // tells a change of characters from a change of formatting, which Qt reports alike.
    QString mirror;
    mutable QString textCache;
    mutable bool textCacheValid = false;

    int scopeDepth = 0;
    bool pendingChange = false;

    // Range of the edits since the last font normalisation; normTo < 0 when there is none.
    int normFrom = 0;
    int normTo = -1;
    bool normalising = false;

    int wrapWidth = -1;
    int rightMargin = 0;
    QColor backColor;

    // Display lines: firstLine[b] is the number of the first display line of block b.
    mutable std::vector<int> firstLine;
    mutable int totalLines = 1;
    mutable bool linesDirty = true;
    mutable qreal linesWidth = -2;

    // Every operation of the box runs inside one; the outermost raises the one Change.
    struct Scope
    {
        explicit Scope(Private *p) : p(p) { ++p->scopeDepth; }
        ~Scope()
        {
            if (--p->scopeDepth == 0 && p->pendingChange) {
                p->pendingChange = false;
                emit p->q->Change();
            }
        }
        Private *p;
    };

    QTextDocument *doc() const { return q->document(); }

    QString rawText(int from, int to) const
    {
        if (to <= from)
            return {};
        QTextCursor c(doc());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        return c.selectedText();
    }

    int docEnd() const { return doc()->characterCount() - 1; }

    void resetMirror() { mirror = rawText(0, docEnd()); }

    void onContentsChange(int pos, int removed, int added)
    {
        linesDirty = true;
        if (!normalising) {
            const int from = pos < 0 ? 0 : pos;
            const int to = pos < 0 ? INT_MAX : pos + added;
            normFrom = normTo < 0 ? from : std::min(normFrom, from);
            normTo = std::max(normTo, to);
        }
        const int end = docEnd();
        bool changed = false;
        if (pos < 0 || pos > mirror.size()) {
            const QString old = mirror;
            resetMirror();
            changed = old != mirror;
        } else {
            const int oldEnd = std::min<int>(pos + removed, mirror.size());
            const int newEnd = std::min(pos + added, end);
            const QString fresh = rawText(pos, newEnd);
            changed = QStringView(mirror).mid(pos, oldEnd - pos) != fresh;
            mirror.replace(pos, oldEnd - pos, fresh);
            if (mirror.size() != end) {
                resetMirror();
                changed = true;
            }
        }
        if (!changed)
            return;
        textCacheValid = false;
        pendingChange = true;
    }

    // After Qt's own handling of a user's mouse, drop or input-method event: the edit it
    // made is complete, so its Change is raised now, before the box's own events, and the
    // owner hears that no key release will follow it.
    void userEventDone()
    {
        if (!pendingChange)
            return;
        pendingChange = false;
        emit q->Change();
        emit q->UserEdit();
    }

    // Qt's edit is complete here (layout and cursors updated), so a handler may edit again.
    void onContentsChanged()
    {
        if (normalising)
            return;
        normaliseFonts();
        if (scopeDepth == 0 && pendingChange) {
            pendingChange = false;
            emit q->Change();
        }
    }

    // Gives `f` the smoothing its family calls for; false when it had it already.
    static bool fixFormat(QTextCharFormat &f, const QString &defaultFamily)
    {
        QString family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
        if (family.isEmpty())
            family = f.property(QTextFormat::FontFamily).toString();
        const bool diagram = kv::data::isDiagramFontFamily(family.isEmpty() ? defaultFamily : family);
        const int strategy = f.fontStyleStrategy();
        if (diagram == bool(strategy & QFont::NoAntialias))
            return false;
        if (diagram)
            f.setFontStyleStrategy(QFont::NoAntialias);
        else if (strategy == QFont::NoAntialias)
            f.clearProperty(QTextFormat::FontStyleStrategy);
        else
            f.setFontStyleStrategy(QFont::StyleStrategy(strategy & ~QFont::NoAntialias));
        return true;
    }

    // Diagram glyphs are pixel drawings that smoothing blurs, and large glyphs are filled as
    // paths, where only the format's own NoAntialias strategy turns smoothing off. So the
    // edited range keeps that strategy on diagram runs and off all others (a diagram re-fonted
    // to a text font is smoothed again). A format change only: the mirror sees no Change, the
    // RTF writer ignores the strategy, and Qt's undo, when on, spends no step on it.
    void normaliseFonts()
    {
        if (normTo < 0)
            return;
        const int end = docEnd();
        const int from = std::clamp(normFrom, 0, end);
        const int to = std::clamp(normTo, 0, end);
        normTo = -1;
        if (from >= to)
            return;

        struct Fix
        {
            int pos, length;
            QTextCharFormat format;
        };
        std::vector<Fix> fixes;
        // Runs share their formats: one found right is not looked at again.
        std::vector<bool> right;
        const QString defaultFamily = doc()->defaultFont().family();
        // Positions cost a walk of Qt's fragment tree each: looked up only where needed.
        const QTextBlock first = doc()->findBlock(from);
        const QTextBlock last = doc()->findBlock(to - 1);
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            const bool inside = b != first && b != last;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                const auto index = size_t(frag.charFormatIndex());
                if (index >= right.size())
                    right.resize(index + 1, false);
                if (right[index])
                    continue;
                const int pos = frag.position();
                if (!inside && (pos >= to || pos + frag.length() <= from))
                    continue;
                QTextCharFormat f = frag.charFormat();
                if (!fixFormat(f, defaultFamily)) {
                    right[index] = true;
                    continue;
                }
                fixes.push_back({pos, frag.length(), f});
            }
            if (b == last)
                break;
        }
        if (fixes.empty())
            return;

        normalising = true;
        const bool wasModified = doc()->isModified();
        QTextCursor c(doc());
        if (doc()->isUndoRedoEnabled())
            c.joinPreviousEditBlock();
        else
            c.beginEditBlock();
        for (const Fix &fix : fixes) {
            c.setPosition(fix.pos);
            c.setPosition(fix.pos + fix.length, QTextCursor::KeepAnchor);
            c.setCharFormat(fix.format);
        }
        c.endEditBlock();
        if (!wasModified)
            doc()->setModified(false);
        normalising = false;
    }

    const QString &text() const
    {
        if (!textCacheValid) {
            textCache = toBoxText(mirror);
            textCacheValid = true;
        }
        return textCache;
    }

    // --- index conversion -------------------------------------------------------------
    static int boxStart(const QTextBlock &b) { return b.position() + b.blockNumber(); }

    QTextBlock blockOfIndex(int index) const
    {
        int lo = 0, hi = doc()->blockCount() - 1;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (boxStart(doc()->findBlockByNumber(mid)) <= index)
                lo = mid;
            else
                hi = mid - 1;
        }
        return doc()->findBlockByNumber(lo);
    }

    // Every block but the last ends in a break counted twice.
    int boxLength() const { return docEnd() + doc()->blockCount() - 1; }

    // The LF of a CR LF has no Qt position of its own: a start rounds down to the break,
    // an end rounds up past it.
    int toQt(int index, bool roundUp) const
    {
        index = std::clamp(index, 0, boxLength());
        const QTextBlock b = blockOfIndex(index);
        const int off = index - boxStart(b);
        const int len = b.length() - 1;
        if (off <= len)
            return b.position() + off;
        return b.position() + len + (roundUp ? 1 : 0);
    }

    int toBox(int qtPos) const
    {
        qtPos = std::clamp(qtPos, 0, docEnd());
        return qtPos + doc()->findBlock(qtPos).blockNumber();
    }

    // --- formatting -----------------------------------------------------------------
    // The format of the character at Qt position pos, or the caret's when there is none.
    QTextCharFormat formatAt(int pos) const
    {
        const QTextBlock b = doc()->findBlock(pos);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (pos >= f.position() && pos < f.position() + f.length())
                return f.charFormat();
        }
        QTextCursor c(doc());
        c.setPosition(pos);
        return c.charFormat();
    }

    // The format inserted plain text takes: the first selected character's, else the caret's.
    QTextCharFormat insertFormat() const
    {
        const QTextCursor c = q->textCursor();
        if (c.hasSelection())
            return formatAt(c.selectionStart());
        return c.charFormat();
    }

    template <typename Fn>
    QVariant uniform(Fn value) const
    {
        const QTextCursor c = q->textCursor();
        if (!c.hasSelection())
            return value(c.charFormat());
        const int s = c.selectionStart(), e = c.selectionEnd();
        QVariant result;
        for (QTextBlock b = doc()->findBlock(s); b.isValid() && b.position() < e; b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.position() + f.length() <= s || f.position() >= e)
                    continue;
                const QVariant v = value(f.charFormat());
                if (!result.isValid())
                    result = v;
                else if (result != v)
                    return {};
            }
        }
        if (!result.isValid())
            return value(formatAt(s));
        return result;
    }

    QFont resolvedFont(const QTextCharFormat &f) const
    {
        return f.font().resolve(doc()->defaultFont());
    }

    // Applies to the selection, or to the caret so that typed text takes it; the view
    // stays where it is (a timer sets the caret's format over and over).
    void applyCharFormat(const QTextCharFormat &fmt)
    {
        Scope scope(this);
        q->mergeCurrentCharFormat(fmt);
    }

    // --- edits ------------------------------------------------------------------------
    void insertPlain(const QString &text)
    {
        Scope scope(this);
        QTextCursor c = q->textCursor();
        const QTextCharFormat fmt = insertFormat();
        c.beginEditBlock();
        if (c.hasSelection())
            c.removeSelectedText();
        c.insertText(toDocumentText(text), fmt);
        c.endEditBlock();
        q->setTextCursor(c);
    }

    void insertRtf(const QByteArray &rtf)
    {
        Scope scope(this);
        QTextCursor c = q->textCursor();
        c.beginEditBlock();
        kv::rtf::insert(c, rtf);
        c.endEditBlock();
        q->setTextCursor(c);
    }

    // A background set on the box is part of the document it saves.
    std::optional<QColor> documentBackground() const
    {
        if (backColor.isValid())
            return backColor;
        return std::nullopt;
    }

    kv::rtf::ReadResult replaceWithRtf(const QByteArray &rtf, qsizetype maxChars = -1)
    {
        Scope scope(this);
        const kv::rtf::ReadResult r = kv::rtf::replaceDocument(*doc(), rtf, maxChars);
        if (r.tooLarge)
            return r;
        caretToStart();
        // The background belongs to the whole document: it comes back with it.
        if (r.background)
            q->setBackColor(*r.background);
        return r;
    }

    void replaceWithPlain(const QString &text, const QTextCharFormat &fmt,
                          const QTextBlockFormat &blockFmt)
    {
        Scope scope(this);
        QTextCursor c(doc());
        c.beginEditBlock();
        c.select(QTextCursor::Document);
        c.removeSelectedText();
        c.setBlockFormat(blockFmt);
        c.setBlockCharFormat(fmt);
        c.insertText(toDocumentText(text), fmt);
        c.endEditBlock();
        caretToStart();
    }

    // Enter always starts a new paragraph in the current paragraph's format, and what is
    // typed next takes the format the caret had (one set at the caret included). Qt's own
    // Enter resets a non-default paragraph format on an empty line instead, and lets the
    // caret take the format of the character after it.
    bool enterKey(QKeyEvent *e)
    {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || q->isReadOnly())
            return false;
        Scope scope(this);
        QTextCursor c = q->textCursor();
        const QTextCharFormat fmt = c.charFormat();
        c.beginEditBlock();
        if (c.hasSelection())
            c.removeSelectedText();
        c.insertBlock(c.blockFormat(), fmt);
        c.endEditBlock();
        c.setCharFormat(fmt);
        q->setTextCursor(c);
        q->ensureCursorVisible();
        e->accept();
        return true;
    }

    void caretToStart()
    {
        QTextCursor c(doc());
        c.setPosition(0);
        q->setTextCursor(c);
    }

    // --- display lines ----------------------------------------------------------------
    void applyWrap()
    {
        if (rightMargin > 0) {
            q->setLineWrapMode(QTextEdit::FixedPixelWidth);
            q->setLineWrapColumnOrWidth(rightMargin);
        } else if (wrapWidth > 0) {
            q->setLineWrapMode(QTextEdit::FixedPixelWidth);
            q->setLineWrapColumnOrWidth(wrapWidth);
        } else if (wrapWidth == 0) {
            q->setLineWrapMode(QTextEdit::NoWrap);
        } else {
            q->setLineWrapMode(QTextEdit::WidgetWidth);
        }
        linesDirty = true;
    }

    void ensureLines() const
    {
        // A box never shown has no width yet, and Qt lays out nothing at width 0: such a
        // box does not wrap until it has a width of its own.
        if (doc()->pageSize().width() == 0)
            doc()->setTextWidth(-1);
        const qreal width = doc()->pageSize().width();
        if (!linesDirty && width == linesWidth)
            return;
        // Asking for the last block's rectangle makes the layout finish every block.
        doc()->documentLayout()->blockBoundingRect(doc()->lastBlock());
        const int n = doc()->blockCount();
        firstLine.assign(static_cast<size_t>(n) + 1, 0);
        int line = 0;
        int i = 0;
        for (QTextBlock b = doc()->begin(); b.isValid(); b = b.next(), ++i) {
            firstLine[i] = line;
            const QTextLayout *lay = b.layout();
            line += lay ? std::max(1, lay->lineCount()) : 1;
        }
        firstLine[n] = line;
        totalLines = std::max(1, line);
        linesDirty = false;
        linesWidth = doc()->pageSize().width();
    }

    int linesOf(const QTextBlock &b) const
    {
        return firstLine[b.blockNumber() + 1] - firstLine[b.blockNumber()];
    }

    // Start (in the block's own text) of its display line k.
    static int lineStartIn(const QTextBlock &b, int k)
    {
        const QTextLayout *lay = b.layout();
        if (!lay || k <= 0 || k >= lay->lineCount())
            return 0;
        return lay->lineAt(k).textStart();
    }

    int lineInBlock(const QTextBlock &b, int offset) const
    {
        const QTextLayout *lay = b.layout();
        const int count = linesOf(b);
        if (!lay || count <= 1)
            return 0;
        int lo = 0, hi = count - 1;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (lay->lineAt(mid).textStart() <= offset)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }

    QTextBlock blockOfLine(int line) const
    {
        const auto it = std::upper_bound(firstLine.begin(), firstLine.end() - 1, line);
        const int bn = static_cast<int>(it - firstLine.begin()) - 1;
        return doc()->findBlockByNumber(std::max(0, bn));
    }

    // [start, end) of display line `line` in the block's own text.
    std::pair<int, int> lineRange(const QTextBlock &b, int k) const
    {
        const int start = lineStartIn(b, k);
        int end = (k + 1 < linesOf(b)) ? lineStartIn(b, k + 1) : b.length() - 1;
        // A forced break ends its line like a paragraph break: not part of the line's text.
        if (end > start && b.text().at(end - 1) == kLineSep)
            --end;
        return {start, end};
    }
};

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent), d(new Private(this))
{
    setAcceptRichText(true);
    d->resetMirror();
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int pos, int removed, int added) { d->onContentsChange(pos, removed, added); });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { d->onContentsChanged(); });
    // A relayout without an edit (a new default font, say) can change the line counts.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { d->linesDirty = true; });
}

RichTextBox::~RichTextBox()
{
    delete d;
}

// --- whole content -------------------------------------------------------------------

QString RichTextBox::Text() const
{
    return d->text();
}

void RichTextBox::setText(const QString &text)
{
    const QTextBlock first = document()->begin();
    const QTextCharFormat fmt = first.length() > 1 ? d->formatAt(0) : QTextCursor(document()).charFormat();
    d->replaceWithPlain(text, fmt, first.blockFormat());
}

QString RichTextBox::TextRTF() const
{
    return QString::fromLatin1(kv::rtf::writeDocument(*document(), d->documentBackground()));
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    const QByteArray bytes = rtfBytes(rtf);
    if (kv::rtf::looksLikeRtf(bytes))
        d->replaceWithRtf(bytes);
    else
        setText(rtf);
}

// --- selection -----------------------------------------------------------------------

int RichTextBox::SelStart() const
{
    return d->toBox(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int index)
{
    Private::Scope scope(d);
    QTextCursor c = textCursor();
    c.setPosition(d->toQt(index, false));
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return d->toBox(c.selectionEnd()) - d->toBox(c.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    Private::Scope scope(d);
    const int start = SelStart();
    QTextCursor c = textCursor();
    c.setPosition(d->toQt(start, false));
    c.setPosition(d->toQt(start + std::max(0, length), true), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    return toBoxText(textCursor().selectedText());
}

void RichTextBox::setSelText(const QString &text)
{
    d->insertPlain(text);
}

QString RichTextBox::SelRTF() const
{
    const QTextCursor c = textCursor();
    return QString::fromLatin1(kv::rtf::write(*document(), c.selectionStart(), c.selectionEnd()));
}

void RichTextBox::setSelRTF(const QString &rtf)
{
    const QByteArray bytes = rtfBytes(rtf);
    if (kv::rtf::looksLikeRtf(bytes))
        d->insertRtf(bytes);
    else
        d->insertPlain(rtf);
}

// --- selection attributes ------------------------------------------------------------

QVariant RichTextBox::SelColor() const
{
    const QColor fallback = palette().color(QPalette::Text);
    return d->uniform([&](const QTextCharFormat &f) {
        return QVariant(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                     : fallback);
    });
}

void RichTextBox::setSelColor(const QColor &c)
{
    QTextCharFormat f;
    f.setForeground(c);
    d->applyCharFormat(f);
}

QVariant RichTextBox::SelFontName() const
{
    return d->uniform([&](const QTextCharFormat &f) { return QVariant(d->resolvedFont(f).family()); });
}

void RichTextBox::setSelFontName(const QString &name)
{
    QTextCharFormat f;
    f.setFontFamilies({name});
    d->applyCharFormat(f);
}

QVariant RichTextBox::SelFontSize() const
{
    return d->uniform([&](const QTextCharFormat &f) {
        return QVariant(d->resolvedFont(f).pointSizeF());
    });
}

void RichTextBox::setSelFontSize(double points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    d->applyCharFormat(f);
}

QVariant RichTextBox::SelBold() const
{
    return d->uniform([&](const QTextCharFormat &f) { return QVariant(d->resolvedFont(f).bold()); });
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    d->applyCharFormat(f);
}

QVariant RichTextBox::SelItalic() const
{
    return d->uniform([&](const QTextCharFormat &f) { return QVariant(d->resolvedFont(f).italic()); });
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    d->applyCharFormat(f);
}

QVariant RichTextBox::SelUnderline() const
{
    return d->uniform([&](const QTextCharFormat &f) { return QVariant(d->resolvedFont(f).underline()); });
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    d->applyCharFormat(f);
}

QVariant RichTextBox::SelAlignment() const
{
    const QTextCursor c = textCursor();
    const QTextBlock first = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    const int code = toAlignmentCode(first.blockFormat().alignment());
    for (QTextBlock b = first.next(); b.isValid() && b.blockNumber() <= last.blockNumber(); b = b.next())
        if (toAlignmentCode(b.blockFormat().alignment()) != code)
            return {};
    return code;
}

void RichTextBox::setSelAlignment(int alignment)
{
    Qt::Alignment a = Qt::AlignLeft;
    if (alignment == rtfRight)
        a = Qt::AlignRight;
    else if (alignment == rtfCenter)
        a = Qt::AlignHCenter;
    else if (alignment != rtfLeft)
        return;
    QTextBlockFormat f;
    f.setAlignment(a | Qt::AlignAbsolute);
    Private::Scope scope(d);
    QTextCursor c = textCursor(); // a copy: the view is not scrolled to the caret
    c.mergeBlockFormat(f);
}

// --- box properties ------------------------------------------------------------------

QColor RichTextBox::BackColor() const
{
    return d->backColor.isValid() ? d->backColor : palette().color(QPalette::Base);
}

void RichTextBox::setBackColor(const QColor &c)
{
    d->backColor = c;
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

int RichTextBox::RightMargin() const
{
    return d->rightMargin;
}

void RichTextBox::setRightMargin(int pixels)
{
    d->rightMargin = std::max(0, pixels);
    d->applyWrap();
}

QFont RichTextBox::Font() const
{
    return document()->defaultFont();
}

void RichTextBox::setFont(const QFont &f)
{
    QTextEdit::setFont(f);
    document()->setDefaultFont(f);
    d->linesDirty = true;
}

void RichTextBox::setWrapWidth(int pixels)
{
    d->wrapWidth = std::max(-1, pixels);
    d->applyWrap();
}

int RichTextBox::wrapWidth() const
{
    return d->wrapWidth;
}

// --- find and span -------------------------------------------------------------------

int RichTextBox::FindIn(const QString &all, const QString &text, int start, int options,
                        const QChar *before)
{
    if (text.isEmpty() || start > all.size())
        return -1;
    const Qt::CaseSensitivity cs = (options & rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool whole = options & rtfWholeWord;
    qsizetype at = std::max(0, start);
    for (;;) {
        at = all.indexOf(text, at, cs);
        if (at < 0)
            return -1;
        const qsizetype end = at + text.size();
        const bool leftBounded = (before && at == start)
            ? (before->isNull() || !isWordChar(*before))
            : (at == 0 || !isWordChar(all.at(at - 1)));
        const bool bounded = leftBounded && (end >= all.size() || !isWordChar(all.at(end)));
        if (!whole || bounded)
            return int(at);
        ++at;
    }
}

int RichTextBox::Find(const QString &text, int start, int options)
{
    const int at = FindIn(d->text(), text, start, options);
    if (at < 0)
        return -1;
    Private::Scope scope(d);
    QTextCursor c = textCursor();
    c.setPosition(d->toQt(int(at), false));
    c.setPosition(d->toQt(int(at + text.size()), true), QTextCursor::KeepAnchor);
    setTextCursor(c);
    return int(at);
}

void RichTextBox::Span(const QString &charSet, bool forward, bool negate)
{
    const QTextDocument *doc = document();
    const bool breakInSet = charSet.contains(u'\r') || charSet.contains(u'\n');
    auto spans = [&](int pos) {
        const QChar ch = doc->characterAt(pos);
        bool in;
        if (ch == kParagraph)
            in = breakInSet;
        else if (ch == kLineSep)
            in = charSet.contains(kVerticalTab);
        else
            in = charSet.contains(ch);
        return in != negate;
    };
    Private::Scope scope(d);
    QTextCursor c = textCursor();
    const int s = c.selectionStart(), e = c.selectionEnd();
    if (forward) {
        int pos = e;
        const int end = d->docEnd();
        while (pos < end && spans(pos))
            ++pos;
        c.setPosition(s);
        c.setPosition(pos, QTextCursor::KeepAnchor);
    } else {
        int pos = s;
        while (pos > 0 && spans(pos - 1))
            --pos;
        c.setPosition(e);
        c.setPosition(pos, QTextCursor::KeepAnchor);
    }
    setTextCursor(c);
}

// --- files ---------------------------------------------------------------------------

bool RichTextBox::LoadFile(const QString &path, QString *error, bool *damaged)
{
    if (damaged)
        *damaged = false;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return fail(tr("The file \"%1\" does not exist.").arg(path));
    if (info.isDir())
        return fail(tr("\"%1\" is a folder, not a file.").arg(path));
    // A device, a pipe or a socket could hand out data for ever, or never.
    if (!info.isFile())
        return fail(tr("\"%1\" is not a regular file (a device, a pipe or a socket), so it is "
                       "not a document.").arg(path));
    const QString tooLarge =
        tr("The file \"%1\" is too large to open: a document holds at most %L2 characters.")
            .arg(path)
            .arg(MaxTextChars);
    if (info.size() > MaxFileBytes)
        return fail(tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("The file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    // The size may have changed since it was asked: never more than the bound plus one byte.
    const QByteArray data = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(tr("The file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    if (data.size() > MaxFileBytes)
        return fail(tooLarge);

    if (kv::rtf::looksLikeRtf(data)) {
        const kv::rtf::ReadResult r = d->replaceWithRtf(data, MaxTextChars);
        if (r.tooLarge)
            return fail(tooLarge);
        if (!r.ok) {
            if (damaged)
                *damaged = true;
            return fail(r.error);
        }
    } else {
        const QString text = kv::rtf::decodePlainText(data);
        if (text.size() > MaxTextChars)
            return fail(tooLarge);
        d->replaceWithPlain(text, QTextCharFormat(), QTextBlockFormat());
    }
    if (error)
        error->clear();
    return true;
}

bool RichTextBox::SaveFile(const QString &path, QString *error, SaveKind kind) const
{
    const auto fail = [&](const QFileDevice &file) {
        if (error)
            *error = tr("The file \"%1\" cannot be written: %2").arg(path, file.errorString());
        return false;
    };
    const QByteArray data = kv::rtf::writeDocument(*document(), d->documentBackground());
    if (kind == SaveKind::Scratch) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(file);
        if (file.write(data) != data.size() || !file.flush())
            return fail(file);
    } else {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return fail(file);
        if (file.write(data) != data.size() || !file.commit()) {
            fail(file);
            file.cancelWriting();
            return false;
        }
    }
    if (error)
        error->clear();
    return true;
}

// --- line services -------------------------------------------------------------------

int RichTextBox::LineCount() const
{
    d->ensureLines();
    return d->totalLines;
}

int RichTextBox::LineFromChar(int index) const
{
    if (index < 0)
        index = SelStart();
    index = std::min(index, d->boxLength());
    d->ensureLines();
    const QTextBlock b = d->blockOfIndex(index);
    const int off = std::min(index - Private::boxStart(b), b.length() - 1);
    return d->firstLine[b.blockNumber()] + d->lineInBlock(b, off);
}

int RichTextBox::LineIndex(int line) const
{
    if (line < 0)
        line = LineFromChar(-1);
    d->ensureLines();
    if (line >= d->totalLines)
        return -1;
    const QTextBlock b = d->blockOfLine(line);
    return Private::boxStart(b) + Private::lineStartIn(b, line - d->firstLine[b.blockNumber()]);
}

int RichTextBox::LineLength(int index) const
{
    const int line = LineFromChar(index);
    const QTextBlock b = d->blockOfLine(line);
    const auto [s, e] = d->lineRange(b, line - d->firstLine[b.blockNumber()]);
    return e - s;
}

QString RichTextBox::LineText(int line) const
{
    d->ensureLines();
    if (line < 0 || line >= d->totalLines)
        return {};
    const QTextBlock b = d->blockOfLine(line);
    const auto [s, e] = d->lineRange(b, line - d->firstLine[b.blockNumber()]);
    return toBoxText(b.text().mid(s, e - s));
}

int RichTextBox::FirstVisibleLine() const
{
    // The first display line whose bottom lies below the top of the viewport.
    const qreal y = verticalScrollBar()->value();
    d->ensureLines();
    const QTextDocument *doc = document();
    auto bottomOf = [](const QTextBlock &b) {
        const QTextLayout *lay = b.layout();
        return lay->position().y() + lay->boundingRect().bottom();
    };
    int lo = 0, hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (bottomOf(doc->findBlockByNumber(mid)) > y)
            hi = mid;
        else
            lo = mid + 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const QTextLayout *lay = b.layout();
    int k = 0;
    const int count = d->linesOf(b);
    while (k + 1 < count && lay->position().y() + lay->lineAt(k).rect().bottom() <= y)
        ++k;
    return d->firstLine[b.blockNumber()] + k;
}

// --- edit commands -------------------------------------------------------------------

void RichTextBox::Copy()
{
    copy();
}

void RichTextBox::Cut()
{
    Private::Scope scope(d);
    cut();
}

void RichTextBox::Paste()
{
    Private::Scope scope(d);
    paste();
}

void RichTextBox::Clear()
{
    Private::Scope scope(d);
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
        c.removeSelectedText();
        setTextCursor(c);
    }
}

void RichTextBox::UndoEdit()
{
    Private::Scope scope(d);
    undo();
}

bool RichTextBox::OffersRtf(const QMimeData *data)
{
    if (!data)
        return false;
    for (const char *type : kRtfMimeTypes)
        if (data->hasFormat(QLatin1String(type)))
            return true;
    return false;
}

// --- events --------------------------------------------------------------------------

bool RichTextBox::event(QEvent *e)
{
    if (e->type() == QEvent::DeferredDelete) // the box is gone when this returns
        return QTextEdit::event(e);
    Private::Scope scope(d);
    return QTextEdit::event(e);
}

bool RichTextBox::viewportEvent(QEvent *e)
{
    Private::Scope scope(d);
    return QTextEdit::viewportEvent(e);
}

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    const QString text = e->text();
    if (text.size() == 1 && e->key() != Qt::Key_Delete) {
        const int original = text.at(0).unicode();
        int code = original;
        emit KeyPress(code);
        if (code == 0) {
            e->accept();
            return;
        }
        if (code == original && d->enterKey(e))
            return;
        if (code != original) {
            QKeyEvent replaced(e->type(), code >= 0x20 ? 0 : e->key(), e->modifiers(),
                               QString(QChar(char16_t(code))), e->isAutoRepeat(), e->count());
            QTextEdit::keyPressEvent(&replaced);
            e->setAccepted(replaced.isAccepted());
            return;
        }
    }
    QTextEdit::keyPressEvent(e);
}

void RichTextBox::keyReleaseEvent(QKeyEvent *e)
{
    QTextEdit::keyReleaseEvent(e);
    emit KeyUp(e->key(), e->modifiers(), e->isAutoRepeat());
}

void RichTextBox::mousePressEvent(QMouseEvent *e)
{
    QTextEdit::mousePressEvent(e);
    d->userEventDone();
    const QPoint p = e->position().toPoint();
    emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    QTextEdit::mouseReleaseEvent(e); // a middle-button paste happens here
    d->userEventDone();
    const QPoint p = e->position().toPoint();
    emit MouseUp(e->button(), e->modifiers(), p.x(), p.y());
    if (e->button() == Qt::LeftButton && viewport()->rect().contains(p))
        emit Click();
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTextEdit::mouseDoubleClickEvent(e);
    d->userEventDone();
}

void RichTextBox::dropEvent(QDropEvent *e)
{
    QTextEdit::dropEvent(e);
    d->userEventDone();
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *e)
{
    QTextEdit::inputMethodEvent(e);
    d->userEventDone();
}

void RichTextBox::contextMenuEvent(QContextMenuEvent *e)
{
    // The box has no menu of its own: its owner shows its Edit menu on a right-button press.
    e->accept();
}

// --- clipboard -----------------------------------------------------------------------

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    auto *m = new QMimeData;
    const QTextCursor c = textCursor();
    m->setData(QStringLiteral("text/rtf"),
               kv::rtf::write(*document(), c.selectionStart(), c.selectionEnd()));
    m->setText(toBoxText(c.selectedText(), u"\n"));
    return m;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return OffersRtf(source) || source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    for (const char *type : kRtfMimeTypes) {
        const QByteArray data = source->data(QLatin1String(type));
        if (kv::rtf::looksLikeRtf(data)) {
            d->insertRtf(data);
            ensureCursorVisible();
            return;
        }
    }
    if (source->hasText()) {
        d->insertPlain(source->text());
        ensureCursorVisible();
    }
}
