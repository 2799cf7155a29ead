#include "findengine.h"

#include "dialogservice.h"
#include "richtextbox.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int kSliceMs = 40; // replacing time between two looks at pending events

} // namespace

FindEngine::FindEngine(RichTextBox *box, std::function<void()> backup, DialogService *dialogs,
                       QObject *parent)
    : QObject(parent), m_box(box), m_backup(std::move(backup)), m_dialogs(dialogs)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &FindEngine::tick);
    // Someone else's edit during a run: the run reads the text again.
    connect(box, &RichTextBox::Change, this, [this] {
        if (m_running && !m_ownEdit)
            m_textStale = true;
    });
}

FindEngine::~FindEngine()
{
    if (m_running) {
        lockDrawing(false);
        QGuiApplication::restoreOverrideCursor();
    }
}

void FindEngine::message(const QString &text)
{
    DialogService &d = m_dialogs ? *m_dialogs : dialogs();
    d.messageBox(text, MsgButtons::OK, MsgIcon::None, AppTitle);
}

QString FindEngine::summary(int n)
{
    return QStringLiteral("  The Korvella Editor has finished searching the document       \r\n  and ")
        + QString::number(n)
        + (n == 1 ? QStringLiteral(" item was replaced.  ") : QStringLiteral(" items were replaced.  "));
}

void FindEngine::AddFindHistory(const QString &text)
{
    for (const QString &entry : std::as_const(m_findHistory))
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return;
    m_findHistory.append(text);
    emit historyChanged();
}

void FindEngine::AddReplaceHistory(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    for (const QString &entry : std::as_const(m_replaceHistory))
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return;
    m_replaceHistory.append(text);
    emit historyChanged();
}

bool FindEngine::findTextChanged(const QString &findText)
{
    SearchStart = 0;
    return !findText.trimmed().isEmpty();
}

void FindEngine::lockDrawing(bool locked)
{
    // The document box is what changes. Its window is left alone: Qt 6 loses the repaints
    // a window asked for while its own updates were off, and would show the old text.
    QWidget *w = m_box;
    if (!w)
        return;
    if (locked) {
        m_drawingWas = w->updatesEnabled();
        w->setUpdatesEnabled(false);
    } else {
        w->setUpdatesEnabled(m_drawingWas);
    }
}

int FindEngine::search(const QString &findText, int options)
{
    return m_box->Find(findText, SearchStart, options);
}

void FindEngine::findNext(const QString &findText, int options)
{
    if (!m_box)
        return;
    AddFindHistory(findText);
    lockDrawing(true);
    const int p = search(findText, options);
    if (p < 0) {
        SearchStart = 0;
        message(FinishedMessage);
    } else {
        SearchStart = p + int(findText.size());
        m_box->setFocus();
    }
    lockDrawing(false);
}

void FindEngine::replace(const QString &findText, const QString &replaceText, int options)
{
    if (!m_box)
        return;
    // Whatever is selected is replaced; with nothing selected the next match is.
    if (m_box->SelText().isEmpty())
        findNext(findText, options);
    if (!m_box->SelText().isEmpty()) {
        const int at = m_box->SelStart();
        m_box->setSelText(replaceText);
        // The next search starts right after what was put in: a shorter replacement skips
        // no match, a longer one is not searched again.
        SearchStart = at + int(replaceText.size());
    }
    AddFindHistory(findText);
    AddReplaceHistory(replaceText);
    m_backup();
}

bool FindEngine::startReplaceAll(const QString &findText, const QString &replaceText, int options)
{
    if (m_running || !m_box)
        return false;
    m_running = true;
    ReplaceAllBusy = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_options = options;
    AddFindHistory(findText);
    AddReplaceHistory(replaceText);
    m_find = findText;
    m_replacement = replaceText;
    const auto hasBreak = [](const QString &t) {
        return t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
    };
    m_singleLine = !hasBreak(findText) && !hasBreak(replaceText);
    m_box->setSelStart(0);
    SearchStart = 0;
    m_count = 0;
    lockDrawing(true);
    readText();
    m_box->setFocus();
    m_timer.start();
    return true;
}

bool FindEngine::cancel()
{
    if (!ReplaceAllBusy)
        return false;
    CancelRequested = true;
    ReplaceAllBusy = false;
    return true;
}

void FindEngine::tick()
{
    if (!m_running)
        return;
    if (!m_box) {
        endReplaceAll();
        return;
    }
    if (m_textStale)
        readText();
    QElapsedTimer slice;
    slice.start();
    // One edit of the box for the whole slice: Qt lays the text out once, at its end.
    QTextCursor block(m_box->document());
    block.beginEditBlock();
    bool done = false;
    while (!CancelRequested) {
        const int q = RichTextBox::FindIn(m_text, m_find, m_pos, m_options,
                                          m_beforeSet ? &m_before : nullptr);
        if (q < 0) {
            SearchStart = 0;
            done = true;
            break;
        }
        const int p = q + m_shift; // in the box
        SearchStart = p + int(m_replacement.size());
        ++m_count;
        if (m_singleLine) {
            // The match, selected in the document, takes the replacement in its own first
            // character's format. A paragraph break counts two in the box's index, one in
            // the document's; neither text holds one, so only those before the match count.
            m_breaks += int(QStringView(m_text).mid(m_breaksUpTo, q - m_breaksUpTo).count(u'\n'));
            m_breaksUpTo = q;
            const int at = p - m_breaks;
            QTextCursor first(m_box->document());
            first.setPosition(at + 1);
            block.setPosition(at);
            block.setPosition(at + int(m_find.size()), QTextCursor::KeepAnchor);
            block.insertText(m_replacement, first.charFormat());
        } else {
            m_box->setSelStart(p);
            m_box->setSelLength(int(m_find.size()));
            m_box->setSelText(m_replacement);
        }
        // What now stands before the next search's start.
        if (!m_replacement.isEmpty())
            m_before = m_replacement.back();
        else if (!(q == m_pos && m_beforeSet))
            m_before = q > 0 ? m_text.at(q - 1) : QChar();
        m_beforeSet = true;
        m_pos = q + int(m_find.size());
        m_shift += int(m_replacement.size()) - int(m_find.size());
        if (slice.elapsed() >= kSliceMs)
            break;
    }
    m_ownEdit = true;
    block.endEditBlock();
    m_ownEdit = false;
    if (done && m_count == 0)
        message(FinishedMessage); // shown from inside the run
    if (done || CancelRequested)
        endReplaceAll();
}

void FindEngine::endReplaceAll()
{
    m_timer.stop();
    CancelRequested = false;
    ReplaceAllBusy = false;
    const int n = m_count;
    if (m_box) {
        m_box->setSelStart(0);
        if (n > 0)
            m_backup();
    }
    QGuiApplication::restoreOverrideCursor();
    lockDrawing(false);
    m_running = false;
    m_text.clear();
    if (n > 0)
        message(summary(n));
    emit replaceAllFinished(n);
}

void FindEngine::readText()
{
    m_text = m_box->Text();
    m_breaks = 0;
    m_breaksUpTo = 0;
    m_pos = SearchStart;
    m_shift = 0;
    m_beforeSet = false;
    m_textStale = false;
}

void FindEngine::finishReplaceAll()
{
    while (m_running)
        tick();
}
