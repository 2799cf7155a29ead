// The main window's layout against the numbers of its design: screens of 640, 800 and 1024
// pixels, the room test's threshold, the two scroll-bar presets, the panel shown and hidden.

#include "mainlayout.h"

#include <QTest>

using namespace kv::layout;

// Registering both types lets a QVariant hold them, which is how addColumn and QFETCH carry a
// row's values. The macro specialises a Qt template, so it has to stand at global scope, outside
// the anonymous namespace.
Q_DECLARE_METATYPE(kv::layout::LayoutInput)
Q_DECLARE_METATYPE(kv::layout::WindowState)

namespace {

// Lengths are in twips at 15 to the pixel, so 1024 pixels go with a full work area of 15360 and
// 800 with 12000. The client area stays 15000 by 9000 whatever the screen, so a row varies the
// screen alone. The defaults 255 and 100 select neither scroll-bar preset.
LayoutInput screen(double pixels, double workArea, double scrollBar = 255, int fonts = 100)
{
    LayoutInput in;
    in.clientWidth = 15000;
    in.clientHeight = 9000;
    in.screen = {pixels, workArea, scrollBar, fonts};
    return in;
}

// Feeds a result back as the next run's state, as the window would hold it.
LayoutInput again(LayoutInput in, const LayoutResult &r)
{
    // Just these five values are carried over. The client size, screen, window state and panel
    // flags stay as the caller set them.
    in.rtftextNow = r.rect[rtftext];
    in.visible = r.visible;
    in.helpButtonVisible = r.helpButtonVisible;
    in.pct3Left = r.rect[Pct3].left;
    in.gb13Left = r.rect[GB13].left;
    return in;
}

} // namespace

// A test function with a _data twin runs once for each row of it. The tests fill a LayoutInput,
// call computeLayout and read the LayoutResult it returns, so no window has to exist.
class TestMainLayout : public QObject
{
    Q_OBJECT
private slots:
    void searchRowByScreenWidth_data();
    void searchRowByScreenWidth();
    void roomTest_data();
    void roomTest();
    void documentAndPanel_data();
    void documentAndPanel();
    void scrollBarPresets_data();
    void scrollBarPresets();
    void searchAreaOverTheGrid();
    void runningTwiceGivesTheSameResult_data();
    void runningTwiceGivesTheSameResult();
    void tooSmallWindowKeepsTheDocumentBox();
};

void TestMainLayout::searchRowByScreenWidth_data()
{
    QTest::addColumn<LayoutInput>("in");
    // On the wide rows the search width is the work area less 9570: 15360 gives 5790, 13860 gives
    // 4290 and 12006 gives 2436. On the other rows it is 5775.
    QTest::addColumn<double>("searchWidth");
    QTest::addColumn<double>("entryLeft");
    // The wide rows leave 250 of the search width free beside the entry box: 5790 - 250 = 5540.
    QTest::addColumn<double>("entryWidth");
    QTest::addColumn<double>("examplesLeft");
    // On the wide rows findLeft is half the search width less 857.5, so 5790 / 2 - 857.5 = 2037.5,
    // and examplesLeft lies 250 further left. On the other rows that distance is 290.
    QTest::addColumn<double>("findLeft");
    QTest::addColumn<double>("closeLeft");   // the shown close button's left: GB14 or GB13
    QTest::addColumn<bool>("wide");          // GB14 instead of GB13
    QTest::addColumn<bool>("gridButtons");   // GB7 and GB8
    QTest::addColumn<bool>("expandButton");  // Gb9
    QTest::addColumn<bool>("helpButton");

    // 1024 pixels, taskbar at the bottom: the work area is the whole width.
    QTest::newRow("1024") << screen(1024, 15360) << 5790.0 << 105.0 << 5540.0 << 1787.5
                          << 2037.5 << 5400.0 << true << false << false << true;
    // A taskbar docked at the side narrows the work area, and so the search area.
    QTest::newRow("1024, side taskbar") << screen(1024, 13860) << 4290.0 << 105.0 << 4040.0
                                        << 1037.5 << 1287.5 << 3900.0 << true << false
                                        << false << true;
    // Exactly 800 pixels has its own arrangement: the expand button replaces the grid buttons, and
    // the entry box is 2150 wide instead of the 1850 of the narrower rows.
    QTest::newRow("800") << screen(800, 12000) << 5775.0 << 120.0 << 2150.0 << 220.0 << 510.0
                         << 2040.0 << false << false << true << true;
    // Narrower than 800 pixels with room enough: the design arrangement stays.
    QTest::newRow("780") << screen(780, 11700) << 5775.0 << 90.0 << 1850.0 << 60.0 << 350.0
                         << 1730.0 << false << true << false << false;
    QTest::newRow("640") << screen(640, 9600) << 5775.0 << 90.0 << 1850.0 << 60.0 << 350.0
                         << 1730.0 << false << true << false << false;
    // Screen pixels keep their fraction: 800.4 is wider than 800, not 800.
    QTest::newRow("800.4") << screen(800.4, 12006) << 2436.0 << 105.0 << 2186.0 << 110.5
                           << 360.5 << 2046.0 << true << false << false << true;
}

void TestMainLayout::searchRowByScreenWidth()
{
    QFETCH(LayoutInput, in);
    const LayoutResult r = computeLayout(in);
    // QTEST compares with the column of that name in the current row. A column is fetched into a
    // variable where the code needs the value itself, as with wide below.
    QTEST(r.rect[Pct3].width, "searchWidth");
    QTEST(r.rect[TS1].left, "entryLeft");
    QTEST(r.rect[TS1].width, "entryWidth");
    QTEST(r.rect[Pct4].left, "examplesLeft");
    QTEST(r.rect[Command1].left, "findLeft");
    QFETCH(bool, wide);
    // GB14 and GB13 are alternatives: a row shows one and hides the other, and the position check
    // below reads the one that is shown.
    QCOMPARE(r.visible[GB14], wide);
    QCOMPARE(r.visible[GB13], !wide);
    QTEST(r.rect[wide ? GB14 : GB13].left, "closeLeft");
    QTEST(r.visible[GB7], "gridButtons");
    QTEST(r.visible[GB8], "gridButtons");
    QTEST(r.visible[Gb9], "expandButton");
    QTEST(r.helpButtonVisible, "helpButton");
    QVERIFY(r.visible[TS1]);
    QVERIFY(r.visible[Command1]);
    // Every row here also has to pass the room test: 780 pixels bring 11700 twips, 20 above the
    // limit, while 640 pixels pass as the exempt width.
    QVERIFY(!r.tooNarrow);
    // The fixed blocks of the panel never move.
    QCOMPARE(r.rect[Pct2], designRect(Pct2));
    QCOMPARE(r.rect[Picture1], designRect(Picture1));
}

void TestMainLayout::roomTest_data()
{
    QTest::addColumn<double>("pixels");
    QTest::addColumn<double>("workArea");
    QTest::addColumn<bool>("tooNarrow");

    // Two neighbouring values pin the limit: 11679 is refused and 11680 accepted. The pixels are
    // the twips divided by 15 and rounded, 11680 / 15 being about 778.7.
    QTest::newRow("11679 twips") << 778.6 << 11679.0 << true;
    QTest::newRow("11680 twips") << 778.7 << 11680.0 << false;
    QTest::newRow("720 pixels") << 720.0 << 10800.0 << true;
    QTest::newRow("640 pixels never refused") << 640.0 << 9600.0 << false;
    // Half a pixel more ends the exemption, although 9607.5 twips is more room than the accepted
    // 9600.
    QTest::newRow("640.5 pixels refused") << 640.5 << 9607.5 << true;
    // The work area decides here, not the pixel count: 11000 is below 11680.
    QTest::newRow("1024 with a wide side taskbar") << 1024.0 << 11000.0 << true;
    QTest::newRow("1024") << 1024.0 << 15360.0 << false;
}

void TestMainLayout::roomTest()
{
    QFETCH(double, pixels);
    QFETCH(double, workArea);
    QTEST(computeLayout(screen(pixels, workArea)).tooNarrow, "tooNarrow");
}

void TestMainLayout::documentAndPanel_data()
{
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<WindowState>("state");
    QTest::addColumn<double>("docHeight");

    // Client 15000 x 9000; the document box starts under the toolbar (45 + 330 + 20).
    QTest::newRow("panel shown") << true << WindowState::Normal << 9000.0 - 500 - 3640;
    // Maximizing changes nothing while the panel is shown; both rows expect 4860.
    QTest::newRow("panel shown, maximized") << true << WindowState::Maximized
                                            << 9000.0 - 500 - 3640;
    QTest::newRow("panel hidden") << false << WindowState::Normal << 9000.0 - 470;
    // Maximized: 500 less, then 60 more, so 30 taller than a normal window's.
    QTest::newRow("panel hidden, maximized") << false << WindowState::Maximized
                                             << 9000.0 - 440;
}

void TestMainLayout::documentAndPanel()
{
    QFETCH(bool, panelShown);
    QFETCH(WindowState, state);
    LayoutInput in = screen(1024, 15360);
    // Both panel flags are set alike, so the rows cover fully shown and fully hidden, not a
    // mixture.
    in.panelShown = in.panelOpen = panelShown;
    in.windowState = state;
    const LayoutResult r = computeLayout(in);
    const Rect doc = r.rect[rtftext], panel = r.rect[Pct1];

    QCOMPARE(doc.left, 100.0);
    QCOMPARE(doc.top, 395.0);
    // The box leaves 100 twips free on each side, 15000 - 200 = 14800, and the wrap width is 400
    // less again, 14400.
    QCOMPARE(doc.width, 14800.0);
    QTEST(doc.height, "docHeight");
    QCOMPARE(r.rightMargin, std::optional<double>(14400));
    QCOMPARE(panel.left, doc.left);
    QCOMPARE(panel.width, doc.width);
    QCOMPARE(panel.height, 3640.0);
    QCOMPARE(r.rect[Fr1].width, 15300.0);
    if (panelShown) {
        // With the panel shown its top is 395 + 4860 + 30 = 5285 and its bottom 8925, which leaves
        // 75 twips of the client area.
        QCOMPARE(panel.top, doc.bottom() + 30);
        QVERIFY(panel.bottom() <= in.clientHeight);
    } else {
        // A hidden panel still gets its width and height, but its top is put at the document's own
        // 395.
        QCOMPARE(panel.top, doc.top);
    }
}

void TestMainLayout::scrollBarPresets_data()
{
    QTest::addColumn<double>("scrollBar");
    QTest::addColumn<int>("fonts");
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("findWidth");
    QTest::addColumn<double>("findHeight");
    QTest::addColumn<double>("findShift");

    // A scroll bar of 252 selects its preset even at 100 fonts, whereas 240 needs at least 328.
    // With 255 even 1000 fonts change nothing.
    QTest::newRow("252") << 252.0 << 100 << 210.0 << 1080.0 << 340.0 << 120.0;
    QTest::newRow("240, 328 fonts") << 240.0 << 328 << 170.0 << 900.0 << 280.0 << 70.0;
    QTest::newRow("240, 327 fonts") << 240.0 << 327 << 255.0 << 1350.0 << 420.0 << 0.0;
    QTest::newRow("255") << 255.0 << 1000 << 255.0 << 1350.0 << 420.0 << 0.0;
}

void TestMainLayout::scrollBarPresets()
{
    QFETCH(double, scrollBar);
    QFETCH(int, fonts);
    QFETCH(double, side);
    QFETCH(double, findShift);
    const LayoutResult r = computeLayout(screen(1024, 15360, scrollBar, fonts));
    for (Control c : {GB7, GB8, Gb9, GB10, GB13, GB14, GB15}) {
        QCOMPARE(r.rect[c].width, side);
        QCOMPARE(r.rect[c].height, side);
    }
    QTEST(r.rect[Command1].width, "findWidth");
    QTEST(r.rect[Command1].height, "findHeight");
    QCOMPARE(r.rect[Command1].left, 2037.5 + findShift);
    // A shift of 0 occurs just in the rows without a preset, so it doubles as the marker. With a
    // side of 210, GB14 is expected at 5645 - 210 + 20 = 5455.
    const bool preset = findShift != 0;
    QCOMPARE(r.rect[GB8].left, preset ? 1720.0 : 1680.0);
    QCOMPARE(r.rect[GB14].top, preset ? 80.0 : 90.0);
    // GB14 at the entry box's right end (entry 105 + 5540).
    QCOMPARE(r.rect[GB14].left, preset ? 5645.0 - side + 20 : 5400.0);
}

void TestMainLayout::searchAreaOverTheGrid()
{
    // The search area moved over the grid ("Expand Window"), on an 800-pixel screen.
    LayoutInput in = screen(800, 12000);
    in.pct3Left = SearchOverGrid;
    // Gb9 starts as visible, so finding it hidden afterwards shows that the run switched it off.
    in.visible[Gb9] = true;
    const LayoutResult r = computeLayout(in);
    QVERIFY(!r.visible[Gb9]);
    QVERIFY(r.visible[GB10]);
    QCOMPARE(r.rect[Command1].left, 1600.0);
    QCOMPARE(r.rect[Pct4].left, 1310.0);
    // Against the ordinary 800-pixel row the entry box gains 2040, from 2150 to 4190, and GB13
    // moves right by the same 2040, from 2040 to 4080.
    QCOMPARE(r.rect[TS1].width, 4190.0);
    QCOMPARE(r.rect[GB13].left, 4080.0);
    QCOMPARE(r.rect[Pct3].left, SearchOverGrid);

    // Shown from the grid area (one twip off) it stands at neither tested position.
    in.pct3Left = SearchOverGrid + 1;
    const LayoutResult r2 = computeLayout(in);
    QVERIFY(r2.visible[Gb9]);
    QVERIFY(!r2.visible[GB10]);
    // The position is compared exactly: one twip off, Command1 keeps its design place and goes
    // neither to 1600 nor to 510.
    QCOMPARE(r2.rect[Command1].left, designRect(Command1).left);
}

void TestMainLayout::runningTwiceGivesTheSameResult_data()
{
    QTest::addColumn<LayoutInput>("in");
    QTest::newRow("1024") << screen(1024, 15360);
    QTest::newRow("1024, 252") << screen(1024, 15360, 252);
    QTest::newRow("800, 252") << screen(800, 12000, 252);
    // The 400 fonts are above the 328 that a scroll bar of 240 needs, so this row runs with the
    // second preset.
    QTest::newRow("640, 240") << screen(640, 9600, 240, 400);
    LayoutInput over = screen(800, 12000, 252);
    over.pct3Left = SearchOverGrid;
    QTest::newRow("800, over the grid, 252") << over;
    LayoutInput hidden = screen(1024, 15360);
    hidden.panelShown = hidden.panelOpen = false;
    hidden.windowState = WindowState::Maximized;
    QTest::newRow("maximized, panel hidden") << hidden;
}

void TestMainLayout::runningTwiceGivesTheSameResult()
{
    QFETCH(LayoutInput, in);
    const LayoutResult first = computeLayout(in);
    LayoutInput next = again(in, first);
    for (int run = 0; run < 3; ++run) {
        const LayoutResult r = computeLayout(next);
        for (int c = 0; c < ControlCount; ++c) {
            // Comparing with the first result, not the previous one, also catches a small shift
            // that adds up from run to run.
            QCOMPARE(r.rect[c], first.rect[c]);
            QCOMPARE(r.visible[c], first.visible[c]);
        }
        QCOMPARE(r.helpButtonVisible, first.helpButtonVisible);
        next = again(next, r);
    }
}

void TestMainLayout::tooSmallWindowKeepsTheDocumentBox()
{
    LayoutInput in = screen(1024, 15360);
    // A width of 150 - 200 and a height of 2000 - 500 - 3640 are both negative, so the box is
    // expected to keep its present 9000 by 3000.
    in.clientWidth = 150;
    in.clientHeight = 2000;
    in.rtftextNow = {100, 395, 9000, 3000};
    const LayoutResult r = computeLayout(in);
    // Neither the box's size nor its wrap width can be set; its top still follows the toolbar.
    QCOMPARE(r.rect[rtftext], Rect({100, 395, 9000, 3000}));
    QCOMPARE(r.rect[Pct1].top, 395.0 + 3000 + 30);
    // The wrap width comes from the kept box width, 9000 - 400, not from the client area.
    QCOMPARE(r.rightMargin, std::optional<double>(8600));

    in.clientWidth = 500;
    in.rtftextNow = {100, 395, 300, 3000};
    in.clientHeight = 9000;
    // Now the size can be set, 500 - 200 = 300 wide, but 300 - 400 is negative, so the result
    // holds no wrap width.
    const LayoutResult r2 = computeLayout(in);
    QCOMPARE(r2.rect[rtftext].width, 300.0);
    QVERIFY(!r2.rightMargin.has_value());
}

// No application object is created, so computeLayout has to work without one. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
