// The program: the splash first, then one main window holding the document named on the
// command line, if any, or else the start-up document.

#include "appfolders.h"
#include "diagramfonts.h"
#include "form1.h"
#include "frmsplash.h"
#include "qtdialogs.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QStringList>

#include <memory>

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

    QStringList args = QApplication::arguments();
    args.removeFirst();

    // The splash's one tick creates and shows the main window, whose load hides the splash.
    frmSplash splash;
    std::unique_ptr<Form1> w;
    QObject::connect(&splash, &frmSplash::ShowMainWindow, &app, [&] {
        w = std::make_unique<Form1>(&qtDialogs);
        qtDialogs.setParent(w.get());
        w->setCommandLine(args.join(QLatin1Char(' ')));
        w->frmSplash = &splash;
        QObject::connect(w.get(), &Form1::EndProcess, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        // The window's design fills the screen's width: it opens maximized.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            w->setGeometry(screen->availableGeometry());
        w->showMaximized();
        w->Form_Load();
    });
    // A key in the splash before its tick ends the program: no window is left.
    QObject::connect(&splash, &frmSplash::Unloaded, &app, [](bool beforeMainWindow) {
        if (beforeMainWindow)
            QCoreApplication::quit();
    });
    splash.show();

    const int rc = QApplication::exec();
    qtDialogs.setParent(nullptr);
    w.reset();
    setDialogs(nullptr);
    return rc;
}
