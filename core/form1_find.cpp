// Form1's side of find and replace: the find window, created at its first use and kept
// for the whole run.

#include "form1.h"

#include "frmfind.h"

frmFind *Form1::FindWindow()
{
    if (!m_findWindow)
        m_findWindow = new frmFind(this, rtftext, [this] { Backup1(); }, &dlg());
    return m_findWindow;
}

void Form1::mnuFind_Click()
{
    GB13_Click();
    frmFind *find = FindWindow();
    find->show();
    find->raise();
    find->activateWindow();
}

void Form1::SetFindText(const QString &text)
{
    FindWindow()->setFindText(text);
}

void Form1::FinishReplaceAll()
{
    if (m_findWindow)
        m_findWindow->engine().finishReplaceAll();
}
