#include "editlines.h"

#include "richtextbox.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool isBlank(QStringView line)
{
    for (QChar ch : line)
        if (ch != u' ')
            return false;
    return true;
}

QString trimSpaces(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from) == u' ')
        ++from;
    while (to > from && s.at(to - 1) == u' ')
        --to;
    return s.mid(from, to - from);
}

// Holds repaints of the box and shows the hourglass while a remover runs.
class BusyGuard
{
public:
    explicit BusyGuard(RichTextBox &box) : m_box(box), m_wasEnabled(box.updatesEnabled())
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_box.setUpdatesEnabled(false);
    }
    ~BusyGuard()
    {
        m_box.setUpdatesEnabled(m_wasEnabled);
        QGuiApplication::restoreOverrideCursor();
    }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    RichTextBox &m_box;
    bool m_wasEnabled;
};

} // namespace

int GetLineCount(const RichTextBox &box)
{
    return box.LineCount();
}

int GetLineFromChar(const RichTextBox &box, int index)
{
    return box.LineFromChar(index);
}

int GetLineLength(const RichTextBox &box, int index)
{
    return box.LineLength(index);
}

QString GetLineText(const RichTextBox &box, int index, bool trimmed)
{
    const QString line = box.LineText(box.LineFromChar(index));
    return trimmed ? trimSpaces(line) : line;
}

QVariant GetFirstVisibleLine(const RichTextBox &box, int kind)
{
    if (kind == 2)
        return box.FirstVisibleLine();
    if (kind == 8)
        return QStringLiteral("");
    return {};
}

void RemoveBlankLines(RichTextBox &box)
{
    const QString text = box.Text();
    if (text.isEmpty())
        return;
    BusyGuard busy(box);
    QString kept;
    kept.reserve(text.size());
    qsizetype pos = 0;
    for (;;) {
        const qsizetype brk = text.indexOf(u"\r\n", pos);
        if (brk < 0)
            break; // text after the last line break is dropped
        const QStringView line = QStringView(text).mid(pos, brk - pos);
        if (!isBlank(line)) {
            kept.append(line);
            kept.append(u"\r\n");
        }
        pos = brk + 2;
    }
    box.setText(kept);
}

bool RemoveBlankLinesRtf(RichTextBox &box, bool *ran)
{
    if (ran)
        *ran = false;
    const QString text = box.Text();
    bool onlyBlanks = true;
    for (QChar ch : text) {
        if (ch != u' ' && ch != u'\r' && ch != u'\n' && ch != u'\v') {
            onlyBlanks = false;
            break;
        }
    }
    if (onlyBlanks)
        return false;
    if (ran)
        *ran = true;

    QTextDocument *doc = box.document();
    bool met = false;
    bool removedAny = false;
    QTextCursor c(doc);
    auto remove = [&](int from, int to) {
        if (!removedAny) {
            c.beginEditBlock();
            removedAny = true;
        }
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    };

    // A line ends at a paragraph break or at a forced line break (U+2028) inside a
    // paragraph; a blank line goes together with the break that ends it. From the end
    // backwards, so the positions still to visit stay put.
    for (QTextBlock b = doc->lastBlock(); b.isValid();) {
        const QTextBlock prev = b.previous();
        const QString blockText = b.text();
        const bool lastBlock = !b.next().isValid();
        const int at = b.position(); // stays: only text after a line's start goes
        qsizetype end = blockText.size();
        bool lastSegment = true;
        for (;;) {
            const qsizetype sep = blockText.lastIndexOf(QChar::LineSeparator, end - 1);
            const qsizetype start = end > 0 ? sep + 1 : 0;
            const bool blank = isBlank(QStringView(blockText).mid(start, end - start));
            bool stillLast = false; // the line before becomes the paragraph's last one
            if (blank && lastBlock && lastSegment) {
                met = true; // the last line stays; a blank one still counts as met
            } else if (blank && lastSegment && start > 0) {
                // The blank line after a forced break: it goes with that break, so the
                // paragraph break stays and each paragraph keeps its own format.
                remove(at + int(start) - 1, at + int(end));
                met = true;
                stillLast = true;
            } else if (blank && lastSegment) {
                // Deleting the paragraph break merges the next block into this one; the
                // merged block takes back the next block's own paragraph and character
                // formats.
                const QTextBlock next = b.next();
                const QTextBlockFormat nextFormat = next.blockFormat();
                const QTextCharFormat nextCharFormat = next.charFormat();
                remove(at + int(start), next.position());
                c.setBlockFormat(nextFormat);
                c.setBlockCharFormat(nextCharFormat);
                met = true;
            } else if (blank) {
                remove(at + int(start), at + int(end) + 1);
                met = true;
            }
            if (start == 0)
                break;
            end = start - 1; // the forced break before this line
            lastSegment = stillLast;
        }
        b = prev;
    }
    if (removedAny) {
        c.endEditBlock();
        QTextCursor caret(doc);
        caret.setPosition(0);
        box.setTextCursor(caret);
    }
    return met;
}
