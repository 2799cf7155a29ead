#pragma once
// Plays MIDI files: the tuner's notes and the about box's song. Playback runs on its own
// (the synthesiser's audio thread), so play() returns at once and the window stays live.
// A file path is handed over as a value, never built into a command text.

#include <QString>

class SongPlayer
{
public:
    virtual ~SongPlayer();
    // Starts path from its beginning; an earlier file is closed first. False, with a
    // message for the user, when nothing can be played (no sound device, no sound font, a
    // file that cannot be read).
    virtual bool play(const QString &path, QString *error) = 0;
    // Stops the file playing; it stays open.
    virtual void stop() = 0;
    // Stops and releases the file playing, if any.
    virtual void close() = 0;
};

// The synthesiser over FluidSynth with a General MIDI sound font. It opens the sound device
// and loads the sound font at the first play.
class FluidSynthPlayer : public SongPlayer
{
public:
    // soundFont: a ".sf2" file; "" looks for the one the system's sound-font packages install.
    // outputFile: "" plays through the sound device; a path writes the sound there as a WAV
    // file instead, in real time, as the device would receive it.
    explicit FluidSynthPlayer(const QString &soundFont = QString(),
                              const QString &outputFile = QString());
    ~FluidSynthPlayer() override;
    FluidSynthPlayer(const FluidSynthPlayer &) = delete;
    FluidSynthPlayer &operator=(const FluidSynthPlayer &) = delete;

    bool play(const QString &path, QString *error) override;
    void stop() override;
    void close() override;

    // The first General MIDI sound font found in the system's sound-font folders; "" if none.
    static QString findSoundFont();

    // Renders a MIDI file to a WAV file (16 bit, stereo, 44.1 kHz) without a sound device;
    // at most maxSeconds of sound.
    static bool renderToWav(const QString &midi, const QString &wav, const QString &soundFont,
                            QString *error, double maxSeconds = 30);

private:
    struct Private;
    Private *d;
};

// The player the program's windows use.
SongPlayer &defaultSongPlayer();
// Installs a player (not owned); nullptr goes back to the FluidSynth one.
void setDefaultSongPlayer(SongPlayer *player);
