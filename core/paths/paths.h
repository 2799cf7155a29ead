#pragma once
// Path and file helpers shared by the main window's file commands and the undo history.
// Paths use "/" as separator. The extension of a name is looked for in its last path
// component only; a name without a dot there has no extension.

#include <QString>

// Text before the last "/": "/home/a/Song.kvn" -> "/home/a"; "Song.kvn" -> "";
// a file in the root folder gives "/".
QString ExtractFolder(const QString &path);
// Text after the last "/"; the whole path when it has none.
QString ExtractFileName(const QString &path);
// Name without folder and without its extension: "/my.dir/song.kvn" -> "song";
// "/my.dir/song" -> "song"; "" -> "".
QString ExtractFileTitle(const QString &path);
// Text after the last dot of the last component: "/a/Song.KVN" -> "KVN"; "/my.dir/song" -> "".
QString ExtractFileExt(const QString &path);

// Writes text in the ANSI code page (Windows-1252; characters it lacks become '?')
// followed by CR LF, replacing the file atomically (in place only when its folder does not
// let us create files). Returns false, with the reason in *error when given, when the file
// could not be written; the old file is then untouched.
bool WriteTextFile(const QString &text, const QString &path, QString *error = nullptr);

// True when the file system knows the path (file or folder). A missing file, folder or
// device gives false. Any other failure (no permission to look, a loop of links, ...) gives
// true after the generic error box: "Error Number: <n>\n\r <description>", titled "Error",
// OK only, shown through dialogs().
bool FileExists(const QString &path);
// The generic error box's text.
QString ErrorBoxText(int number, const QString &description);

// Blanks removed at both ends, then one pair of surrounding double quotes. A lone double
// quote gives "".
QString StripQuotes(const QString &text);

// The text before its first NUL character; the whole text when it has none.
QString TrimNull(const QString &text);

// The run's private temporary folder (mode 0700), created on first use and removed with all
// it holds when the program ends; no trailing "/". "" when it cannot be created.
QString TempFolder();
// Creates a new empty file (mode 0600) with a unique name beginning with prefix in
// TempFolder(); name receives its path. False (name "") when no file could be made.
bool NewTempFile(QString &name, const QString &prefix = QStringLiteral("bb"));
