#include "frmfscreen.h"

#include "editlines.h"
#include "frmfscreenb.h"
#include "fullscreenhost.h"
#include "linescroll.h"
#include "richtextbox.h"
#include "twipscolor.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

// The text boxes stand 120 twips in from the top left corner, as far from the right and
// bottom edges, so that no line or scroll bar runs off the screen.
constexpr int BoxInsetTwips = 120;

RichTextBox *makeBox(QWidget *parent, const char *name)
{
    auto *box = new RichTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Undo is the document's whole-text history, taken on each key release.
    box->setUndoRedoEnabled(false);
    return box;
}

} // namespace

frmFScreen::frmFScreen(std::unique_ptr<FullScreenHost> host, WholeSecondClock *clock, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_host(std::move(host))
{
    setObjectName(QStringLiteral("frmFScreen"));
    setWindowTitle(QStringLiteral("Korvella"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);

    FSRTB = makeBox(this, "FSRTB");
    kv::fullscreen::keepWholeLinesAtTop(*FSRTB);
    // Lies over FSRTB; shown until loading is over, so the copy-in counts as no edit.
    FSRTB2 = makeBox(this, "FSRTB2");

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, &frmFScreen::Timer1_Timer);

    connect(FSRTB, &RichTextBox::Change, this, &frmFScreen::FSRTB_Change);
    connect(FSRTB, &RichTextBox::Click, this, &frmFScreen::FSRTB_Click);
    connect(FSRTB, &RichTextBox::KeyUp, this, &frmFScreen::FSRTB_KeyUp);
    connect(FSRTB2, &RichTextBox::Change, this, &frmFScreen::FSRTB2_Change);
    connect(FSRTB2, &RichTextBox::KeyUp, this, &frmFScreen::FSRTB2_KeyUp);

    m_panel = new frmFScreenB(*this, clock);
}

frmFScreen::~frmFScreen() = default;

frmFScreen *frmFScreen::Enter(std::unique_ptr<FullScreenHost> host, QWidget *owner, WholeSecondClock *clock)
{
    auto *w = new frmFScreen(std::move(host), clock, owner);
    QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    w->setGeometry(screen->geometry());
    w->showFullScreen();
    w->Form_Load();

    RichTextBox &doc = w->host().documentBox();
    w->FSRTB->setTextRTF(doc.TextRTF());
    // One edit of the copy, in place: the user's clipboard is not the carrier.
    if (RemoveBlankLinesRtf(*w->FSRTB))
        w->host().Backup1();
    w->FSRTB->setSelStart(0);
    // The copy-in is not an edit to hand back.
    w->m_fsrtbChanged = false;
    return w;
}

void frmFScreen::Form_Load()
{
    Form_Resize();
    FSRTB->setSelStart(0);
    m_panel->showCentred();
    m_panel->Form_Load();
    Timer1->start();
}

void frmFScreen::Form_Resize()
{
    const int inset = TwipsToPixels(BoxInsetTwips);
    const QRect box(inset, inset, std::max(1, width() - 2 * inset), std::max(1, height() - 2 * inset));
    FSRTB->setGeometry(box);
    FSRTB2->setGeometry(box);
}

void frmFScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmFScreen::Timer1_Timer()
{
    Timer1->stop();
    FSRTB2->hide();
}

void frmFScreen::FSRTB_Change()
{
    m_fsrtbChanged = true;
    m_panel->showCaretLine(GetLineFromChar(*FSRTB, FSRTB->SelStart()) + 1);
    m_panel->setLB2(GetLineCount(*FSRTB));
}

void frmFScreen::FSRTB_Click()
{
    // A player clicks a line to read its number for the jump rules; a run stops there.
    m_panel->engine().stop();
    m_panel->showCaretLine(GetLineFromChar(*FSRTB, FSRTB->SelStart()) + 1);
    m_panel->setLB2(GetLineCount(*FSRTB));
}

void frmFScreen::FSRTB2_Change()
{
    m_fsrtb2Changed = true;
    m_panel->setLB3(GetLineCount(*FSRTB2));
}

void frmFScreen::FSRTB_KeyUp(int, Qt::KeyboardModifiers, bool autoRepeat)
{
    handBack(*FSRTB, m_fsrtbChanged, autoRepeat);
}

void frmFScreen::FSRTB2_KeyUp(int, Qt::KeyboardModifiers, bool autoRepeat)
{
    handBack(*FSRTB2, m_fsrtb2Changed, autoRepeat);
}

void frmFScreen::handBack(RichTextBox &box, bool &changed, bool autoRepeat)
{
    // Arrows, page keys and modifiers change nothing and take no snapshot.
    if (autoRepeat || !changed)
        return;
    changed = false;
    m_host->documentBox().setTextRTF(box.TextRTF());
    m_host->Backup1();
}

void frmFScreen::copyBox(RichTextBox &from, RichTextBox &to)
{
    bool &fromChanged = &from == FSRTB ? m_fsrtbChanged : m_fsrtb2Changed;
    bool &toChanged = &to == FSRTB ? m_fsrtbChanged : m_fsrtb2Changed;
    const bool pending = fromChanged;
    to.setText(QString());
    to.setTextRTF(from.TextRTF());
    // What the source had not yet handed to the document is the target's to hand back.
    toChanged = pending;
    fromChanged = false;
}

RichTextBox &frmFScreen::liveBox() const
{
    return reduced() ? *FSRTB2 : *FSRTB;
}

bool frmFScreen::reduced() const
{
    return !FSRTB2->isHidden() && !Timer1->isActive();
}

void frmFScreen::closeEvent(QCloseEvent *event)
{
    if (!m_panel->leaving())
        m_panel->Command7_Click();
    event->accept();
}
