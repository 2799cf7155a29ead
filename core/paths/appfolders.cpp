/*
 * Works out the program's folders and file paths anew at each call; only EnsureConfigFolder
 * creates anything. Data paths start from dataCandidates, which gives one folder when KV_DATA_DIR
 * is set and two otherwise. DataFolder chooses one of them as a whole, while DataPath tests each
 * for the wanted entry and falls back on DataFolder.
 */
#include "appfolders.h"

#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ConfigFolder()
{
    return QDir::fromNativeSeparators(
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

bool EnsureConfigFolder(QString *error)
{
    const QString folder = ConfigFolder();
    // mkpath also succeeds when the folder exists already, so repeated calls do no harm.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(folder);
        return false;
    }
    return true;
}

namespace {
QString executableTitle()
{
    QString title;
    // The executable's path is known only once an application object exists; before that the fixed
    // name is used.
    if (QCoreApplication::instance())
        title = ExtractFileTitle(QDir::fromNativeSeparators(QCoreApplication::applicationFilePath()));
    return title.isEmpty() ? QStringLiteral("korvella") : title;
}

QString appDir()
{
    if (!QCoreApplication::instance())
        return QDir::currentPath();
    return QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
}

QStringList dataCandidates()
{
    const QString env = qEnvironmentVariable("KV_DATA_DIR");
    if (!env.isEmpty())
        return {QDir::cleanPath(QDir::fromNativeSeparators(env))};
    const QString dir = appDir();
    // An executable in /opt/kv/bin gives /opt/kv/share/korvella as the second candidate.
    return {dir, QDir::cleanPath(dir + QStringLiteral("/../share/korvella"))};
}

bool holdsData(const QString &folder)
{
    static const char *const names[] = {"Dbase", "Msnds", "Strings", "Song", "Examples", "help", "fonts"};
    const QDir dir(folder);
    for (const char *name : names) {
        if (dir.exists(QLatin1String(name)))
            return true;
    }
    return false;
}
} // namespace

QString SettingsIni()
{
    return ConfigFolder() + QLatin1Char('/') + executableTitle() + QStringLiteral(".ini");
}

QString RecentListFile()
{
    return ConfigFolder() + QStringLiteral("/Korvella.INI");
}

QString RegistryFile()
{
    return ConfigFolder() + QStringLiteral("/registry.ini");
}

QString DataFolder()
{
    const QStringList candidates = dataCandidates();
    // A single candidate is the KV_DATA_DIR override, taken without checking that it exists.
    if (candidates.size() == 1)
        return candidates.constFirst();
    if (holdsData(candidates.at(0)))
        return candidates.at(0);
    if (QFileInfo(candidates.at(1)).isDir())
        return candidates.at(1);
    return candidates.at(0);
}

QString DataPath(const QString &relative)
{
    for (const QString &folder : dataCandidates()) {
        const QString p = folder + QLatin1Char('/') + relative;
        if (QFileInfo::exists(p))
            return p;
    }
    // Nothing was found, so this path need not exist; the caller has to check, as
    // HelpWindow::showUrl does.
    return DataFolder() + QLatin1Char('/') + relative;
}
