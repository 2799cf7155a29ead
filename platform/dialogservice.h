#pragma once
// The one way the program asks the user something: message boxes, the open and save file
// dialogs and the colour dialog. The program runs on the Qt implementation (qtdialogs.h);
// tests install a scripted one (scripteddialogs.h) that records what was shown and returns
// queued answers, so every prompt path runs headless.

#include <QColor>
#include <QString>

// Title of message boxes that have none of their own.
inline const QString AppTitle = QStringLiteral("Korvella");

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// Closing a box that has a Cancel button answers Cancel.
enum class MsgAnswer { OK, Cancel, Abort, Retry, Ignore, Yes, No };

struct FileDialogRequest
{
    QString title;          // e.g. " Open"
    // Filters in pairs "description|pattern|description|pattern...", e.g.
    // "Korvella Notations (*.kvn)|*.kvn|Rich Text Files (*.rtf)|*.rtf"; a pattern may hold
    // several globs separated by ';'.
    QString filter;
    int filterIndex = 1;    // 1-based, pre-selected filter
    QString initialFolder;  // "" or a missing folder: the dialog's own choice
    QString fileName;       // proposed name (save dialog), may be empty
    bool confirmOverwrite = true; // save dialog: ask before replacing an existing file
};

struct FileDialogResult
{
    bool accepted = false;  // false: the dialog was cancelled
    QString fileName;       // full path, "/" separators; "" when cancelled
    int filterIndex = 1;    // 1-based filter chosen in the dialog
};

struct ColorDialogResult
{
    bool accepted = false;
    QColor color;
};

class DialogService
{
public:
    virtual ~DialogService();

    // An empty title shows AppTitle.
    virtual MsgAnswer messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                                 const QString &title = QString()) = 0;
    virtual FileDialogResult openFile(const FileDialogRequest &request) = 0;
    virtual FileDialogResult saveFile(const FileDialogRequest &request) = 0;
    virtual ColorDialogResult chooseColor(const QColor &initial) = 0;
};

// The service in use. Until one is installed this is the Qt implementation (it needs a
// QApplication when it shows something).
DialogService &dialogs();
// Installs a service (not owned); nullptr goes back to the Qt implementation.
void setDialogs(DialogService *service);

// Splits a "description|pattern|..." filter into its (description, pattern) pairs; a
// trailing description without a pattern is dropped.
QList<QPair<QString, QString>> splitDialogFilter(const QString &filter);
