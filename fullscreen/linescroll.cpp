#include "linescroll.h"

#include "richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv::fullscreen {

namespace {

// The tops of the box's display lines and the bottom of its last one, in document pixels.
// A block counts at least one line, as the box's line services count it.
struct DisplayLines
{
    std::vector<qreal> top;
    qreal bottom = 0;
};

DisplayLines displayLines(const QTextDocument &doc)
{
    // Asking for the last block's rectangle makes the layout finish every block.
    doc.documentLayout()->blockBoundingRect(doc.lastBlock());
    DisplayLines lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout *lay = b.layout();
        if (!lay || lay->lineCount() == 0) {
            const qreal y = lay ? lay->position().y() : lines.bottom;
            lines.top.push_back(y);
            lines.bottom = y + (lay ? lay->boundingRect().height() : 0);
            continue;
        }
        const qreal y = lay->position().y();
        for (int k = 0; k < lay->lineCount(); ++k) {
            const QTextLine line = lay->lineAt(k);
            lines.top.push_back(y + line.y());
            lines.bottom = y + line.y() + line.height();
        }
    }
    if (lines.top.empty())
        lines.top.push_back(0);
    return lines;
}

// A line's top as a scroll position: rounded up, so that nothing of the line above shows.
int scrollValue(qreal top) { return int(std::ceil(top - 1e-6)); }

// The first line from which the rest of the text fits into a viewport `height` tall.
int lastPageLine(const DisplayLines &lines, int height)
{
    const qreal from = lines.bottom - height;
    const auto it = std::lower_bound(lines.top.begin(), lines.top.end(), from - 1e-6);
    const int k = int(it - lines.top.begin());
    return std::clamp(k, 0, int(lines.top.size()) - 1);
}

int viewportHeight(const RichTextBox &box) { return box.viewport()->height(); }

// Realigns a box after its text, formatting or size changed, once the change is complete.
class WholeLineKeeper : public QObject
{
public:
    explicit WholeLineKeeper(RichTextBox &box) : QObject(&box), m_box(box)
    {
        setObjectName(QStringLiteral("kvWholeLineKeeper"));
        connect(box.document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                this, &WholeLineKeeper::schedule);
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_box && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            schedule();
        return false;
    }

private:
    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            alignScrollRange(m_box);
        });
    }

    RichTextBox &m_box;
    bool m_pending = false;
};

} // namespace

void keepWholeLinesAtTop(RichTextBox &box)
{
    if (!box.findChild<QObject *>(QStringLiteral("kvWholeLineKeeper"), Qt::FindDirectChildrenOnly))
        new WholeLineKeeper(box);
    alignScrollRange(box);
}

void alignScrollRange(RichTextBox &box)
{
    QTextDocument *doc = box.document();
    QTextFrame *root = doc->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    if (format.topMargin() != 0) {
        format.setTopMargin(0);
        root->setFrameFormat(format);
    }

    const int height = viewportHeight(box);
    const DisplayLines lines = displayLines(*doc);
    const int k = lastPageLine(lines, height);
    const qreal base = doc->documentMargin();
    QScrollBar *bar = box.verticalScrollBar();

    // Only a text taller than the box needs room below it; the room is what lets the last
    // page start with a whole line. Qt rounds the document's height, so the room is measured
    // against the scroll bar it gives and corrected.
    qreal margin = base;
    if (k > 0)
        margin = std::max<qreal>(0, scrollValue(lines.top[size_t(k)]) + height - lines.bottom);
    for (int pass = 0; pass < 3; ++pass) {
        format = root->frameFormat();
        if (std::abs(format.bottomMargin() - margin) > 0.01) {
            format.setBottomMargin(margin);
            root->setFrameFormat(format);
            doc->documentLayout()->blockBoundingRect(doc->lastBlock());
        }
        if (k == 0)
            break;
        const int want = scrollValue(lines.top[size_t(k)]);
        const int off = want - bar->maximum();
        if (off == 0)
            break;
        margin = std::max<qreal>(0, margin + off);
    }
}

int lastPageTopLine(RichTextBox &box)
{
    alignScrollRange(box);
    return lastPageLine(displayLines(*box.document()), viewportHeight(box));
}

int scrollValueOfLine(RichTextBox &box, int line)
{
    const DisplayLines lines = displayLines(*box.document());
    line = std::clamp(line, 0, int(lines.top.size()) - 1);
    return scrollValue(lines.top[size_t(line)]);
}

void putLineAtTop(RichTextBox &box, int line)
{
    alignScrollRange(box);
    const DisplayLines lines = displayLines(*box.document());
    line = std::clamp(line, 0, lastPageLine(lines, viewportHeight(box)));
    const int first = box.LineIndex(line);
    box.setSelStart(first < 0 ? 0 : first);
    box.verticalScrollBar()->setValue(scrollValue(lines.top[size_t(line)]));
}

} // namespace kv::fullscreen
