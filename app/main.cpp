#include <QApplication>
#include <QMainWindow>
#include <QTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvella"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Chord Notation - Korvella"));
    w.setCentralWidget(new QTextEdit(&w));
    w.resize(900, 650);
    w.show();
    return app.exec();
}
