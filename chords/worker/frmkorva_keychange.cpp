// FrmKorva's key change: the last notation moved a half step down or up, its diagrams
// stepped to the fonts of the new roots, and the result made the document's content. One
// tick of Timer1 does it all while the window shows its progress panel.

#include "frmkorva.h"

#include "dialogservice.h"
#include "keychangeboxes.h"

#include <QApplication>
#include <QProgressBar>

namespace {

// The hourglass while the work runs, the normal pointer again whatever happens.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

void FrmKorva::Timer1_Timer()
{
    Timer1.stop();
    {
        WaitCursor wait;
        // The sweep is only a sign of life, in a few steps (each one repaints the bar); the
        // work follows it.
        for (int v = ProgressBar2->value(); v < 100; v += 20)
            ProgressBar2->setValue(v);
        ProgressBar2->setValue(100);
        Command6_Click();
    }
    accept();
}

void FrmKorva::Command6_Click()
{
    const kv::chords::KeyDirection direction =
        T8 == QLatin1String("1") ? kv::chords::KeyDirection::Down : kv::chords::KeyDirection::Up;
    QString error;
    m_keyChanged = kv::chords::ChangeKeyOfNotation(
        {&host().notationTextBox(), &host().diagramRunBox(), &host().documentBox()}, direction,
        host().accidentals(), &error);
    ProgressBar2->setValue(100);
    // The commands stay usable whether or not the key could be changed.
    host().SetKeyChangeCommands(true);
    if (!m_keyChanged)
        host().dialogService().messageBox(QStringLiteral("The key could not be changed: ") + error,
                                          MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
}
