#pragma once
// The program's persistent values: the settings file (SettingsIni, section "Option", key
// "Tela" choosing the notation font) and the values that stand in for the registry
// (RegistryFile). ReadIni keeps the settings file as last read and reads it again when
// its modification time, size or presence changes and after WriteIni; the registry
// values are read afresh on every call.
//
// A settings file that is corrupt or unreadable reads as empty; the reason goes to *error
// when given, so the caller can show it. Nothing here throws or ends the program.

#include <QString>

inline const QString CourierNew = QStringLiteral("Courier New");
inline const QString LucidaConsole = QStringLiteral("Lucida Console");

// Value of key in section of SettingsIni; "" when missing (or the file cannot be read).
QString ReadIni(const QString &section, const QString &key, QString *error = nullptr);
// Writes the value into SettingsIni, keeping the rest of the file. False when it failed.
// A corrupt file is replaced by a sound one holding the value: true, and *error says so.
bool WriteIni(const QString &section, const QString &key, const QString &value,
              QString *error = nullptr);

// "Courier New" for the "Tela" value "0"; "Lucida Console" for anything else, missing
// included.
QString NotationFontFor(const QString &tela);
// NotationFontFor(ReadIni("Option", "Tela")).
QString NotationFont(QString *error = nullptr);

// Roots of the registry stand-in.
enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// String value name under root\subkey ("\" or "/" separate the subkey's parts); default
// when the key or the value is missing or the value is not a string.
QString GetRegString(RegRoot root, const QString &subkey, const QString &name,
                     const QString &defaultValue);
// Creates the key when missing and stores the value as a string. False when the file could
// not be written.
bool SetRegString(RegRoot root, const QString &subkey, const QString &name,
                  const QString &value);

// The application's own per-user settings store: value key of section under the
// application appName (kept as root CurrentUser, subkey "Software/<appName>/<section>").
bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);
