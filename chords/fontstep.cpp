/*
 * Turns a diagram font name into its number, moves that number to the font of the new root and
 * turns it back into a name. Zero means "no diagram font" between these steps.
 */
#include "fontstep.h"

namespace kv::chords {

int diagramFontNumber(QStringView fontName)
{
    const QStringView prefix(DiagramFontPrefix);
    // The exact length is checked first, so both digit reads below stay in range.
    if (fontName.size() != prefix.size() + 2 || !fontName.startsWith(prefix))
        return 0;
    const QChar tens = fontName[prefix.size()];
    const QChar ones = fontName[prefix.size() + 1];
    if (tens < u'0' || tens > u'9' || ones < u'0' || ones > u'9')
        return 0;
    const int n = (tens.unicode() - u'0') * 10 + (ones.unicode() - u'0');
    // "00" and "35" to "99" also end as 0.
    return n <= DiagramFontCount ? n : 0;
}

QString diagramFontName(int number)
{
    return QString::fromUtf16(DiagramFontPrefix) + QString::number(number).rightJustified(2, QLatin1Char('0'));
}

int StepDiagramFont(int number, KeyDirection direction, Accidentals accidentals)
{
    if (number < 1 || number > DiagramFontCount)
        return number;
    const int root = (number - 1) / 2;
    const int place = (number - 1) % 2;
    const int newRoot = transposedNoteIndex(root, direction, accidentals);
    if (newRoot < 0)
        return number;
    // Font 6 has root 2 and place 1; if the root becomes 3, the result is font 8.
    return 2 * newRoot + 1 + place;
}

QString stepDiagramFontName(QStringView fontName, KeyDirection direction, Accidentals accidentals)
{
    const int n = diagramFontNumber(fontName);
    if (n == 0)
        return fontName.toString();
    return diagramFontName(StepDiagramFont(n, direction, accidentals));
}

} // namespace kv::chords
