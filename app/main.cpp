// The program: one main window holding the document named on the command line, if any.

#include "appfolders.h"
#include "diagramfonts.h"
#include "form1.h"
#include "qtdialogs.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvella"));

    // Documents name the Windows fonts; these stand in for them with the same metrics.
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));

    // The chord-diagram fonts ship with the program's data and are known to it alone.
    QString missingFonts;
    if (kv::data::loadDiagramFonts(DataPath(QStringLiteral("fonts")), &missingFonts) < 34)
        qWarning("Chord-diagram fonts missing: %s", qPrintable(missingFonts));

    QtDialogService qtDialogs;
    setDialogs(&qtDialogs);

    Form1 w(&qtDialogs);
    qtDialogs.setParent(&w);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    w.setCommandLine(args.join(QLatin1Char(' ')));
    QObject::connect(&w, &Form1::EndProcess, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    w.show();
    w.Form_Load();
    const int rc = QApplication::exec();
    setDialogs(nullptr);
    return rc;
}
