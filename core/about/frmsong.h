#pragma once
// The guitar tuner and song player: lists the MIDI files of the tuning-note folder
// ("Strings") or of the about box's song folder ("Song") and plays the chosen one.

#include "dialogservice.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class SongPlayer;

class FrmSong : public QDialog
{
    Q_OBJECT
public:
    enum Folder { TuningNotes = 0, AboutSong = 1 };

    // folder: what Form1.Label6 says ("0" tuning notes, "1" the song). player and dialogs
    // (not owned): null means the program's own.
    explicit FrmSong(Folder folder, SongPlayer *player = nullptr,
                     DialogService *dialogs = nullptr, QWidget *parent = nullptr);
    ~FrmSong() override;

    static QString FolderPath(Folder folder);

    void Form_Load();
    void Files_Click();
    void Files_DblClick();
    void Play_Click();
    void Stopcmd_Click();
    void Command1_Click();
    void Form_Unload();

    QGroupBox *Frame1 = nullptr;  // " Strings "
    QListWidget *Files = nullptr;
    QLabel *Path2 = nullptr;      // the chosen file's name
    QPushButton *Play = nullptr;
    QPushButton *Stopcmd = nullptr;
    QPushButton *Command1 = nullptr;
    QString Path;                 // the chosen file's full path
    QString Dir;                  // the folder listed
    QString SongExt;              // last four characters of the chosen name, upper-cased

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    DialogService &dlg() const;
    void listFolder();

    Folder m_folder;
    SongPlayer *m_player;
    DialogService *m_dialogs;
    bool m_unloaded = false;
};
