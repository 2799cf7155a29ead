// The two dialogs that act on the document at the caret or on the selection: the tablature
// inserter and the font and colour dialog. Both are modeless and owned by the main window;
// each is created by its first opening and gone once closed.

#include "form1.h"

#include "frmfont.h"
#include "frmtab.h"
#include "inisettings.h"
#include "richtextbox.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

void bringUp(QDialog *dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

void Form1::mnuTab_Click()
{
    // Read afresh: a face saved by the font dialog takes effect at the next opening.
    const QString face = NotationFontFor(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela")));
    if (!m_frmTab)
        m_frmTab = new FrmTab(rtftext, [this] { Backup1(); }, &dlg(), this);
    m_frmTab->setFace(face);
    GB13_Click();
    bringUp(m_frmTab);
}

void Form1::mnuFont_Click()
{
    const QString tela = ReadIni(QStringLiteral("Option"), QStringLiteral("Tela"));
    if (!m_frmFont) {
        frmFont::Host host;
        host.document = rtftext;
        host.backup = [this] { Backup1(); };
        host.setNotationFont = [this](const QString &font) { m_notationFont = font; };
        m_frmFont = new frmFont(host, &dlg(), this);
    }
    if (tela != QLatin1String("0")) {
        m_frmFont->Option2->setChecked(true);
        m_frmFont->Option2_Click();
    } else {
        m_frmFont->Option1->setChecked(true);
        m_frmFont->Option1_Click();
    }
    m_frmFont->Command1->setEnabled(false);
    bringUp(m_frmFont);
    GB8_Click();
}

FrmTab *Form1::frmTabWindow() const
{
    return m_frmTab;
}

frmFont *Form1::frmFontWindow() const
{
    return m_frmFont;
}

void Form1::StartFontDialogSync()
{
    // Asking never creates the dialog.
    if (m_frmFont && m_frmFont->isVisible())
        m_frmFont->startSync();
}
