// TalvenButton: state, events, the stored settings and the drawing steps.

#include "talvenbutton.h"

#include "diagramfonts.h"
#include "psound.h"
#include "twipscolor.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <climits>

// --- ButtonFont ---

void ButtonFont::setFont(const QFont &font)
{
    // Each setter of this class ends in FontChanged, even when the value stays the same.
    // TalvenButton answers the signal by copying the font and redrawing.
    m_font = font;
    emit FontChanged();
}

void ButtonFont::setName(const QString &name)
{
    m_font.setFamily(name);
    emit FontChanged();
}

void ButtonFont::setSize(double points)
{
    // A size of zero or less is ignored. QFont reports -1 points for a font set in pixels, so
    // passing such a font to TalvenButton::setFont leaves the old size in place.
    if (points > 0)
        m_font.setPointSizeF(points);
    emit FontChanged();
}

void ButtonFont::setBold(bool on)
{
    m_font.setBold(on);
    emit FontChanged();
}

void ButtonFont::setItalic(bool on)
{
    m_font.setItalic(on);
    emit FontChanged();
}

void ButtonFont::setUnderline(bool on)
{
    m_font.setUnderline(on);
    emit FontChanged();
}

// --- helpers ---

namespace {

// The caption's margins inside its rectangle.
constexpr int TextLeftMargin = 4;
constexpr int TextRightMargin = 1;
// Milliseconds between two looks of OverTimer_Timer at the widget under the pointer.
constexpr int LeavePollMs = 10;

int vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The codes are bits and add up: left and right held together give 1 + 2 = 3.
int vbButtons(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0)
        | (b & Qt::MiddleButton ? 4 : 0);
}

// Shift is 1, Control 2 and Alt 4, so Shift with Alt gives 5.
int vbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0)
        | (m & Qt::AltModifier ? 4 : 0);
}

// One outline of 1 pixel just inside r.
void DrawBox(QPainter &p, const ButtonRect &r, const QColor &color)
{
    // The right and bottom sides lie just outside the rectangle: one from 0 to 10 has its last
    // column at x = 9.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(r.left, r.top, r.width(), 1, color);
    p.fillRect(r.left, r.bottom - 1, r.width(), 1, color);
    p.fillRect(r.left, r.top, 1, r.height(), color);
    p.fillRect(r.right - 1, r.top, 1, r.height(), color);
}

// Stretches like a device context in its default mode: where the picture shrinks, the
// pixels that fall together are ANDed, so thin dark lines survive; where it grows, pixels
// repeat.
QImage StretchAnd(const QImage &source, int width, int height)
{
    // This format uses one 32-bit word per pixel, which lets the loops below read each scan line
    // as an array of QRgb.
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    QImage out(width, height, QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height();
    for (int y = 0; y < height; ++y) {
        int y0 = int(qint64(y) * sh / height);
        // The target row covers source rows y0 up to but not including y1, and at least one. From
        // 32 rows to 16, row 3 covers rows 6 and 7; from 32 to 64, row 3 covers only row 1.
        // Without qMax an enlarged row could cover none and come out white.
        int y1 = qMax(y0 + 1, int(qint64(y + 1) * sh / height));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int x0 = int(qint64(x) * sw / width);
            int x1 = qMax(x0 + 1, int(qint64(x + 1) * sw / width));
            // All bits set is the neutral start for the AND below.
            QRgb v = 0xFFFFFFFFu;
            for (int sy = y0; sy < y1; ++sy) {
                const auto *s = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
                for (int sx = x0; sx < x1; ++sx)
                    v &= s[sx];
            }
            line[x] = v | 0xFF000000u;
        }
    }
    return out;
}

// Black (RGB 0,0,0) becomes transparent; every other pixel is kept as it is.
QImage BlackTransparent(const QImage &source)
{
    // The copy needs an alpha channel, because a pixel value of 0 means fully transparent here.
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == 0)
                line[x] = 0;
    }
    return out;
}

} // namespace

// --- TalvenButton ---

TalvenButton::TalvenButton(QWidget *parent, const QString &name) : QWidget(parent)
{
    // The name must be set before ReadProperties runs, which uses it as the default caption.
    setObjectName(name);
    // Without tracking, Qt sends moves only while a mouse button is held, and the hover state
    // would not start on a plain move.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background before a paint; paintEvent must cover the whole
    // widget, which it does with m_image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_gFont = new ButtonFont(this);
    connect(m_gFont, &ButtonFont::FontChanged, this, &TalvenButton::g_Font_FontChanged);
    m_overTimer.setInterval(LeavePollMs);
    connect(&m_overTimer, &QTimer::timeout, this, &TalvenButton::OverTimer_Timer);
    // A button placed without a design of its own starts from the defaults.
    ReadProperties(PropertyBag());
}

TalvenButton::~TalvenButton() = default;

void TalvenButton::setFont(const QFont &font)
{
    // Only the family and the point size are taken over; weight, slant and underline stay as they
    // were. Each of the two calls redraws the button through FontChanged.
    m_gFont->setName(font.family());
    m_gFont->setSize(font.pointSizeF());
    emit PropertyChanged(QStringLiteral("Font"));
}

void TalvenButton::g_Font_FontChanged()
{
    // m_drawFont is the copy that measuring, drawing and WriteProperties use, so it has to follow
    // each change of m_gFont.
    m_drawFont = m_gFont->font();
    Refresh();
}

void TalvenButton::setCaption(const QString &caption)
{
    m_caption = caption;
    emit PropertyChanged(QStringLiteral("Caption"));
    Refresh();
}

void TalvenButton::setBackColor(quint32 color)
{
    m_backColor = color;
    emit PropertyChanged(QStringLiteral("BackColor"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromBGR(m_backColor, pal));
    setPalette(pal);
    Refresh();
}

// --- stored settings ---

void TalvenButton::ReadProperties(const PropertyBag &bag)
{
    // The default font is that of the window holding the button, or the application's when there
    // is no parent. The defaults here must match those in WriteProperties: a value equal to its
    // default is not stored, so a different default here would change it on the next read.
    const QFont hostFont = parentWidget() ? parentWidget()->window()->font() : QApplication::font();
    auto integer = [&bag](const char *key, int def) {
        return bag.ReadProperty(QString::fromLatin1(key), def).toInt();
    };
    auto colour = [&bag](const char *key, quint32 def) {
        // A colour may use all 32 bits, which is beyond int; going through a 64-bit number keeps
        // the top bit.
        return quint32(bag.ReadProperty(QString::fromLatin1(key), def).toLongLong());
    };
    auto picture = [&bag](const char *key) {
        return bag.ReadProperty(QString::fromLatin1(key)).value<QImage>();
    };

    m_backColor = colour("BackColor", DefaultBackColor);
    m_foreColor = colour("ForeColor", DefaultForeColor);
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), objectName()).toString();
    m_picturePosition = integer("PicturePosition", 1);
    m_buttonStyle = integer("ButtonStyle", 2);
    // This is the picture being drawn, which hovering may replace. m_picture below keeps the
    // resting one, to be put back when the pointer leaves.
    m_currentPicture = picture("Picture");
    m_pictureWidth = integer("PictureWidth", 32);
    m_pictureHeight = integer("PictureHeight", 32);
    m_pictureSize = integer("PictureSize", 1);
    m_originalPicSizeW = integer("OriginalPicSizeW", 32);
    m_originalPicSizeH = integer("OriginalPicSizeH", 32);
    const QFont font = bag.ReadProperty(QStringLiteral("Font"), hostFont).value<QFont>();
    m_pictureHover = picture("PictureHover");
    m_picture = picture("Picture");
    m_mouseIcon = picture("MouseIcon");
    m_mousePointer = integer("MousePointer", 0);
    m_defCurHand = bag.ReadProperty(QStringLiteral("DefCurHand"), true).toBool();
    m_transparentBG = bag.ReadProperty(QStringLiteral("TransparentBG"), false).toBool();
    m_bevel = integer("BEVEL", 1);
    m_bevelDepth = integer("BEVELDEPTH", 8);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromBGR(m_backColor, pal));
    pal.setColor(QPalette::WindowText, ColorFromBGR(m_foreColor, pal));
    setPalette(pal);
    m_drawFont = font;
    {
        // m_drawFont is already set and a redraw follows below, so the signal is held back to
        // avoid drawing twice.
        const QSignalBlocker quiet(m_gFont);
        m_gFont->setFont(font);
    }
    applyCursor();
    // This enforces the minimum size first and redraws with the new settings.
    UserControl_Resize();
}

void TalvenButton::WriteProperties(PropertyBag &bag) const
{
    const QFont hostFont = parentWidget() ? parentWidget()->window()->font() : QApplication::font();
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, objectName());
    bag.WriteProperty(QStringLiteral("PicturePosition"), m_picturePosition, 1);
    bag.WriteProperty(QStringLiteral("ButtonStyle"), m_buttonStyle, 2);
    // The normal picture, also while the hover picture is shown.
    bag.WriteProperty(QStringLiteral("Picture"), m_picture, QImage());
    bag.WriteProperty(QStringLiteral("PictureWidth"), m_pictureWidth, 32);
    bag.WriteProperty(QStringLiteral("PictureHeight"), m_pictureHeight, 32);
    bag.WriteProperty(QStringLiteral("PictureSize"), m_pictureSize, 1);
    bag.WriteProperty(QStringLiteral("OriginalPicSizeW"), m_originalPicSizeW, 32);
    bag.WriteProperty(QStringLiteral("OriginalPicSizeH"), m_originalPicSizeH, 32);
    bag.WriteProperty(QStringLiteral("PictureHover"), m_pictureHover, QImage());
    bag.WriteProperty(QStringLiteral("Font"), m_drawFont, hostFont);
    bag.WriteProperty(QStringLiteral("MouseIcon"), m_mouseIcon, QImage());
    bag.WriteProperty(QStringLiteral("MousePointer"), m_mousePointer, 0);
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, DefaultBackColor);
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor, DefaultForeColor);
    bag.WriteProperty(QStringLiteral("BEVEL"), m_bevel, 1);
    bag.WriteProperty(QStringLiteral("BEVELDEPTH"), m_bevelDepth, 8);
}

void TalvenButton::applyCursor()
{
    // 99: the custom cursor of MouseIcon; the other kinds keep the default pointer.
    if (m_mousePointer == 99 && !m_mouseIcon.isNull())
        setCursor(QCursor(QPixmap::fromImage(m_mouseIcon)));
    else
        unsetCursor();
}

// --- drawing ---

void TalvenButton::Refresh()
{
    // The image is drawn at once, while update() only asks for a later paint event. Several calls
    // in one handler thus draw several images, but Qt can merge their paints.
    render();
    update();
}

void TalvenButton::render()
{
    const qreal dpr = devicePixelRatioF();
    // The image is sized in device pixels: a width of 100 at a ratio of 1.5 gives 150. With the
    // ratio set on it, the drawing steps keep working in widget coordinates. At least one pixel is
    // kept, since an image of size zero is null and cannot be painted on.
    QImage image(qMax(1, qRound(width() * dpr)), qMax(1, qRound(height() * dpr)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(ColorFromBGR(m_backColor, palette()));
    {
        // The painter ends with this block, before the image is assigned; copying an image that is
        // still being painted on forces a deep copy.
        QPainter p(&image);
        if (m_buttonStyle != NoFrameStyle)
            DrawFrame(p);
        // The layout has to come first, as the two steps after it read the rectangles it sets.
        CalcLayout();
        DrawPicture(p);
        DrawCaption(p);
    }
    m_image = image;
}

void TalvenButton::DrawFrame(QPainter &p)
{
    // Only bevel values below 2 draw a frame, and then only while the button is pressed or
    // hovered; pressed wins when both hold.
    if (m_bevel >= 2)
        return;
    const QColor shadow = ColorFromBGR(SystemColorFlag | 16, palette());
    const QColor highlight = ColorFromBGR(SystemColorFlag | 20, palette());
    const int w = width(), h = height();
    if (m_isPressed) {
        DrawBox(p, {0, 0, w, h}, highlight);
        // This box is one pixel wider and higher, so its right and bottom sides fall outside the
        // image. With a width of 80 its right side is at x = 80, past the last column 79. Shadow
        // therefore covers just the top and left, and the highlight stays at the right and bottom.
        // Hovering uses the same two boxes with the colours swapped, which looks raised.
        DrawBox(p, {0, 0, w + 1, h + 1}, shadow);
    } else if (m_isMouseOver) {
        DrawBox(p, {0, 0, w, h}, shadow);
        DrawBox(p, {0, 0, w + 1, h + 1}, highlight);
    }
}

void TalvenButton::CalcLayout()
{
    const int w = width(), h = height();
    m_outerRect = {0, 0, w - 1, h - 1};
    // For a width of 80 this runs from 4 to 76, which leaves 72 for the content.
    m_innerRect = {0 + 4, 0 + 4, w - 1 - 3, h - 1 - 3};
    if (m_currentPicture.isNull()) {
        // CalcTextRect takes the width for wrapping from m_textRect, so it must hold the whole
        // inner area before the call; otherwise the caption would wrap to its previous, shrunken
        // rectangle.
        m_textRect = m_innerRect;
        CalcTextRect();
    } else if (m_caption.isEmpty()) {
        const ButtonRect &in = m_innerRect;
        // With an inner area from 4 to 76 and a picture 32 wide, left is 4 + (72 - 32) / 2 = 24
        // and right is 56.
        m_pictureRect.left = in.left + (in.width() - m_pictureWidth) / 2;
        m_pictureRect.top = in.top + (in.height() - m_pictureHeight) / 2;
        m_pictureRect.right = m_pictureRect.left + m_pictureWidth;
        m_pictureRect.bottom = m_pictureRect.top + m_pictureHeight;
    }
    // A picture with a caption: both keep the rectangles they have.
}

void TalvenButton::CalcTextRect()
{
    int measuredW = 0, measuredH = 0;
    if (!m_caption.isEmpty()) {
        const QFontMetrics fm(QFont(m_drawFont, this));
        const int avail = qMax(1, m_textRect.width() - TextLeftMargin - TextRightMargin);
        // The height is practically unlimited, so only the width decides where the caption wraps.
        const QRect br = fm.boundingRect(QRect(0, 0, avail, INT_MAX / 4),
                                         Qt::TextWordWrap | Qt::AlignHCenter, m_caption);
        // The margins are added because DrawCaption takes them off again. In an inner area from 4
        // to 76, text 40 wide measures 45, so the rectangle runs from 4 + (72 - 45) / 2 = 17 to
        // 62, and DrawCaption gets 40 pixels starting at 21. An empty caption leaves a rectangle
        // of size zero in the middle.
        measuredW = br.width() + TextLeftMargin + TextRightMargin;
        measuredH = br.height();
    }
    const ButtonRect &in = m_innerRect;
    m_textRect.left = in.left + (in.width() - measuredW) / 2;
    m_textRect.top = in.top + (in.height() - measuredH) / 2;
    m_textRect.right = m_textRect.left + measuredW;
    m_textRect.bottom = m_textRect.top + measuredH;
}

void TalvenButton::DrawPicture(QPainter &p)
{
    if (m_currentPicture.isNull())
        return;
    const ButtonRect saved = m_pictureRect;
    ButtonRect r = m_pictureRect;
    // Picture and caption both move one pixel right and down while pressed. The shift is made on a
    // copy, so repeated drawing does not add up.
    if (m_isPressed)
        r = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    // A disabled button draws no picture. The size checks also keep StretchAnd from working on an
    // empty source or target.
    if (isEnabled() && m_originalPicSizeW > 0 && m_originalPicSizeH > 0 && m_pictureWidth > 0
        && m_pictureHeight > 0) {
        // The area taken from the picture's top-left corner; what the picture does not
        // cover stays black, and so transparent.
        QImage work(m_originalPicSizeW, m_originalPicSizeH, QImage::Format_RGB32);
        work.fill(Qt::black);
        {
            QPainter wp(&work);
            // The picture is drawn unscaled: one of 48 by 48 with an original size of 32 by 32
            // loses its right and bottom 16 pixels.
            wp.drawImage(0, 0, m_currentPicture);
        }
        p.drawImage(QPoint(r.left, r.top),
                    BlackTransparent(StretchAnd(work, m_pictureWidth, m_pictureHeight)));
    }
    m_pictureRect = saved;
}

void TalvenButton::DrawCaption(QPainter &p)
{
    if (m_caption.isEmpty())
        return;
    p.setPen(ColorFromBGR(m_foreColor, palette()));
    QFont font(m_drawFont, this);
    // Diagram glyphs are pixel drawings: smoothing blurs their dots and strings. Qt draws
    // large glyphs as paths, so only the font's own strategy turns it off at every size.
    if (kv::data::isDiagramFontFamily(font.family()))
        font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    ButtonRect r = m_textRect;
    if (m_isPressed)
        r = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    const QRect area(r.left + TextLeftMargin, r.top,
                     qMax(1, r.width() - TextLeftMargin - TextRightMargin), r.height());
    p.drawText(area, Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignVCenter, m_caption);
}

void TalvenButton::paintEvent(QPaintEvent *)
{
    // A button resized while hidden, or moved to a screen of another scale, has not been
    // drawn for what it shows now.
    if (m_image.deviceIndependentSize().toSize() != size()
        || m_image.devicePixelRatio() != devicePixelRatioF())
        render();
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_image);
}

void TalvenButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // DrawPicture depends on the enabled state, so the kept image is out of date once that
    // changes.
    if (event->type() == QEvent::EnabledChange)
        Refresh();
}

// --- size ---

void TalvenButton::resizeEvent(QResizeEvent *)
{
    UserControl_Resize();
}

void TalvenButton::UserControl_Resize()
{
    if (width() < MinimumSide || height() < MinimumSide) {
        resize(qMax(width(), MinimumSide), qMax(height(), MinimumSide));
        return; // the resize comes back here and repaints
    }
    Refresh();
}

// --- mouse and keys ---

bool TalvenButton::inside(float x, float y) const
{
    // The far edges are outside: at a width of 80, x = 79.5 counts and x = 80 does not.
    return x >= 0 && x < width() && y >= 0 && y < height();
}

QWidget *TalvenButton::widgetUnderCursor() const
{
    // The result is null when the pointer is over no widget of this application, which
    // OverTimer_Timer treats as having left.
    return QApplication::widgetAt(QCursor::pos());
}

void TalvenButton::mousePressEvent(QMouseEvent *event)
{
    // Qt sends press, release, double click, release. Each release clears this flag, so the double
    // click normally finds it false and repeats the press; while a press is still pending it does
    // nothing.
    m_pressSeen = true;
    const QPointF pos = event->position();
    UserControl_MouseDown(vbButton(event->button()), vbShift(event->modifiers()),
                          float(pos.x()), float(pos.y()));
}

void TalvenButton::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double click: the press of the first click again, so the
    // release that follows clicks once more.
    if (m_pressSeen)
        return;
    m_pressSeen = true;
    // A double click reports the button, shift state and position saved by the last MouseDown, not
    // those of its own event.
    UserControl_MouseDown(m_lastButton, m_lastShift, m_lastX, m_lastY);
}

void TalvenButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    UserControl_MouseMove(vbButtons(event->buttons()), vbShift(event->modifiers()),
                          float(pos.x()), float(pos.y()));
}

void TalvenButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressSeen = false;
    const QPointF pos = event->position();
    UserControl_MouseUp(vbButton(event->button()), vbShift(event->modifiers()),
                        float(pos.x()), float(pos.y()));
}

void TalvenButton::keyPressEvent(QKeyEvent *event)
{
    // Keys without text, such as the arrows, send no KeyPress. Of longer text only the first
    // UTF-16 unit is reported.
    if (!event->text().isEmpty())
        emit KeyPress(event->text().at(0).unicode());
    // The base class ignores the key, which lets Qt pass it on to the parent.
    QWidget::keyPressEvent(event);
}

void TalvenButton::keyReleaseEvent(QKeyEvent *event)
{
    // A held key also produces repeated releases; without this test, holding Space would click
    // again and again.
    if (event->isAutoRepeat())
        return;
    UserControl_KeyUp(event->key(), vbShift(event->modifiers()));
}

void TalvenButton::UserControl_MouseDown(int button, int shift, float x, float y)
{
    m_lastButton = button;
    m_lastShift = shift;
    m_lastX = x;
    m_lastY = y;
    // The right button (2) neither changes the look here nor clicks in UserControl_MouseUp; it
    // only sends the mouse signals. Every other button does both.
    if (button != 2) {
        m_isPressed = true;
        Refresh();
    }
    emit MouseDown(button, shift, x, y);
}

void TalvenButton::UserControl_MouseMove(int button, int shift, float x, float y)
{
    // The hover state starts once, on the first move inside; later moves only send MouseMove.
    // Moves outside the button, which arrive while a mouse button is held, do not start it.
    if (inside(x, y) && !m_isMouseOver) {
        m_overTimer.start();
        m_isMouseOver = true;
        if (!m_pictureHover.isNull())
            m_currentPicture = m_pictureHover;
        emit MouseIn(shift);
        Refresh();
        PlayOver();
    }
    emit MouseMove(button, shift, x, y);
}

void TalvenButton::OverTimer_Timer()
{
    // Leaving is noticed by polling: while the pointer is over this button the timer goes on, and
    // the first tick that finds something else ends the hover state.
    if (widgetUnderCursor() == this)
        return;
    m_overTimer.stop();
    m_isMouseOver = false;
    m_currentPicture = m_picture;
    emit MouseOut(m_lastShift);
    Refresh();
    if (m_isPressed) {
        // A press that left the button is drawn released but stays pending.
        m_isPressed = false;
        // Only the image is made without the press. The flag is true again right after, so if the
        // pointer comes back before the release, the redraw shows the button pressed.
        Refresh();
        m_isPressed = true;
    }
}

void TalvenButton::UserControl_MouseUp(int button, int shift, float x, float y)
{
    m_isPressed = false;
    // A Click handler may delete this button. The guarded pointer then turns null, and no member
    // may be touched nor signal sent afterwards.
    const QPointer<TalvenButton> self(this);
    if (button != 2) {
        Refresh();
        // A release outside the button cancels the click, but MouseUp is still sent.
        if (inside(x, y)) {
            PlayClick();
            emit Click();
            if (!self)
                return; // the host closed the window that held the button
        }
    }
    emit MouseUp(button, shift, x, y);
}

void TalvenButton::UserControl_KeyUp(int keyCode, int shift)
{
    const QPointer<TalvenButton> self(this);
    if (keyCode == Qt::Key_Space) {
        m_isPressed = false;
        m_isMouseOver = false;
        Refresh();
        // Space clicks through the mouse path: button 1 at (0, 0), which is always inside. The
        // host gets Click, MouseUp and then KeyUp, with no MouseDown before them.
        UserControl_MouseUp(1, shift, 0, 0);
        // The click above may have deleted the button, so KeyUp is sent only if it still exists.
        if (!self)
            return;
    }
    emit KeyUp(keyCode, shift);
}
