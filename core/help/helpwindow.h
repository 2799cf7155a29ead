#pragma once
// The help window: the program's own HTML help pages (data folder "help") in a browser
// with links between them. It stays open beside the editor.

#include "dialogservice.h"

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // dialogs (not owned): null means the program's own.
    explicit HelpWindow(DialogService *dialogs = nullptr, QWidget *parent = nullptr);

    static inline const QString ContentsPage = QStringLiteral("index.html");
    // The folder of the pages.
    static QString HelpFolder();

    // Shows page (a file name in the help folder, optionally with "#anchor") and raises the
    // window; a page that is not there gives a message and false.
    bool showPage(const QString &page);

    QTextBrowser *browser = nullptr;
    QPushButton *backButton = nullptr;
    QPushButton *contentsButton = nullptr;

private:
    DialogService &dlg() const;
    void follow(const QUrl &link);
    bool showUrl(const QUrl &url);

    DialogService *m_dialogs;
};
