#pragma once
// The start-up window: shown first, centred and borderless; 300 ms later its timer's one
// tick asks for the main window, whose load ends by hiding the splash. A key pressed in the
// splash unloads it; before the tick that ends the program without a main window.

#include <QWidget>

class QLabel;
class QTimer;

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    static constexpr int TimerInterval = 300; // ms

    void Form_Initialize();
    void Timer1_Timer();
    // Whether the tick has come (the main window was asked for).
    bool ticked() const { return m_ticked; }

    QTimer *Timer1 = nullptr;
    QLabel *Label2 = nullptr;  // version and welcome
    QLabel *Label1 = nullptr;  // credits line

signals:
    // The tick: show the main window now; its load runs inside the tick.
    void ShowMainWindow();
    // A key unloaded the splash; beforeMainWindow: the tick had not come yet.
    void Unloaded(bool beforeMainWindow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_ticked = false;
};
