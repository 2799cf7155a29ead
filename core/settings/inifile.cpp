/*
 * Keeps an INI file as a list of raw lines and parses them afresh on each lookup, so there is no
 * second copy of the values to keep in step. load() decodes the file and hands it to setText(),
 * which fills m_lines; contains() and value() find the section header first, then the key below
 * it. setValue() replaces or adds lines in memory, and nothing reaches the disk until save() joins
 * them again. load() empties m_lines before anything can fail, so a failed load leaves no old
 * content behind.
 */
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool isSectionLine(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    // Whatever follows the first "]" is ignored: "[ A ] x" has it at index 4, and the three
    // characters between the brackets trim to "A".
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

bool isKeyLine(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c". No "=" (-1) or
    // nothing before it (0) means this is no key line.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    if (key)
        *key = t.left(eq).trimmed();
    if (value) {
        QString v = t.mid(eq + 1).trimmed();
        // One pair of surrounding quotes protects blanks at the ends.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

// The value as written, so that it reads back the same.
QString quoted(const QString &value)
{
    const bool edgeBlank = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    // A value that already has its own quotes needs a second pair, because isKeyLine() strips one
    // on reading. A lone quote character is shorter than two and is written bare; isKeyLine()
    // leaves it alone too.
    const bool inQuotes = value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    return edgeBlank || inQuotes ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

bool breaksLine(const QString &s)
{
    // "\r" counts because setText() turns it into a line end, and NUL because load() refuses a
    // file that holds one.
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) || s.contains(QChar(0));
}

} // namespace

void IniFile::setText(const QString &text)
{
    QString t = text;
    // "\r\n" must go first; otherwise the next step would make two line ends of it. The original
    // line ends are not kept: text() joins with "\n".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lines = t.split(QLatin1Char('\n'));
    // The "\n" that ends the last line leaves an empty piece after it: "a\nb\n" splits into "a",
    // "b" and "". Dropping it keeps a load and save from adding a blank line each time.
    if (!m_lines.isEmpty() && m_lines.constLast().isEmpty())
        m_lines.removeLast();
}

QString IniFile::text() const
{
    // Without this, an empty list would give a lone "\n", which reads back as one blank line.
    if (m_lines.isEmpty())
        return QString();
    return m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool IniFile::load()
{
    m_lines.clear();
    m_error.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (file.size() > MaxSize) {
        m_error = QStringLiteral("%1 is too large for a settings file; it was read as empty.").arg(m_path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("%1 cannot be read (%2); it was read as empty.").arg(m_path, file.errorString());
        return false;
    }
    // Asking for one byte more than allowed catches a file that grew after the size check: 1048576
    // bytes pass, 1048577 do not.
    const QByteArray bytes = file.read(MaxSize + 1);
    if (bytes.size() > MaxSize) {
        m_error = QStringLiteral("%1 is too large for a settings file; it was read as empty.").arg(m_path);
        return false;
    }
    // Stateless makes a character cut off at the end of the file an error instead of input still
    // waiting for its remaining bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError() means something only after
    // this line.
    const QString text = decoder(bytes);
    // NUL is valid UTF-8, so the decoder does not report it and it needs its own test.
    if (bytes.contains('\0') || decoder.hasError()) {
        m_error = QStringLiteral("%1 is not a settings file (it is not text); it was read as empty.").arg(m_path);
        return false;
    }
    setText(text);
    return true;
}

bool IniFile::save()
{
    m_error.clear();
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("%1 cannot be written: its folder cannot be created.").arg(m_path);
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("%1 cannot be written (%2).").arg(m_path, file.errorString());
        return false;
    }
    const QByteArray bytes = text().toUtf8();
    // commit() is reached only when every byte was accepted; it is the step that puts the new file
    // in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = QStringLiteral("%1 cannot be written (%2).").arg(m_path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

int IniFile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        // The first matching header wins; a later section of the same name is not searched.
        if (isSectionLine(m_lines.at(i), &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key, QString *value) const
{
    QString k;
    QString v;
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (isSectionLine(line, nullptr))
            break;
        if (isKeyLine(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            if (value)
                *value = v;
            return i;
        }
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key, nullptr) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int s = findSection(section);
    QString v;
    if (s < 0 || findKey(s, key, &v) < 0)
        return defaultValue;
    return v;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    if (sec.isEmpty() || breaksLine(sec) || sec.contains(QLatin1Char(']')))
        return false;
    if (k.isEmpty() || breaksLine(k) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('['))
        || k.startsWith(QLatin1Char(';')))
        return false;
    if (breaksLine(value))
        return false;

    const QString line = k + QLatin1Char('=') + quoted(value);
    int s = findSection(sec);
    if (s < 0) {
        m_lines.append(QLatin1Char('[') + sec + QLatin1Char(']'));
        m_lines.append(line);
        return true;
    }
    const int at = findKey(s, k, nullptr);
    if (at >= 0) {
        // The whole line is replaced, so the key takes the caller's spelling and any blanks around
        // "=" go.
        m_lines[at] = line;
        return true;
    }
    // After the section's last non-blank line.
    int last = s;
    // Blank lines before the next header stay below the new key: with "[A]", "x=1", "", "[B]" last
    // ends at 1 and the line goes in at 2. In a section without content last stays at the header.
    for (int i = s + 1; i < m_lines.size() && !isSectionLine(m_lines.at(i), nullptr); ++i) {
        if (!m_lines.at(i).trimmed().isEmpty())
            last = i;
    }
    m_lines.insert(last + 1, line);
    return true;
}
