#include "diagramfonts.h"

#include <QDir>
#include <QFontDatabase>

namespace kv::data {

QString diagramFontName(int number)
{
    return QStringLiteral("Korvella %1").arg(number, 2, 10, QLatin1Char('0'));
}

bool isDiagramFontFamily(const QString &family)
{
    static const QLatin1String prefix("Korvella ");
    if (family.size() != prefix.size() + 2 || !family.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const QChar tens = family.at(prefix.size());
    const QChar units = family.at(prefix.size() + 1);
    if (tens < u'0' || tens > u'9' || units < u'0' || units > u'9')
        return false;
    const int number = (tens.unicode() - u'0') * 10 + (units.unicode() - u'0');
    return number >= 1 && number <= 34;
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
