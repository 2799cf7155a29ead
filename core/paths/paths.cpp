/*
 * Splits paths as plain text, writes text files and hands out temporary files. ExtractFileTitle
 * and ExtractFileExt both go through ExtractFileName, so a dot in a folder name never counts.
 * NewTempFile takes its folder from TempFolder, which creates it once and keeps it until exit.
 * Failures go back to the caller as a return value, but FileExists shows a message box itself for
 * unexpected ones.
 */
#include "paths.h"

#include "dialogservice.h"
#include "rtfcharset.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

QString ExtractFolder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/"); // the root folder has no other name
    return path.left(slash);
}

QString ExtractFileName(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ExtractFileTitle(const QString &path)
{
    const QString name = ExtractFileName(path);
    // The last dot decides: "a.tar.gz" has the title "a.tar", and ".ini" has an empty one.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString ExtractFileExt(const QString &path)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

namespace {

QByteArray toAnsi(const QString &text)
{
    QByteArray out;
    // Large enough for any text, as each UTF-16 unit gives at most one byte.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const int ansi = kv::rtf::detail::unicodeToCp1252(c);
        const char byte = ansi < 0 ? '?' : char(ansi);
        // A surrogate pair is one character, one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        out.append(byte);
    }
    return out;
}

} // namespace

bool WriteTextFile(const QString &text, const QString &path, QString *error)
{
    QSaveFile file(path);
    // A writable file in a folder we may not create files in is still written.
    file.setDirectWriteFallback(true);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        // The CR LF goes as its own write: a large text is not copied once more for it.
        const QByteArray bytes = toAnsi(text);
        // A short write counts as a failure. When QSaveFile works through a temporary file, commit
        // is what replaces the old one, so it is reached only after both writes were complete.
        ok = file.write(bytes) == bytes.size() && file.write("\r\n", 2) == 2;
        if (ok)
            ok = file.commit();
        else
            file.cancelWriting();
    }
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

QString ErrorBoxText(int number, const QString &description)
{
    return QStringLiteral("Error Number: ") + QString::number(number) + QStringLiteral("\n\r ")
            + description;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return true;
    // Copied at once, because later calls may overwrite errno.
    const int err = errno;
    switch (err) {
    case ENOENT:  // no such file
    case ENOTDIR: // a part of the path is not a folder
    case ENODEV:  // device unavailable
    case ENXIO:
        return false;
    default:
        break;
    }
    dialogs().messageBox(ErrorBoxText(err, qt_error_string(err)), MsgButtons::OK, MsgIcon::None,
                         QStringLiteral("Error"));
    return true;
}

QString StripQuotes(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only the space character is trimmed; tabs and line ends stay.
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    QString s = text.mid(begin, end - begin);
    // A lone quote needs its own case, since the pair test below asks for two characters.
    if (s == QLatin1String("\""))
        return QString();
    // Blanks inside the quotes are kept, and only one pair goes: ""a"" becomes "a" with its inner
    // quotes.
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2);
    return s;
}

QString TrimNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

namespace {
std::unique_ptr<QTemporaryDir> &tempDir()
{
    // Destroyed at exit, which removes the folder and the files in it.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

QString TempFolder()
{
    auto &dir = tempDir();
    // A failed attempt is kept as well: the folder is not tried again, and later calls also return
    // an empty string.
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvella-XXXXXX"));
        if (dir->isValid())
            QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!dir->isValid())
        return QString();
    QString p = QDir::fromNativeSeparators(dir->path());
    // The length test keeps a bare "/" from being cut to nothing.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

bool NewTempFile(QString &name, const QString &prefix)
{
    // Cleared first, so that every failure below leaves it empty.
    name.clear();
    const QString folder = TempFolder();
    // The prefix names a file in the folder, never another folder.
    if (folder.isEmpty() || prefix.contains(QLatin1Char('/')) || prefix.contains(QChar(0)))
        return false;
    QTemporaryFile file(folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX.tmp"));
    // Otherwise the file would be deleted when this local object goes; now it stays until the
    // temporary folder is removed.
    file.setAutoRemove(false);
    if (!file.open())
        return false;
    // The unique name replaces the X pattern only when the file is opened, so it is read after
    // that.
    name = file.fileName();
    file.close();
    return true;
}
