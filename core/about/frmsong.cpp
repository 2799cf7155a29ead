/*
 * Lists the playable files of one folder and plays the chosen one through a SongPlayer. Choosing a
 * row runs Files_Click, which sets the Path and SongExt that Play_Click works from. Playing locks
 * the list and the Play button until Stopcmd_Click, or a failed start, releases them. The window
 * also works without being shown, as the about box uses it. Form_Unload closes the player once,
 * whether the window is closed or just deleted.
 */
#include "frmsong.h"

#include "appfolders.h"
#include "songplayer.h"
#include "twipscolor.h"

#include <QCloseEvent>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// The player is settled here for the window's whole life, so it must outlive the window; the
// dialog service is looked up at each use.
FrmSong::FrmSong(Folder folder, SongPlayer *player, DialogService *dialogs, QWidget *parent)
    : QDialog(parent), m_folder(folder), m_player(player ? player : &defaultSongPlayer()),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FrmSong"));
    setWindowTitle(QStringLiteral("  Korvella Guitar Tuner"));
    setModal(true);
    setFixedSize(TwipsToPixels(5490), TwipsToPixels(2190));

    Frame1 = new QGroupBox(QStringLiteral(" Strings "), this);
    Files = new QListWidget(Frame1);
    Files->setObjectName(QStringLiteral("Files"));
    QFont listFont(QStringLiteral("Lucida Console"));
    listFont.setPointSizeF(9.75);
    Files->setFont(listFont);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->setContentsMargins(6, 4, 6, 6);
    frameLayout->addWidget(Files);

    Path2 = new QLabel(this);
    Path2->setObjectName(QStringLiteral("Path2"));
    QFont pathFont(QStringLiteral("Tahoma"));
    pathFont.setPointSize(9);
    pathFont.setBold(true);
    Path2->setFont(pathFont);
    Path2->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    Path2->setAlignment(Qt::AlignCenter);

    Play = new QPushButton(QStringLiteral("Play"), this);
    Play->setObjectName(QStringLiteral("Play"));
    Stopcmd = new QPushButton(QStringLiteral("Stop"), this);
    Stopcmd->setObjectName(QStringLiteral("Stopcmd"));
    Stopcmd->setEnabled(false);
    Command1 = new QPushButton(QStringLiteral("Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Buttons in a QDialog are auto-default, so Enter would click the focused one; here Enter has
    // to mean Play.
    for (QPushButton *b : {Play, Stopcmd, Command1})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Play);
    buttons->addWidget(Stopcmd);
    auto *side = new QVBoxLayout;
    side->addWidget(Path2);
    side->addLayout(buttons);
    side->addStretch();
    side->addWidget(Command1, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(Frame1, 5);
    layout->addLayout(side, 4);

    // The window sees every key before its controls: Enter plays, wherever the focus is.
    for (QWidget *w : {static_cast<QWidget *>(Files), static_cast<QWidget *>(Play),
                       static_cast<QWidget *>(Stopcmd), static_cast<QWidget *>(Command1)})
        w->installEventFilter(this);

    connect(Files, &QListWidget::currentRowChanged, this, [this](int) { Files_Click(); });
    connect(Files, &QListWidget::itemDoubleClicked, this, [this] { Files_DblClick(); });
    connect(Play, &QPushButton::clicked, this, &FrmSong::Play_Click);
    connect(Stopcmd, &QPushButton::clicked, this, &FrmSong::Stopcmd_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmSong::Command1_Click);

    // Comes last because it fills the controls made above and relies on their connections.
    Form_Load();
}

FrmSong::~FrmSong()
{
    Form_Unload();
}

DialogService &FrmSong::dlg() const
{
    return m_dialogs ? *m_dialogs : dialogs();
}

QString FrmSong::FolderPath(Folder folder)
{
    return DataPath(folder == AboutSong ? QStringLiteral("Song") : QStringLiteral("Strings"));
}

void FrmSong::listFolder()
{
    // As a file list shows them: names in alphabetical order, folders and other types left out.
    QStringList names = QDir(Dir).entryList({QStringLiteral("*.mid"), QStringLiteral("*.wav")},
                                            QDir::Files | QDir::Readable);
    // The collator compares by the locale's rules and ignores case, so "b.mid" comes after "A.mid"
    // and not before it.
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), order);
    // Clearing and filling the list must not run Files_Click; Form_Load selects a row itself once
    // the list is complete.
    QSignalBlocker block(Files);
    Files->clear();
    Files->addItems(names);
}

void FrmSong::Form_Load()
{
    Dir = FolderPath(m_folder);
    Path = Dir;
    listFolder();
    // Without files SongExt stays empty, which Play_Click takes as nothing to play.
    if (Files->count() == 0) {
        Play->setEnabled(false);
        dlg().messageBox(m_folder == AboutSong
                             ? QStringLiteral("No song was found in the folder \"%1\".").arg(Dir)
                             : QStringLiteral("No tuning notes were found in the folder \"%1\".")
                                   .arg(Dir),
                         MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    Files->setCurrentRow(0);
    // Called directly as well, so that Path and SongExt are set even if selecting the row gave no
    // signal; a second run sets the same values.
    Files_Click();
}

void FrmSong::Files_Click()
{
    const QListWidgetItem *item = Files->currentItem();
    // With no current row the earlier choice stays in place.
    if (!item)
        return;
    const QString name = item->text();
    Path = Dir + QLatin1Char('/') + name;
    Path2->setText(name);
    // The dot is part of the four characters: "Tune.mid" gives ".MID", the form Play_Click
    // compares with.
    SongExt = name.right(4).toUpper();
}

void FrmSong::Files_DblClick()
{
    // Path is set again from the row; SongExt still comes from the Files_Click that ran when the
    // row became current.
    if (const QListWidgetItem *item = Files->currentItem())
        Path = Dir + QLatin1Char('/') + item->text();
    Play_Click();
}

void FrmSong::Play_Click()
{
    // The controls switch to the playing state before the player is asked, and are put back below
    // if it refuses.
    Play->setEnabled(false);
    Stopcmd->setEnabled(true);
    // Disabling Play takes the focus from it, so Stop gets it. A hidden window, such as the about
    // box's, has no focus to move.
    if (isVisible())
        Stopcmd->setFocus();
    // Keeps the selected name the same as the file being played.
    Files->setEnabled(false);

    if (SongExt == QLatin1String(".MID")) {
        // The player may be shared with another window, so whatever it still holds is ended first.
        m_player->close();
        QString error;
        if (!m_player->play(Path, &error)) {
            // Nothing plays: the window goes back to where it was before Play.
            Play->setEnabled(Files->count() > 0);
            Stopcmd->setEnabled(false);
            Files->setEnabled(true);
            dlg().messageBox(error, MsgButtons::OK, MsgIcon::Exclamation);
        }
    } else if (!SongExt.isEmpty()) {
        dlg().messageBox(QStringLiteral("Invalid file type"), MsgButtons::OK, MsgIcon::Critical,
                         QStringLiteral("Error"));
    }
}

void FrmSong::Stopcmd_Click()
{
    // Only stops the sound; the player is closed by the next play or by Form_Unload.
    m_player->stop();
    Play->setEnabled(true);
    Stopcmd->setEnabled(false);
    Files->setEnabled(true);
}

void FrmSong::Command1_Click()
{
    close();
}

void FrmSong::Form_Unload()
{
    // A closed window is unloaded a second time by its destructor. Without this check, that would
    // close a shared player which another window may be using by then.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_player->close();
}

void FrmSong::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

bool FrmSong::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Play_Click();
            // Ends the key here, so the control with the focus does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmSong::keyPressEvent(QKeyEvent *event)
{
    // For keys sent to the window itself; an Enter caught by the filter does not get this far. It
    // is taken before QDialog can use it to click a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Play_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
