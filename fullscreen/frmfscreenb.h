#pragma once
// The full-screen control panel: pace, repeat and the five jump rules, Start/Update, Reduce
// and Exit. It measures the text's display lines, drives the auto-scroll engine with the
// pop-up Form3, and offers the reduced view with the pop-up Form3b.
//
// Every way out of full screen (Exit, closing the panel or the full-screen window by its
// close box, Alt+F4 or Esc) runs Command7_Click, the one leave routine: the document takes
// the live text and the editor comes back.

#include "autoscrollengine.h"
#include "clselapsed.h"
#include "panelmodel.h"

#include <QDialog>
#include <QPointer>

#include <array>

class Form3;
class Form3b;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class frmFScreen;

class frmFScreenB : public QDialog, private AutoScrollView
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral(" Full Screen");

    // clock: the engine's clock (not owned); null means the panel's own ClsElapsed.
    frmFScreenB(frmFScreen &screen, WholeSecondClock *clock = nullptr);
    ~frmFScreenB() override;

    void Form_Load();
    void Timer2_Timer();   // measuring
    void Timer3_Timer();   // the Update step
    void Command4_Click(); // "Start"
    void Command6_Click(); // "Update"
    void Command7_Click(); // "Exit": the leave routine
    void Command8_Click(); // "Reduce"
    void Timer1_Timer();   // the engine's clock tick

    // The recorded line counts of FSRTB and FSRTB2; a count that differs reacts.
    void setLB2(int lines);
    void setLB3(int lines);
    int LB2() const { return m_LB2; }
    int LB3() const { return m_LB3; }

    // The caret's display line (1-based) for the line-number display.
    void showCaretLine(int line);

    // Shows the panel in the middle of the screen.
    void showCentred();

    // The reduced view's "Enlarge".
    void Enlarge();
    // Form3's "Return".
    void Return();

    AutoScrollEngine &engine() { return m_engine; }
    FullScreenPanelModel &model() { return m_model; }
    Form3 *popup() const;
    Form3b *enlargePopup() const;
    bool leaving() const { return m_leaving; }

    QComboBox *Seconds = nullptr;
    QComboBox *Seconds3 = nullptr;
    QCheckBox *Check1 = nullptr;
    std::array<QCheckBox *, 6> CK{};   // 1-based
    std::array<QLabel *, 6> LK{};      // 1-based
    std::array<QComboBox *, 16> CB{};  // 1-based
    QPushButton *Command4 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command8 = nullptr;
    QLabel *Text1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // AutoScrollView
    int displayLineCount() const override;
    void scrollLineToTop(int line) override;
    void showLastPage() override;
    void runStarted() override;
    void captionChanged(const QString &caption) override;
    void popupButtonsChanged() override;
    void backToPanel() override;
    void timerEnabledChanged(bool on) override;

    void buildWidgets();
    // Shows the model's values on the widgets, without their reactions running again.
    void syncWidgets();
    // The pop-ups stand three quarters across the screen, centred from top to bottom.
    void placePopup(QWidget *popup) const;

    frmFScreen &m_screen;
    ClsElapsed m_ownClock;
    WholeSecondClock &m_clock;
    AutoScrollEngine m_engine;
    FullScreenPanelModel m_model;
    QPointer<Form3> m_form3;
    QPointer<Form3b> m_form3b;
    int m_LB2 = 0;
    int m_LB3 = 0;
    bool m_leaving = false;
};
