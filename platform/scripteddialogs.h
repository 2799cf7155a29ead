#pragma once
// The dialog service for tests: every dialog asked for is recorded in shown(), and its answer
// is taken from a queue the test fills beforehand (one queue per kind of dialog). A dialog
// with no queued answer is counted in unscripted() and answered as if the user closed it:
// Cancel where the box has a Cancel button (No for Yes/No, Abort for Abort/Retry/Ignore,
// OK for an OK box), cancelled for file and colour dialogs.

#include "dialogservice.h"

#include <QList>
#include <QQueue>

class ScriptedDialogService : public DialogService
{
public:
    enum class Kind { Message, Open, Save, Color };

    struct Shown
    {
        Kind kind = Kind::Message;
        QString title;                 // as shown (an empty message title becomes AppTitle)
        QString text;                  // message text
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::OK;
        FileDialogRequest file;        // Open / Save
        QColor initialColor;           // Color
    };

    void queueAnswer(MsgAnswer answer) { m_answers.enqueue(answer); }
    void queueFile(const FileDialogResult &result) { m_files.enqueue(result); }
    // Shortcut: the user picks path with the given filter.
    void queueFile(const QString &path, int filterIndex = 1) { m_files.enqueue({true, path, filterIndex}); }
    void queueFileCancel() { m_files.enqueue({false, QString(), 1}); }
    void queueColor(const ColorDialogResult &result) { m_colors.enqueue(result); }

    const QList<Shown> &shown() const { return m_shown; }
    int unscripted() const { return m_unscripted; }
    // Answers still queued (a test can check that every scripted dialog was shown).
    int pending() const { return int(m_answers.size() + m_files.size() + m_colors.size()); }
    void clear();

    MsgAnswer messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                         const QString &title = QString()) override;
    FileDialogResult openFile(const FileDialogRequest &request) override;
    FileDialogResult saveFile(const FileDialogRequest &request) override;
    ColorDialogResult chooseColor(const QColor &initial) override;

private:
    FileDialogResult file(Kind kind, const FileDialogRequest &request);

    QList<Shown> m_shown;
    QQueue<MsgAnswer> m_answers;
    QQueue<FileDialogResult> m_files;
    QQueue<ColorDialogResult> m_colors;
    int m_unscripted = 0;
};

// Installs a service for the lifetime of a scope and puts the previous one back.
class ScopedDialogs
{
public:
    explicit ScopedDialogs(DialogService *service);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs &) = delete;
    ScopedDialogs &operator=(const ScopedDialogs &) = delete;

private:
    DialogService *m_previous;
};
