#pragma once
// A small INI file of our own: section headers and keys are written literally
// ("[Recent Files]", "RecentFile1=..."), names are matched without regard to case, values
// are read with their surrounding blanks and then one pair of surrounding double quotes
// removed (a value that needs them is written in quotes, so every value reads back as it
// was written), and every line the program does not
// change (other sections, other keys, comments) is written back as it was. Saving goes
// through QSaveFile, so a failed write leaves the old file whole.
//
// A file that is not text (NUL bytes, not UTF-8) or larger than MaxSize is corrupt: it loads
// as empty and load() says why.

#include <QString>
#include <QStringList>

class IniFile
{
public:
    static constexpr qint64 MaxSize = 1024 * 1024;

    explicit IniFile(const QString &path = QString()) : m_path(path) {}

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Reads the file. A missing file is an empty one (true). A corrupt or unreadable file
    // gives false with errorString() set, and the content is empty.
    bool load();
    // Writes the content (creating the folder when missing). False with errorString() set
    // when it cannot be written.
    bool save();
    QString errorString() const { return m_error; }

    bool contains(const QString &section, const QString &key) const;
    // The value, or defaultValue when the key is missing.
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    // Sets the value, adding the section (at the end) and the key (at the end of the
    // section) when missing. False, nothing changed, when a name or the value would break
    // the file's lines (line breaks; "]" in a section name; "=" or a leading "[" or ";" in
    // a key).
    bool setValue(const QString &section, const QString &key, const QString &value);

    QStringList lines() const { return m_lines; }
    void setText(const QString &text);
    QString text() const;

private:
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key, QString *value) const;

    QString m_path;
    QStringList m_lines;
    QString m_error;
};
