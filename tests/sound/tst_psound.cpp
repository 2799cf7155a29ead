// The interface sounds: where they are looked for, and that the real player is harmless
// for a missing file and on a machine without an audio device.

#include "psound.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPSound : public QObject
{
    Q_OBJECT
private slots:
    void filesOfTheDataFolder();
    void realPlayerIsHarmless_data();
    void realPlayerIsHarmless();
    void installedPlayerTakesEverySound();
};

void TestPSound::filesOfTheDataFolder()
{
    QVERIFY(ClickSoundFile().endsWith(QLatin1String("/Msnds/Click.WAV")));
    QVERIFY(OverSoundFile().endsWith(QLatin1String("/Msnds/over.WAV")));
}

void TestPSound::realPlayerIsHarmless_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/Msnds/Click.WAV");
    QTest::newRow("a folder") << QDir::tempPath();
    QTest::newRow("the shipped click") << ClickSoundFile();
}

void TestPSound::realPlayerIsHarmless()
{
    QFETCH(QString, file);
    setSoundPlayer(nullptr);
    // Twice, and the two sounds one after the other, as a click on a hover button does.
    soundPlayer().play(file);
    soundPlayer().play(file);
    PlayOver();
    PlayClick();
    QTest::qWait(20);
}

void TestPSound::installedPlayerTakesEverySound()
{
    struct Log : SoundPlayer
    {
        QStringList files;
        void play(const QString &f) override { files << f; }
    } log;
    setSoundPlayer(&log);
    PlayClick();
    PlayOver();
    setSoundPlayer(nullptr);
    PlayClick();
    QCOMPARE(log.files, (QStringList{ClickSoundFile(), OverSoundFile()}));
}

QTEST_MAIN(TestPSound)
#include "tst_psound.moc"
