/*
 * Builds the about dialog, starts its song during construction and rolls the credits once the
 * window has been shown. Each timer tick runs frame(), which takes the next position from the
 * CreditScroller and asks the strip to repaint; the event filter turns the strip's paint event
 * into paintCredits(). Closing and destroying both go through Form_Unload, which ends the song and
 * the roll. StopScroll is the flag that keeps a finished roll from starting again.
 */
#include "frmabout.h"

#include "frmsong.h"
#include "twipscolor.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

// Measuring and painting both take the font from here; a difference between them would make the
// measured height wrong.
QFont creditsFont()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    f.setBold(true);
    return f;
}

// Shared by measuring and painting too: with word wrap, the height depends on where the lines
// break.
const int TextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

frmAbout::frmAbout(SongPlayer *player, DialogService *dialogs, QWidget *parent)
    : QDialog(parent), m_player(player), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral(" About Korvella"));
    setModal(true);
    setFixedSize(TwipsToPixels(6135), TwipsToPixels(4800));

    picScroll = new QWidget(this);
    picScroll->setObjectName(QStringLiteral("picScroll"));
    picScroll->setGeometry(TwipsToPixels(290), TwipsToPixels(2760), TwipsToPixels(5550),
                           TwipsToPixels(1215));
    // The strip is a plain QWidget, so its painting is done from this dialog's event filter
    // instead of a subclass.
    picScroll->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(width() - 96, height() - 38, 80, 28);
    connect(Command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);

    m_timer = new QTimer(this);
    // Qt's default coarse timer may shift its ticks by a few percent, which would show as uneven
    // movement.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(CreditScroller::FrameMs);
    connect(m_timer, &QTimer::timeout, this, &frmAbout::frame);

    Form_Load();
}

frmAbout::~frmAbout()
{
    // Covers a dialog deleted without having been closed; after a close, m_unloaded makes this
    // call do nothing.
    Form_Unload();
}

DialogService &frmAbout::dlg() const
{
    return m_dialogs ? *m_dialogs : dialogs();
}

QString frmAbout::CreditsText()
{
    return QStringLiteral(
        "Korvella\r\n"
        "Chord notation for guitar\r\n"
        "Version 1.03\r\n"
        "\r\n"
        "Finds the chord lines of a song, writes its chords in one spelling, adds a "
        "fingering diagram for each chord and changes the key.\r\n"
        "\r\n"
        "Built with Qt 6 and FluidSynth.\r\n"
        "Fingerings converted from chords-db (MIT licence).\r\n"
        "Letters of the diagram fonts from DejaVu Sans (Bitstream Vera licence).\r\n"
        "Sound font: TimGM6mb (GNU GPL 2).\r\n"
        "\r\n"
        "Now playing: Ode to Joy, by Ludwig van Beethoven (public domain).\r\n"
        "\r\n"
        "Thank you for playing!");
}

void frmAbout::Form_Load()
{
    // The song plays from a hidden tuner window that lists the song folder.
    m_song = std::make_unique<FrmSong>(FrmSong::AboutSong, m_player, m_dialogs);
    // The constructor of FrmSong has already listed the folder and chosen its first file, so there
    // is a path to play. With an empty folder SongExt is empty and no playback is tried.
    m_song->Play_Click();
}

void frmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once: an existing scroller keeps its position, and an
    // unloaded dialog starts no new roll. The zero timer lets the show event finish first, since
    // ScrollCredits may open a message box and close the dialog.
    if (!m_scroller && !StopScroll)
        QTimer::singleShot(0, this, &frmAbout::ScrollCredits);
}

void frmAbout::ScrollCredits()
{
    // The text enters just below the strip and rises one pixel a frame.
    const QFontMetrics metrics(creditsFont());
    // Only the width limits the text here; the result grows past the zero height to hold the
    // wrapped lines.
    const int height = metrics.boundingRect(QRect(0, 0, picScroll->width(), 0), TextFlags,
                                            CreditsText())
                           .height();
    if (height <= 0) {
        dlg().messageBox(QStringLiteral("Error scrolling text"), MsgButtons::OK,
                         MsgIcon::Exclamation);
        StopScroll = true;
        close();
        return;
    }
    // For example, a strip of 80 pixels and a text of 200 give positions 80 down to -200, so 281
    // frames or about 20 seconds a round.
    m_scroller.emplace(picScroll->height(), height);
    frame();
    m_timer->start();
}

void frmAbout::frame()
{
    // A deferred ScrollCredits that runs after unloading still starts the timer; its first tick
    // ends here.
    if (StopScroll || !m_scroller) {
        m_timer->stop();
        return;
    }
    // The scroller has already moved on when it returns, so the drawn position is kept apart.
    // Extra repaints then show the same frame and don't advance the roll.
    m_drawnAt = m_scroller->frame();
    picScroll->update();
}

void frmAbout::Command1_Click()
{
    close();
}

void frmAbout::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Unloading the tuner window closes the song.
    m_song.reset();
    StopScroll = true;
    m_timer->stop();
}

void frmAbout::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picScroll && event->type() == QEvent::Paint) {
        paintCredits();
        // True keeps the strip's own paint handler from running afterwards.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::paintCredits()
{
    QPainter p(picScroll);
    QLinearGradient g(0, 0, 0, picScroll->height());
    g.setColorAt(0, QColor(20, 30, 70));
    g.setColorAt(1, QColor(70, 20, 30));
    p.fillRect(picScroll->rect(), g);
    // Until ScrollCredits has run, the strip shows just its background.
    if (!m_scroller)
        return;
    p.setFont(creditsFont());
    p.setPen(Qt::white);
    p.drawText(QRect(0, m_drawnAt, picScroll->width(), m_scroller->textHeight()), TextFlags,
               CreditsText());
}

void frmAbout::paintEvent(QPaintEvent *)
{
    // The picture: the program's name over a fret board.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The bottom edge lies at 14 + TwipsToPixels(2760) - 26, which leaves 12 pixels above the
    // credits strip.
    const QRect pic(TwipsToPixels(290), 14, TwipsToPixels(5550), TwipsToPixels(2760) - 26);
    QLinearGradient g(pic.topLeft(), pic.bottomRight());
    g.setColorAt(0, QColor(24, 42, 86));
    g.setColorAt(1, QColor(92, 24, 30));
    p.fillRect(pic, g);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    // Six strings 8 pixels apart, each rising 20 pixels from left to right: the first goes from
    // 110 to 90 below the top, the last from 150 to 130.
    for (int s = 0; s < 6; ++s)
        p.drawLine(pic.left(), pic.top() + 110 + s * 8, pic.right(), pic.top() + 90 + s * 8);
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(pic.adjusted(18, 14, -18, -60), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Korvella"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(14);
    p.setFont(sub);
    p.setPen(QColor(255, 214, 120));
    p.drawText(pic.adjusted(20, 66, -18, -20), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Chord notation for guitar  -  Version 1.03"));
}
