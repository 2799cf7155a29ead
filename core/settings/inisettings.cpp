#include "inisettings.h"

#include "appfolders.h"
#include "inifile.h"
#include "paths.h"

#include <QFile>
#include <QSettings>

#include <sys/stat.h>

namespace {

// The settings file as last read. The typing font asks for its value on every tick of a
// 1 ms timer, so the file is parsed again only when it is another file, when it has been
// replaced, changed in size or time, removed or created, or after our own WriteIni.
// User-interface thread only.
struct SettingsCache
{
    bool valid = false;
    QString path;
    struct stat file = {}; // st_ino 0: no file
    IniFile ini;
    bool loaded = false;
};

// The file's identity and version: what a rewrite (in place or by a rename) changes.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

SettingsCache &settingsCache()
{
    static SettingsCache cache;
    return cache;
}

} // namespace

QString ReadIni(const QString &section, const QString &key, QString *error)
{
    SettingsCache &c = settingsCache();
    const QString path = SettingsIni();
    struct stat now = {};
    if (::stat(QFile::encodeName(path).constData(), &now) != 0)
        now = {};
    if (!c.valid || c.path != path || !sameFile(c.file, now)) {
        c.ini = IniFile(path);
        c.loaded = c.ini.load();
        c.path = path;
        c.file = now;
        c.valid = true;
    }
    if (!c.loaded) {
        if (error)
            *error = c.ini.errorString();
        return QString();
    }
    return c.ini.value(section, key);
}

bool WriteIni(const QString &section, const QString &key, const QString &value, QString *error)
{
    settingsCache().valid = false;
    IniFile ini(SettingsIni());
    // A corrupt file was read as empty; writing replaces it with a sound one.
    const bool loaded = ini.load();
    const QString loadError = ini.errorString();
    if (!ini.setValue(section, key, value)) {
        if (error)
            *error = QStringLiteral("The value of %1 cannot be stored in %2.").arg(key, ini.path());
        return false;
    }
    const bool saved = ini.save();
    settingsCache().valid = false;
    if (!saved) {
        if (error)
            *error = ini.errorString();
        return false;
    }
    if (!loaded && error)
        *error = loadError;
    return true;
}

QString NotationFontFor(const QString &tela)
{
    return tela == QLatin1String("0") ? CourierNew : LucidaConsole;
}

QString NotationFont(QString *error)
{
    return NotationFontFor(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela"), error));
}

namespace {

QString rootName(RegRoot root)
{
    switch (root) {
    case RegRoot::ClassesRoot: return QStringLiteral("ClassesRoot");
    case RegRoot::CurrentUser: return QStringLiteral("CurrentUser");
    case RegRoot::LocalMachine: return QStringLiteral("LocalMachine");
    case RegRoot::Users: return QStringLiteral("Users");
    }
    return QStringLiteral("CurrentUser");
}

QString groupOf(RegRoot root, const QString &subkey)
{
    QString s = subkey;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    for (const QString &part : s.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(part);
    parts.prepend(rootName(root));
    return parts.join(QLatin1Char('/'));
}

// A value name is one key of the group, never a path into another one.
bool validName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

QString GetRegString(RegRoot root, const QString &subkey, const QString &name,
                     const QString &defaultValue)
{
    if (!validName(name))
        return defaultValue;
    QSettings store(RegistryFile(), QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return defaultValue;
    store.beginGroup(groupOf(root, subkey));
    const QVariant v = store.value(name);
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return defaultValue;
    // A string value ends at its first NUL, as it was stored.
    return TrimNull(v.toString());
}

bool SetRegString(RegRoot root, const QString &subkey, const QString &name, const QString &value)
{
    if (!validName(name) || !EnsureConfigFolder())
        return false;
    QSettings store(RegistryFile(), QSettings::IniFormat);
    store.beginGroup(groupOf(root, subkey));
    store.setValue(name, value);
    store.endGroup();
    store.sync();
    return store.status() == QSettings::NoError;
}

bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    if (appName.contains(QLatin1Char('/')) || section.contains(QLatin1Char('/'))
        || appName.isEmpty() || section.isEmpty())
        return false;
    return SetRegString(RegRoot::CurrentUser,
                        QStringLiteral("Software/") + appName + QLatin1Char('/') + section, key, value);
}
