/*
 * Translates diagram font numbers into family and file names and registers the font files with Qt
 * for the running program.
 */
#include "diagramfonts.h"

#include "fontstep.h"

#include <QDir>
#include <QFontDatabase>

namespace kv::data {

QString diagramFontName(int number)
{
    return kv::chords::diagramFontName(number);
}

bool isDiagramFontFamily(const QString &family)
{
    // Qt may report a family in another letter case than the name it was loaded under.
    const QStringView prefix(kv::chords::DiagramFontPrefix);
    if (!family.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    // The prefix is put back in its standard case before the number is read, so "KORVELLA 05" is
    // looked up as "Korvella 05".
    return kv::chords::diagramFontNumber(prefix.toString() + family.mid(prefix.size())) != 0;
}

QString diagramFontFileName(int number)
{
    return QStringLiteral("Korvella%1.ttf").arg(number, 2, 10, QLatin1Char('0'));
}

int loadDiagramFonts(const QString &fontsFolder, QString *missing)
{
    const QDir dir(fontsFolder);
    int added = 0;
    QStringList failed;
    for (int n = 1; n <= 34; ++n) {
        const QString file = diagramFontFileName(n);
        // Ids start at 0 and a failure gives -1; one bad file does not stop the rest from loading.
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0)
            ++added;
        else
            failed << file;
    }
    if (missing)
        *missing = failed.join(QStringLiteral(", "));
    return added;
}

} // namespace kv::data
