/*
 * Keeps the recent-files list in an INI file and mirrors it in m_caption and m_visible for the
 * menu. Each operation that changes the list loads a fresh IniFile, edits its numbered entries and
 * saves it; loadItems() then rebuilds the mirror, except after a bare PushRecentFile().
 * IsRecentFile() and RemoveRecentFile() work from the mirror, so the items must be loaded before
 * them. The public methods empty m_error and leave the work to private ones that only add to it,
 * so one call can gather several errors.
 */
#include "recentfiles.h"

#include "appfolders.h"
#include "inifile.h"

namespace {
QString keyOf(int i)
{
    return QStringLiteral("RecentFile") + QString::number(i);
}

bool used(const QString &value)
{
    // Only the start is compared, so an entry that begins with the marker and goes on also counts
    // as free.
    return !value.isEmpty() && !value.startsWith(NotUsed);
}
} // namespace

RecentFiles::RecentFiles(const QString &path) : m_path(path)
{
    m_caption.fill(NotUsed);
    m_visible.fill(false);
    m_caption[0] = EmptyCaption;
    m_visible[0] = true;
}

QString RecentFiles::path() const
{
    return m_path.isEmpty() ? RecentListFile() : m_path;
}

QString RecentFiles::caption(int index) const
{
    return index >= 0 && index <= Count ? m_caption[index] : QString();
}

bool RecentFiles::isVisible(int index) const
{
    return index >= 0 && index <= Count && m_visible[index];
}

QString RecentFiles::escapeMenuText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return t;
}

QString RecentFiles::menuText(int index) const
{
    return escapeMenuText(caption(index));
}

void RecentFiles::noteError(const QString &error)
{
    if (error.isEmpty())
        return;
    // A failed read followed by a failed write gives two lines; the same message twice in a row is
    // kept once.
    if (!m_error.isEmpty() && m_error != error)
        m_error += QLatin1Char('\n') + error;
    else
        m_error = error;
}

bool RecentFiles::loadFile(IniFile &ini)
{
    ini.setPath(path());
    if (ini.load())
        return true;
    noteError(ini.errorString());
    return false;
}

void RecentFiles::saveFile(IniFile &ini)
{
    if (!ini.save())
        noteError(ini.errorString());
}

bool RecentFiles::readEntry(IniFile &ini, int i, QString *value) const
{
    const QString v = ini.value(RecentFilesSection, keyOf(i), NotUsed);
    if (!used(v))
        return false;
    if (value)
        *value = v;
    return true;
}

void RecentFiles::LoadRecentFiles()
{
    m_error.clear();
    loadItems();
}

void RecentFiles::loadItems()
{
    // The loop below writes only used entries, so an item whose entry has become free is cleared
    // here or not at all. RemoveRecentFile() depends on this and always arrives with Rct above 0.
    if (Rct != 0) {
        for (int i = 1; i <= Count; ++i) {
            m_caption[i] = NotUsed;
            m_visible[i] = false;
        }
    }
    IniFile ini;
    loadFile(ini);
    QString v;
    for (int i = 1; i <= Count; ++i) {
        if (readEntry(ini, i, &v)) {
            m_caption[i] = v;
            m_visible[i] = true;
        }
    }
}

void RecentFiles::PushRecentFile(const QString &path)
{
    m_error.clear();
    push(path);
}

void RecentFiles::push(const QString &path)
{
    IniFile ini;
    loadFile(ini);
    QString v;
    // Runs from the oldest down so that each entry is copied before it is overwritten: 7 goes to
    // 8, then 6 to 7, and at last 1 to 2.
    for (int i = Count - 1; i >= 1; --i) {
        if (readEntry(ini, i, &v))
            ini.setValue(RecentFilesSection, keyOf(i + 1), v);
    }
    if (!ini.setValue(RecentFilesSection, keyOf(1), path)) {
        // A path with a line break would break the file's lines; the list stays as it was.
        noteError(QStringLiteral("%1 cannot be kept in the list of recent files.").arg(path));
        // The moved entries exist only in the local ini, so leaving before saveFile() keeps the
        // file untouched.
        return;
    }
    saveFile(ini);
    m_resetVisible = true;
}

void RecentFiles::UpdateRecentFiles(const QString &path)
{
    m_error.clear();
    // A path already listed keeps its place; it is not moved to the front.
    if (!IsRecentFile(path))
        push(path);
    loadItems();
    if (m_visible[1])
        m_visible[0] = false;
}

bool RecentFiles::IsRecentFile(const QString &path) const
{
    for (int i = 1; i <= Count; ++i) {
        if (m_caption[i] == path)
            return true;
    }
    return false;
}

void RecentFiles::RemoveRecentFile()
{
    m_error.clear();
    // The loop below changes Rct, so the starting entry is held in k.
    const int k = Rct;
    if (k < 1 || k > Count)
        return; // no such entry
    IniFile ini;
    loadFile(ini);
    // With k = 3, entry 3 takes caption 4 and so on until 7 takes caption 8, and entry 8 is then
    // freed. With k = 8 the loop does not run.
    for (int j = k; j <= Count - 1; ++j) {
        ini.setValue(RecentFilesSection, keyOf(j), m_caption[j + 1]);
        ++Rct;
    }
    if (m_caption[Count] != NotUsed)
        ini.setValue(RecentFilesSection, keyOf(Count), NotUsed);
    saveFile(ini);
    loadItems();
    bool any = false;
    for (int i = 1; i <= Count; ++i)
        any = any || m_visible[i];
    // Calls clear() and not ClearRecentFiles(), which would wipe the errors noted so far. It also
    // brings back item 0, which loadItems() never touches.
    if (!any)
        clear();
}

void RecentFiles::ClearRecentFiles()
{
    m_error.clear();
    clear();
}

void RecentFiles::clear()
{
    IniFile ini;
    loadFile(ini);
    for (int i = 1; i <= Count; ++i) {
        ini.setValue(RecentFilesSection, keyOf(i), NotUsed);
        m_caption[i] = NotUsed;
        m_visible[i] = false;
    }
    saveFile(ini);
    m_visible[0] = true;
    m_resetVisible = false;
}

void RecentFiles::ApplyStartupVisibility()
{
    // Must follow LoadRecentFiles(), which leaves item 0 and m_resetVisible as they were. The
    // order matters here too: item 0 is settled first, and the second test reads the result.
    if (m_visible[1])
        m_visible[0] = false;
    if (m_visible[0])
        m_resetVisible = false;
}
