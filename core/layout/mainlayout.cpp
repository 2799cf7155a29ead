/*
 * Computes the place and visibility of the window's controls without touching a widget.
 * computeLayout fills a result from the design table, lays the caller's current values over it,
 * then edits it step by step: document box, panel, search row, scroll-bar preset. The order
 * matters, since later steps read positions and visibility that earlier ones wrote. The Layout
 * helpers write through a reference into that same result.
 */
#include "mainlayout.h"

namespace kv::layout {

namespace {

// Rows stand in the order of the Control enum, which indexes the table; a change to one order
// needs the same change to the other.
struct DesignRow
{
    const char *name;
    Rect rect;
    bool visible;
};

// The window's design: left, top, width, height; shown at start.
constexpr std::array<DesignRow, ControlCount> kDesign = {{
    {"Fr1", {-92, -90, 9225, 100}, true},
    {"TB", {55, 45, 11000, 330}, true},
    {"rtftext", {0, 360, 15255, 8175}, true},
    {"Pct1", {0, 8500, 15255, 3640}, true},
    {"Picture1", {-10, 0, 7380, 3630}, true},
    {"Pct2", {7350, 0, 2050, 3630}, true},
    {"Pct3", {9390, 0, 5775, 3630}, true},
    {"Pct4", {0, 1320, 2175, 1575}, true},
    {"TS1", {90, 3000, 1850, 285}, true},
    {"Command1", {480, 800, 1350, 420}, true},
    {"GB13", {1730, 90, 255, 255}, true},
    {"GB14", {5040, 90, 255, 255}, false},
    {"Gb9", {100, 90, 255, 255}, false},
    {"GB10", {100, 90, 255, 255}, false},
    {"GB15", {80, 90, 255, 255}, false},
    {"GB7", {90, 90, 255, 255}, true},
    {"GB8", {1680, 90, 255, 255}, true},
}};

// The panel's small picture buttons, which the size presets shrink.
constexpr Control kSmallButtons[] = {GB7, GB8, Gb9, GB10, GB13, GB14, GB15};

// A size that the window system would refuse (negative) leaves the control as it was.
bool setWidth(Rect &r, double w)
{
    if (w < 0)
        return false;
    r.width = w;
    return true;
}

bool moveTo(Rect &r, const Rect &to)
{
    // Tested before the assignment, so a refused rectangle changes neither place nor size.
    if (to.width < 0 || to.height < 0)
        return false;
    r = to;
    return true;
}

struct Layout
{
    LayoutResult &r;
    Rect &at(Control c) { return r.rect[c]; }
    void show(Control c, bool on) { r.visible[c] = on; }

    void ApplyWideScreenButtons()
    {
        r.helpButtonVisible = true;
        show(GB7, false);
        show(GB8, false);
    }

    void LayoutSearchRow800()
    {
        at(TS1).left = 120;
        at(TS1).width = 2150;
        show(TS1, true);
        show(Command1, true);
        at(GB13).left = 2040;
    }

    void LayoutSearchRowExpanded()
    {
        at(TS1).width = 4190;
        at(GB13).left = 4080;
    }

    // Needs GB7's visibility settled: at 800 pixels ApplyWideScreenButtons has hidden it, so the
    // result is 510 whatever the input said.
    void PlaceFindChordButton() { at(Command1).left = r.visible[GB7] ? 350 : 510; }

    // The two presets for particular scroll-bar sizes; the offsets apply to the positions
    // just laid out, never to an earlier run's.
    void AdjustDictionaryButtons(double findShift, double findHeight, double findWidth,
                                 double buttonSide)
    {
        Rect &find = at(Command1);
        find.left += findShift;
        find.height = findHeight;
        find.width = findWidth;
        for (Control c : kSmallButtons)
            at(c).height = buttonSide;
        for (Control c : kSmallButtons)
            at(c).width = buttonSide;
        at(GB8).left = 1720;
        at(GB14).top -= 10;
        // Keeps GB14 at the right end of TS1: left 90, width 1850 and a side of 210 give 1750.
        at(GB14).left = at(TS1).left + at(TS1).width - buttonSide + 20;
    }
};

} // namespace

const char *controlName(Control c)
{
    return kDesign[c].name;
}

Rect designRect(Control c)
{
    return kDesign[c].rect;
}

bool designVisible(Control c)
{
    return kDesign[c].visible;
}

std::array<bool, ControlCount> LayoutInput::designVisibility()
{
    std::array<bool, ControlCount> v{};
    for (int c = 0; c < ControlCount; ++c)
        v[c] = kDesign[c].visible;
    return v;
}

LayoutResult computeLayout(const LayoutInput &in)
{
    LayoutResult r;
    for (int c = 0; c < ControlCount; ++c)
        r.rect[c] = kDesign[c].rect;
    r.visible = in.visible;
    r.helpButtonVisible = in.helpButtonVisible;
    r.rect[TB] = in.toolbar;
    r.rect[rtftext] = in.rtftextNow;
    r.rect[Pct3].left = in.pct3Left;
    r.rect[GB13].left = in.gb13Left;

    Layout l{r};
    Rect &doc = l.at(rtftext);
    Rect &panel = l.at(Pct1);
    const double w = in.clientWidth, h = in.clientHeight;
    const double px = in.screen.screenPixels;
    const bool maximized = in.windowState == WindowState::Maximized;

    // The document box, then the panel below it.
    bool sized = false;
    // A refused size, or a minimized window with the panel hidden, leaves doc at rtftextNow and
    // sized false. With the panel shown, a client height of 12000 gives 12000 - 500 - 3640 = 7860.
    if (in.panelShown)
        sized = moveTo(doc, {100, 100, w - 200, h - 500 - panel.height});
    else if (maximized)
        sized = moveTo(doc, {100, 100, w - 200, h - 500});
    else if (in.windowState == WindowState::Normal)
        sized = moveTo(doc, {100, 100, w - 200, h - 470});
    if (doc.width - 400 >= 0)
        r.rightMargin = doc.width - 400;
    // Replaces the top of 100 set above; the design toolbar gives 45 + 330 + 20 = 395. The panel's
    // top is derived from it next.
    doc.top = in.toolbar.top + in.toolbar.height + 20;
    panel.top = in.panelOpen ? doc.bottom() + 30 : doc.top;
    panel.left = doc.left;
    setWidth(panel, doc.width);
    setWidth(l.at(Fr1), doc.width + 500);

    // The search area by screen width and by where it stands against the grid.
    if (px == 800) {
        l.show(Gb9, true);
        l.ApplyWideScreenButtons();
        l.LayoutSearchRow800();
    }
    const Rect grid = l.at(Pct2);
    Rect &search = l.at(Pct3);
    // The search area covers the grid: GB10 takes the place of Gb9, even of the one just shown for
    // 800 pixels.
    if (search.left == grid.left) {
        l.show(Gb9, false);
        l.show(GB10, true);
        l.at(Command1).left = 1600;
    }
    if (grid.left + grid.width - 10 == search.left)
        l.PlaceFindChordButton();
    // Comes after the step that may show GB10, and overrides the TS1 width and GB13 place of the
    // 800-pixel row.
    if (r.visible[GB10])
        l.LayoutSearchRowExpanded();
    l.at(Pct4).left = l.at(Command1).left - 290;

    const double panelNeeds = 2 * doc.left + l.at(Picture1).width + grid.width;
    // Replaces the row laid out above. With a work area of 15360 and doc.left 100, panelNeeds is
    // 9630, so search is 5790 wide, entry 5540 wide at 105, examples at 1787.5 and Command1 at
    // 2037.5.
    if (px > 800) {
        l.show(GB14, true);
        l.ApplyWideScreenButtons();
        Rect &entry = l.at(TS1);
        Rect &examples = l.at(Pct4);
        setWidth(search, in.screen.workAreaWidth - panelNeeds + 60);
        setWidth(entry, search.width - 250);
        entry.left = (search.width - entry.width) / 2 - 20;
        examples.left = entry.left + entry.width / 2 - examples.width / 2;
        l.at(Command1).left = examples.left + 250;
        l.show(GB13, false);
        l.at(GB14).left = entry.left + entry.width - l.at(GB14).width + 10;
    }

    // Only a height computed in this run grows; a kept rtftextNow would gain 60 again each time a
    // result is fed back.
    if (maximized && !in.panelShown && sized)
        doc.height += 60;

    // The presets come last because they shift Command1 from its final place; their scroll-bar
    // sizes differ, so at most one applies.
    if (in.screen.scrollBarSize == 252)
        l.AdjustDictionaryButtons(120, 340, 1080, 210);
    if (in.screen.fontCount > 327 && in.screen.scrollBarSize == 240)
        l.AdjustDictionaryButtons(70, 280, 900, 170);

    // With panelNeeds at 9630 and the grid 2050 wide, a work area below 11680 is too narrow.
    r.tooNarrow = in.screen.workAreaWidth - panelNeeds < grid.width && px != 640;
    return r;
}

} // namespace kv::layout
