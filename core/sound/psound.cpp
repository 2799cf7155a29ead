// PlayClick and PlayOver over QSoundEffect.

#include "psound.h"

#include "appfolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::~SoundPlayer() = default;

namespace {

class EffectPlayer final : public SoundPlayer
{
public:
    void play(const QString &file) override
    {
        // Without an application there is no event loop to play on; without an output
        // device there is nothing to play to. Both are silent.
        if (!QCoreApplication::instance() || !QFileInfo(file).isFile())
            return;
        if (!m_checkedDevice) {
            m_checkedDevice = true;
            m_haveDevice = !QMediaDevices::audioOutputs().isEmpty();
        }
        if (!m_haveDevice)
            return;
        if (m_playing && m_playing->source().toLocalFile() != file)
            m_playing->stop();
        QSoundEffect *effect = m_effects.value(file);
        if (!effect) {
            // One effect per file, kept for the run: the file is decoded once, in the
            // background, and a later play starts at once.
            effect = new QSoundEffect(QCoreApplication::instance());
            effect->setSource(QUrl::fromLocalFile(file));
            m_effects.insert(file, effect);
        }
        m_playing = effect;
        effect->play();
    }

private:
    QHash<QString, QPointer<QSoundEffect>> m_effects;
    QPointer<QSoundEffect> m_playing;
    bool m_checkedDevice = false;
    bool m_haveDevice = false;
};

EffectPlayer &effectPlayer()
{
    static EffectPlayer player;
    return player;
}

SoundPlayer *g_player = nullptr;

} // namespace

SoundPlayer &soundPlayer()
{
    return g_player ? *g_player : effectPlayer();
}

void setSoundPlayer(SoundPlayer *player)
{
    g_player = player;
}

QString ClickSoundFile()
{
    return DataPath(QStringLiteral("Msnds/Click.WAV"));
}

QString OverSoundFile()
{
    return DataPath(QStringLiteral("Msnds/over.WAV"));
}

void PlayClick()
{
    soundPlayer().play(ClickSoundFile());
}

void PlayOver()
{
    soundPlayer().play(OverSoundFile());
}
