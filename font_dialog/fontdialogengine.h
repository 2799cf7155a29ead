#pragma once
// What the font and colour dialog decides without a window: the swatch palette and the
// swatches' places, the size list and its rules, the font list, and the stored choice of the
// notation font.

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::fontdlg {

inline constexpr int SwatchCount = 40;
inline constexpr int SwatchColumns = 8;

struct Swatch
{
    quint32 bgr = 0;        // the stored colour, 0x00BBGGRR
    QString tooltip;        // "" for none
    QColor color() const { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
};

// A swatch's cell frame and the swatch itself, in twips inside the " Colors " area.
struct SwatchPlace
{
    QRect cell;
    QRect swatch;
};

class SwatchPalette
{
public:
    static const SwatchPalette &instance();   // the table compiled into the program
    // Reads a table in the format of data/palette/palette.txt; one that does not give all 40
    // swatches and every cell's edges is invalid, with the reason in error().
    static SwatchPalette parse(const QString &text);

    bool valid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    const QList<Swatch> &swatches() const { return m_swatches; }

    // Where swatch i goes, after the adjustment for the system's scroll-bar size (twips) and
    // the number of installed screen fonts.
    SwatchPlace place(int i, int scrollBarTwips, int fontCount) const;

private:
    QList<Swatch> m_swatches;
    QList<int> m_columns, m_rows;
    QSize m_cell;
    QRect m_inset; // x, y: offset; width, height: how much narrower and shorter
    QString m_error;
};

// The system metrics under which the swatches are nudged.
enum class SwatchAdjustment { None, ScrollBar252, ScrollBar240 };
SwatchAdjustment AdjustmentFor(int scrollBarTwips, int fontCount);

// The size list: " 5" .. " 200", each number after one blank.
inline constexpr int MinSize = 5;
inline constexpr int MaxSize = 200;
QStringList SizeEntries();
// The entry a selection of this size shows: the whole number of (size + 0.25); -1 when that
// is outside the list.
int SizeEntryForPoints(double points);
// The number at the start of a typed text (blanks before it skipped; "" or no digits: 0).
double LeadingNumber(const QString &text);
// The entry whose value equals the number at the start of the typed text; -1 for none.
int SizeEntryForTyped(const QString &text);

// The font list: every family with a name, plus the names "Courier New" and "Lucida Console"
// when the machine lacks them but one of their stand-ins is among the families. Sorted.
// substitutes: the stand-ins of a name (QFont::substitutes in the program).
QStringList FontListFamilies(const QStringList &families,
                             const std::function<QStringList(const QString &)> &substitutes);

// The diagram fonts' names begin with this; the preview shows it in a text face instead.
inline const QString OwnFontPrefix = QStringLiteral("Korvella");
bool IsOwnFont(const QString &family);

// The notation font chosen by the two options, the value stored for it, and what the user is
// told once it is saved.
struct NotationChoice
{
    QString font;
    QString tela;
    QString message;
};
NotationChoice NotationChoiceFor(bool courierNew);
inline const QString SaveTitle = QStringLiteral(" Korvella     ");

} // namespace kv::fontdlg
