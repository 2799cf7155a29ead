#pragma once
// Find and replace over a rich-text box: the state and commands of the find window,
// apart from its controls.
//
// Replace All runs as a state machine on a zero-interval timer: each tick replaces for a
// few milliseconds inside one edit of the box, then lets pending events run, so Exit
// (cancel()) reaches it and the window never freezes.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class DialogService;
class RichTextBox;

class FindEngine : public QObject
{
    Q_OBJECT
public:
    static inline const QString FinishedMessage =
        QStringLiteral("  The Korvella Editor has finished searching the document.       ");

    // backup: the main window's snapshot after a replacement (Backup1). dialogs: where the
    // messages go; null means the installed service.
    FindEngine(RichTextBox *box, std::function<void()> backup, DialogService *dialogs = nullptr,
               QObject *parent = nullptr);
    ~FindEngine() override;

    // The options of a search: 2 whole word, 4 match case, as the box's Find takes them.
    static int options(bool wholeWord, bool matchCase) { return (wholeWord ? 2 : 0) | (matchCase ? 4 : 0); }

    // The Find text was edited or set: whether Find Next, Replace and Replace All apply.
    bool findTextChanged(const QString &findText);
    void findNext(const QString &findText, int options);
    void replace(const QString &findText, const QString &replaceText, int options);
    // Starts a run; false (and nothing done) while one is already going.
    bool startReplaceAll(const QString &findText, const QString &replaceText, int options);
    // Exit while a run goes: it stops after the replacement in hand; true when it did so.
    bool cancel();
    // Runs the current Replace All to its end before returning.
    void finishReplaceAll();

    // The summary after a run that replaced n items.
    static QString summary(int n);

    int SearchStart = 0;
    bool ReplaceAllBusy = false;
    bool CancelRequested = false;
    bool running() const { return m_running; }
    const QStringList &findHistory() const { return m_findHistory; }
    const QStringList &replaceHistory() const { return m_replaceHistory; }

    // A text equal to an entry but for the case of its letters is not added again.
    void AddFindHistory(const QString &text);
    // A text of blanks only is never added.
    void AddReplaceHistory(const QString &text);

signals:
    void historyChanged();
    // A Replace All run has ended, with n items replaced.
    void replaceAllFinished(int n);

private:
    void message(const QString &text);
    int search(const QString &findText, int options);
    void tick();
    void endReplaceAll();
    void readText();
    void lockDrawing(bool locked);

    QPointer<RichTextBox> m_box;
    std::function<void()> m_backup;
    DialogService *m_dialogs;
    QStringList m_findHistory;
    QStringList m_replaceHistory;

    // Replace All
    bool m_running = false;
    QTimer m_timer;
    QString m_find, m_replacement;
    int m_options = 0;
    int m_count = 0;
    bool m_singleLine = true; // neither text holds a paragraph break
    // The box's Text when the run read it, searched from m_pos on: the run's replacements
    // lie before m_pos and are not copied in, so a long run costs no copies of the text.
    QString m_text;
    int m_pos = 0;            // where the next search starts in m_text
    int m_shift = 0;          // the box's index of m_pos less m_pos
    QChar m_before;           // the box's character before m_pos (null: none)
    int m_breaks = 0;         // paragraph breaks in m_text before m_breaksUpTo
    int m_breaksUpTo = 0;
    bool m_beforeSet = false; // false: the one in m_text
    bool m_textStale = false; // the box was changed by something else during the run
    bool m_ownEdit = false;
    bool m_drawingWas = true;
};
