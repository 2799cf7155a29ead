// Path and file helpers, the run's temporary folder and the application folders.

#include "appfolders.h"
#include "paths.h"
#include "scripteddialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

// The path and text helpers are checked by tables of input and result, the file functions against
// real files in scratch folders. TempFolder belongs to the whole process, so the tests that use it
// share one folder.
class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the other tests and skips them if it fails, so they can rely on
    // m_dir.
    void initTestCase();

    void pathParts_data();
    void pathParts();
    void stripQuotes_data();
    void stripQuotes();
    void trimNull_data();
    void trimNull();

    void writeTextFile_data();
    void writeTextFile();
    void writeTextFileReplacesLongerFile();
    void writeTextFileFailureKeepsOldFile();

    void fileExists_data();
    void fileExists();

    void tempFolderIsPrivate();
    void tempFolderGoesWithTheProgram();
    void newTempFile_data();
    void newTempFile();

    void configFiles();
    void dataFolder_data();
    void dataFolder();

private:
    // Removed with its content when the test object is destroyed. The tests that write here use
    // different file names, while the rows of writeTextFile overwrite the same one.
    QTemporaryDir m_dir;
};

void TestPaths::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestPaths::pathParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ext");
    QTest::newRow("plain") << "/home/a/Song.kvn" << "/home/a" << "Song.kvn" << "Song" << "kvn";
    // The root keeps its slash as the folder; elsewhere the slash before the name is dropped.
    QTest::newRow("file in the root") << "/A.kvn" << "/" << "A.kvn" << "A" << "kvn";
    QTest::newRow("no folder") << "Song.kvn" << "" << "Song.kvn" << "Song" << "kvn";
    // The dot is looked for in the name alone, so the one in my.dir yields no extension.
    QTest::newRow("dotted folder, name without dot") << "/my.dir/song" << "/my.dir" << "song" << "song" << "";
    QTest::newRow("dotted folder, name with dot") << "/my.dir/song.kvn" << "/my.dir" << "song.kvn" << "song" << "kvn";
    QTest::newRow("name without dot") << "/songs/Chord Notation" << "/songs" << "Chord Notation" << "Chord Notation" << "";
    QTest::newRow("two dots: the last counts") << "/a/b.c.rtf" << "/a" << "b.c.rtf" << "b.c" << "rtf";
    QTest::newRow("case kept") << "/a/Song.KVN" << "/a" << "Song.KVN" << "Song" << "KVN";
    QTest::newRow("trailing dot") << "/a/song." << "/a" << "song." << "song" << "";
    // A leading dot counts like any other: the title is empty and the rest is the extension.
    QTest::newRow("dot first") << "/a/.kvn" << "/a" << ".kvn" << "" << "kvn";
    QTest::newRow("folder with trailing slash") << "/a/dir/" << "/a/dir" << "" << "" << "";
    QTest::newRow("blanks") << "/My Songs/A B.txt" << "/My Songs" << "A B.txt" << "A B" << "txt";
    // Only the forward slash separates folders, so the whole text is the name and the title runs
    // up to its last dot.
    QTest::newRow("backslash is part of a name") << "C:\\Songs\\A.kvn" << "" << "C:\\Songs\\A.kvn" << "C:\\Songs\\A" << "kvn";
    QTest::newRow("empty") << "" << "" << "" << "" << "";
}

void TestPaths::pathParts()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, ext);
    QCOMPARE(ExtractFolder(path), folder);
    QCOMPARE(ExtractFileName(path), name);
    QCOMPARE(ExtractFileTitle(path), title);
    QCOMPARE(ExtractFileExt(path), ext);
}

void TestPaths::stripQuotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("quoted path with blank") << "\"/home/a/My Song.kvn\"" << "/home/a/My Song.kvn";
    QTest::newRow("blanks around the quotes") << "   \"/a b.kvn\"  " << "/a b.kvn";
    // Blanks are trimmed before the quotes come off and not again afterwards; otherwise this
    // result would lose its outer blanks.
    QTest::newRow("blanks inside the quotes stay") << "\" /a.kvn \"" << " /a.kvn ";
    QTest::newRow("unquoted") << "  /a.kvn " << "/a.kvn";
    // Quotes are removed as a pair, so a single one at either end of a longer text stays.
    QTest::newRow("opening quote only") << "\"/a.kvn" << "\"/a.kvn";
    QTest::newRow("closing quote only") << "/a.kvn\"" << "/a.kvn\"";
    QTest::newRow("one pair only") << "\"\"/a\"\"" << "\"/a\"";
    QTest::newRow("inner quote stays") << "\"a\"b\"" << "a\"b";
    QTest::newRow("empty quotes") << "\"\"" << "";
    // One character is both the first and the last, yet the result is empty, unlike a single quote
    // on a longer text.
    QTest::newRow("lone quote") << "\"" << "";
    QTest::newRow("lone quote in blanks") << "  \"  " << "";
    QTest::newRow("blanks only") << "   " << "";
    QTest::newRow("empty") << "" << "";
    // With the TABs left in place, the quotes are not at the ends of the text and stay too. A
    // general whitespace trim would break this row.
    QTest::newRow("TABs are not blanks") << "\t\"a\"\t" << "\t\"a\"\t";
}

void TestPaths::stripQuotes()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(StripQuotes(text), result);
}

void TestPaths::trimNull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("no NUL") << "abc" << "abc";
    // The NUL is joined on as a QChar because a plain C string would end at it. The text is cut at
    // the first NUL, and what follows is dropped.
    QTest::newRow("NUL in the middle") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") << "ab";
    QTest::newRow("NUL first") << QString(QChar(0)) + QStringLiteral("x") << "";
    QTest::newRow("NULs only") << QString(255, QChar(0)) << "";
    QTest::newRow("empty") << "" << "";
}

void TestPaths::trimNull()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(TrimNull(text), result);
}

// The expected bytes are Windows-1252 with CR LF appended. A character with no byte there becomes
// one question mark.
void TestPaths::writeTextFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii, CR LF added") << "{\\rtf1 abc}" << QByteArray("{\\rtf1 abc}\r\n");
    QTest::newRow("empty") << "" << QByteArray("\r\n");
    QTest::newRow("latin-1 range") << QStringLiteral("\u00e9\u00ff\u00a0") << QByteArray("\xe9\xff\xa0\r\n");
    QTest::newRow("windows-1252 extras") << QStringLiteral("\u20ac\u2019\u0160\u0178\u2122")
                                         << QByteArray("\x80\x92\x8a\x9f\x99\r\n");
    // Windows-1252 assigns no character to bytes 81 and 8D, so the control characters with these
    // numbers are written as the same bytes.
    QTest::newRow("undefined byte stays itself") << QStringLiteral("\u0081\u008d")
                                                 << QByteArray("\x81\x8d\r\n");
    // Byte 80 is the euro sign in this code page, so writing U+0080 as that byte would turn it
    // into another character when read back.
    QTest::newRow("C1 control with a glyph byte") << QStringLiteral("\u0080") << QByteArray("?\r\n");
    QTest::newRow("outside the code page") << QStringLiteral("a\u6f22b") << QByteArray("a?b\r\n");
    // The emoji takes two UTF-16 units in a QString but gives a single question mark, so units may
    // not be converted one by one.
    QTest::newRow("surrogate pair is one character") << QStringLiteral("x\U0001F600y") << QByteArray("x?y\r\n");
    // Line breaks inside the text are not unified, and CR LF is added even though the text already
    // ends with a line feed.
    QTest::newRow("line breaks kept") << "a\r\nb\n" << QByteArray("a\r\nb\n\r\n");
}

void TestPaths::writeTextFile()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("out.rtf"));
    QString error;
    QVERIFY(WriteTextFile(text, path, &error));
    QFile f(path);
    // Opened without the Text flag, so that the CR LF bytes reach the comparison unchanged.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
}

void TestPaths::writeTextFileReplacesLongerFile()
{
    const QString path = m_dir.filePath(QStringLiteral("long.rtf"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The inner block closes the file, and so flushes the 5000 bytes, before WriteTextFile
        // replaces them. The 7 expected bytes leave no trace of the old tail.
        f.write(QByteArray(5000, 'x'));
    }
    QVERIFY(WriteTextFile(QStringLiteral("short"), path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("short\r\n"));
}

void TestPaths::writeTextFileFailureKeepsOldFile()
{
    // The target is a folder: nothing can be written, and the failure is told.
    const QString folder = m_dir.filePath(QStringLiteral("a folder"));
    // The inner folder gives the target some content, whose survival is checked after the failed
    // write.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
    QString error;
    QVERIFY(!WriteTextFile(QStringLiteral("x"), folder, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());

    // A missing folder.
    error.clear();
    QVERIFY(!WriteTextFile(QStringLiteral("x"), m_dir.filePath(QStringLiteral("no/such/file.rtf")), &error));
    // The text was cleared before this second call, so a message here must come from the missing
    // folder and not from the earlier failure.
    QVERIFY(!error.isEmpty());
}

void TestPaths::fileExists_data()
{
    QTest::addColumn<QString>("path");    // relative to a scratch folder; "" stays empty
    QTest::addColumn<bool>("exists");
    // A path that is simply not there gives false without a box. Other errors give true together
    // with an error box.
    QTest::addColumn<int>("errorNumber"); // 0: no error box
    QTest::newRow("existing file") << "file.kvn" << true << 0;
    QTest::newRow("existing folder") << "sub" << true << 0;
    QTest::newRow("missing file") << "missing.kvn" << false << 0;
    QTest::newRow("missing folder") << "nofolder/a.kvn" << false << 0;
    QTest::newRow("file used as a folder") << "file.kvn/a.kvn" << false << 0;
    QTest::newRow("empty path") << "" << false << 0;
    QTest::newRow("loop of links") << "loop" << true << int(ELOOP);
    // 300 characters exceed the 255 that common file systems allow in one name.
    QTest::newRow("name too long") << QString(300, QLatin1Char('n')) << true << int(ENAMETOOLONG);
}

void TestPaths::fileExists()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QFETCH(int, errorNumber);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile f(dir.filePath(QStringLiteral("file.kvn")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The two links point at each other, so following either never reaches a file. The first one
    // dangles until the second is made.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("loop2")), dir.filePath(QStringLiteral("loop"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("loop")), dir.filePath(QStringLiteral("loop2"))));

    // The scripted service records the box that FileExists would show, so the test can read it and
    // nobody has to close it.
    ScriptedDialogService scripted;
    ScopedDialogs use(&scripted);
    // An empty path has to stay empty: joined to the scratch folder it would name that folder,
    // which exists.
    const QString full = path.isEmpty() ? QString() : dir.filePath(path);
    QCOMPARE(FileExists(full), exists);
    if (errorNumber == 0) {
        QCOMPARE(scripted.shown().size(), 0);
        return;
    }
    QCOMPARE(scripted.shown().size(), 1);
    const auto &box = scripted.shown().constFirst();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.buttons, MsgButtons::OK);
    QCOMPARE(box.icon, MsgIcon::None);
    QCOMPARE(box.text, ErrorBoxText(errorNumber, qt_error_string(errorNumber)));
    // The start of the text is also spelled out here, line feed before carriage return, so the
    // check does not rest on ErrorBoxText alone.
    QVERIFY(box.text.startsWith(QStringLiteral("Error Number: ") + QString::number(errorNumber)
                                + QStringLiteral("\n\r ")));
}

void TestPaths::tempFolderIsPrivate()
{
    const QString folder = TempFolder();
    QVERIFY(!folder.isEmpty());
    // Without a closing slash the folder equals what ExtractFolder returns for a file in it, which
    // newTempFile relies on.
    QVERIFY(!folder.endsWith(QLatin1Char('/')));
    QVERIFY(QFileInfo(folder).isDir());
    // The mask keeps the group and other bits, and none of them may be set; the owner's bits are
    // left out of the comparison.
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QCOMPARE(TempFolder(), folder); // one folder for the run
}

void TestPaths::tempFolderGoesWithTheProgram()
{
    QProcess child;
    // KV_TEMPCHILD is the path of the helper program, supplied by the build. The helper makes a
    // file in its folder, so the folder that has to vanish is not empty.
    child.start(QStringLiteral(KV_TEMPCHILD), {});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    // The helper prints in the local 8-bit encoding, so the output is decoded the same way;
    // trimmed takes off the line break.
    const QString folder = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    QVERIFY(!folder.isEmpty());
    QVERIFY(folder != TempFolder());
    // This may be checked only after the child has finished, because the folder goes when the
    // child ends.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestPaths::newTempFile_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("made");
    QTest::newRow("snapshot") << "bb" << true;
    QTest::newRow("start-up document") << "~rs" << true;
    QTest::newRow("no prefix") << "" << true;
    // A prefix containing a slash is refused, as it would place the file outside the temporary
    // folder or in a subfolder.
    QTest::newRow("prefix leaving the folder") << "../bb" << false;
    QTest::newRow("prefix naming a folder") << "sub/bb" << false;
}

void TestPaths::newTempFile()
{
    QFETCH(QString, prefix);
    QFETCH(bool, made);
    // The old content shows whether a failed call empties the name, so that a caller cannot go on
    // with a stale one.
    QString a = QStringLiteral("stale");
    QString b;
    QCOMPARE(NewTempFile(a, prefix), made);
    if (!made) {
        QVERIFY(a.isEmpty());
        return;
    }
    // The first file still exists at this point, so the same prefix has to lead to a different
    // name.
    QVERIFY(NewTempFile(b, prefix));
    QVERIFY(a != b);
    for (const QString &name : {a, b}) {
        QCOMPARE(ExtractFolder(name), TempFolder());
        QVERIFY(ExtractFileName(name).startsWith(prefix));
        const QFileInfo info(name);
        QVERIFY(info.isFile());
        // The file is already created, empty, when the call returns; the name is not just a
        // proposal.
        QCOMPARE(info.size(), 0);
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(QFile::remove(name));
    }
}

void TestPaths::configFiles()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // The configuration base is moved to a scratch folder, so the test does not touch the user's
    // own settings. It has to be set before ConfigFolder is called.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    const QString folder = ConfigFolder();
    QVERIFY(folder.startsWith(home.path() + QLatin1Char('/')));
    QCOMPARE(SettingsIni(), folder + QStringLiteral("/tst_paths.ini"));
    QCOMPARE(RecentListFile(), folder + QStringLiteral("/Korvella.INI"));
    QCOMPARE(ExtractFolder(RegistryFile()), folder);
    // Asking for the file names must not create the folder. This check has to precede
    // EnsureConfigFolder, which does create it.
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(EnsureConfigFolder());
    QVERIFY(QFileInfo(folder).isDir());
    qputenv("XDG_CONFIG_HOME", old);
}

void TestPaths::dataFolder_data()
{
    QTest::addColumn<bool>("setEnv");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("inEnvFolder");
    QTest::newRow("named folder, present item") << true << "Dbase/KvbDbase.sqlite" << true;
    // Msnds is not created in the scratch folder, yet the path still points there: a missing item
    // does not send the lookup elsewhere.
    QTest::newRow("named folder, missing item") << true << "Msnds/click.wav" << true;
    QTest::newRow("beside the executable") << false << "Examples" << false;
}

void TestPaths::dataFolder()
{
    QFETCH(bool, setEnv);
    QFETCH(QString, relative);
    QFETCH(bool, inEnvFolder);
    QTemporaryDir data;
    QVERIFY(data.isValid());
    QVERIFY(QDir(data.path()).mkpath(QStringLiteral("Dbase")));
    {
        QFile f(data.filePath(QStringLiteral("Dbase/KvbDbase.sqlite")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A null result means the variable was not set, which differs from set but empty, so the
    // restoring step can unset it again.
    const QByteArray old = qgetenv("KV_DATA_DIR");
    if (setEnv)
        qputenv("KV_DATA_DIR", data.path().toUtf8());
    else
        qunsetenv("KV_DATA_DIR");
    // Both calls are made while the variable holds the row's value. It is restored before the
    // comparisons because a failing QCOMPARE leaves the function at once.
    const QString folder = DataFolder();
    const QString path = DataPath(relative);
    if (old.isNull())
        qunsetenv("KV_DATA_DIR");
    else
        qputenv("KV_DATA_DIR", old);

    if (inEnvFolder) {
        QCOMPARE(folder, data.path());
        QCOMPARE(path, data.path() + QLatin1Char('/') + relative);
    } else {
        // The test's folder holds no data folders and has no share/korvella beside it.
        QCOMPARE(folder, QCoreApplication::applicationDirPath());
        QCOMPARE(path, folder + QLatin1Char('/') + relative);
    }
}

// This creates a QCoreApplication without a GUI; applicationDirPath in dataFolder needs that
// object.
QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
