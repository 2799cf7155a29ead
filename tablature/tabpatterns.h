#pragma once
// The tablature inserter's engine: the bar-line patterns and instruments of the data table,
// the choice of pattern by screen width, and the text of a block. No widgets.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::tab {

// The first line of every block (followed by one blank) and the preview's top left corner.
inline const QString TabMarker = QStringLiteral("-\u00AC");
inline constexpr int MaxMeasures = 5;

enum class StringOrder { HighOnTop, LowOnTop };

struct Instrument
{
    QString entry;          // list entry, e.g. "Guitar"
    QString title;          // e.g. "Guitar Tablature"
    QString underline;      // as many "=" as the title has characters
    QStringList highOnTop;  // string letters from the top row down
    QStringList lowOnTop;

    const QStringList &rows(StringOrder order) const
    {
        return order == StringOrder::HighOnTop ? highOnTop : lowOnTop;
    }
};

// A family of bar-line patterns of one length, and the screens it is made for.
struct PatternFamily
{
    enum class Use { Preview, FromWidth, AtWidth };
    QString name;
    int length = 0;
    Use use = Use::Preview;
    double width = 0;                  // FromWidth: at least; AtWidth: exactly
    QList<QList<int>> runs;            // runs[m - 1]: the dashes of each of m measures
};

// "|", then for each run that many "-" and a "|".
QString BarPattern(const QList<int> &runs);

class TabPatterns
{
public:
    // The table compiled into the program.
    static const TabPatterns &instance();
    // Reads a table in the format of data/tablature/tablature.txt. A table that does not
    // hold together (a pattern of the wrong length, a family without five patterns, an
    // instrument whose two orders differ in size) is invalid, with the reason in error().
    static TabPatterns parse(const QString &text);

    bool valid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    const QList<Instrument> &instruments() const { return m_instruments; }
    const QList<PatternFamily> &families() const { return m_families; }

    // The preview's pattern of the given number of measures; "" outside 1..MaxMeasures.
    QString previewPattern(int measures) const;
    // The family made for a screen w wide (twips / 15); nullptr when there is none.
    const PatternFamily *familyForWidth(double w) const;
    // The pattern to insert on a screen w wide; nothing when no family is made for it or
    // measures is outside 1..MaxMeasures.
    std::optional<QString> insertPattern(double w, int measures) const;
    // The widths some family is made for, for telling the user, e.g. "640, 800 or at least
    // 1024".
    QString widthsText() const;

private:
    QList<Instrument> m_instruments;
    QList<PatternFamily> m_families;
    QString m_error;
};

// The screen width the patterns are chosen by: the width in twips over 15, as a real number.
inline double PatternWidth(double screenWidthTwips) { return screenWidthTwips / 15.0; }

// The block's lines: the marker and a blank; one line per string, its letter followed
// directly by the pattern; the title; the underline.
QStringList BlockLines(const Instrument &instrument, StringOrder order, const QString &pattern);
// The lines joined by CR LF, with no break after the last.
QString BlockText(const Instrument &instrument, StringOrder order, const QString &pattern);

} // namespace kv::tab
