#pragma once
// The interface sounds: PlayClick and PlayOver start Msnds/Click.WAV or Msnds/over.WAV of
// the data folder and return at once. A sound started while another still plays replaces
// it. A missing file, a file that cannot be decoded or a machine without an audio device
// is silent: nothing is reported and the caller is never held up.
//
// Everything that plays goes through the installed SoundPlayer, so tests can put one in
// its place that records what was asked for.

#include <QString>

class SoundPlayer
{
public:
    virtual ~SoundPlayer();
    // Starts the file (a full path) asynchronously, stopping the one still playing.
    virtual void play(const QString &file) = 0;
};

// The player in use: until one is installed, the QSoundEffect one (it needs a
// QCoreApplication when it plays).
SoundPlayer &soundPlayer();
// Installs a player (not owned); nullptr goes back to the QSoundEffect one.
void setSoundPlayer(SoundPlayer *player);

QString ClickSoundFile();   // <data folder>/Msnds/Click.WAV
QString OverSoundFile();    // <data folder>/Msnds/over.WAV

void PlayClick();
void PlayOver();
