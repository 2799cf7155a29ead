#pragma once
// The presenter's two small pop-ups: Form3 beside a running scroll (its caption the time and
// the pass count, "| |  Pause"/"Restart" and "Return"), and Form3b with "Enlarge" beside
// the reduced view. Closing either by its close box, Alt+F4 or Esc runs its button's routine,
// so the panel always comes back.

#include <QDialog>

class AutoScrollEngine;
class QPushButton;
class frmFScreenB;

class Form3 : public QDialog
{
    Q_OBJECT
public:
    // owner: the window it stays in front of (the full-screen window, which the hidden panel
    // cannot be for it).
    Form3(frmFScreenB &panel, AutoScrollEngine &engine, QWidget *owner);

    void Cmd_Click();   // "| |  Pause" / "Restart"
    void Cmd2_Click();  // "Return"
    // Every key while the key preview is on, before the buttons see it.
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);

    // Shows the engine's caption and button states.
    void sync();

    QPushButton *Cmd = nullptr;
    QPushButton *Cmd2 = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    frmFScreenB &m_panel;
    AutoScrollEngine &m_engine;
    bool m_closing = false;
};

class Form3b : public QDialog
{
    Q_OBJECT
public:
    Form3b(frmFScreenB &panel, QWidget *owner);

    void Cmd3_Click();  // "Enlarge"

    QPushButton *Cmd3 = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmFScreenB &m_panel;
    bool m_closing = false;
};
