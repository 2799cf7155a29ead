/*
 * Stands in for real dialogs by recording each request and then answering at once from a queue,
 * without blocking. The request is recorded before the queue is looked at, so unanswered dialogs
 * show up in the record too. ScopedDialogs swaps such a service in and out.
 */
#include "scripteddialogs.h"

namespace {
MsgAnswer closedAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return MsgAnswer::OK;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    default: return MsgAnswer::Cancel;
    }
}
} // namespace

void ScriptedDialogService::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_files.clear();
    m_colors.clear();
    m_unscripted = 0;
}

MsgAnswer ScriptedDialogService::messageBox(const QString &text, MsgButtons buttons,
                                            MsgIcon icon, const QString &title)
{
    Shown s;
    s.kind = Kind::Message;
    s.title = title.isEmpty() ? AppTitle : title;
    s.text = text;
    s.icon = icon;
    s.buttons = buttons;
    m_shown.append(s);
    if (m_answers.isEmpty()) {
        ++m_unscripted;
        return closedAnswer(buttons);
    }
    // The answer is returned as queued, with no check that the box has such a button.
    return m_answers.dequeue();
}

FileDialogResult ScriptedDialogService::file(Kind kind, const FileDialogRequest &request)
{
    Shown s;
    s.kind = kind;
    s.title = request.title;
    s.file = request;
    m_shown.append(s);
    if (m_files.isEmpty()) {
        ++m_unscripted;
        return {};
    }
    // Open and save requests draw on this same queue, so results must be queued in the order the
    // dialogs appear, whichever kind they are.
    return m_files.dequeue();
}

FileDialogResult ScriptedDialogService::openFile(const FileDialogRequest &request)
{
    return file(Kind::Open, request);
}

FileDialogResult ScriptedDialogService::saveFile(const FileDialogRequest &request)
{
    return file(Kind::Save, request);
}

ColorDialogResult ScriptedDialogService::chooseColor(const QColor &initial)
{
    Shown s;
    s.kind = Kind::Color;
    s.initialColor = initial;
    m_shown.append(s);
    if (m_colors.isEmpty()) {
        ++m_unscripted;
        return {};
    }
    return m_colors.dequeue();
}

// The service in use is read before the new one replaces it. Nested scopes must end in reverse
// order, or an inner service stays installed.
ScopedDialogs::ScopedDialogs(DialogService *service) : m_previous(&dialogs())
{
    setDialogs(service);
}

ScopedDialogs::~ScopedDialogs()
{
    setDialogs(m_previous);
}
