/*
 * Builds the control panel of the full-screen presenter and ties it to the text boxes, the
 * auto-scroll engine and the two pop-ups. User actions go to the panel's model, and syncWidgets()
 * then copies the model's state back into the widgets. "Start" passes the model's settings to the
 * engine, which calls back here to hide the panel, scroll the text and update the pop-up, while
 * Timer1 drives its ticks. The end line has to be measured first, so Timer2 does that after
 * loading and again after "Update", which goes through Timer3. Leaving hands the live text to the
 * document and then discards the windows.
 */
#include "frmfscreenb.h"

#include "editlines.h"
#include "form3.h"
#include "frmfscreen.h"
#include "fullscreenhost.h"
#include "linescroll.h"
#include "richtextbox.h"
#include "twipscolor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

QFont labelFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    return f;
}

// Set on the whole dialog, so lists, buttons and check boxes inherit it; captions take labelFont()
// unless they are made with ownFont.
QFont panelFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8);
    return f;
}

// The captions were laid out for the narrow original font: runs of blanks leave room for the
// lists that stand over them. A wider stand-in font is made smaller until the caption fits
// its place, so that the words keep clear of the lists.
QFont fitted(QFont font, const QString &text, const QSize &room, bool wrap = false)
{
    // Captures font by reference, so each call measures the size the loop below has just set.
    // One-line text is checked by width, wrapped text by the height it needs at the room's width.
    const auto fits = [&] {
        const QFontMetricsF fm(font);
        if (!wrap)
            return fm.horizontalAdvance(text) <= room.width();
        return fm.boundingRect(QRectF(0, 0, room.width(), 1e6), Qt::TextWordWrap, text).height() <= room.height();
    };
    // Goes down in quarter points and stops at 6, so a caption of 8.25 takes at most nine steps.
    // At 6 the font is returned even if the text still does not fit.
    while (font.pointSizeF() > 6 && !fits())
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}

// A caption whose runs of blanks make room for the lists standing over it. Each stretch of
// words is drawn where the font puts it, or just past a list it would run under, so that no
// word hides behind a list whatever the font's widths. text() is the caption as it stands.
class GappedLabel : public QLabel
{
public:
    GappedLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}
    // The lists must come in left-to-right order: paintEvent() tests each stretch against them
    // once, in this order, so a stretch pushed past one list is checked only against those after
    // it.
    void setLists(const QList<QWidget *> &lists) { m_lists = lists; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Without lists there are no gaps to keep clear, and QLabel's own painting, with its
        // alignment and wrapping, does the work.
        if (m_lists.isEmpty()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.setFont(font());
        // Drawing the text by hand bypasses QLabel's greying, so the disabled colour is chosen
        // here; syncWidgets() disables the captions of rules that are not available.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const QFontMetricsF fm(font());
        const qreal baseline = (height() - fm.height()) / 2 + fm.ascent();
        const QString caption = text();
        // One or two blanks stay inside a stretch and three or more end it, so "Go up one line
        // after each", a long gap and "segund(s)" give two stretches.
        static const QRegularExpression stretch(QStringLiteral("\\S+(?: {1,2}\\S+)*"));
        qreal minX = 0;
        for (auto it = stretch.globalMatch(caption); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qreal w = fm.horizontalAdvance(m.captured());
            qreal x = std::max(fm.horizontalAdvance(caption.left(m.capturedStart())), minX);
            for (const QWidget *list : m_lists) {
                // The lists are siblings of this label, so their geometry is in the panel's
                // coordinates and has to be mapped into the label's before comparing.
                const QRect r(mapFromParent(list->geometry().topLeft()), list->size());
                // Keeps about three pixels clear on either side. For a list at x 100 that is 50
                // wide, right() is 149; a stretch at 120 that is 30 wide overlaps it and moves to
                // 153.
                if (x < r.right() + 3 && x + w > r.left() - 3)
                    x = r.right() + 4;
            }
            p.drawText(QPointF(x, baseline), m.captured());
            // The next stretch starts at least one blank after this one, so a stretch pushed to
            // the right also pushes its followers instead of being overdrawn.
            minX = x + w + fm.horizontalAdvance(QLatin1Char(' '));
        }
    }

private:
    QList<QWidget *> m_lists;
};

// Enabled lists are white, disabled ones take the button face.
void setListEnabled(QComboBox *box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette pal = box->palette();
    const QColor face = ColorFromBGR(SystemColorFlag | 0x0F, QGuiApplication::palette());
    const QColor back = enabled ? QColor(Qt::white) : face;
    // Qt picks the colour group by the widget's state, so all three get the same colour; otherwise
    // a list would change its look when the panel loses the focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, back);
        pal.setColor(g, QPalette::Button, back);
    }
    box->setPalette(pal);
}

// Refills the list only when its entries differ, since this runs for each list on every sync. The
// index is set after the refill because clear() drops the current entry; an index of -1 shows
// none.
void showList(QComboBox *box, const FullScreenPanelModel::List &list)
{
    bool same = box->count() == list.entries.size();
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == list.entries.at(i);
    if (!same) {
        box->clear();
        box->addItems(list.entries);
    }
    box->setCurrentIndex(list.index);
    setListEnabled(box, list.enabled);
}

} // namespace

// A null clock selects the panel's own one. The engine keeps references to the clock and to this
// panel as its view, so a clock passed in must outlive the panel.
frmFScreenB::frmFScreenB(frmFScreen &screen, WholeSecondClock *clock)
    : QDialog(&screen, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint),
      m_screen(screen), m_clock(clock ? *clock : static_cast<WholeSecondClock &>(m_ownClock)),
      m_engine(m_clock, *this)
{
    setObjectName(QStringLiteral("frmFScreenB"));
    setWindowTitle(Caption);
    setModal(false);
    setFont(panelFont());
    setFixedSize(TwipsToPixels(6465), TwipsToPixels(4785));

    // Not started here: the engine switches it on and off through timerEnabledChanged().
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The clock counts whole seconds; polled fifty times a second, each one shows on time.
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, &frmFScreenB::Timer1_Timer);
    // With a zero interval and single shot, a start queues one call for when control is back in
    // the event loop, so the handler never runs inside the code that starts it. Timer3 works the
    // same way.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(0);
    connect(Timer2, &QTimer::timeout, this, &frmFScreenB::Timer2_Timer);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setSingleShot(true);
    Timer3->setInterval(0);
    connect(Timer3, &QTimer::timeout, this, &frmFScreenB::Timer3_Timer);

    buildWidgets();
    // Measuring is due from the start: the text arrives before its first tick.
    Timer2->start();
}

frmFScreenB::~frmFScreenB() = default;

Form3 *frmFScreenB::popup() const
{
    return m_form3;
}

Form3b *frmFScreenB::enlargePopup() const
{
    return m_form3b;
}

// Creation order is also stacking order, later siblings lying on top: frames come before the
// captions inside them, and captions before the lists that stand in their gaps.
void frmFScreenB::buildWidgets()
{
    auto frame = [this](const QRect &r) {
        auto *g = new QGroupBox(this);
        g->setGeometry(r);
        return g;
    };
    auto label = [this](const char *name, const QString &text, const QRect &r, bool ownFont = false) {
        auto *l = new GappedLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        // The font is fitted once, to the text given here; a later setText() does not fit it
        // again.
        l->setFont(fitted(ownFont ? font() : labelFont(), text, r.size()));
        l->setGeometry(r);
        return l;
    };
    auto list = [this](const QString &name, const QRect &r) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->setGeometry(r);
        c->setMaxVisibleItems(20);
        return c;
    };
    auto button = [this](const char *name, const QString &text, const QRect &r) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(r);
        // Buttons in a QDialog are auto-default, and the focused one would then take the Enter
        // key; with this off, the default set in syncWidgets() holds.
        b->setAutoDefault(false);
        return b;
    };

    frame(TwipsToPixels(100, 40, 6210, 4580));
    frame(TwipsToPixels(260, 240, 3850, 600));
    auto *label5 = label("Label5", QStringLiteral("Go up one line after each                      segund(s)"), TwipsToPixels(420, 480, 3525, 195));
    Seconds = list(QStringLiteral("Seconds"), TwipsToPixels(2340, 430, 800, 315));
    label5->setLists({Seconds});

    frame(TwipsToPixels(260, 790, 3850, 1070));
    label("Label8", QStringLiteral("To go up lines manually:"), TwipsToPixels(700, 940, 1710, 195), true);
    label("Label9", QStringLiteral("Press (F1) to go up (1) one  line"), TwipsToPixels(700, 1165, 2280, 195));
    label("Label10", QStringLiteral("Press (F2) to go up (5) five lines"), TwipsToPixels(700, 1360, 2310, 195));
    label("Label11", QStringLiteral("Press (F3) to go up (10) ten lines"), TwipsToPixels(700, 1555, 2370, 195));

    frame(TwipsToPixels(240, 1810, 3850, 600));
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(TwipsToPixels(390, 2040, 200, 200).adjusted(0, 0, 4, 4));
    auto *label4 = label("Label4", QStringLiteral("Repeat the whole text                   time(s)"), TwipsToPixels(710, 2060, 2970, 195));
    Seconds3 = list(QStringLiteral("Seconds3"), TwipsToPixels(2410, 2010, 680, 315));
    label4->setLists({Seconds3});

    frame(TwipsToPixels(4180, 230, 1980, 1355));
    Command4 = button("Command4", QStringLiteral("Start"), TwipsToPixels(4440, 420, 1460, 330));
    // "Start" and "Update" occupy the same place; syncWidgets() shows or hides each by the model's
    // flags.
    Command6 = button("Command6", QStringLiteral("Update"), TwipsToPixels(4440, 420, 1455, 330));
    Command8 = button("Command8", QStringLiteral("Reduce"), TwipsToPixels(4440, 780, 1460, 330));
    Command7 = button("Command7", QStringLiteral("Exit"), TwipsToPixels(4440, 1140, 1460, 330));

    frame(TwipsToPixels(4180, 1550, 1980, 880));
    // Made without the label helper, which fits text to a single line; this caption wraps, so it
    // is fitted by height.
    auto *caretCaption = new QLabel(QStringLiteral("The cursor is in the line number:"), this);
    caretCaption->setObjectName(QStringLiteral("Label19"));
    caretCaption->setGeometry(TwipsToPixels(4620, 1670, 1215, 375));
    caretCaption->setFont(fitted(labelFont(), caretCaption->text(), caretCaption->size(), true));
    caretCaption->setWordWrap(true);
    // An empty label in the Base colour forms the field behind Text1, which is created after it
    // and so lies on top.
    QLabel *caretBox = label("Label24", QString(), TwipsToPixels(4690, 2105, 975, 240));
    caretBox->setAutoFillBackground(true);
    QPalette boxPal = caretBox->palette();
    boxPal.setColor(QPalette::Window, boxPal.color(QPalette::Base));
    caretBox->setPalette(boxPal);
    Text1 = label("Text1", QStringLiteral("000"), TwipsToPixels(5050, 2135, 270, 195).adjusted(0, 0, 8, 0), true);
    Text1->setAutoFillBackground(true);
    QPalette textPal = Text1->palette();
    textPal.setColor(QPalette::Window, Qt::white);
    Text1->setPalette(textPal);

    frame(TwipsToPixels(260, 2400, 5900, 2050));
    // Each rule is a row 360 twips below the one before and uses three lists: CB(i) for the
    // from-line, CB(i + 5) for the to-line and CB(i + 10) for the times. Rule 3 thus has CB3, CB8
    // and CB13, with its lists at 2600 + 720 = 3320 twips. The arrays are indexed from 1, like the
    // object names.
    for (int i = 1; i <= FullScreenPanelModel::RuleCount; ++i) {
        const int dy = 360 * (i - 1);
        // The buffer behind qPrintable() lives until the end of this statement; the helper has
        // copied the name into a QString by then.
        GappedLabel *lk = label(qPrintable(QStringLiteral("LK%1").arg(i)),
                                QStringLiteral("Jump from the line                      to the line                                        time(s)"),
                                TwipsToPixels(660, 2640 + dy, 5325, 195));
        LK[size_t(i)] = lk;
        auto *ck = new QCheckBox(this);
        ck->setObjectName(QStringLiteral("CK%1").arg(i));
        ck->setGeometry(TwipsToPixels(390, 2610 + dy, 250, 250));
        CK[size_t(i)] = ck;
        CB[size_t(i)] = list(QStringLiteral("CB%1").arg(i), TwipsToPixels(2070, 2600 + dy, 800, 315));
        CB[size_t(i + 5)] = list(QStringLiteral("CB%1").arg(i + 5), TwipsToPixels(3780, 2600 + dy, 800, 315));
        CB[size_t(i + 10)] = list(QStringLiteral("CB%1").arg(i + 10), TwipsToPixels(4690, 2600 + dy, 670, 315));
        lk->setLists({CB[size_t(i)], CB[size_t(i + 5)], CB[size_t(i + 10)]});
    }

    // The user's own choices run the reactions; values set from code run them through the
    // model, which calls them explicitly.
    connect(Seconds, &QComboBox::activated, this, [this](int i) {
        m_model.chooseSeconds(i);
        syncWidgets();
    });
    connect(Seconds3, &QComboBox::activated, this, [this](int i) {
        m_model.choosePasses(i);
        syncWidgets();
    });
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
        m_model.clickCheck1(on);
        syncWidgets();
    });
    for (int i = 1; i <= FullScreenPanelModel::RuleCount; ++i) {
        // i is captured by value, because the slot runs long after the loop variable is gone.
        connect(CK[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            m_model.clickCK(i, on);
            syncWidgets();
        });
    }
    for (int i = 1; i <= FullScreenPanelModel::ListCount; ++i) {
        connect(CB[size_t(i)], &QComboBox::activated, this, [this, i](int index) {
            m_model.chooseCB(i, index);
            syncWidgets();
        });
    }
    connect(Command4, &QPushButton::clicked, this, &frmFScreenB::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &frmFScreenB::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmFScreenB::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmFScreenB::Command8_Click);

    syncWidgets();
}

// Copies in one direction, from model to widgets, and has to follow any change to the model that
// other widgets may show. It starts no loop: setChecked() does not emit clicked, and
// setCurrentIndex() does not emit activated, the signals buildWidgets() connects.
void frmFScreenB::syncWidgets()
{
    showList(Seconds, m_model.Seconds());
    showList(Seconds3, m_model.Seconds3());
    Check1->setChecked(m_model.Check1());
    for (int i = 1; i <= FullScreenPanelModel::RuleCount; ++i) {
        const FullScreenPanelModel::Check &ck = m_model.CK(i);
        CK[size_t(i)]->setChecked(ck.checked);
        CK[size_t(i)]->setEnabled(ck.enabled);
        LK[size_t(i)]->setEnabled(m_model.LKEnabled(i));
    }
    for (int i = 1; i <= FullScreenPanelModel::ListCount; ++i)
        showList(CB[size_t(i)], m_model.CB(i));
    Command4->setVisible(m_model.startVisible());
    Command6->setVisible(m_model.updateVisible());
    Command4->setDefault(m_model.startIsDefault());
    Command6->setDefault(!m_model.startIsDefault());
    Text1->setText(m_model.Text1());
}

// frmFScreen calls this before Enter() copies the text in, so the end line cannot be measured yet;
// the Timer2 call queued by the constructor does that later.
void frmFScreenB::Form_Load()
{
    m_model.Form_Load();
    m_clock.Reset();
    syncWidgets();
}

void frmFScreenB::Timer2_Timer()
{
    Timer2->stop();
    RichTextBox &box = *m_screen.FSRTB;
    // The top line with the text scrolled to its end, as the box itself shows it there.
    const int firstAtEnd = kv::fullscreen::lastPageTopLine(box);
    m_model.measured(firstAtEnd);
    // From index 2 upwards the text is put back with its first line at the top, ready for a run.
    if (firstAtEnd - 1 > 0)
        kv::fullscreen::putLineAtTop(box, 0);
    syncWidgets();
}

// Second step of "Update": the model reacts, the clock starts afresh, and Timer2 is queued to
// measure the end line anew.
void frmFScreenB::Timer3_Timer()
{
    Timer3->stop();
    m_model.Timer3_Timer();
    m_clock.Reset();
    Timer2->start();
    syncWidgets();
}

void frmFScreenB::Command6_Click()
{
    // Although started first, Timer3 cannot fire until this handler has returned, so the model's
    // Command6_Click() always comes before its Timer3_Timer().
    Timer3->start();
    m_model.Command6_Click();
    syncWidgets();
}

// Called on each change of and click in FSRTB, but passes on only a count that differs from the
// last. The model also learns whether FSRTB2 is hidden, which it is not during loading or in the
// reduced view, and whether a measurement is still pending.
void frmFScreenB::setLB2(int lines)
{
    if (lines == m_LB2)
        return;
    m_LB2 = lines;
    m_model.LB2_Change(m_screen.FSRTB2->isHidden(), Timer2->isActive());
    syncWidgets();
}

void frmFScreenB::setLB3(int lines)
{
    if (lines == m_LB3)
        return;
    m_LB3 = lines;
    // The panel's hidden state tells the two sources apart: Command8_Click() copies the text while
    // the panel is still shown, whereas edits in the reduced view come while it is hidden.
    m_model.LB3_Change(isHidden());
    syncWidgets();
}

// Updates Text1 alone instead of running a full sync, because this is called on every edit and
// click in the text.
void frmFScreenB::showCaretLine(int line)
{
    m_model.setCaretLine(line);
    Text1->setText(m_model.Text1());
}

void frmFScreenB::Command4_Click()
{
    // A refused start leaves the panel up, since hiding it is left to runStarted().
    m_engine.start(m_model.settings());
}

void frmFScreenB::Timer1_Timer()
{
    m_engine.tick();
}

void frmFScreenB::Command8_Click()
{
    // Has to come before hide(), so that a line count reported during the copy reaches setLB3()
    // with the panel still shown.
    m_screen.copyBox(*m_screen.FSRTB, *m_screen.FSRTB2);
    m_screen.FSRTB2->show();
    m_screen.FSRTB2->raise();
    hide();
    m_form3b = new Form3b(*this, &m_screen);
    placePopup(m_form3b);
    m_form3b->show();
}

void frmFScreenB::Enlarge()
{
    // Copied back while FSRTB2 is still shown, so that setLB2() does not report this change of
    // FSRTB as one made with the copy hidden.
    m_screen.copyBox(*m_screen.FSRTB2, *m_screen.FSRTB);
    m_screen.FSRTB2->hide();
    m_engine.BackPause();
    if (m_form3b) {
        m_form3b->hide();
        // Deletion is deferred because this is called from the pop-up's own click or close
        // handler, which still has to return into the object.
        m_form3b->deleteLater();
    }
}

void frmFScreenB::Return()
{
    m_engine.BackPause();
    if (m_form3) {
        m_form3->hide();
        // Deferred as in Enlarge(): Form3's handler is still running when it calls this.
        m_form3->deleteLater();
    }
}

void frmFScreenB::Command7_Click()
{
    if (m_leaving)
        return;
    // Set before anything else, so that a close event arriving during the steps below does not
    // start them again and backToPanel() does not bring the panel up.
    m_leaving = true;
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();

    // The document takes whichever box holds the live text; a text that differs marks the
    // document changed, with no snapshot.
    FullScreenHost &host = m_screen.host();
    RichTextBox &doc = host.documentBox();
    // Read while the boxes still stand as the user left them, since liveBox() chooses by whether
    // FSRTB2 is hidden. The blank lines removed in Enter() also reach the document here if no key
    // release has handed the text back.
    const QString text = m_screen.liveBox().TextRTF();
    if (text != doc.TextRTF()) {
        doc.setTextRTF(text);
        host.markChangedWithoutSnapshot();
    }

    // Deleted at once, unlike in Return() and Enlarge(): the pop-ups' handlers call those two and
    // not this routine.
    delete m_form3;
    delete m_form3b;
    hide();
    m_screen.hide();
    host.returnToEditor();
    host.fullScreenClosed();
    // Comes last because frmFScreen owns the host used above and is the parent of this panel. It
    // is deferred because slots and close events of both windows lead here.
    m_screen.deleteLater();
}

// Esc counts as "Exit". QDialog's own reject() would only hide the panel and leave the full-screen
// window without its controls.
void frmFScreenB::reject()
{
    Command7_Click();
}

void frmFScreenB::closeEvent(QCloseEvent *event)
{
    Command7_Click();
    event->accept();
}

void frmFScreenB::placePopup(QWidget *popup) const
{
    QScreen *screen = m_screen.screen() ? m_screen.screen() : QGuiApplication::primaryScreen();
    const QRect g = screen->geometry();
    // The size has to be settled before the frame is read for the vertical centring.
    popup->adjustSize();
    const QSize frame = popup->frameGeometry().size();
    // The left edge stands a quarter of the screen's width from the right: on a screen 1920 wide
    // at x 0, that is 1920 - 480 = 1440.
    popup->move(g.x() + g.width() - g.width() / 4, g.y() + (g.height() - frame.height()) / 2);
}

// --- the engine's view ---------------------------------------------------------------

int frmFScreenB::displayLineCount() const
{
    return GetLineCount(*m_screen.FSRTB);
}

void frmFScreenB::scrollLineToTop(int line)
{
    kv::fullscreen::putLineAtTop(*m_screen.FSRTB, line - 1);
}

void frmFScreenB::showLastPage()
{
    RichTextBox &box = *m_screen.FSRTB;
    // Measured afresh instead of taken from the model, so it fits the text and layout as they are
    // now.
    kv::fullscreen::putLineAtTop(box, kv::fullscreen::lastPageTopLine(box));
}

void frmFScreenB::runStarted()
{
    hide();
    // Owned by the full-screen window, because a pop-up owned by the panel would depend on a
    // window that has just been hidden.
    m_form3 = new Form3(*this, m_engine, &m_screen);
    placePopup(m_form3);
    m_form3->show();
    // Fetches the caption and button states, as changes the engine reported before the pop-up
    // existed had nowhere to go.
    m_form3->sync();
}

void frmFScreenB::captionChanged(const QString &caption)
{
    if (m_form3)
        m_form3->setWindowTitle(caption);
}

void frmFScreenB::popupButtonsChanged()
{
    if (m_form3)
        m_form3->sync();
}

void frmFScreenB::backToPanel()
{
    // During exit the panel has to stay hidden, or it would appear over the editor.
    if (!m_leaving)
        showCentred();
}

void frmFScreenB::showCentred()
{
    // Shown again after a run or the reduced view, the panel comes back where it was, in the
    // middle of the screen (a window manager may otherwise place it anew).
    QScreen *screen = m_screen.screen() ? m_screen.screen() : QGuiApplication::primaryScreen();
    const QRect g = screen->geometry();
    const QSize frame = frameGeometry().size();
    move(g.x() + (g.width() - frame.width()) / 2, g.y() + (g.height() - frame.height()) / 2);
    show();
}

// Timer1 is what calls tick(), so while it is stopped no deadline is checked and the text does not
// advance by the clock.
void frmFScreenB::timerEnabledChanged(bool on)
{
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}
