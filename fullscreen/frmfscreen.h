#pragma once
// The borderless full-screen window: the song in FSRTB, and FSRTB2 over it holding a copy in
// the reduced view. It opens its control panel, frmFScreenB, and hands every edit made in
// either box back to the document.

#include <QWidget>

#include <memory>

class FullScreenHost;
class QTimer;
class RichTextBox;
class WholeSecondClock;
class frmFScreenB;

class frmFScreen : public QWidget
{
    Q_OBJECT
public:
    // clock: the auto-scroll clock (not owned); null means the real one.
    frmFScreen(std::unique_ptr<FullScreenHost> host, WholeSecondClock *clock = nullptr,
               QWidget *owner = nullptr);
    ~frmFScreen() override;

    // The command: shows the windows with a copy of the document whose blank lines are
    // removed (one snapshot when a blank line was met; the clipboard is left alone).
    static frmFScreen *Enter(std::unique_ptr<FullScreenHost> host, QWidget *owner,
                             WholeSecondClock *clock = nullptr);

    void Form_Load();
    void Form_Resize();
    void FSRTB_Change();
    void FSRTB_Click();
    void FSRTB2_Change();
    void FSRTB_KeyUp(int keyCode, Qt::KeyboardModifiers shift, bool autoRepeat);
    void FSRTB2_KeyUp(int keyCode, Qt::KeyboardModifiers shift, bool autoRepeat);
    void Timer1_Timer();

    // Replaces one box's content with the other's (Reduce and Enlarge); edits not yet handed
    // to the document go along.
    void copyBox(RichTextBox &from, RichTextBox &to);

    // The box the player reads and edits: the copy while the reduced view shows it.
    RichTextBox &liveBox() const;
    bool reduced() const;

    FullScreenHost &host() const { return *m_host; }
    frmFScreenB *panel() const { return m_panel; }

    RichTextBox *FSRTB = nullptr;
    RichTextBox *FSRTB2 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A key release hands the box's text to the document when it changed since the last time.
    void handBack(RichTextBox &box, bool &changed, bool autoRepeat);

    std::unique_ptr<FullScreenHost> m_host;
    frmFScreenB *m_panel = nullptr;
    bool m_fsrtbChanged = false;
    bool m_fsrtb2Changed = false;
};
