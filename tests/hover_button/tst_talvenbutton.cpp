// TalvenButton: frames by state, pictures, caption layout, mouse and Space clicks, the leave
// poll, the sounds and the stored settings.

#include "propertybag.h"
#include "psound.h"
#include "talvenbutton.h"

#include <QPainter>
#include <QtTest>

namespace {

// Sounds and signals go into this one list, so comparing it also checks their order relative to
// each other, for example the click sound before the Click signal. init() empties it before each
// test row, and tests clear it again midway to look at a single step.
QStringList g_log;

// Stands in for real playback and turns file names into log words. The ending is compared
// case-sensitively, and a name that does not end in Click.WAV is logged as "over".
class LoggingSounds : public SoundPlayer
{
public:
    void play(const QString &file) override
    {
        g_log << (file.endsWith(QLatin1String("Click.WAV")) ? QStringLiteral("click")
                                                           : QStringLiteral("over"));
    }
};

// The widget under the cursor is whatever the test says.
class Probe : public TalvenButton
{
public:
    using TalvenButton::TalvenButton;
    // Not owned. Null until a test sets it; pointing it at the host makes the next poll see the
    // cursor as gone, without moving the real one.
    QWidget *under = nullptr;

protected:
    QWidget *widgetUnderCursor() const override { return under; }
};

// Call it once per button, since a second call would connect again and log each signal twice. The
// sounds are not connected here; they reach the same log through LoggingSounds. The numbers are
// logged as the signal hands them over, so a left press at (5, 5) without Shift reads
// MouseDown(1,0,5,5).
void logEvents(TalvenButton *b)
{
    QObject::connect(b, &TalvenButton::Click, [] { g_log << QStringLiteral("Click"); });
    QObject::connect(b, &TalvenButton::MouseDown, [](int bt, int s, float x, float y) {
        g_log << QStringLiteral("MouseDown(%1,%2,%3,%4)").arg(bt).arg(s).arg(x).arg(y);
    });
    QObject::connect(b, &TalvenButton::MouseUp, [](int bt, int s, float x, float y) {
        g_log << QStringLiteral("MouseUp(%1,%2,%3,%4)").arg(bt).arg(s).arg(x).arg(y);
    });
    QObject::connect(b, &TalvenButton::KeyUp, [](int k, int s) {
        g_log << QStringLiteral("KeyUp(%1,%2)").arg(k).arg(s);
    });
    QObject::connect(b, &TalvenButton::KeyPress, [](int k) {
        g_log << QStringLiteral("KeyPress(%1)").arg(k);
    });
    QObject::connect(b, &TalvenButton::MouseIn, [](int s) {
        g_log << QStringLiteral("MouseIn(%1)").arg(s);
    });
    QObject::connect(b, &TalvenButton::MouseOut, [](int s) {
        g_log << QStringLiteral("MouseOut(%1)").arg(s);
    });
}

QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

QRgb pixel(const TalvenButton &b, int x, int y)
{
    // Reads the button's own image rather than the screen, so other windows or the compositor
    // cannot change the result. The coordinates are widget pixels and must lie inside the button.
    return b.image().pixel(x, y);
}

// A move with no button held, as the window system delivers it to a tracking widget.
void moveTo(QWidget *w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons,
                  Qt::NoModifier);
    // sendEvent() delivers synchronously, so the log and the image can be checked right after the
    // call.
    QApplication::sendEvent(w, &e);
}

// Sends one single event, so that a double click can be tested both with and without a press
// before it. As in real events, a release no longer lists the left button among those held, while
// a press and a double click do.
void send(QWidget *w, QEvent::Type type, QPoint pos)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A stored colour has blue in its highest byte, while a QRgb runs alpha, red, green, blue. The
// face set with 0xFF0000 is therefore compared with 0xFF0000FF.
constexpr quint32 Blue = 0xFF0000u; // BGR
constexpr QRgb BlueRgb = 0xFF0000FFu;
constexpr QRgb Red = 0xFFFF0000u;

// A button placed in a shown window, as hosts have them.
struct Placed
{
    QWidget host;
    // A child of host, which deletes it; tests must not delete it or use it after the Placed is
    // gone.
    Probe *b;
    explicit Placed(const PropertyBag &design, QSize size = QSize(17, 17),
                    const QString &name = QStringLiteral("GB7"))
    {
        b = new Probe(&host, name);
        b->ReadProperties(design);
        b->setGeometry(QRect(QPoint(0, 0), size));
        // Set before the window is shown, so that a poll finds the cursor over the button until a
        // test says otherwise.
        b->under = b;
        // Leaves 40 pixels of host to the right of and below the button.
        host.resize(size + QSize(40, 40));
        host.show();
        // A window that is not exposed in time only gives a warning and the test goes on.
        if (!QTest::qWaitForWindowExposed(&host))
            qWarning("window not exposed");
    }
    // Frame colours are taken from the host's palette, so the expected pixels follow whatever
    // style the test runs under.
    QRgb light() const { return host.palette().color(QPalette::Light).rgb(); }
    QRgb shadow() const { return host.palette().color(QPalette::Dark).rgb(); }
};

// A 17 x 17 small icon button with a 15 x 15 red picture.
PropertyBag smallIconDesign(int buttonStyle = 2, int bevel = 1)
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("BackColor"), Blue);
    // The empty caption has to be in the bag: without an entry the button takes its own name as
    // caption, as defaultsOfAnEmptyDesign checks, and that text could cover the pixels under test.
    bag.WriteProperty(QStringLiteral("Caption"), QString(), QStringLiteral("x"));
    bag.WriteProperty(QStringLiteral("ButtonStyle"), buttonStyle);
    bag.WriteProperty(QStringLiteral("Picture"), solid(15, 15, Red));
    bag.WriteProperty(QStringLiteral("PictureWidth"), 15);
    bag.WriteProperty(QStringLiteral("PictureHeight"), 15);
    // Original and drawn size are both 15 x 15, so the picture is neither squeezed nor cut, and a
    // 17 x 17 button keeps one free pixel on each side for the frame.
    bag.WriteProperty(QStringLiteral("OriginalPicSizeW"), 15);
    bag.WriteProperty(QStringLiteral("OriginalPicSizeH"), 15);
    bag.WriteProperty(QStringLiteral("BEVEL"), bevel);
    return bag;
}

} // namespace

// The tests drive a button with synthetic events and check two results: the pixels of its image
// and the entries in g_log. init() and cleanup() run around each data row, so no log entries carry
// over from one row to the next.
class TestTalvenButton : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        g_log.clear();
        setSoundPlayer(&m_sounds);
    }
    // Runs after a failed test too, so the player is unregistered before m_sounds goes away with
    // this object.
    void cleanup() { setSoundPlayer(nullptr); }

    void frames_data();
    void frames();
    void pictureLayoutAndTransparency();
    void pictureSqueezedToItsDrawnSize();
    void captionWrapsCentred();
    void fontNameChangeRepaints();
    void clicks_data();
    void clicks();
    void doubleClickClicksTwice_data();
    void doubleClickClicksTwice();
    void spaceKeyClicks();
    void leavePoll();
    void pressedOutsideAndBack();
    void resizeKeepsTenPixels();
    void defaultsOfAnEmptyDesign();
    void storedSettingsRoundTrip();

private:
    LoggingSounds m_sounds;
};

void TestTalvenButton::frames_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("buttonStyle");
    QTest::addColumn<int>("bevel");
    QTest::addColumn<QString>("frame");   // none, raised, sunken
    QTest::addColumn<bool>("picture");    // the picture is drawn
    QTest::addColumn<bool>("shifted");    // ... one pixel right and down

    QTest::newRow("normal") << "normal" << 2 << 1 << "none" << true << false;
    QTest::newRow("hover") << "hover" << 2 << 1 << "raised" << true << false;
    QTest::newRow("pressed") << "pressed" << 2 << 1 << "sunken" << true << true;
    // The button is still held but the cursor has left it, so it is drawn as at rest.
    QTest::newRow("pressed, left") << "pressedOutside" << 2 << 1 << "none" << true << false;
    QTest::newRow("disabled") << "disabled" << 2 << 1 << "none" << false << false;
    QTest::newRow("focus") << "focus" << 2 << 1 << "none" << true << false;
    // Style 4 here, and bevel 2 below, show no frame in either state, yet a press still moves the
    // picture. That is why frame and shift are separate columns.
    QTest::newRow("style 4 hover") << "hover" << 4 << 1 << "none" << true << false;
    QTest::newRow("style 4 pressed") << "pressed" << 4 << 1 << "none" << true << true;
    QTest::newRow("bevel 2 hover") << "hover" << 1 << 2 << "none" << true << false;
    QTest::newRow("bevel 2 pressed") << "pressed" << 1 << 2 << "none" << true << true;
}

void TestTalvenButton::frames()
{
    QFETCH(QString, state);
    QFETCH(int, buttonStyle);
    QFETCH(int, bevel);
    QFETCH(QString, frame);
    QFETCH(bool, picture);
    QFETCH(bool, shifted);

    Placed w(smallIconDesign(buttonStyle, bevel));
    Probe *b = w.b;
    if (state == QLatin1String("hover") || state == QLatin1String("pressed")
        || state == QLatin1String("pressedOutside"))
        moveTo(b, QPoint(8, 8));
    if (state == QLatin1String("pressed") || state == QLatin1String("pressedOutside"))
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(8, 8));
    // Calling the poll directly avoids waiting for the timer. The button has to stay pressed
    // although it is now drawn released, because the mouse button has not been let go.
    if (state == QLatin1String("pressedOutside")) {
        b->under = &w.host;
        b->OverTimer_Timer();
        QVERIFY(b->IsPressed());
    }
    if (state == QLatin1String("disabled"))
        b->setEnabled(false);
    if (state == QLatin1String("focus")) {
        // hasFocus() is true only in the active window, so the host is activated before the focus
        // is set.
        w.host.activateWindow();
        b->setFocus();
        QVERIFY(b->hasFocus());
    }

    // With equal light and dark colours a raised frame could not be told from a sunken one, and
    // the checks below would prove nothing.
    QVERIFY(w.shadow() != w.light());
    // Left edge, and the right edge above where a pressed picture reaches.
    const QRgb left = pixel(*b, 0, 8), right = pixel(*b, 16, 1);
    // Raised is light on the left and dark on the right; sunken swaps them. The right edge is read
    // in row 1 because a pressed 15 x 15 picture starts at (2, 2) and covers column 16 from row 2
    // down.
    if (frame == QLatin1String("none")) {
        QCOMPARE(left, BlueRgb);
        QCOMPARE(right, BlueRgb);
    } else if (frame == QLatin1String("raised")) {
        QCOMPARE(left, w.light());
        QCOMPARE(right, w.shadow());
    } else {
        QCOMPARE(left, w.shadow());
        QCOMPARE(right, w.light());
    }
    // The picture sits at (1, 1)-(16, 16), or one pixel further while pressed.
    QCOMPARE(pixel(*b, 8, 8), picture ? Red : BlueRgb);
    // This pixel tells the two positions apart: a picture at rest starts on it, a shifted one
    // starts at (2, 2) and leaves the face visible here. Pixel (2, 2) below belongs to the picture
    // in both cases.
    QCOMPARE(pixel(*b, 1, 1), picture && !shifted ? Red : BlueRgb);
    QCOMPARE(pixel(*b, 2, 2), picture ? Red : BlueRgb);
}

void TestTalvenButton::pictureLayoutAndTransparency()
{
    QImage pic = solid(15, 15, QColor(Red));
    pic.setPixelColor(5, 5, QColor(1, 1, 1));
    pic.setPixelColor(6, 6, QColor(0, 0, 0));
    PropertyBag bag = smallIconDesign(4);
    bag.WriteProperty(QStringLiteral("Picture"), pic);
    Placed w(bag);
    TalvenButton &b = *w.b;
    QCOMPARE(b.PictureRect(), (ButtonRect{1, 1, 16, 16}));
    // The inner rectangle lies 4 pixels inside the button, and right and bottom are exclusive: 17
    // - 4 = 13. It is only 9 wide, so centring 15 pixels in it gives 4 + (9 - 15) / 2 = 1, the
    // left edge checked above; a picture may extend beyond the inner rectangle.
    QCOMPARE(b.InnerRect(), (ButtonRect{4, 4, 13, 13}));
    // Black lets the face through; a near-black pixel is drawn.
    QCOMPARE(pixel(b, 1 + 5, 1 + 5), qRgb(1, 1, 1));
    QCOMPARE(pixel(b, 1 + 6, 1 + 6), BlueRgb);
    QCOMPARE(pixel(b, 1 + 7, 1 + 7), Red);

    // A larger button centres the picture in the inner rectangle.
    b.resize(40, 30);
    QCOMPARE(b.InnerRect(), (ButtonRect{4, 4, 36, 26}));
    // Integer division rounds the odd remainder down: (32 - 15) / 2 = 8 puts the left edge at 12
    // and the right at 27, and (22 - 15) / 2 = 3 puts the top at 7 and the bottom at 22.
    QCOMPARE(b.PictureRect(), (ButtonRect{4 + (32 - 15) / 2, 4 + (22 - 15) / 2,
                                          4 + (32 - 15) / 2 + 15, 4 + (22 - 15) / 2 + 15}));
}

void TestTalvenButton::pictureSqueezedToItsDrawnSize()
{
    // A 16 x 15 bitmap taken whole and drawn 15 x 15.
    PropertyBag bag = smallIconDesign(4);
    QImage pic = solid(16, 15, QColor(Red));
    // Magenta in the last source column shows what the squeeze does with it. Combined by AND with
    // its red neighbour, 0xFF0000 & 0xFF00FF gives 0xFF0000, plain red; a last column simply
    // copied over would show magenta.
    for (int y = 0; y < 15; ++y)
        pic.setPixelColor(15, y, QColor(255, 0, 255));
    bag.WriteProperty(QStringLiteral("Picture"), pic);
    bag.WriteProperty(QStringLiteral("OriginalPicSizeW"), 16);
    Placed w(bag);
    TalvenButton &b = *w.b;
    QCOMPARE(pixel(b, 16, 8), BlueRgb);          // not reached by the picture
    QCOMPARE(pixel(b, 1, 8), Red);
    // The last two source columns fall together (red AND magenta).
    QCOMPARE(pixel(b, 15, 8), Red);
    QCOMPARE(pixel(b, 14, 8), Red);

    // An area smaller than the picture cuts it; the rest of a larger one stays black, so
    // transparent.
    bag.WriteProperty(QStringLiteral("OriginalPicSizeW"), 8);
    bag.WriteProperty(QStringLiteral("PictureWidth"), 8);
    // Reading a design again on a live button must replace the old picture sizes and redraw. With
    // 8 columns taken and drawn, offsets 0 to 7 show the picture and offset 8 is face again.
    b.ReadProperties(bag);
    QCOMPARE(b.PictureRect().width(), 8);
    QCOMPARE(pixel(b, b.PictureRect().left + 7, 8), Red);
    QCOMPARE(pixel(b, b.PictureRect().left + 8, 8), BlueRgb);
    bag.WriteProperty(QStringLiteral("OriginalPicSizeW"), 24);
    bag.WriteProperty(QStringLiteral("PictureWidth"), 24);
    b.ReadProperties(bag);
    // Wide enough for the whole 24-pixel area. Taken and drawn size are equal now, so nothing is
    // squeezed: the magenta column survives at offset 15, and offset 16 is already past the
    // 16-pixel bitmap.
    b.resize(30, 17);
    QCOMPARE(pixel(b, b.PictureRect().left + 15, 8), qRgb(255, 0, 255));
    QCOMPARE(pixel(b, b.PictureRect().left + 16, 8), BlueRgb);
}

void TestTalvenButton::captionWrapsCentred()
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Caption"), QStringLiteral("Show the Window of Search"));
    bag.WriteProperty(QStringLiteral("BackColor"), Blue);
    bag.WriteProperty(QStringLiteral("ForeColor"), 0xFFFFFFu);
    Placed w(bag, QSize(70, 90), QStringLiteral("Command1"));
    TalvenButton *b = w.b;
    const ButtonRect t = b->TextRect(), in = b->InnerRect();
    // Building the font for the widget makes the metrics use its resolution, so the height is in
    // the same pixels as the rectangles.
    const int lineHeight = QFontMetrics(QFont(b->drawingFont(), b)).height();
    QVERIFY2(t.height() >= 2 * lineHeight, qPrintable(QString::number(t.height())));
    // The free space above and below, and left and right, may differ by one pixel, since an odd
    // remainder cannot be split evenly.
    QVERIFY(qAbs((t.top - in.top) - (in.bottom - t.bottom)) <= 1);
    QVERIFY(qAbs((t.left - in.left) - (in.right - t.right)) <= 1);

    // White text on the blue face reaches more than one line of pixels.
    int firstRow = -1, lastRow = -1;
    // The red channel separates text from face: blue has red 0 and white has 255. The threshold of
    // 128 skips the faint edges of smoothed letters.
    for (int y = 0; y < b->height(); ++y)
        for (int x = 0; x < b->width(); ++x)
            if (qRed(pixel(*b, x, y)) > 128) {
                if (firstRow < 0)
                    firstRow = y;
                lastRow = y;
            }
    QVERIFY(firstRow >= 0);
    // Lit rows further apart than one line height show that the caption was really drawn on
    // several lines, not just measured that way.
    QVERIFY(lastRow - firstRow > lineHeight);

    // An empty caption draws nothing.
    b->setCaption(QString());
    for (int y = 0; y < b->height(); ++y)
        for (int x = 0; x < b->width(); ++x)
            QCOMPARE(pixel(*b, x, y), BlueRgb);
}

void TestTalvenButton::fontNameChangeRepaints()
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Caption"), QStringLiteral("Wg"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(30);
    bag.WriteProperty(QStringLiteral("Font"), f);
    Placed w(bag, QSize(120, 80), QStringLiteral("GB1"));
    TalvenButton &b = *w.b;
    const QImage before = b.image();
    // The name is changed on the font object the button hands out, not through setFont(), so the
    // button has to notice the change itself and redraw. family() returns the requested name even
    // if that font is not installed; the image comparison below needs the two families to draw
    // differently.
    b.Font()->setName(QStringLiteral("DejaVu Serif"));
    QCOMPARE(b.drawingFont().family(), QStringLiteral("DejaVu Serif"));
    QVERIFY(b.image() != before);

    // Setting a font takes its name and size only.
    QFont bold(QStringLiteral("DejaVu Sans Mono"));
    bold.setPointSizeF(12);
    bold.setBold(true);
    // setFont() is given a bold font here, but the button's own Bold has to stay off.
    b.setFont(bold);
    QCOMPARE(b.Font()->Name(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(b.Font()->Size(), 12.0);
    QVERIFY(!b.Font()->Bold());
}

void TestTalvenButton::clicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("left inside") << Qt::LeftButton << QPoint(5, 5)
                                 << QStringList{"MouseDown(1,0,5,5)", "click", "Click",
                                                "MouseUp(1,0,5,5)"};
    QTest::newRow("left outside") << Qt::LeftButton << QPoint(30, 5)
                                  << QStringList{"MouseDown(1,0,5,5)", "MouseUp(1,0,30,5)"};
    // The button is 20 x 19, so its pixels run from 0 to 19 across and 0 to 18 down. (20, 19) is
    // the first point past the corner and must not click, while (19, 18) in the next row still
    // does.
    QTest::newRow("left just outside") << Qt::LeftButton << QPoint(20, 19)
                                       << QStringList{"MouseDown(1,0,5,5)", "MouseUp(1,0,20,19)"};
    QTest::newRow("left on the last pixel") << Qt::LeftButton << QPoint(19, 18)
                                            << QStringList{"MouseDown(1,0,5,5)", "click", "Click",
                                                           "MouseUp(1,0,19,18)"};
    // A right press is reported as button 2 with its down and up, but gives neither sound nor
    // Click.
    QTest::newRow("right inside") << Qt::RightButton << QPoint(5, 5)
                                  << QStringList{"MouseDown(2,0,5,5)", "MouseUp(2,0,5,5)"};
}

void TestTalvenButton::clicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, release);
    QFETCH(QStringList, log);

    Placed w(PropertyBag(), QSize(20, 19), QStringLiteral("G1"));
    logEvents(w.b);
    QTest::mousePress(w.b, button, {}, QPoint(5, 5));
    // Only the left press of these rows puts the button into its pressed state; the right one
    // leaves it untouched.
    QCOMPARE(w.b->IsPressed(), button != Qt::RightButton);
    QTest::mouseRelease(w.b, button, {}, release);
    QCOMPARE(g_log, log);
    QVERIFY(!w.b->IsPressed());
}

void TestTalvenButton::doubleClickClicksTwice_data()
{
    QTest::addColumn<bool>("secondPress");  // the window system sends a press before it
    QTest::newRow("press, then double click") << true;
    QTest::newRow("double click alone") << false;
}

void TestTalvenButton::doubleClickClicksTwice()
{
    QFETCH(bool, secondPress);
    Placed w(PropertyBag(), QSize(20, 20), QStringLiteral("G1"));
    int clicks = 0, downs = 0;
    connect(w.b, &TalvenButton::Click, [&] { ++clicks; });
    connect(w.b, &TalvenButton::MouseDown, [&] { ++downs; });
    send(w.b, QEvent::MouseButtonPress, QPoint(4, 4));
    send(w.b, QEvent::MouseButtonRelease, QPoint(4, 4));
    if (secondPress)
        send(w.b, QEvent::MouseButtonPress, QPoint(4, 4));
    send(w.b, QEvent::MouseButtonDblClick, QPoint(4, 4));
    send(w.b, QEvent::MouseButtonRelease, QPoint(4, 4));
    // With the extra press three down events arrive (press, press, double click), yet only two
    // MouseDown and two Click may result. A press directly followed by a double click without a
    // release between them counts once, and a double click alone counts as a full second press.
    QCOMPARE(clicks, 2);
    QCOMPARE(downs, 2);
    QCOMPARE(g_log.count(QStringLiteral("click")), 2);
}

void TestTalvenButton::spaceKeyClicks()
{
    Placed w(smallIconDesign(), QSize(17, 17), QStringLiteral("GB2"));
    TalvenButton *b = w.b;
    logEvents(b);

    const QImage idle = b->image();
    QTest::keyPress(b, Qt::Key_Space);
    QCOMPARE(b->image(), idle);   // a pressed Space shows nothing
    QCOMPARE(g_log, QStringList{"KeyPress(32)"});
    g_log.clear();
    // Letting Space go acts as a left click at (0, 0): sound, Click and MouseUp, with no MouseDown
    // before them. Shift held during the release appears as the 1 in both MouseUp and KeyUp.
    QTest::keyRelease(b, Qt::Key_Space, Qt::ShiftModifier);
    // (the test then lets Shift go, which is a key release of its own)
    QCOMPARE(g_log, (QStringList{"click", "Click", "MouseUp(1,1,0,0)", "KeyUp(32,1)",
                                 QStringLiteral("KeyUp(%1,0)").arg(int(Qt::Key_Shift))}));
    QVERIFY(!b->IsPressed());
    QVERIFY(!b->IsMouseOver());

    // Another key is only passed on.
    g_log.clear();
    // KeyPress carries the character and KeyUp the key: A gives 97, the code of a small a, and
    // then Qt::Key_A, which is 65. For Space both are 32.
    QTest::keyClick(b, Qt::Key_A);
    QCOMPARE(g_log, (QStringList{"KeyPress(97)", QStringLiteral("KeyUp(%1,0)").arg(int(Qt::Key_A))}));
}

void TestTalvenButton::leavePoll()
{
    PropertyBag bag = smallIconDesign();
    const QImage hover = solid(15, 15, QColor(0, 198, 0));
    bag.WriteProperty(QStringLiteral("PictureHover"), hover);
    Placed w(bag, QSize(17, 17), QStringLiteral("GB14"));
    Probe *b = w.b;
    logEvents(b);

    // A press with Shift, so the later MouseOut carries it.
    QTest::mousePress(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 3));
    // The Shift state outlives the release. A poll has no event to read modifiers from, so
    // MouseOut later reports the kept 1, while MouseIn reports the 0 of the move that caused it.
    QTest::mouseRelease(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 3));
    g_log.clear();

    moveTo(b, QPoint(8, 8));
    QCOMPARE(g_log, (QStringList{"MouseIn(0)", "over"}));
    QVERIFY(b->IsMouseOver());
    QVERIFY(b->overTimerActive());
    QCOMPARE(b->CurrentPicture(), hover);
    QCOMPARE(pixel(*b, 8, 8), qRgb(0, 198, 0));
    moveTo(b, QPoint(9, 9));             // already hovered: no second sound
    QCOMPARE(g_log.size(), 2);

    g_log.clear();
    // Runs the event loop, so the timer itself is at work here rather than a direct call as in
    // other tests.
    QTest::qWait(30);                    // the poll finds the cursor still here
    QVERIFY(b->IsMouseOver());
    QVERIFY(g_log.isEmpty());
    b->under = &w.host;
    // Keeps handling events until the poll has seen the cursor gone and stopped its own timer;
    // MouseOut has to be in the log by then.
    QTRY_VERIFY(!b->overTimerActive());
    QCOMPARE(g_log, QStringList{"MouseOut(1)"});
    QVERIFY(!b->IsMouseOver());
    QCOMPARE(b->CurrentPicture(), b->Picture());
    QCOMPARE(pixel(*b, 0, 8), BlueRgb);
}

void TestTalvenButton::pressedOutsideAndBack()
{
    Placed w(smallIconDesign(), QSize(17, 17), QStringLiteral("GB3"));
    Probe *b = w.b;
    logEvents(b);
    moveTo(b, QPoint(8, 8));
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(8, 8));
    b->under = &w.host;
    b->OverTimer_Timer();
    QVERIFY(b->IsPressed());
    QCOMPARE(pixel(*b, 0, 8), BlueRgb);              // drawn released
    QCOMPARE(pixel(*b, 1, 1), Red);                  // picture in its place
    b->under = b;
    g_log.clear();
    // The move carries the held left button, unlike the plain move at the start. Coming back
    // counts as a new entry, so MouseIn and the sound are repeated.
    moveTo(b, QPoint(8, 8), Qt::LeftButton);         // back in: sunken, sound again
    QCOMPARE(g_log, (QStringList{"MouseIn(0)", "over"}));
    QCOMPARE(pixel(*b, 0, 8), w.shadow());
    b->under = &w.host;
    b->OverTimer_Timer();
    // Drops what the second leave logged, so that only the release is compared. Let go outside, it
    // gives MouseUp but no Click and no click sound.
    g_log.clear();
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(25, 25));
    QCOMPARE(g_log, QStringList{"MouseUp(1,0,25,25)"});
}

void TestTalvenButton::resizeKeepsTenPixels()
{
    // The braces matter: with round parentheses this line would declare a function instead of a
    // button.
    Placed w{PropertyBag()};
    w.b->resize(5, 5);
    QCOMPARE(w.b->size(), QSize(10, 10));
    // The minimum of 10 applies to each side on its own: 30 x 4 becomes 30 x 10, and the image
    // takes the corrected size.
    w.b->resize(30, 4);
    QCOMPARE(w.b->size(), QSize(30, 10));
    QCOMPARE(w.b->image().size(), QSize(30, 10));
}

void TestTalvenButton::defaultsOfAnEmptyDesign()
{
    QWidget host;
    QFont hostFont(QStringLiteral("DejaVu Sans Mono"));
    // The host gets a distinctive font because a button without a stored one takes over the family
    // and size of its parent.
    hostFont.setPointSizeF(11);
    host.setFont(hostFont);
    auto *b = new TalvenButton(&host, QStringLiteral("Command1"));
    b->ReadProperties(PropertyBag());
    host.show();
    // With the top bit set this is a system colour number and not a BGR value; the face is
    // resolved through the host's palette, as the pixel check further down shows.
    QCOMPARE(b->BackColor(), 0x8000000Fu);
    QCOMPARE(b->ForeColor(), 0x80000012u);
    QCOMPARE(b->Caption(), QStringLiteral("Command1"));
    QCOMPARE(b->PicturePosition(), 1);
    QCOMPARE(b->ButtonStyle(), 2);
    QCOMPARE(b->PictureWidth(), 32);
    QCOMPARE(b->PictureHeight(), 32);
    QCOMPARE(b->PictureSize(), 1);
    QCOMPARE(b->OriginalPicSizeW(), 32);
    QCOMPARE(b->OriginalPicSizeH(), 32);
    QCOMPARE(b->MousePointer(), 0);
    QCOMPARE(b->Bevel(), 1);
    QCOMPARE(b->BevelDepth(), 8);
    QCOMPARE(b->drawingFont().family(), hostFont.family());
    QCOMPARE(b->Font()->Size(), 11.0);
    QVERIFY(b->Picture().isNull());
    // The face is the button-face colour.
    b->resize(20, 20);
    QCOMPARE(pixel(*b, 1, 1), host.palette().color(QPalette::Button).rgb());

    // Nothing differs from the defaults, so nothing is written.
    PropertyBag out;
    // The caption counts as a default as well, since it equals the button's name.
    b->WriteProperties(out);
    QVERIFY2(out.isEmpty(), qPrintable(out.names().join(QLatin1Char(' '))));
}

void TestTalvenButton::storedSettingsRoundTrip()
{
    QImage cursor(32, 32, QImage::Format_ARGB32);
    cursor.fill(Qt::transparent);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A fractional size and bold show whether the font survives the JSON text without rounding or
    // losing its style.
    font.setPointSizeF(9.75);
    font.setBold(true);

    PropertyBag design;
    design.WriteProperty(QStringLiteral("BEVELDEPTH"), 3);
    design.WriteProperty(QStringLiteral("BackColor"), Blue);
    design.WriteProperty(QStringLiteral("ForeColor"), 0x80000008u);
    design.WriteProperty(QStringLiteral("Caption"), QString());
    design.WriteProperty(QStringLiteral("PicturePosition"), 3);
    design.WriteProperty(QStringLiteral("ButtonStyle"), 4);
    design.WriteProperty(QStringLiteral("Picture"), solid(16, 15, QColor(236, 233, 216)));
    design.WriteProperty(QStringLiteral("PictureHover"), solid(16, 15, QColor(0, 198, 0)));
    design.WriteProperty(QStringLiteral("PictureWidth"), 15);
    design.WriteProperty(QStringLiteral("PictureHeight"), 15);
    design.WriteProperty(QStringLiteral("PictureSize"), 0);
    design.WriteProperty(QStringLiteral("OriginalPicSizeW"), 16);
    design.WriteProperty(QStringLiteral("OriginalPicSizeH"), 15);
    design.WriteProperty(QStringLiteral("Font"), font);
    design.WriteProperty(QStringLiteral("MouseIcon"), cursor);
    design.WriteProperty(QStringLiteral("MousePointer"), 99);
    design.WriteProperty(QStringLiteral("DefCurHand"), false);
    design.WriteProperty(QStringLiteral("TransparentBG"), true);
    design.WriteProperty(QStringLiteral("BEVEL"), 0);

    // Through the stored text first, as a host keeps it.
    PropertyBag stored;
    QVERIFY(PropertyBag::fromJson(design.toJson(), &stored));
    QVERIFY(stored == design);

    QWidget host;
    auto *b = new Probe(&host, QStringLiteral("GB7"));
    b->ReadProperties(stored);
    QCOMPARE(b->cursor().shape(), Qt::BitmapCursor);
    b->resize(17, 17);
    b->under = b;
    // WriteProperties() must store the normal picture under Picture, even though the hover picture
    // is the current one at this moment.
    moveTo(b, QPoint(5, 5));             // hovered: the hover picture is shown
    PropertyBag written;
    b->WriteProperties(written);

    const QStringList order{"Caption", "PicturePosition", "ButtonStyle", "Picture",
                            "PictureWidth", "PictureHeight", "PictureSize",
                            "OriginalPicSizeW", "OriginalPicSizeH", "PictureHover", "Font",
                            "MouseIcon", "MousePointer", "BackColor", "ForeColor", "BEVEL",
                            "BEVELDEPTH"};
    // The names come in the order the button writes them, not that of the design, where BEVELDEPTH
    // and BackColor came first.
    QCOMPARE(written.names(), order);
    for (const QString &name : order)
        QVERIFY2(written.ReadProperty(name) == design.ReadProperty(name)
                     || written.ReadProperty(name).value<QImage>()
                            == design.ReadProperty(name).value<QImage>(),
                 qPrintable(name));
    // The design held both entries, but the button does not write them back, so loading and
    // storing a design drops them.
    QVERIFY(!written.contains(QStringLiteral("DefCurHand")));
    QVERIFY(!written.contains(QStringLiteral("TransparentBG")));

    // A second round changes nothing.
    TalvenButton again(&host, QStringLiteral("GB7"));
    // This button is on the stack with host as parent. Being declared after host it is destroyed
    // first and leaves the parent's list, so host does not delete it a second time.
    again.ReadProperties(written);
    PropertyBag rewritten;
    again.WriteProperties(rewritten);
    QVERIFY(rewritten == written);

    // Valid JSON that is not a bag is refused, and the target, which still held the whole design,
    // is emptied instead of keeping old values.
    QVERIFY(!PropertyBag::fromJson("{\"not\": \"a bag\"}", &stored));
    QVERIFY(stored.isEmpty());
}

// Widgets, fonts and event delivery need a QApplication, which this macro creates before the tests
// run.
QTEST_MAIN(TestTalvenButton)
#include "tst_talvenbutton.moc"
