// The INI file, the settings file and the notation font, the registry stand-in and the
// recent-files list.

#include "appfolders.h"
#include "inifile.h"
#include "inisettings.h"
#include "recentfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Builds a path below the folder named by KV_TEST_DATA. When the variable is unset the result is
// just "/settings/<name>", which initTestCase() catches before any test relies on it.
QString fixture(const QString &name)
{
    return qEnvironmentVariable("KV_TEST_DATA") + QStringLiteral("/settings/") + name;
}

// Opens without the Text flag, so CR LF and NUL bytes arrive exactly as they are on disk. A file
// that cannot be opened gives the same empty array as an empty file, so compare against non-empty
// bytes where the file has to exist.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folder first, since each test starts with an empty temporary folder, and
// truncates what the file held. QVERIFY returns from this helper only: a failed open is recorded
// as a test failure, but the caller runs on. The file is flushed and closed when f goes out of
// scope.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Path number i for the recent-files rows: p(3) is "/s/3.kvn". The tests never create such files;
// the paths serve purely as text in the list.
QString p(int i)
{
    return QStringLiteral("/s/%1.kvn").arg(i);
}
} // namespace

// Each private slot is a test that Qt Test finds by name, and a slot ending in _data supplies the
// rows for the test of the same name. init() and cleanup() wrap every row, giving it a temporary
// folder of its own as XDG_CONFIG_HOME. That is what lets tests of SettingsIni(), RegistryFile()
// and RecentListFile() write without touching the user's own configuration or each other. Tests of
// IniFile and RecentFiles mostly pass an explicit path inside the same folder.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readIniFollowsTheFile();

    void iniRead_data();
    void iniRead();
    void iniWrite_data();
    void iniWrite();
    void iniRejectsWhatBreaksLines_data();
    void iniRejectsWhatBreaksLines();
    void iniLoad_data();
    void iniLoad();
    void iniSaveFailure();

    void notationFont_data();
    void notationFont();
    void writeIniKeepsTheRest();
    void writeIniReplacesCorruptFile();
    void writeIniUnwritable();

    void registryRoundTrip();
    void registryNonString_data();
    void registryNonString();
    void saveSettingPaths();

    void recentDesignState();
    void recentScenarios_data();
    void recentScenarios();
    void recentHeaderLiteral();
    void recentKeepsOtherSections();
    void recentUnwritable();
    void menuText_data();
    void menuText();

private:
    // Replaced for every row. Destroying it deletes the folder with all the row wrote, so no path
    // from it may be kept between tests.
    std::unique_ptr<QTemporaryDir> m_home;
    // XDG_CONFIG_HOME as it was before init() changed it; cleanup() puts it back.
    QByteArray m_oldXdg;
};

// Qt Test runs this once, before the tests, and runs none of them when it fails. One known fixture
// is probed so that a wrong folder gives a clear message instead of many odd mismatches later.
void TestSettings::initTestCase()
{
    QVERIFY2(QFileInfo::exists(fixture(QStringLiteral("bom.ini"))), "KV_TEST_DATA must name the fixtures folder");
}

// Runs before every data row, not just once for each test function.
void TestSettings::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // Has to be read before the next line overwrites the variable.
    m_oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
}

// Qt Test calls this after a failed row too, so a test may change XDG_CONFIG_HOME itself, as
// writeIniUnwritable() does, without restoring it.
void TestSettings::cleanup()
{
    qputenv("XDG_CONFIG_HOME", m_oldXdg);
    m_home.reset();
}

// Reading rules, one for each row. The text "<default>" stands for a missing key, which keeps it
// apart from a key that is present with an empty value.
void TestSettings::iniRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "<default>" when missing
    QTest::newRow("plain") << "[Option]\nTela=0\n" << "Option" << "Tela" << "0";
    QTest::newRow("names ignore case") << "[OPTION]\ntela=1\n" << "Option" << "Tela" << "1";
    QTest::newRow("blanks around value and key") << "[Option]\n  Tela =  1  \n" << "Option" << "Tela" << "1";
    QTest::newRow("blanks in the header") << "[ Recent Files ]\nRecentFile1=/a\n" << "Recent Files" << "RecentFile1" << "/a";
    QTest::newRow("equals sign in the value") << "[A]\nk=b=c\n" << "A" << "k" << "b=c";
    // The first match wins, both for a repeated key and, in the next row, for a repeated section.
    QTest::newRow("first of two") << "[A]\nk=1\nk=2\n" << "A" << "k" << "1";
    QTest::newRow("first section of two") << "[A]\nk=1\n[A]\nk=2\n" << "A" << "k" << "1";
    QTest::newRow("key of another section") << "[A]\nk=1\n[B]\n" << "B" << "k" << "<default>";
    // A key line above the first header belongs to no section, so the section that follows must
    // not pick it up.
    QTest::newRow("key before any section") << "k=1\n[A]\n" << "A" << "k" << "<default>";
    QTest::newRow("comment is no key") << "[A]\n;k=1\n" << "A" << "k" << "<default>";
    QTest::newRow("missing section") << "[A]\nk=1\n" << "Option" << "Tela" << "<default>";
    QTest::newRow("empty value") << "[A]\nk=\n" << "A" << "k" << "";
    QTest::newRow("CR LF lines") << "[A]\r\nk=v\r\n" << "A" << "k" << "v";
    QTest::newRow("unfinished last line") << "[A]\nk=v" << "A" << "k" << "v";
    // Blanks outside the quotes are dropped first, then one pair of quotes, and what stood inside
    // them is left alone: the stored text becomes "/a b" with a blank on either side.
    QTest::newRow("quotes keep blanks") << "[A]\nk= \" /a b \" \n" << "A" << "k" << " /a b ";
    // A single character cannot be both the opening and the closing quote, so nothing is stripped.
    QTest::newRow("lone quote stays") << "[A]\nk=\"\n" << "A" << "k" << "\"";
    // Of two pairs just the outer one goes: ""x"" is read as "x" with its quotes. Writing relies
    // on this when it wraps a value that has quotes of its own.
    QTest::newRow("one pair only") << "[A]\nk=\"\"x\"\"\n" << "A" << "k" << "\"x\"";
}

// Parses from memory through setText(), so no file or path is involved.
void TestSettings::iniRead()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    IniFile ini;
    ini.setText(text);
    QCOMPARE(ini.value(section, key, QStringLiteral("<default>")), value);
    // contains() and value() have to agree, and the "empty value" row makes an empty value count
    // as present.
    QCOMPARE(ini.contains(section, key), value != QLatin1String("<default>"));
}

// Compares the whole file before and after one setValue(), so a change to any line other than the
// intended one shows up as well.
void TestSettings::iniWrite_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("after");
    // The blank in the section name stays a blank. QSettings would write it as %20 in its INI
    // format, which the expected text here rules out.
    QTest::newRow("new file: header written literally")
            << "" << "Recent Files" << "RecentFile1" << "/My Songs/a.kvn"
            << "[Recent Files]\nRecentFile1=/My Songs/a.kvn\n";
    QTest::newRow("replaced in place")
            << "[A]\nx=1\nk=old\ny=2\n" << "A" << "k" << "new" << "[A]\nx=1\nk=new\ny=2\n";
    // The new line goes directly below x=1, not below the blank line, so the gap between the
    // sections stays where it was.
    QTest::newRow("new key after the section's last key")
            << "[A]\nx=1\n\n[B]\ny=2\n" << "A" << "z" << "3" << "[A]\nx=1\nz=3\n\n[B]\ny=2\n";
    QTest::newRow("new key in an empty section")
            << "[A]\n[B]\ny=2\n" << "A" << "z" << "3" << "[A]\nz=3\n[B]\ny=2\n";
    QTest::newRow("new section at the end")
            << "; hand-written\n[A]\nx=1\n" << "Option" << "Tela" << "0"
            << "; hand-written\n[A]\nx=1\n[Option]\nTela=0\n";
    // The header keeps the spelling found in the file, while the changed key line takes the
    // caller's spelling: tela=1 becomes Tela=0 under [option].
    QTest::newRow("matching ignores case; written as given")
            << "[option]\ntela=1\n" << "Option" << "Tela" << "0" << "[option]\nTela=0\n";
    QTest::newRow("lines it does not know stay")
            << "[A]\nnot a key line\nx=1\n" << "A" << "x" << "2" << "[A]\nnot a key line\nx=2\n";
    // Reading trims blanks at the ends of an unquoted value, so a value with an outer blank must
    // be written in quotes or the path would come back changed.
    QTest::newRow("blank at the end of a path kept")
            << "" << "Recent Files" << "RecentFile1" << "/songs/a.kvn " << "[Recent Files]\nRecentFile1=\"/songs/a.kvn \"\n";
    // Reading takes off one pair of quotes, so a value that starts and ends with a quote gets an
    // extra pair: "q" is stored as ""q"" and read back as "q".
    QTest::newRow("value in quotes kept")
            << "" << "A" << "k" << "\"q\"" << "[A]\nk=\"\"q\"\"\n";
    // The value starts with a and ends with c, so reading would strip nothing and no quotes are
    // added.
    QTest::newRow("inner quotes need none")
            << "" << "A" << "k" << "a \"b\" c" << "[A]\nk=a \"b\" c\n";
    // Saving writes LF on every line, including the header that setValue() did not touch.
    QTest::newRow("CR LF file comes back with LF")
            << "[A]\r\nx=1\r\n" << "A" << "x" << "2" << "[A]\nx=2\n";
}

// Runs the full circle: load, change, save, compare the bytes, then load again with a second
// object.
void TestSettings::iniWrite()
{
    QFETCH(QString, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, after);
    // When the row has no text to start from, the folder "sub" does not exist yet, so save() has
    // to create it.
    const QString path = m_home->filePath(QStringLiteral("sub/t.ini"));
    if (!before.isEmpty())
        writeAll(path, before.toUtf8());
    IniFile ini(path);
    // Also holds for rows without a file: loading a missing file succeeds and gives an empty one.
    QVERIFY(ini.load());
    QVERIFY(ini.setValue(section, key, value));
    QVERIFY2(ini.save(), qPrintable(ini.errorString()));
    QCOMPARE(QString::fromUtf8(readAll(path)), after);
    // A fresh object can know the value only from the disk, so this proves that the quoting added
    // on saving is undone on loading.
    IniFile again(path);
    QVERIFY(again.load());
    QCOMPARE(again.value(section, key), value);
}

// Each row would produce a line that reads back as something else, so setValue() has to refuse it.
void TestSettings::iniRejectsWhatBreaksLines_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Written as it stands, this value would end its own line and add a section and a key of its
    // own to the file.
    QTest::newRow("LF in value") << "A" << "k" << "/a\n[Option]\nTela=0";
    QTest::newRow("CR in value") << "A" << "k" << "/a\rb";
    // The NUL is appended as a QChar, because a plain C string would end at it. A file with NUL
    // bytes is refused on loading, so storing one would make the whole file unreadable.
    QTest::newRow("NUL in value") << "A" << "k" << QStringLiteral("a") + QChar(0);
    // A line splits at its first equals sign, so k=x=v would be read back as key k with the value
    // x=v.
    QTest::newRow("= in key") << "A" << "k=x" << "v";
    QTest::newRow("key looks like a header") << "A" << "[k" << "v";
    QTest::newRow("key looks like a comment") << "A" << ";k" << "v";
    // Blanks around a key are dropped, which leaves nothing of this one.
    QTest::newRow("empty key") << "A" << " " << "v";
    QTest::newRow("] in section") << "A]x" << "k" << "v";
    QTest::newRow("empty section") << "" << "k" << "v";
}

// A refusal must leave the text exactly as it was. The starting text already holds section A and
// key k, so a half-made change would show.
void TestSettings::iniRejectsWhatBreaksLines()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    IniFile ini;
    ini.setText(QStringLiteral("[A]\nk=1\n"));
    QVERIFY(!ini.setValue(section, key, value));
    QCOMPARE(ini.text(), QStringLiteral("[A]\nk=1\n"));
}

// Sets apart a missing file, which loads as empty with no error, from one that is there but cannot
// be accepted.
void TestSettings::iniLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("tela"); // value of Option/Tela after loading
    QTest::newRow("missing file is empty") << "<none>" << true << "";
    // A mark left in the text would stick to the first line and stop it from being recognised.
    QTest::newRow("UTF-8 mark at the start") << "bom.ini" << true << "0";
    QTest::newRow("CR LF hand-written file") << "recent-crlf.ini" << true << "";
    QTest::newRow("binary bytes") << "corrupt-binary.ini" << false << "";
    QTest::newRow("not UTF-8") << "not-utf8.ini" << false << "";
    QTest::newRow("too large") << "<large>" << false << "";
}

void TestSettings::iniLoad()
{
    QFETCH(QString, file);
    QFETCH(bool, ok);
    QFETCH(QString, tela);
    QString path;
    if (file == QLatin1String("<none>")) {
        path = m_home->filePath(QStringLiteral("none.ini"));
    } else if (file == QLatin1String("<large>")) {
        path = m_home->filePath(QStringLiteral("large.ini"));
        // The text before the filler is 16 bytes, so the file is 16 bytes over MaxSize. The filler
        // is one long comment line and the rest is valid, which leaves the size as the sole reason
        // to refuse it.
        writeAll(path, "[Option]\nTela=0\n" + QByteArray(IniFile::MaxSize, ';'));
    } else {
        path = fixture(file);
    }
    IniFile ini(path);
    QCOMPARE(ini.load(), ok);
    QCOMPARE(ini.errorString().isEmpty(), ok);
    // A failed load keeps no partial content, and its message names the path so that the user can
    // find the file.
    if (!ok) {
        QVERIFY(ini.lines().isEmpty());
        QVERIFY(ini.errorString().contains(path));
    }
    QCOMPARE(ini.value(QStringLiteral("Option"), QStringLiteral("Tela")), tela);
}

// The path is <blocker>/t.ini, and blocker is a plain file. setValue() succeeds because it works
// in memory; the failure first appears in save(), which must report it and leave the blocking file
// alone.
void TestSettings::iniSaveFailure()
{
    // The file's folder would have to be where a file is.
    const QString blocker = m_home->filePath(QStringLiteral("blocker"));
    writeAll(blocker, "x");
    IniFile ini(blocker + QStringLiteral("/t.ini"));
    QVERIFY(ini.setValue(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(!ini.save());
    QVERIFY(!ini.errorString().isEmpty());
    QCOMPARE(readAll(blocker), QByteArray("x"));
}

// Just the text "0" in Option/Tela selects CourierNew. Every other value, a missing key and an
// unreadable file all lead to LucidaConsole.
void TestSettings::notationFont_data()
{
    QTest::addColumn<QByteArray>("file"); // "<none>": no settings file
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("error");
    QTest::newRow("Tela 0") << QByteArray("[Option]\nTela=0\n") << CourierNew << false;
    QTest::newRow("Tela 1") << QByteArray("[Option]\nTela=1\n") << LucidaConsole << false;
    QTest::newRow("Tela abc") << QByteArray("[Option]\nTela=abc\n") << LucidaConsole << false;
    // "00" equals 0 as a number but not as text, so this row fails if the value is ever converted
    // before it is compared.
    QTest::newRow("Tela 00") << QByteArray("[Option]\nTela=00\n") << LucidaConsole << false;
    QTest::newRow("Tela empty") << QByteArray("[Option]\nTela=\n") << LucidaConsole << false;
    QTest::newRow("Tela missing") << QByteArray("[Option]\nOther=0\n") << LucidaConsole << false;
    QTest::newRow("Tela in another section") << QByteArray("[Other]\nTela=0\n") << LucidaConsole << false;
    QTest::newRow("blanks around 0") << QByteArray("[Option]\nTela =  0 \n") << CourierNew << false;
    QTest::newRow("no settings file") << QByteArray("<none>") << LucidaConsole << false;
    // The length is given because the array would otherwise end at the first NUL: 16 bytes of text
    // and two NULs make 18. The valid Tela=0 must not count, since the file is refused as a whole.
    QTest::newRow("corrupt settings file") << QByteArray("[Option]\nTela=0\n\0\0", 18) << LucidaConsole << true;
}

// Takes both routes to the font, NotationFont() by itself and NotationFontFor() on a value from
// ReadIni(), and expects the same answer from each.
void TestSettings::notationFont()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, font);
    QFETCH(bool, error);
    if (file != "<none>")
        writeAll(SettingsIni(), file);
    QString why;
    QCOMPARE(NotationFont(&why), font);
    QCOMPARE(!why.isEmpty(), error);
    QCOMPARE(NotationFontFor(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela"))), font);
}

// ReadIni() must return what the file holds now, even when its size and modification time look
// unchanged. Each step below varies one of these, or neither, and reads again.
void TestSettings::readIniFollowsTheFile()
{
    const QString path = SettingsIni();
    // Lies 100 seconds back, so it differs clearly from the time that an ordinary write would
    // leave on the file.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
    // Writes the data and then sets the modification time by hand. The second open is ReadWrite
    // because WriteOnly alone would truncate what was just written.
    auto writeAt = [&](const QByteArray &data, const QDateTime &when) {
        writeAll(path, data);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    const QString option = QStringLiteral("Option"), tela = QStringLiteral("Tela");

    writeAt("[Option]\nTela=0\n", t0);
    QCOMPARE(ReadIni(option, tela), QStringLiteral("0"));
    // A second read with nothing changed in between has to give the same answer.
    QCOMPARE(ReadIni(option, tela), QStringLiteral("0"));
    // Rewritten with the same size and given its old time back: still seen as changed.
    writeAt("[Option]\nTela=1\n", t0);
    QCOMPARE(ReadIni(option, tela), QStringLiteral("1"));
    // Another time, another size, or no file at all: read again.
    writeAt("[Option]\nTela=0\n", t0.addSecs(2));
    QCOMPARE(ReadIni(option, tela), QStringLiteral("0"));
    // Same size and same time as the write before it, at the new time: comparing size and time
    // alone would return the old "0" here.
    writeAt("[Option]\nTela=1\n", t0.addSecs(2));
    QCOMPARE(ReadIni(option, tela), QStringLiteral("1"));
    // The trailing blank makes the file 17 bytes instead of 16 and is trimmed on reading, so the
    // value is "0" again.
    writeAt("[Option]\nTela=0 \n", t0.addSecs(2));
    QCOMPARE(ReadIni(option, tela), QStringLiteral("0"));
    // With the file gone, the value read last must not linger.
    QVERIFY(QFile::remove(path));
    QCOMPARE(ReadIni(option, tela), QString());

    // Our own write is read back.
    writeAt("[Option]\nTela=1\n", t0);
    QCOMPARE(ReadIni(option, tela), QStringLiteral("1"));
    // Changing 1 to 0 keeps the file at 16 bytes, and the block below sets its time back to t0.
    // Size and time then match the state that was read before the write, yet the new value has to
    // be seen.
    QVERIFY(WriteIni(option, tela, QStringLiteral("0")));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(t0, QFileDevice::FileModificationTime));
    }
    QCOMPARE(ReadIni(option, tela), QStringLiteral("0"));
}

// WriteIni() changes one line and leaves the comment, the other section and the neighbouring key
// byte for byte as they were. NotationFont() then has to see the new value.
void TestSettings::writeIniKeepsTheRest()
{
    writeAll(SettingsIni(), "; mine\n[Window]\nLeft=10\n[Option]\nTela=1\nOther=x\n");
    QString error;
    QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), QStringLiteral("0"), &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readAll(SettingsIni()), QByteArray("; mine\n[Window]\nLeft=10\n[Option]\nTela=0\nOther=x\n"));
    QCOMPARE(NotationFont(), CourierNew);
}

// A corrupt settings file does not block writing: it is replaced by a file that holds just the new
// key, and nothing of the old content is carried over.
void TestSettings::writeIniReplacesCorruptFile()
{
    writeAll(SettingsIni(), QByteArray("[Option]\nTela=1\n\0\0\0", 19));
    QString error;
    // Returns true and still fills in the error text, so callers must go by the result to learn
    // whether the write succeeded, not by an empty message.
    QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), QStringLiteral("0"), &error));
    QVERIFY(!error.isEmpty()); // told that the old file was not readable
    QCOMPARE(readAll(SettingsIni()), QByteArray("[Option]\nTela=0\n"));
    // Emptied so that a message found after the next call can come from that call alone.
    error.clear();
    QCOMPARE(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela"), &error), QStringLiteral("0"));
    QVERIFY(error.isEmpty());
}

void TestSettings::writeIniUnwritable()
{
    // The configuration folder cannot be made: a file stands where it would go.
    const QString blocker = m_home->filePath(QStringLiteral("blocked"));
    writeAll(blocker, "x");
    // Overrides the folder that init() set; cleanup() restores the value from before the test.
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
    QString error;
    QVERIFY(!WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), QStringLiteral("0"), &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    // Reading under the same blocked folder gives an empty value, and the font falls back to
    // LucidaConsole.
    QCOMPARE(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela"), &error), QString());
    QCOMPARE(NotationFont(), LucidaConsole);
    QVERIFY(!SetRegString(RegRoot::CurrentUser, QStringLiteral("Software/Korvella"), QStringLiteral("k"),
                          QStringLiteral("v")));
    QCOMPARE(readAll(blocker), QByteArray("x"));
}

// Walks through SetRegString() and GetRegString() on one store: the default before a write,
// overwriting, both separators, and names that must not match.
void TestSettings::registryRoundTrip()
{
    const QString ie = QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main");
    QCOMPARE(GetRegString(RegRoot::CurrentUser, ie, QStringLiteral("UseClearType"), QStringLiteral("dflt")),
             QStringLiteral("dflt"));
    QVERIFY(SetRegString(RegRoot::CurrentUser, ie, QStringLiteral("UseClearType"), QStringLiteral("yes")));
    // The default is empty here, so "yes" can come from the store alone.
    QCOMPARE(GetRegString(RegRoot::CurrentUser, ie, QStringLiteral("UseClearType"), QString()), QStringLiteral("yes"));
    // "/" separates the parts as well as "\".
    QCOMPARE(GetRegString(RegRoot::CurrentUser, QStringLiteral("Software/Microsoft/Internet Explorer/Main"),
                          QStringLiteral("UseClearType"), QString()),
             QStringLiteral("yes"));
    QVERIFY(SetRegString(RegRoot::CurrentUser, ie, QStringLiteral("UseClearType"), QStringLiteral("no")));
    QCOMPARE(GetRegString(RegRoot::CurrentUser, ie, QStringLiteral("UseClearType"), QString()), QStringLiteral("no"));
    // Another root, another key, another name: the default.
    QCOMPARE(GetRegString(RegRoot::LocalMachine, ie, QStringLiteral("UseClearType"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(GetRegString(RegRoot::CurrentUser, ie + QStringLiteral("\\Sub"), QStringLiteral("UseClearType"), QStringLiteral("d")),
             QStringLiteral("d"));
    QCOMPARE(GetRegString(RegRoot::CurrentUser, ie, QStringLiteral("Other"), QStringLiteral("d")), QStringLiteral("d"));
    // A value name is never a path into another key.
    QVERIFY(!SetRegString(RegRoot::CurrentUser, QStringLiteral("Software"), QStringLiteral("Microsoft/x"), QStringLiteral("v")));
    QCOMPARE(GetRegString(RegRoot::CurrentUser, QStringLiteral("Software"), QStringLiteral("Microsoft/x"), QStringLiteral("d")),
             QStringLiteral("d"));
    // Blanks and odd characters come back as they went in.
    QVERIFY(SetRegString(RegRoot::CurrentUser, ie, QStringLiteral("Path"), QStringLiteral(" /a b/c=d;e ")));
    QCOMPARE(GetRegString(RegRoot::CurrentUser, ie, QStringLiteral("Path"), QString()), QStringLiteral(" /a b/c=d;e "));
    // A string value ends at its first NUL.
    QVERIFY(SetRegString(RegRoot::CurrentUser, ie, QStringLiteral("Nul"), QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")));
    QCOMPARE(GetRegString(RegRoot::CurrentUser, ie, QStringLiteral("Nul"), QStringLiteral("d")), QStringLiteral("ab"));
}

// Types other than a string. GetRegString() must answer with the default for them and not with
// some text form of the value.
void TestSettings::registryNonString_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("binary") << QVariant(QByteArray("\x01\x02", 2));
    QTest::newRow("list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    QTest::newRow("size") << QVariant(QSize(3, 4));
}

// Writes through QSettings directly, because SetRegString() takes strings and could not store
// these types.
void TestSettings::registryNonString()
{
    QFETCH(QVariant, stored);
    // The temporary folder starts empty, so the configuration folder has to exist before QSettings
    // writes into it.
    QVERIFY(EnsureConfigFolder());
    {
        // The block destroys this object before GetRegString() opens the same file.
        QSettings store(RegistryFile(), QSettings::IniFormat);
        // Spells out the layout of the file: the root, the parts of the key, then the value name.
        // Keep it in step with GetRegString(); with a key in the wrong place the default would
        // come back simply because nothing was found, and the test would prove nothing.
        store.setValue(QStringLiteral("CurrentUser/Software/Test/Value"), stored);
        store.sync();
        QCOMPARE(store.status(), QSettings::NoError);
    }
    QCOMPARE(GetRegString(RegRoot::CurrentUser, QStringLiteral("Software\\Test"), QStringLiteral("Value"),
                          QStringLiteral("default")),
             QStringLiteral("default"));
}

// SaveSetting() is checked through GetRegString(): application and section become the key
// Software\<application>\<section> under CurrentUser.
void TestSettings::saveSettingPaths()
{
    QVERIFY(SaveSetting(QStringLiteral("Korvella"), QStringLiteral("Paths"), QStringLiteral("Lastsaved"), QStringLiteral("/songs")));
    QVERIFY(SaveSetting(QStringLiteral("Korvella"), QStringLiteral("Paths"), QStringLiteral("LastOpened"), QStringLiteral("/in box")));
    QVERIFY(SaveSetting(QStringLiteral("Korvella"), QStringLiteral("Paths"), QStringLiteral("LastOpenedEXT"), QStringLiteral("kvn")));
    const QString key = QStringLiteral("Software\\Korvella\\Paths");
    QCOMPARE(GetRegString(RegRoot::CurrentUser, key, QStringLiteral("Lastsaved"), QString()), QStringLiteral("/songs"));
    QCOMPARE(GetRegString(RegRoot::CurrentUser, key, QStringLiteral("LastOpened"), QString()), QStringLiteral("/in box"));
    QCOMPARE(GetRegString(RegRoot::CurrentUser, key, QStringLiteral("LastOpenedEXT"), QString()), QStringLiteral("kvn"));
    // The registry file lies directly in the configuration folder, not in a folder below it.
    QCOMPARE(QFileInfo(RegistryFile()).absolutePath(), ConfigFolder());
    // Empty values are values too.
    QVERIFY(SaveSetting(QStringLiteral("Korvella"), QStringLiteral("Paths"), QStringLiteral("Lastsaved"), QString()));
    // The default "d" tells a stored empty value from a missing one.
    QCOMPARE(GetRegString(RegRoot::CurrentUser, key, QStringLiteral("Lastsaved"), QStringLiteral("d")), QString());
    // A slash separates the parts of a key, so a section name that contains one is refused.
    QVERIFY(!SaveSetting(QStringLiteral("Korvella"), QStringLiteral("a/b"), QStringLiteral("k"), QStringLiteral("v")));
}

// The state of a new object before anything is loaded: item 0 is the "(Empty)" line, and items 1
// to Count are hidden.
void TestSettings::recentDesignState()
{
    RecentFiles r(m_home->filePath(QStringLiteral("Korvella.INI")));
    QCOMPARE(r.caption(0), QStringLiteral("(Empty)"));
    QVERIFY(r.isVisible(0));
    for (int i = 1; i <= RecentFiles::Count; ++i) {
        QCOMPARE(r.caption(i), QStringLiteral("Not Used"));
        QVERIFY(!r.isVisible(i));
    }
    // The reset item is visible until ApplyStartupVisibility() runs. In the scenarios below it is
    // hidden once startup has found an empty list.
    QVERIFY(r.resetVisible());
    QCOMPARE(r.Rct, 0);
    // Without a path the constructor takes the one from RecentListFile().
    QCOMPARE(RecentFiles().path(), RecentListFile());
}

// Each row gives a starting file, a list of steps, and the state expected in the file and in the
// menu afterwards. The two are listed apart because they can differ: free places stay in the file
// but are hidden in the menu.
void TestSettings::recentScenarios_data()
{
    QTest::addColumn<QByteArray>("initial");   // file content; "<none>": no file; "@name": fixture
    QTest::addColumn<QStringList>("ops");      // startup, load, open:<path>, push:<path>, remove:<k>, clean
    QTest::addColumn<QStringList>("entries");  // RecentFile1..8 as stored; "-" where the key is missing
    QTest::addColumn<QStringList>("items");    // visible items as "<index>=<caption>"
    QTest::addColumn<bool>("emptyShown");
    QTest::addColumn<bool>("resetShown");
    QTest::addColumn<int>("rct");
    QTest::addColumn<bool>("error");

    const QString nu = QStringLiteral("Not Used");
    // Numbers the values from 1: file({"/a", "/b"}) gives the header, then RecentFile1=/a and
    // RecentFile2=/b.
    auto file = [](const QStringList &values) {
        QByteArray b = "[Recent Files]\n";
        for (int i = 0; i < values.size(); ++i)
            b += "RecentFile" + QByteArray::number(i + 1) + "=" + values.at(i).toUtf8() + "\n";
        return b;
    };
    // Pairs the two lists by position, so they must be equally long: items({1, 3}, {"/a", "/c"})
    // gives "1=/a" and "3=/c".
    auto items = [](const QList<int> &idx, const QStringList &caps) {
        QStringList out;
        for (int i = 0; i < idx.size(); ++i)
            out << QStringLiteral("%1=%2").arg(idx.at(i)).arg(caps.at(i));
        return out;
    };
    // A dash means the key is absent from the file, while the next list means it is present and
    // says "Not Used". The rows depend on this difference.
    const QStringList dash8(8, QStringLiteral("-"));
    const QStringList nu8(8, nu);

    QTest::newRow("no file at all") << QByteArray("<none>") << QStringList{"startup"} << dash8
                                    << QStringList{} << true << false << 0 << false;

    {
        QStringList ops{"startup"};
        for (int i = 1; i <= 9; ++i)
            ops << QStringLiteral("open:") + p(i);
        // Opening p(1) to p(9) puts each new path first, so the ninth pushes p(1) off the end.
        const QStringList last8{p(9), p(8), p(7), p(6), p(5), p(4), p(3), p(2)};
        QTest::newRow("nine files opened: the last eight, newest first")
                << QByteArray("<none>") << ops << last8 << items({1, 2, 3, 4, 5, 6, 7, 8}, last8)
                << false << true << 0 << false;
    }
    {
        // A path that is already listed keeps its place; it does not move to the top.
        const QStringList four{p(1), p(2), p(3), p(4)};
        QTest::newRow("opening entry 3 again changes nothing")
                << file(four) << QStringList{"startup", "open:" + p(3)}
                << (four + QStringList(4, "-")) << items({1, 2, 3, 4}, four) << false << true << 0 << false;
    }
    QTest::newRow("another letter case is another entry")
            << file({"/s/Song.kvn"}) << QStringList{"startup", "open:/s/song.kvn"}
            << (QStringList{"/s/song.kvn", "/s/Song.kvn"} + QStringList(6, "-"))
            << items({1, 2}, {"/s/song.kvn", "/s/Song.kvn"}) << false << true << 0 << false;
    QTest::newRow("first open on an empty list")
            << QByteArray("<none>") << QStringList{"startup", "open:" + p(1)}
            << (QStringList{p(1)} + QStringList(7, "-")) << items({1}, {p(1)}) << false << true << 0 << false;
    // Entries 3 to 5 move up one place and places 5 to 7 are written as "Not Used". RecentFile8
    // was never in the file and stays absent. Rct ends at 8, not at the number that was removed.
    QTest::newRow("remove entry 2 of 5")
            << file({p(1), p(2), p(3), p(4), p(5)}) << QStringList{"startup", "remove:2"}
            << QStringList{p(1), p(3), p(4), p(5), nu, nu, nu, "-"}
            << items({1, 2, 3, 4}, {p(1), p(3), p(4), p(5)}) << false << true << 8 << false;
    QTest::newRow("remove entry 1 of 8")
            << file({p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8)}) << QStringList{"startup", "remove:1"}
            << QStringList{p(2), p(3), p(4), p(5), p(6), p(7), p(8), nu}
            << items({1, 2, 3, 4, 5, 6, 7}, {p(2), p(3), p(4), p(5), p(6), p(7), p(8)}) << false << true << 8 << false;
    QTest::newRow("remove entry 8 of 8")
            << file({p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8)}) << QStringList{"startup", "remove:8"}
            << QStringList{p(1), p(2), p(3), p(4), p(5), p(6), p(7), nu}
            << items({1, 2, 3, 4, 5, 6, 7}, {p(1), p(2), p(3), p(4), p(5), p(6), p(7)}) << false << true << 8 << false;
    // Removing the last remaining entry writes all eight keys, RecentFile8 included, unlike a
    // removal that leaves entries behind. Rct still ends at 8, where "clean list" leaves it at 0.
    QTest::newRow("remove the only entry")
            << file({p(1)}) << QStringList{"startup", "remove:1"} << nu8
            << QStringList{} << true << false << 8 << false;
    // The second number counts in the list as it is after the first removal: p(3) has moved up to
    // place 2, so it is the one to go.
    QTest::newRow("two removals in turn")
            << file({p(1), p(2), p(3)}) << QStringList{"startup", "remove:1", "remove:2"}
            << QStringList{p(2), nu, nu, nu, nu, nu, nu, "-"}
            << items({1}, {p(2)}) << false << true << 8 << false;
    QTest::newRow("remove with no entry number does nothing")
            << file({p(1)}) << QStringList{"startup", "remove:0"} << (QStringList{p(1)} + QStringList(7, "-"))
            << items({1}, {p(1)}) << false << true << 0 << false;
    QTest::newRow("clean list")
            << file({p(1), p(2), p(3)}) << QStringList{"startup", "clean"} << nu8
            << QStringList{} << true << false << 0 << false;
    // Cleaning wrote all eight keys, so the places below the new entry read "Not Used" and not a
    // dash.
    QTest::newRow("open after clean list")
            << file({p(1), p(2)}) << QStringList{"startup", "clean", "open:" + p(5)}
            << (QStringList{p(5)} + QStringList(7, nu)) << items({1}, {p(5)}) << false << true << 0 << false;
    // /a moves to place 2 and /c to place 4, but the free place 2 is not copied onto place 3,
    // which keeps its /c. PushRecentFile() changes the file alone, so with no startup step the
    // menu still shows its initial state.
    QTest::newRow("a gap moves down, it is not copied")
            << file({"/a", nu, "/c"}) << QStringList{"push:/x"}
            << (QStringList{"/x", "/a", "/c", "/c"} + QStringList(4, "-"))
            << QStringList{} << true << true << 0 << false;
    // A value counts as free when it is empty or merely begins with "Not Used". The file is not
    // tidied, and the menu keeps the numbers of the places, here 1 and 3 with a gap between them.
    QTest::newRow("values beginning with Not Used are free")
            << file({"/a", "Not Used (was /b)", "/c", ""}) << QStringList{"startup"}
            << (QStringList{"/a", "Not Used (was /b)", "/c", ""} + QStringList(4, "-"))
            << items({1, 3}, {"/a", "/c"}) << false << true << 0 << false;
    QTest::newRow("hand-written file: CR LF, other letter case, blanks")
            << QByteArray("@recent-crlf.ini") << QStringList{"startup"}
            << (QStringList{"/songs/One.kvn", "/songs/Two & Three.rtf", nu} + QStringList(5, "-"))
            << items({1, 2}, {"/songs/One.kvn", "/songs/Two & Three.rtf"}) << false << true << 0 << false;
    {
        // 405 characters in all: the slash, 400 times x and ".kvn".
        const QString longPath = QStringLiteral("/") + QString(400, QLatin1Char('x')) + QStringLiteral(".kvn");
        QTest::newRow("long path kept whole")
                << QByteArray("<none>") << QStringList{"startup", "open:" + longPath}
                << (QStringList{longPath} + QStringList(7, "-")) << items({1}, {longPath})
                << false << true << 0 << false;
    }
    // The extra "load" step reads the entry back, so the caption checked is the one that went
    // through the file and its quotes.
    QTest::newRow("path ending in a blank kept")
            << QByteArray("<none>") << QStringList{"startup", "open:/s/a.kvn ", "load"}
            << (QStringList{"/s/a.kvn "} + QStringList(7, "-")) << items({1}, {"/s/a.kvn "})
            << false << true << 0 << false;
    QTest::newRow("corrupt file reads as empty")
            << QByteArray("@corrupt-binary.ini") << QStringList{"startup"} << dash8
            << QStringList{} << true << false << 0 << true;
    QTest::newRow("file not in UTF-8 reads as empty")
            << QByteArray("@not-utf8.ini") << QStringList{"startup"} << dash8
            << QStringList{} << true << false << 0 << true;
    // The error expected here comes from the startup step. The open that follows succeeds and
    // replaces the file.
    QTest::newRow("corrupt file replaced by the next open")
            << QByteArray("@corrupt-binary.ini") << QStringList{"startup", "open:" + p(1)}
            << (QStringList{p(1)} + QStringList(7, "-")) << items({1}, {p(1)}) << false << true << 0 << true;
    // IniFile refuses the line break, so the path is not stored and the old entry keeps place 1,
    // in the file and in the menu.
    QTest::newRow("path with a line break is not listed")
            << file({p(1)}) << QStringList{"startup", "open:/s/a\n[Recent Files]\nRecentFile1=/evil"}
            << (QStringList{p(1)} + QStringList(7, "-")) << items({1}, {p(1)}) << false << true << 0 << true;
}

// Plays the steps of a row on one RecentFiles object, then checks the file by itself and the menu
// state by itself.
void TestSettings::recentScenarios()
{
    QFETCH(QByteArray, initial);
    QFETCH(QStringList, ops);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, items);
    QFETCH(bool, emptyShown);
    QFETCH(bool, resetShown);
    QFETCH(int, rct);
    QFETCH(bool, error);

    const QString path = m_home->filePath(QStringLiteral("cfg/Korvella.INI"));
    if (initial.startsWith('@'))
        writeAll(path, readAll(fixture(QString::fromUtf8(initial.mid(1)))));
    else if (initial != "<none>")
        writeAll(path, initial);

    RecentFiles r(path);
    // Collects errors over all steps, because a later step that succeeds may leave lastError()
    // empty again.
    bool sawError = false;
    for (const QString &op : std::as_const(ops)) {
        // Takes everything after the first colon, so a path that contains colons stays whole.
        const QString arg = op.section(QLatin1Char(':'), 1);
        if (op == QLatin1String("startup")) {
            // Loading comes first: the visibility is set from the entries that were read.
            r.LoadRecentFiles();
            r.ApplyStartupVisibility();
        } else if (op == QLatin1String("load")) {
            r.LoadRecentFiles();
        } else if (op.startsWith(QLatin1String("open:"))) {
            r.UpdateRecentFiles(arg);
        } else if (op.startsWith(QLatin1String("push:"))) {
            r.PushRecentFile(arg);
        } else if (op.startsWith(QLatin1String("remove:"))) {
            // RemoveRecentFile() takes no argument; the entry to remove is passed in Rct, and 0
            // means none.
            r.Rct = arg.toInt();
            r.RemoveRecentFile();
        } else if (op == QLatin1String("clean")) {
            r.mnuReset_Click();
        } else {
            // Stops the row at a mistyped step, which would otherwise be skipped without notice.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + op));
        }
        sawError = sawError || !r.lastError().isEmpty();
    }

    if (initial == "<none>" && entries == QStringList(8, QStringLiteral("-")))
        QVERIFY(!QFileInfo::exists(path)); // reading never creates the file

    // Reads the file with a separate IniFile, so the check does not depend on what r holds in
    // memory.
    IniFile ini(path);
    QStringList stored;
    if (ini.load()) {
        for (int i = 1; i <= 8; ++i)
            stored << ini.value(QStringLiteral("Recent Files"), QStringLiteral("RecentFile%1").arg(i), QStringLiteral("-"));
    } else {
        stored = QStringList(8, QStringLiteral("-")); // still the corrupt file
    }
    QCOMPARE(stored, entries);

    QStringList shown;
    for (int i = 1; i <= 8; ++i) {
        if (r.isVisible(i))
            shown << QStringLiteral("%1=%2").arg(i).arg(r.caption(i));
    }
    QCOMPARE(shown, items);
    QCOMPARE(r.isVisible(0), emptyShown);
    QCOMPARE(r.resetVisible(), resetShown);
    QCOMPARE(r.Rct, rct);
    QCOMPARE(sawError, error);
}

// Checks the exact bytes. The first open writes a single key and stores the ampersand undoubled;
// clearing then writes all eight keys in order.
void TestSettings::recentHeaderLiteral()
{
    const QString path = m_home->filePath(QStringLiteral("Korvella.INI"));
    RecentFiles r(path);
    r.UpdateRecentFiles(QStringLiteral("/My Songs/Tom & Jerry.kvn"));
    QVERIFY(r.lastError().isEmpty());
    QCOMPARE(readAll(path), QByteArray("[Recent Files]\nRecentFile1=/My Songs/Tom & Jerry.kvn\n"));
    r.ClearRecentFiles();
    QByteArray expected = "[Recent Files]\n";
    for (int i = 1; i <= 8; ++i)
        expected += "RecentFile" + QByteArray::number(i) + "=Not Used\n";
    QCOMPARE(readAll(path), expected);
}

// The two existing entries move down and RecentFile3 is added before the blank line that ends the
// section. The header keeps its lower-case spelling, while the key names and line ends come out as
// the program writes them.
void TestSettings::recentKeepsOtherSections()
{
    const QString path = m_home->filePath(QStringLiteral("Korvella.INI"));
    writeAll(path, readAll(fixture(QStringLiteral("recent-crlf.ini"))));
    RecentFiles r(path);
    r.LoadRecentFiles();
    r.UpdateRecentFiles(QStringLiteral("/new.kvn"));
    QVERIFY(r.lastError().isEmpty());
    QCOMPARE(QString::fromUtf8(readAll(path)),
             QStringLiteral("; kept by hand\n[Window]\nLeft=10\n\n[recent files]\n"
                            "RecentFile1=/new.kvn\nRecentFile2=/songs/One.kvn\nRecentFile3=/songs/Two & Three.rtf\n"
                            "\n[Other]\nx=1\n"));
}

// When the list cannot be saved, the menu must not show the path either: "(Empty)" stays visible
// and item 1 stays hidden. Clearing has to report the failure as well.
void TestSettings::recentUnwritable()
{
    const QString blocker = m_home->filePath(QStringLiteral("blocker"));
    writeAll(blocker, "x");
    RecentFiles r(blocker + QStringLiteral("/Korvella.INI"));
    r.LoadRecentFiles();
    r.ApplyStartupVisibility();
    r.UpdateRecentFiles(p(1));
    QVERIFY(!r.lastError().isEmpty());
    QVERIFY(r.isVisible(0));
    QVERIFY(!r.isVisible(1));
    r.ClearRecentFiles();
    QVERIFY(!r.lastError().isEmpty());
    QCOMPARE(readAll(blocker), QByteArray("x"));
}

// In a Qt menu a single ampersand marks the shortcut letter and a doubled one shows as a plain
// ampersand, so each one in a path has to be doubled: /a&&b becomes /a&&&&b.
void TestSettings::menuText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "/songs/a.kvn" << "/songs/a.kvn";
    QTest::newRow("ampersand shown as itself") << "/songs/Tom & Jerry.kvn" << "/songs/Tom && Jerry.kvn";
    QTest::newRow("two ampersands") << "/a&&b" << "/a&&&&b";
    QTest::newRow("ampersand last") << "/a&" << "/a&&";
}

// Checks the escaping alone and then through a list entry. caption() stays the real path, fit for
// opening the file, and only menuText() is escaped.
void TestSettings::menuText()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QCOMPARE(RecentFiles::escapeMenuText(path), text);
    RecentFiles r(m_home->filePath(QStringLiteral("Korvella.INI")));
    r.UpdateRecentFiles(path);
    QCOMPARE(r.caption(1), path);
    QCOMPARE(r.menuText(1), text);
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The include below
// is needed because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
