// Form1's layout: Form_Resize binds the computed layout (mainlayout.h) to the window's
// widgets. The panel's controls are looked up by their object names, so whichever of them
// exist are placed; the rest keep their computed place in Layout().

#include "form1.h"

#include "richtextbox.h"
#include "twipscolor.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <cmath>

using namespace kv::layout;

namespace {

int px(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}

double tw(int pixels)
{
    return double(PixelsToTwips(pixels));
}

// The controls that stand directly in the window; the others stand in their panel area.
bool inWindow(Control c)
{
    return c == Fr1 || c == TB || c == rtftext || c == Pct1;
}

// Where the window's inner area starts: under the menu bar.
int innerTop(const QMainWindow *w)
{
    const QWidget *menu = w->menuWidget();
    return menu && menu->isVisibleTo(w) ? menu->geometry().bottom() + 1 : 0;
}

} // namespace

kv::layout::ScreenMetrics Form1::ScreenMetrics() const
{
    if (m_screenOverride)
        return *m_screenOverride;
    kv::layout::ScreenMetrics m;
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        m.screenPixels = s->geometry().width();
        m.workAreaWidth = tw(s->availableGeometry().width());
    }
    m.scrollBarSize = tw(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    m.fontCount = int(QFontDatabase::families().size());
    return m;
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void Form1::Form_Resize()
{
    // The window's inner area in the design's sense starts under the menu bar and holds the
    // toolbar; the document box and the panel go inside the client widget below it.
    const int top = innerTop(this);
    LayoutInput in;
    in.clientWidth = tw(width());
    in.clientHeight = tw(height() - top);
    in.windowState = isMinimized()   ? WindowState::Minimized
                     : isMaximized() ? WindowState::Maximized
                                     : WindowState::Normal;
    in.screen = ScreenMetrics();
    in.toolbar = Rect{0, 0, 0, 0};
    if (auto *tb = findChild<QWidget *>(QStringLiteral("TB")); tb && !tb->isHidden()) {
        const QRect g(tb->mapTo(this, QPoint(0, 0)), tb->size());
        in.toolbar = Rect{tw(g.x()), tw(g.y() - top), tw(g.width()), tw(g.height())};
    }
    const QWidget *panel = findChild<QWidget *>(QStringLiteral("Pct1"));
    // Without a panel there is nothing to keep room for.
    in.panelShown = panel && !panel->isHidden();
    if (auto *dic = findChild<QAction *>(QStringLiteral("mnuEditDic")); dic && panel)
        in.panelOpen = !dic->isEnabled();
    else
        in.panelOpen = in.panelShown;
    const QRect doc(rtftext->mapTo(this, QPoint(0, 0)), rtftext->size());
    in.rtftextNow = Rect{tw(doc.x()), tw(doc.y() - top), tw(doc.width()), tw(doc.height())};
    in.pct3Left = SearchAreaLeft;
    if (m_roomTested) {
        in.visible = m_layout.visible;
        in.helpButtonVisible = m_layout.helpButtonVisible;
        in.gb13Left = m_layout.rect[kv::layout::GB13].left;
    }
    for (int c = kv::layout::Pct3; c < ControlCount; ++c)
        if (auto *w = findChild<QWidget *>(QString::fromLatin1(controlName(Control(c))))) {
            in.visible[c] = !w->isHidden();
            if (c == kv::layout::GB13)
                in.gb13Left = tw(w->x());
        }

    const LayoutResult r = computeLayout(in);
    m_layout = r;
    applyLayout(r);

    if (!m_roomTested) {
        m_roomTested = true;
        if (r.tooNarrow) {
            dlg().messageBox(QStringLiteral("The Korvella Editor doesn't work with this video "
                                            "settings  "),
                             MsgButtons::OK, MsgIcon::None, AppTitle);
            // Ends at once: no save prompt, the windows are not closed first.
            endProcess();
        }
    }
}

void Form1::applyLayout(const LayoutResult &r)
{
    const int top = innerTop(this);
    {
        // The document box is not redrawn while it moves.
        const bool updates = rtftext->updatesEnabled();
        rtftext->setUpdatesEnabled(false);
        for (int c = 0; c < ControlCount; ++c) {
            if (c == kv::layout::TB)
                continue; // the toolbar is read, not placed
            auto *w = c == kv::layout::rtftext ? rtftext
                                   : findChild<QWidget *>(QString::fromLatin1(controlName(Control(c))));
            if (!w || !w->parentWidget())
                continue;
            const Rect &g = r.rect[c];
            QPoint at(px(g.left), px(g.top));
            if (inWindow(Control(c)))
                at = w->parentWidget()->mapFrom(this, at + QPoint(0, top));
            w->setGeometry(QRect(at, QSize(std::max(0, px(g.width)), std::max(0, px(g.height)))));
            if (c >= kv::layout::Pct3)
                w->setVisible(r.visible[c]);
        }
        if (r.rightMargin)
            rtftext->setRightMargin(px(*r.rightMargin));
        rtftext->setUpdatesEnabled(updates);
    }
    setHelpButtonVisible(r.helpButtonVisible);
}

void Form1::setHelpButtonVisible(bool visible)
{
    // Toolbar button "Help", shown on screens 800 pixels wide or wider.
    if (QAction *help = TB_ButtonByKey(QStringLiteral("Help")))
        help->setVisible(visible);
}
