#pragma once
// Where the program's files live: what it writes goes to the user's configuration folder;
// the data it ships with (Dbase, Msnds, Strings, Song, Examples, help, fonts) is found beside
// the executable, or under share/korvella of the install prefix; KV_DATA_DIR, when set,
// names the data folder instead.

#include <QString>

// QStandardPaths::AppConfigLocation; not created here.
QString ConfigFolder();
// Creates ConfigFolder() when missing; false when it cannot be made.
bool EnsureConfigFolder(QString *error = nullptr);

// The settings file: the executable's name without extension, ".ini", in ConfigFolder().
QString SettingsIni();
// The recent-files file "Korvella.INI" in ConfigFolder().
QString RecentListFile();
// The file that stands in for the registry values, in ConfigFolder().
QString RegistryFile();

// The data folder: KV_DATA_DIR when set; else the executable's folder when it holds one of
// the data folders; else <prefix>/share/korvella when that exists; else the executable's
// folder. No trailing "/".
QString DataFolder();
// relative (e.g. "Dbase/KvbDbase.sqlite") inside the first candidate data folder that has
// it; inside DataFolder() when none has it.
QString DataPath(const QString &relative);
