// Form1's recent-files menu and settings wiring: the list lives in RecentFiles (the file is
// the master copy); after every change its state is copied onto the menu items.

#include "form1.h"

#include <QAction>

void Form1::copyRecentToMenu()
{
    for (int i = 0; i <= RecentFiles::Count; ++i) {
        mnuRecentFile[i]->setText(m_recent.menuText(i));
        mnuRecentFile[i]->setVisible(m_recent.isVisible(i));
    }
    mnuLn->setVisible(m_recent.resetVisible());
    mnuReset->setVisible(m_recent.resetVisible());
}

void Form1::showRecentError()
{
    const QString error = m_recent.lastError();
    if (error.isEmpty())
        return;
    dlg().messageBox(QStringLiteral("The list of recent files could not be kept:\r\n") + error,
                     MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
}

void Form1::LoadRecentFiles()
{
    m_recent.LoadRecentFiles();
    copyRecentToMenu();
}

void Form1::UpdateRecentFiles(const QString &path)
{
    m_recent.UpdateRecentFiles(path);
    copyRecentToMenu();
    showRecentError();
}

void Form1::RemoveRecentFile()
{
    m_recent.RemoveRecentFile();
    copyRecentToMenu();
    showRecentError();
}

void Form1::mnuReset_Click()
{
    m_recent.mnuReset_Click();
    copyRecentToMenu();
    showRecentError();
}
