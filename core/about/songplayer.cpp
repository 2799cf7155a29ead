/*
 * Plays MIDI files through FluidSynth on a sound device or into a file, and can render one to WAV
 * without any device. play() clears the previous song, prepares the synthesiser, starts a player
 * and opens the audio driver last, as the driver's thread does the rendering; release() takes
 * player and driver down again. Settings, synthesiser and sound font are kept between plays.
 * FluidSynth's messages pass through a mutex-guarded string, from which play() takes the reason
 * for a failure.
 */
#include "songplayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <fluidsynth.h>

#include <memory>

SongPlayer::~SongPlayer() = default;

namespace {

// Lets the plain functions and structs here translate their messages, all under the one context
// "SongPlayer".
QString tr(const char *text)
{
    return QCoreApplication::translate("SongPlayer", text);
}

// FluidSynth reports its errors through a log function; the last one tells the user why.
QMutex logMutex;
QString lastFluidError;

void captureLog(int level, const char *message, void *)
{
    // FluidSynth's levels count upwards from the worst, so panics, errors and warnings pass.
    if (level > FLUID_WARN)
        return;
    QMutexLocker lock(&logMutex);
    // Makes a copy, as the text belongs to FluidSynth; a later message replaces it.
    lastFluidError = QString::fromLocal8Bit(message);
}

void installLog()
{
    // The log functions are global to the process; the static initialiser sets them once, even
    // with several threads calling. A null function silences the info and debug levels.
    static const bool once = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN})
            fluid_set_log_function(level, captureLog, nullptr);
        for (int level : {FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)once;
}

QString takeFluidError()
{
    QMutexLocker lock(&logMutex);
    QString e = lastFluidError;
    // Emptied on reading, so that a later failure does not report this message again.
    lastFluidError.clear();
    return e;
}

// Returns false so that a caller can set the text and leave in one statement; a null error drops
// the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Frees the settings on every way out of renderToWav. Declared there before the synthesiser, it is
// destroyed after it, as the synthesiser still uses the settings.
struct Settings
{
    fluid_settings_t *p = new_fluid_settings();
    ~Settings() { delete_fluid_settings(p); }
};

} // namespace

struct FluidSynthPlayer::Private
{
    QString soundFont;
    QString outputFile;
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_audio_driver_t *driver = nullptr;
    fluid_player_t *player = nullptr;

    // The synthesiser with its sound font, kept from the first play on.
    bool loadSynth(QString *error)
    {
        installLog();
        // A font that was found is remembered. While none is found the search runs again at each
        // play, so one installed meanwhile is picked up.
        if (soundFont.isEmpty())
            soundFont = findSoundFont();
        if (soundFont.isEmpty())
            return fail(error, tr("No General MIDI sound font is installed, so the notes cannot "
                                  "be played. Install the package timgm6mb-soundfont or "
                                  "fluid-soundfont-gm."));
        if (!settings)
            settings = new_fluid_settings();
        // Sample memory need not be locked into RAM, which systems often limit for ordinary users.
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        if (!synth)
            synth = new_fluid_synth(settings);
        if (!synth)
            return fail(error, tr("The synthesiser could not be started."));
        // The count is zero until a font has loaded, so later plays skip the loading and a failed
        // load is tried again.
        if (fluid_synth_sfcount(synth) == 0
            && fluid_synth_sfload(synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
            return fail(error, tr("The sound font \"%1\" could not be loaded.").arg(soundFont));
        return true;
    }

    // The sound device's thread, which renders the synthesiser while a file plays.
    bool openDevice(QString *error)
    {
        // With an output file FluidSynth's "file" driver takes the place of a sound device. If it
        // fails, the loop below does not fall back to a real one.
        if (!outputFile.isEmpty()) {
            fluid_settings_setstr(settings, "audio.driver", "file");
            fluid_settings_setstr(settings, "audio.file.name",
                                  QFile::encodeName(outputFile).constData());
            fluid_settings_setstr(settings, "audio.file.type", "wav");
            driver = new_fluid_audio_driver(settings, synth);
        }
        // The first sound system that answers plays; none answering means no device.
        for (const char *name : {"pulseaudio", "alsa", "oss"}) {
            // If "pulseaudio" fails and "alsa" opens, for example, the loop ends before "oss".
            if (driver || !outputFile.isEmpty())
                break;
            fluid_settings_setstr(settings, "audio.driver", name);
            driver = new_fluid_audio_driver(settings, synth);
        }
        // Drops the complaints of drivers that did not answer; they would otherwise turn up as the
        // reason for a later, unrelated failure.
        takeFluidError();
        if (!driver)
            return fail(error, tr("No sound device could be opened, so nothing can be played. "
                                  "Check that this computer has a working sound output."));
        return true;
    }

    void release()
    {
        // A player may be made or deleted only while no thread renders the synthesiser, so
        // the device goes first, and is opened again by the next play.
        if (player)
            fluid_player_stop(player);
        if (driver) {
            delete_fluid_audio_driver(driver);
            driver = nullptr;
        }
        // Pointers are cleared as their objects go, so release() can be called repeatedly and
        // after a play that got only part of the way.
        if (player) {
            delete_fluid_player(player);
            player = nullptr;
        }
        // The synthesiser outlives the player, so notes still held would sound on in the next
        // song; -1 means all channels.
        if (synth)
            fluid_synth_all_sounds_off(synth, -1);
    }
};

// Just stores the names; FluidSynth and the sound device are not touched before the first play.
FluidSynthPlayer::FluidSynthPlayer(const QString &soundFont, const QString &outputFile)
    : d(new Private)
{
    d->soundFont = soundFont;
    d->outputFile = outputFile;
}

FluidSynthPlayer::~FluidSynthPlayer()
{
    // The order matters: the driver and the player use the synthesiser, and the synthesiser uses
    // the settings.
    d->release();
    if (d->synth)
        delete_fluid_synth(d->synth);
    if (d->settings)
        delete_fluid_settings(d->settings);
    delete d;
}

// The first readable file in the list wins; an empty string means that none was found.
QString FluidSynthPlayer::findSoundFont()
{
    for (const char *candidate :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
          "/usr/share/soundfonts/FluidR3_GM.sf2"}) {
        const QFileInfo f(QString::fromLatin1(candidate));
        if (f.isFile() && f.isReadable())
            return f.absoluteFilePath();
    }
    return QString();
}

bool FluidSynthPlayer::play(const QString &path, QString *error)
{
    // Also takes down the old device, so no thread is rendering when the new player is made. An
    // earlier song therefore ends even if the new path does not exist.
    close();
    if (!QFileInfo(path).isFile())
        return fail(error, tr("The file \"%1\" does not exist.").arg(path));
    if (!d->loadSynth(error))
        return false;
    d->player = new_fluid_player(d->synth);
    if (!d->player || fluid_player_add(d->player, QFile::encodeName(path).constData()) != FLUID_OK
        || fluid_player_play(d->player) != FLUID_OK) {
        // Read before release(), whose own FluidSynth calls could log something over it.
        const QString why = takeFluidError();
        d->release();
        return fail(error, tr("The file \"%1\" cannot be played.").arg(path)
                               + (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
    }
    // The player is started already, but it advances only as the synthesiser is rendered, so no
    // notes are lost before the device opens.
    if (!d->openDevice(error)) {
        d->release();
        return false;
    }
    return true;
}

void FluidSynthPlayer::stop()
{
    // The player stops first; otherwise it could start new notes after the sounds were cut. Player
    // and device stay until the next play or close().
    if (d->player)
        fluid_player_stop(d->player);
    if (d->synth)
        fluid_synth_all_sounds_off(d->synth, -1);
}

void FluidSynthPlayer::close()
{
    d->release();
}

// Works with a synthesiser of its own, so a song being played is not disturbed.
bool FluidSynthPlayer::renderToWav(const QString &midi, const QString &wav,
                                   const QString &soundFont, QString *error, double maxSeconds)
{
    installLog();
    Settings settings;
    fluid_settings_setstr(settings.p, "audio.file.name", QFile::encodeName(wav).constData());
    fluid_settings_setstr(settings.p, "audio.file.type", "wav");
    // The song follows the samples rendered and not the clock, so a file can be written faster
    // than it would play.
    fluid_settings_setstr(settings.p, "player.timing-source", "sample");
    fluid_settings_setint(settings.p, "synth.lock-memory", 0);
    fluid_settings_setnum(settings.p, "synth.sample-rate", 44100);
    // The three owners are destroyed in reverse order: the renderer, then the player, then the
    // synthesiser that both use.
    std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t *)> synth(new_fluid_synth(settings.p),
                                                                    delete_fluid_synth);
    if (!synth)
        return fail(error, tr("The synthesiser could not be started."));
    if (fluid_synth_sfload(synth.get(), QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
        return fail(error, tr("The sound font \"%1\" could not be loaded.").arg(soundFont));
    std::unique_ptr<fluid_player_t, void (*)(fluid_player_t *)> player(new_fluid_player(synth.get()),
                                                                       delete_fluid_player);
    if (!player || fluid_player_add(player.get(), QFile::encodeName(midi).constData()) != FLUID_OK)
        return fail(error, tr("The file \"%1\" cannot be played.").arg(midi));
    std::unique_ptr<fluid_file_renderer_t, void (*)(fluid_file_renderer_t *)> renderer(
        new_fluid_file_renderer(synth.get()), delete_fluid_file_renderer);
    if (!renderer)
        return fail(error, tr("The file \"%1\" cannot be written.").arg(wav));
    fluid_player_play(player.get());
    // Kept if the setting cannot be read.
    int period = 64;
    fluid_settings_getint(settings.p, "audio.period-size", &period);
    // One block is one period of samples: 10 seconds at 44100 Hz in periods of 64 give 441000 /
    // 64, cut to 6890 blocks.
    const long maxBlocks = long(maxSeconds * 44100 / period);
    // Ends with the song or at the limit, whichever comes first; a song cut off by the limit also
    // counts as success.
    for (long block = 0; block < maxBlocks
                         && fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING;
         ++block)
        if (fluid_file_renderer_process_block(renderer.get()) != FLUID_OK)
            return fail(error, tr("The file \"%1\" cannot be written.").arg(wav));
    return true;
}

namespace {
SongPlayer *installedPlayer = nullptr;
}

SongPlayer &defaultSongPlayer()
{
    if (installedPlayer)
        return *installedPlayer;
    // Made at the first call that finds no installed player, then shared by all later callers.
    static FluidSynthPlayer fluid;
    return fluid;
}

// The player is not owned and must live as long as it is installed; null brings back the
// FluidSynth one. An FrmSong that already exists keeps the player it was built with.
void setDefaultSongPlayer(SongPlayer *player)
{
    installedPlayer = player;
}
