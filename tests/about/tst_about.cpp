// The tuner and song player against a player that logs what it is asked to play; the about
// box's song and credits roll; one real render of a tuning note through FluidSynth, checked
// for a sound at the note's pitch.

#include "creditscroller.h"
#include "frmabout.h"
#include "frmsong.h"
#include "scripteddialogs.h"
#include "songplayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <vector>

namespace {

class FakePlayer : public SongPlayer
{
public:
    QStringList log;
    QString failWith;   // play() fails with this message when set
    bool play(const QString &path, QString *error) override
    {
        log << QStringLiteral("play ") + QFileInfo(path).fileName();
        if (!failWith.isEmpty()) {
            *error = failWith;
            return false;
        }
        return true;
    }
    void stop() override { log << QStringLiteral("stop"); }
    void close() override { log << QStringLiteral("close"); }
};

// A data folder of the test's own, with the given files in Strings/ and Song/.
struct DataDir
{
    QTemporaryDir dir;
    QByteArray previous = qgetenv("KV_DATA_DIR");
    DataDir(const QStringList &strings, const QStringList &song, bool makeFolders = true)
    {
        if (makeFolders) {
            QDir(dir.path()).mkpath(QStringLiteral("Strings"));
            QDir(dir.path()).mkpath(QStringLiteral("Song"));
        }
        for (const QString &n : strings)
            touch(QStringLiteral("Strings/") + n);
        for (const QString &n : song)
            touch(QStringLiteral("Song/") + n);
        qputenv("KV_DATA_DIR", dir.path().toLocal8Bit());
    }
    ~DataDir() { qputenv("KV_DATA_DIR", previous); }
    void touch(const QString &name)
    {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write("MThd");
    }
};

struct Wav
{
    int rate = 0, channels = 0, bits = 0;
    std::vector<double> mono;   // first channel, -1..1
};

Wav readWav(const QString &path)
{
    Wav w;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return w;
    const QByteArray b = f.readAll();
    auto u32 = [&](qsizetype at) { return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8
                                          | quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24; };
    auto u16 = [&](qsizetype at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); };
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return w;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype len = u32(at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            w.channels = u16(body + 2);
            w.rate = int(u32(body + 4));
            w.bits = u16(body + 14);
        } else if (id == "data" && w.bits == 16 && w.channels > 0) {
            const qsizetype end = std::min(b.size(), body + len);
            for (qsizetype i = body; i + 2 * w.channels <= end; i += 2 * w.channels)
                w.mono.push_back(qint16(u16(i)) / 32768.0);
        }
        at = body + len + (len & 1);
    }
    return w;
}

// The fundamental by autocorrelation over a window of the sound: the shortest period whose
// correlation comes close to the best one, so harmonics do not pass for the note.
double pitchOf(const std::vector<double> &x, int rate, size_t from, size_t length)
{
    const int minLag = rate / 1000, maxLag = rate / 50;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = from; i < from + length; ++i) {
            xy += x[i] * x[i + lag];
            xx += x[i] * x[i];
            yy += x[i + lag] * x[i + lag];
        }
        r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
        best = std::max(best, r[lag]);
    }
    for (int lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return double(rate) / lag;
    return 0;
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void tunerListsTheTuningNotes();
    void playAndStop();
    void enterPlaysEvenWhilePlaying();
    void doubleClickPlaysThatFile();
    void wavIsRefused();
    void emptyOrMissingFolder_data();
    void emptyOrMissingFolder();
    void noSoundDevice();
    void aboutBoxPlaysTheSongAndRollsTheCredits();
    void aboutBoxWithoutSong();
    void creditRoll_data();
    void creditRoll();
    void realRenderOfATuningNote();
    void playbackRunsOnItsOwn();
    void notesOneAfterAnother();
};

void TestAbout::tunerListsTheTuningNotes()
{
    FakePlayer player;
    ScriptedDialogService dialogs;
    FrmSong song(FrmSong::TuningNotes, &player, &dialogs);
    QCOMPARE(song.Files->count(), 6);
    QCOMPARE(song.Files->item(0)->text(), QStringLiteral("1-E2.mid"));
    QCOMPARE(song.Files->item(5)->text(), QStringLiteral("6-E4.mid"));
    QCOMPARE(song.Path2->text(), QStringLiteral("1-E2.mid"));
    QVERIFY(song.Path.endsWith(QStringLiteral("/Strings/1-E2.mid")));
    QCOMPARE(song.SongExt, QStringLiteral(".MID"));
    QCOMPARE(song.windowTitle(), QStringLiteral("  Korvella Guitar Tuner"));
    QVERIFY(song.Play->isEnabled());
    QVERIFY(!song.Stopcmd->isEnabled());
    QVERIFY(player.log.isEmpty());
    QVERIFY(dialogs.shown().isEmpty());
}

void TestAbout::playAndStop()
{
    FakePlayer player;
    ScriptedDialogService dialogs;
    {
        FrmSong song(FrmSong::TuningNotes, &player, &dialogs);
        song.Files->setCurrentRow(1);
        QCOMPARE(song.Path2->text(), QStringLiteral("2-A2.mid"));
        QTest::mouseClick(song.Play, Qt::LeftButton);
        QCOMPARE(player.log, QStringList({"close", "play 2-A2.mid"}));
        QVERIFY(!song.Play->isEnabled());
        QVERIFY(song.Stopcmd->isEnabled());
        QVERIFY(!song.Files->isEnabled());

        QTest::mouseClick(song.Stopcmd, Qt::LeftButton);
        QCOMPARE(player.log.last(), QStringLiteral("stop"));
        QVERIFY(song.Play->isEnabled());
        QVERIFY(!song.Stopcmd->isEnabled());
        QVERIFY(song.Files->isEnabled());
        player.log.clear();
        QTest::mouseClick(song.Command1, Qt::LeftButton);
        QCOMPARE(player.log, QStringList({"close"}));
    }
    // Closing once releases the file once.
    QCOMPARE(player.log, QStringList({"close"}));
}

void TestAbout::enterPlaysEvenWhilePlaying()
{
    FakePlayer player;
    ScriptedDialogService dialogs;
    FrmSong song(FrmSong::TuningNotes, &player, &dialogs);
    song.Play_Click();
    QVERIFY(!song.Play->isEnabled());
    // Enter, wherever the focus is, starts the chosen file again from its beginning.
    QTest::keyClick(song.Stopcmd, Qt::Key_Return);
    QTest::keyClick(song.Files, Qt::Key_Enter);
    QCOMPARE(player.log, QStringList({"close", "play 1-E2.mid", "close", "play 1-E2.mid",
                                      "close", "play 1-E2.mid"}));
}

void TestAbout::doubleClickPlaysThatFile()
{
    FakePlayer player;
    ScriptedDialogService dialogs;
    FrmSong song(FrmSong::TuningNotes, &player, &dialogs);
    song.Files->setCurrentRow(5);
    song.Files_DblClick();
    QCOMPARE(player.log, QStringList({"close", "play 6-E4.mid"}));
}

void TestAbout::wavIsRefused()
{
    DataDir data({QStringLiteral("a.WAV"), QStringLiteral("b.mid")}, {});
    FakePlayer player;
    ScriptedDialogService dialogs;
    FrmSong song(FrmSong::TuningNotes, &player, &dialogs);
    QCOMPARE(song.Files->item(0)->text(), QStringLiteral("a.WAV"));
    QCOMPARE(song.SongExt, QStringLiteral(".WAV"));
    song.Play_Click();
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown().first().text, QStringLiteral("Invalid file type"));
    QCOMPARE(dialogs.shown().first().title, QStringLiteral("Error"));
    QCOMPARE(dialogs.shown().first().icon, MsgIcon::Critical);
    QVERIFY(player.log.isEmpty());
    // Play stays disabled and Stop enabled until Stop is pressed.
    QVERIFY(!song.Play->isEnabled());
    QVERIFY(song.Stopcmd->isEnabled());
    song.Stopcmd_Click();
    QVERIFY(song.Play->isEnabled());
}

void TestAbout::emptyOrMissingFolder_data()
{
    QTest::addColumn<int>("folder");
    QTest::addColumn<bool>("makeFolders");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty Strings") << int(FrmSong::TuningNotes) << true
                                   << QStringLiteral("No tuning notes were found in the folder");
    QTest::newRow("no Strings") << int(FrmSong::TuningNotes) << false
                                << QStringLiteral("No tuning notes were found in the folder");
    QTest::newRow("empty Song") << int(FrmSong::AboutSong) << true
                                << QStringLiteral("No song was found in the folder");
}

void TestAbout::emptyOrMissingFolder()
{
    QFETCH(int, folder);
    QFETCH(bool, makeFolders);
    QFETCH(QString, message);
    DataDir data({}, {}, makeFolders);
    FakePlayer player;
    ScriptedDialogService dialogs;
    FrmSong song(FrmSong::Folder(folder), &player, &dialogs);
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY2(dialogs.shown().first().text.startsWith(message), qPrintable(dialogs.shown().first().text));
    QCOMPARE(song.Files->count(), 0);
    QVERIFY(!song.Play->isEnabled());
    // Enter and a double click with nothing chosen play nothing.
    QTest::keyClick(song.Files, Qt::Key_Return);
    song.Files_DblClick();
    QVERIFY(player.log.isEmpty());
    QCOMPARE(dialogs.shown().size(), 1);
}

void TestAbout::noSoundDevice()
{
    FakePlayer player;
    player.failWith = QStringLiteral("No sound device could be opened.");
    ScriptedDialogService dialogs;
    FrmSong song(FrmSong::TuningNotes, &player, &dialogs);
    song.Play_Click();
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown().first().text, player.failWith);
    QCOMPARE(dialogs.shown().first().icon, MsgIcon::Exclamation);
    // Nothing plays, so the window is ready for another try.
    QVERIFY(song.Play->isEnabled());
    QVERIFY(!song.Stopcmd->isEnabled());
    QVERIFY(song.Files->isEnabled());
}

void TestAbout::aboutBoxPlaysTheSongAndRollsTheCredits()
{
    FakePlayer player;
    ScriptedDialogService dialogs;
    auto *about = new frmAbout(&player, &dialogs);
    // Loading the box plays the song folder's first file from a hidden tuner window.
    QCOMPARE(player.log, QStringList({"close", "play Ode to Joy.mid"}));
    QVERIFY(about->song());
    QVERIFY(!about->song()->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral(" About Korvella"));

    about->show();
    QTRY_VERIFY(about->scroller().has_value());
    QVERIFY(about->scrollTimer()->isActive());
    QCOMPARE(about->scrollTimer()->interval(), CreditScroller::FrameMs);
    const int start = about->scroller()->top();
    QTRY_VERIFY(about->scroller()->top() <= start - 2);

    player.log.clear();
    QTest::mouseClick(about->Command1, Qt::LeftButton);
    QCOMPARE(player.log, QStringList({"close"}));
    QVERIFY(about->StopScroll);
    QVERIFY(!about->scrollTimer()->isActive());
    QVERIFY(!about->song());
    QVERIFY(dialogs.shown().isEmpty());
    delete about;
    QCOMPARE(player.log, QStringList({"close"}));
}

void TestAbout::aboutBoxWithoutSong()
{
    DataDir data({QStringLiteral("1-E2.mid")}, {});
    FakePlayer player;
    ScriptedDialogService dialogs;
    frmAbout about(&player, &dialogs);
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.shown().first().text.startsWith(QStringLiteral("No song was found")));
    QVERIFY(player.log.isEmpty());
    about.show();
    QTRY_VERIFY(about.scroller().has_value());
}

void TestAbout::creditRoll_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("text");
    QTest::newRow("text taller than the strip") << 81 << 200;
    QTest::newRow("text lower than the strip") << 81 << 30;
}

void TestAbout::creditRoll()
{
    QFETCH(int, box);
    QFETCH(int, text);
    CreditScroller roll(box, text);
    // The text enters just below the strip and rises one pixel a frame ...
    QCOMPARE(roll.frame(), box);
    QCOMPARE(roll.frame(), box - 1);
    // ... until its last line has left at the top, then enters again at the bottom.
    int drawn = 0;
    for (int i = 2; i < box + text + 1; ++i)
        drawn = roll.frame();
    QCOMPARE(drawn, -text);
    QCOMPARE(roll.frame(), box);
    QCOMPARE(roll.frame(), box - 1);
}

void TestAbout::realRenderOfATuningNote()
{
    const QString soundFont = FluidSynthPlayer::findSoundFont();
    if (soundFont.isEmpty())
        QSKIP("No General MIDI sound font installed");
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("A2.wav"));
    QString error;
    QVERIFY2(FluidSynthPlayer::renderToWav(FrmSong::FolderPath(FrmSong::TuningNotes)
                                               + QStringLiteral("/2-A2.mid"),
                                           wav, soundFont, &error),
             qPrintable(error));
    const Wav w = readWav(wav);
    QCOMPARE(w.rate, 44100);
    QCOMPARE(w.bits, 16);
    QVERIFY(w.mono.size() > size_t(w.rate));   // at least a second of sound

    // Sound, not silence: find the onset.
    size_t onset = 0;
    while (onset < w.mono.size() && std::abs(w.mono[onset]) < 0.01)
        ++onset;
    QVERIFY2(onset < w.mono.size() / 2, "the render is silent");
    const size_t from = onset + size_t(w.rate) / 5, length = size_t(w.rate) / 5;
    QVERIFY(from + length + size_t(w.rate) / 50 < w.mono.size());
    const double pitch = pitchOf(w.mono, w.rate, from, length);
    // The open A string: 110 Hz, within a quarter of a semitone.
    QVERIFY2(std::abs(pitch - 110.0) < 110.0 * 0.015, qPrintable(QString::number(pitch)));
}

void TestAbout::playbackRunsOnItsOwn()
{
    const QString soundFont = FluidSynthPlayer::findSoundFont();
    if (soundFont.isEmpty())
        QSKIP("No General MIDI sound font installed");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    {
        // The synthesiser's file output stands in for a sound device.
        FluidSynthPlayer player(soundFont, out);
        QString error;
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(player.play(FrmSong::FolderPath(FrmSong::TuningNotes) + QStringLiteral("/2-A2.mid"),
                             &error),
                 qPrintable(error));
        // play() hands the note over and returns; the note lasts four seconds.
        QVERIFY(clock.elapsed() < 2000);
        QTest::qWait(300);
        player.stop();
        player.close();
        // The device received sound while the test waited.
        QVERIFY(QFileInfo(out).size() > 44 + 4 * 4410);
        // Playing again, and closing twice, are harmless.
        QVERIFY(player.play(FrmSong::FolderPath(FrmSong::TuningNotes) + QStringLiteral("/6-E4.mid"),
                            &error));
        player.close();
        player.close();
        QVERIFY(!player.play(dir.filePath(QStringLiteral("missing.mid")), &error));
        QVERIFY(error.contains(QStringLiteral("does not exist")));
    }
}

// A note played while the last one still sounds replaces it, so the last note's player is
// taken off the synthesiser while its thread renders; quick clicks through the tuner's list
// do that many times over.
void TestAbout::notesOneAfterAnother()
{
    const QString soundFont = FluidSynthPlayer::findSoundFont();
    if (soundFont.isEmpty())
        QSKIP("No General MIDI sound font installed");
    QTemporaryDir dir;
    const QString folder = FrmSong::FolderPath(FrmSong::TuningNotes);
    const QStringList notes = QDir(folder).entryList({QStringLiteral("*.mid")}, QDir::Files);
    QVERIFY(!notes.isEmpty());
    FluidSynthPlayer player(soundFont, dir.filePath(QStringLiteral("out.wav")));
    QString error;
    // Between clicks the synthesiser's thread gets a moment to start on the note: no time
    // at all, about one block of sound, about two.
    for (int i = 0; i < 300; ++i) {
        QVERIFY2(player.play(folder + QLatin1Char('/') + notes.at(i % notes.size()), &error),
                 qPrintable(error));
        QTest::qWait(i % 3);
    }
    player.close();
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
