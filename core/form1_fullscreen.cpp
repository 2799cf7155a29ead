// Form1 and the full-screen presenter: opening it on a copy of the document, and the text it
// hands back.

#include "form1.h"

#include "frmfscreen.h"
#include "frmfscreenb.h"
#include "fullscreenhost.h"
#include "richtextbox.h"

#include <QAction>

namespace {

// Gives the full-screen presenter its way back into the editor. It holds a reference to Form1's
// own m_fullScreen pointer, so clearing that pointer on closing lets the next mnuFullScreen_Click
// open a new presenter instead of raising the old one.
class Form1FullScreenHost : public FullScreenHost
{
public:
    Form1FullScreenHost(Form1 &form, QPointer<frmFScreen> &open) : m_form(form), m_open(open) {}

    RichTextBox &documentBox() override { return *m_form.rtftext; }
    void Backup1() override { m_form.Backup1(); }
    void markChangedWithoutSnapshot() override
    {
        // The same three state changes as Form1::Backup1, but without its Backup call, so the undo
        // history gains no position.
        m_form.setModifiedFlag(true);
        m_form.mnuFileSaveAs->setEnabled(!m_form.rtftext->Text().isEmpty());
        m_form.SetKeyChangeCommands(false);
    }
    void returnToEditor() override
    {
        m_form.raise();
        m_form.activateWindow();
        m_form.rtftext->setFocus();
    }
    void fullScreenClosed() override { m_open.clear(); }

private:
    Form1 &m_form;
    QPointer<frmFScreen> &m_open;
};

} // namespace

void Form1::mnuFullScreen_Click()
{
    if (m_fullScreen) {
        m_fullScreen->raise();
        m_fullScreen->activateWindow();
        return;
    }
    m_fullScreen = frmFScreen::Enter(std::make_unique<Form1FullScreenHost>(*this, m_fullScreen), this);
    Form_Resize();
}

void Form1::LeaveFullScreen()
{
    // Without an open presenter or its panel this does nothing, so closeEvent can call it
    // unconditionally.
    if (m_fullScreen && m_fullScreen->panel())
        m_fullScreen->panel()->Command7_Click();
}

frmFScreen *Form1::FullScreenWindow() const
{
    return m_fullScreen;
}
