#pragma once
// The about box: a picture, the credits rolling in a strip below it, and the song playing
// while the box is open.

#include "creditscroller.h"
#include "dialogservice.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class FrmSong;
class QPushButton;
class QTimer;
class SongPlayer;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    // player and dialogs (not owned): null means the program's own.
    explicit frmAbout(SongPlayer *player = nullptr, DialogService *dialogs = nullptr,
                      QWidget *parent = nullptr);
    ~frmAbout() override;

    static QString CreditsText();

    void Form_Load();
    void ScrollCredits();
    void Command1_Click();
    void Form_Unload();

    QPushButton *Command1 = nullptr;   // "Exit"
    QWidget *picScroll = nullptr;
    bool StopScroll = false;
    // The hidden tuner window that plays the song.
    FrmSong *song() const { return m_song.get(); }
    const std::optional<CreditScroller> &scroller() const { return m_scroller; }
    QTimer *scrollTimer() const { return m_timer; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DialogService &dlg() const;
    void frame();
    void paintCredits();

    SongPlayer *m_player;
    DialogService *m_dialogs;
    std::unique_ptr<FrmSong> m_song;
    std::optional<CreditScroller> m_scroller;
    QTimer *m_timer = nullptr;
    int m_drawnAt = 0;
    bool m_unloaded = false;
};
