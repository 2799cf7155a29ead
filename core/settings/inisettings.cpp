#include "inisettings.h"

#include "appfolders.h"
#include "inifile.h"
#include "paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

namespace {

// The settings file as last read. The typing font asks for its value on every tick of a
// 1 ms timer, so the file is parsed again only when it is another file, when its time,
// size or presence has changed, or after our own WriteIni. User-interface thread only.
struct SettingsCache
{
    bool valid = false;
    QString path;
    bool exists = false;
    QDateTime modified;
    qint64 size = -1;
    IniFile ini;
    bool loaded = false;
};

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
    const QFileInfo info(path);
    const bool exists = info.exists();
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    if (!c.valid || c.path != path || c.exists != exists || c.modified != modified
        || c.size != size) {
        c.ini = IniFile(path);
        c.loaded = c.ini.load();
        c.path = path;
        c.exists = exists;
        c.modified = modified;
        c.size = size;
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
