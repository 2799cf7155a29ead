#pragma once
// The recent-files list: up to eight document paths in section "Recent Files" of
// RecentListFile ("RecentFile1" the newest ... "RecentFile8"; "Not Used" marks a free entry),
// and the state of the File menu's "Recent Files" submenu that shows them. The file is the
// master copy; the submenu state here is a view of it that the main window copies onto its
// menu items after every call:
//
//   item 0        "(Empty)", disabled; visible while the list is empty
//   items 1 to 8  caption = the stored path, visible while the entry is used
//   separator and "Clean List of Recent Files": visible together (resetVisible)
//
// Use menuText(i) for an item's text: it shows "&" as itself. The path stays in caption(i).
// Failures to read (corrupt or unreadable file: read as empty) or to write the file are
// kept in lastError() until the next call; they never end the program.

#include <QString>

#include <array>

class IniFile;

inline const QString NotUsed = QStringLiteral("Not Used");
inline const QString RecentFilesSection = QStringLiteral("Recent Files");
inline const QString EmptyCaption = QStringLiteral("(Empty)");
inline const QString CleanListCaption = QStringLiteral("Clean List of Recent Files");

class RecentFiles
{
public:
    static constexpr int Count = 8;

    // path: the recent-files file; "" means RecentListFile().
    explicit RecentFiles(const QString &path = QString());

    QString path() const;

    // Submenu state (the design state until the first call).
    QString caption(int index) const;      // index 0..8
    bool isVisible(int index) const;       // index 0..8
    bool resetVisible() const { return m_resetVisible; } // separator and "Clean List ..."
    // The item's text for a menu: the caption with "&" doubled.
    QString menuText(int index) const;
    static QString escapeMenuText(const QString &text);

    // Number of the entry to remove, set by the caller before RemoveRecentFile.
    int Rct = 0;

    // Builds the items from the file (after resetting them while Rct is not 0).
    void LoadRecentFiles();
    // Puts path first, moving used entries down; the eighth drops out.
    void PushRecentFile(const QString &path);
    // Adds path as the newest unless it is listed already (exact, case-sensitive match),
    // then rebuilds the items.
    void UpdateRecentFiles(const QString &path);
    bool IsRecentFile(const QString &path) const;
    // Removes entry Rct; the later entries move up.
    void RemoveRecentFile();
    // All eight entries "Not Used"; only "(Empty)" shown.
    void ClearRecentFiles();
    // Handler of "Clean List of Recent Files".
    void mnuReset_Click() { ClearRecentFiles(); }

    // The start-up's last word on the submenu: "(Empty)" hidden when item 1 is shown, the
    // separator and "Clean List ..." hidden while "(Empty)" is shown.
    void ApplyStartupVisibility();

    // "" when the last call read and wrote the file without trouble.
    QString lastError() const { return m_error; }

private:
    bool readEntry(IniFile &ini, int i, QString *value) const;
    bool loadFile(IniFile &ini);
    void saveFile(IniFile &ini);
    void noteError(const QString &error);
    void loadItems();
    void push(const QString &path);
    void clear();

    QString m_path;
    std::array<QString, Count + 1> m_caption;
    std::array<bool, Count + 1> m_visible;
    bool m_resetVisible = true;
    QString m_error;
};
