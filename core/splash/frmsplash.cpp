/*
 * Builds and paints the start-up window and turns its two ways of ending into signals. The
 * constructor prepares the labels and a one-shot timer, the first showEvent starts that timer, and
 * its timeout sets m_ticked before ShowMainWindow goes out. A key press stops the timer, hides the
 * window and emits Unloaded with the negated m_ticked, so the receiver learns which came first.
 * The background is drawn by hand in paintEvent, with the two labels lying over it as transparent
 * children.
 */
#include "frmsplash.h"

#include "twipscolor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {

QFont labelFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

// One small chord box: six strings, four frets, a few dots.
void drawDiagram(QPainter &p, QPointF at, double scale, std::initializer_list<QPoint> dots)
{
    // Six strings leave five gaps of 10 units and the four frets are 12 units high, so at scale 1
    // the box is 50 by 48 pixels.
    const double w = 5 * 10 * scale, h = 4 * 12 * scale;
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2 * scale));
    for (int s = 0; s < 6; ++s)
        p.drawLine(at + QPointF(s * 10 * scale, 0), at + QPointF(s * 10 * scale, h));
    for (int f = 0; f <= 4; ++f)
        p.drawLine(at + QPointF(0, f * 12 * scale), at + QPointF(w, f * 12 * scale));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 120));
    // A dot's x is the string, counted from 0 at the left, and its y the fret, counted from 1.
    // Taking off half a fret puts it between two fret lines: {2, 2} at scale 1 lands 20 right of
    // and 18 below the corner.
    for (const QPoint &d : dots)
        p.drawEllipse(at + QPointF(d.x() * 10 * scale, (d.y() - 0.5) * 12 * scale), 3.6 * scale,
                      3.6 * scale);
    // The painter belongs to the caller, so the brush is put back; the pen stays at NoPen, and the
    // caller has to set its own before drawing on.
    p.setBrush(Qt::NoBrush);
}

} // namespace

frmSplash::frmSplash(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(TwipsToPixels(7035), TwipsToPixels(3960));
    setFocusPolicy(Qt::StrongFocus);

    Label2 = new QLabel(QStringLiteral("Version 1.03    -   Welcome"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("A chord-notation editor for guitarists"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    for (QLabel *l : {Label2, Label1}) {
        l->setFont(labelFont());
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Both labels hang from the bottom edge; 62 and 36 pixels up with a height of 22 leaves 4
    // pixels between them.
    Label2->setGeometry(24, height() - 62, width() - 48, 22);
    Label1->setGeometry(24, height() - 36, width() - 48, 22);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(TimerInterval);
    // A coarse timer may fire up to 5% early; the main window comes after the full 300 ms.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

    Form_Initialize();
}

void frmSplash::Form_Initialize()
{
    // The platform style is used as it is; there is no theme to apply.
}

// Runs at each showing, so the timer start is guarded twice: a showing after the tick must not ask
// for the main window again, and one during the wait must not restart it.
void frmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        // rect() starts at 0,0, so subtracting its centre from the area's centre gives the
        // window's top-left corner.
        move(area.center() - rect().center());
    }
    // The timer is enabled at design: it runs from the first showing on.
    if (!m_ticked && !Timer1->isActive())
        Timer1->start();
    // Key events go to the widget that holds the focus, so keyPressEvent depends on these two
    // calls.
    activateWindow();
    setFocus();
}

void frmSplash::Timer1_Timer()
{
    // The system's font smoothing and the browser's settings are left alone: the program
    // changes nothing outside itself.
    Timer1->stop();
    // Set before the signal, because directly connected slots run inside the emit and must already
    // find ticked() true.
    m_ticked = true;
    emit ShowMainWindow();
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    const bool before = !m_ticked;
    // Stopped before the window goes, or a pending tick would still ask for the main window after
    // the unload.
    Timer1->stop();
    hide();
    emit Unloaded(before);
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(24, 42, 86));
    g.setColorAt(1, QColor(92, 24, 30));
    p.fillRect(rect(), g);

    // A fret board's strings across the picture.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int s = 0; s < 6; ++s)
        p.drawLine(0, 150 + s * 9, width(), 120 + s * 9);

    drawDiagram(p, QPointF(width() - 190, 34), 1.0, {{1, 1}, {2, 2}, {3, 2}});
    drawDiagram(p, QPointF(width() - 110, 52), 1.0, {{3, 2}, {4, 3}, {5, 2}});

    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // The rectangle ends 196 pixels from the right edge, just short of the first diagram at 190.
    p.drawText(QRect(24, 34, width() - 220, 56), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Korvella"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(255, 214, 120));
    p.drawText(QRect(26, 92, width() - 220, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Chord notation for guitar"));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle's size, so
    // without the adjustment the right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
