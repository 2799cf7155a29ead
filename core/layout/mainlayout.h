#pragma once
// The main window's layout as a pure function: from the window's size and state, the screen
// metrics and the dictionary panel's arrangement to the place and visibility of the document
// box, the panel and the panel's controls. All lengths are twips (15 per pixel); fractions
// are kept, as the centring of the search row produces them.
//
// Every run starts from the controls' design geometry, so running it twice on the same input
// gives the same result. What the panel's own buttons change (which controls are shown, where
// the search area stands, where the search area's close button stands) comes in as input.

#include <array>
#include <optional>

namespace kv::layout {

struct Rect
{
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const Rect &) const = default;
};

// The controls the layout places, in the window (Fr1, TB, rtftext, Pct1), in the panel Pct1
// (Picture1, Pct2, Pct3), in the search area Pct3 (Pct4, TS1, Command1, GB13, GB14, Gb9,
// GB10, GB15) and in the grid area Pct2 (GB7, GB8).
enum Control {
    Fr1, TB, rtftext, Pct1, Picture1, Pct2, Pct3, Pct4, TS1, Command1,
    GB13, GB14, Gb9, GB10, GB15, GB7, GB8,
    ControlCount
};

// The control's object name, as the window's widgets carry it.
const char *controlName(Control c);

// Design geometry and start visibility.
Rect designRect(Control c);
bool designVisible(Control c);

enum class WindowState { Normal, Minimized, Maximized };

struct ScreenMetrics
{
    double screenPixels = 1024;    // screen width in twips / 15; fractions kept
    double workAreaWidth = 15360;  // desktop work area width, twips
    double scrollBarSize = 255;    // vertical scroll-bar width, twips
    int fontCount = 0;             // screen fonts installed
};

struct LayoutInput
{
    double clientWidth = 0, clientHeight = 0;   // the window's inner area
    WindowState windowState = WindowState::Normal;
    ScreenMetrics screen;
    bool panelShown = true;    // Pct1 visible
    bool panelOpen = true;     // the "Dictionary" menu item is disabled
    Rect toolbar = designRect(TB);
    Rect rtftextNow = designRect(rtftext);      // kept where a step cannot size it
    double pct3Left = designRect(Pct3).left;    // the panel's arrangement
    double gb13Left = designRect(GB13).left;
    std::array<bool, ControlCount> visible = designVisibility();
    bool helpButtonVisible = false;             // toolbar button "Help"

    static std::array<bool, ControlCount> designVisibility();
};

struct LayoutResult
{
    std::array<Rect, ControlCount> rect{};
    std::array<bool, ControlCount> visible{};
    bool helpButtonVisible = false;
    // The width at which the document's lines wrap; empty when it cannot be set (too small).
    std::optional<double> rightMargin;
    // The work area cannot hold the panel (and the screen is not 640 pixels wide).
    bool tooNarrow = false;
};

LayoutResult computeLayout(const LayoutInput &in);

// Where the search area stands, against the grid area.
inline constexpr double SearchOverGrid = 7350;          // Pct2's left edge
inline constexpr double SearchBesideGrid = 7350 + 2050 - 10;

} // namespace kv::layout
