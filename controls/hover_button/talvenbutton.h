#pragma once
// TalvenButton: the program's own push button. It paints itself into a retained image: a
// flat face in BackColor, a 1-pixel raised frame while the mouse is over it, a 1-pixel
// sunken frame while it is pressed, an optional picture (another one while hovered) cut to
// OriginalPicSizeW x OriginalPicSizeH, stretched to PictureWidth x PictureHeight and drawn
// with black as the transparent colour, and an optional word-wrapped, centred caption.
// It plays the mouse-over sound when the cursor comes in and the click sound when it is
// clicked, notices that the cursor has gone by polling every 10 ms, and takes a released
// Space key as a click.
//
// A host sets an instance up from its design's PropertyBag (ReadProperties) and handles
// Click; Caption, Font and BackColor can be changed at run time.
//
// Colours are 32-bit values in blue-green-red order; a value with the high bit set refers
// to a system colour (its low byte is the index). Mouse buttons and shift states in the
// events are 1 left, 2 right, 4 middle and 1 Shift, 2 Ctrl, 4 Alt; key codes are Qt's.

#include "propertybag.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QWidget>

// The button's own font object: a change of any of its properties tells the button, which
// repaints in it.
class ButtonFont : public QObject
{
    Q_OBJECT
public:
    explicit ButtonFont(QObject *parent = nullptr) : QObject(parent) {}

    QFont font() const { return m_font; }
    void setFont(const QFont &font);     // the whole font at once; one notification

    QString Name() const { return m_font.family(); }
    void setName(const QString &name);
    double Size() const { return m_font.pointSizeF(); }
    void setSize(double points);
    bool Bold() const { return m_font.bold(); }
    void setBold(bool on);
    bool Italic() const { return m_font.italic(); }
    void setItalic(bool on);
    bool Underline() const { return m_font.underline(); }
    void setUnderline(bool on);

signals:
    void FontChanged();

private:
    QFont m_font;
};

// A rectangle as the drawing steps use it: right and bottom are the first pixel outside.
struct ButtonRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const ButtonRect &) const = default;
};

class TalvenButton : public QWidget
{
    Q_OBJECT
public:
    // Defaults of the stored settings.
    static constexpr quint32 DefaultBackColor = 0x8000000Fu;  // button face
    static constexpr quint32 DefaultForeColor = 0x80000012u;  // button text
    static constexpr int NoFrameStyle = 4;                    // ButtonStyle that never frames
    static constexpr int MinimumSide = 10;                    // pixels

    // name: the instance's name in its host; it is the caption a design without one gets.
    explicit TalvenButton(QWidget *parent = nullptr, const QString &name = QString());
    ~TalvenButton() override;

    // Public members.
    void Refresh();
    ButtonFont *Font() const { return m_gFont; }
    void setFont(const QFont &font);      // takes the name, then the size
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 color);
    quint32 ForeColor() const { return m_foreColor; }

    // The host's design.
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // Stored settings, read-only at run time.
    int PicturePosition() const { return m_picturePosition; }
    int ButtonStyle() const { return m_buttonStyle; }
    QImage Picture() const { return m_picture; }
    QImage PictureHover() const { return m_pictureHover; }
    QImage CurrentPicture() const { return m_currentPicture; }
    int PictureWidth() const { return m_pictureWidth; }
    int PictureHeight() const { return m_pictureHeight; }
    int PictureSize() const { return m_pictureSize; }
    int OriginalPicSizeW() const { return m_originalPicSizeW; }
    int OriginalPicSizeH() const { return m_originalPicSizeH; }
    QImage MouseIcon() const { return m_mouseIcon; }
    int MousePointer() const { return m_mousePointer; }
    int Bevel() const { return m_bevel; }
    int BevelDepth() const { return m_bevelDepth; }
    QFont drawingFont() const { return m_drawFont; }

    // Run-time state.
    bool IsPressed() const { return m_isPressed; }
    bool IsMouseOver() const { return m_isMouseOver; }
    ButtonRect OuterRect() const { return m_outerRect; }
    ButtonRect InnerRect() const { return m_innerRect; }
    ButtonRect PictureRect() const { return m_pictureRect; }
    ButtonRect TextRect() const { return m_textRect; }
    // What the button shows (in device pixels of the screen it was drawn for).
    QImage image() const { return m_image; }

    // The leave poll's tick (run by the 10 ms timer while the cursor is over the button).
    void OverTimer_Timer();
    bool overTimerActive() const { return m_overTimer.isActive(); }

signals:
    void Click();
    void KeyDown(int keyCode, int shift);   // never raised
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void MouseIn(int shift);
    void MouseOut(int shift);
    // A stored setting changed (for a host that keeps its design up to date).
    void PropertyChanged(const QString &name);

protected:
    // The widget under the mouse cursor; the leave poll asks it.
    virtual QWidget *widgetUnderCursor() const;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void UserControl_MouseDown(int button, int shift, float x, float y);
    void UserControl_MouseMove(int button, int shift, float x, float y);
    void UserControl_MouseUp(int button, int shift, float x, float y);
    void UserControl_KeyUp(int keyCode, int shift);
    void UserControl_Resize();
    void g_Font_FontChanged();

    void render();   // the drawing steps of Refresh, without asking for a repaint
    void CalcLayout();
    void CalcTextRect();
    void DrawFrame(class QPainter &p);
    void DrawPicture(class QPainter &p);
    void DrawCaption(class QPainter &p);
    void applyCursor();
    bool inside(float x, float y) const;

    quint32 m_backColor = DefaultBackColor;
    quint32 m_foreColor = DefaultForeColor;
    QString m_caption;
    int m_picturePosition = 1;
    int m_buttonStyle = 2;
    QImage m_picture;
    QImage m_pictureHover;
    QImage m_currentPicture;
    int m_pictureWidth = 32;
    int m_pictureHeight = 32;
    int m_pictureSize = 1;
    int m_originalPicSizeW = 32;
    int m_originalPicSizeH = 32;
    QImage m_mouseIcon;
    int m_mousePointer = 0;
    bool m_defCurHand = true;
    bool m_transparentBG = false;
    int m_bevel = 1;
    int m_bevelDepth = 8;

    QFont m_drawFont;
    ButtonFont *m_gFont = nullptr;

    bool m_isPressed = false;
    bool m_isMouseOver = false;
    bool m_pressSeen = false;   // a press of this click already ran MouseDown
    int m_lastButton = 0;
    int m_lastShift = 0;
    float m_lastX = 0;
    float m_lastY = 0;
    ButtonRect m_outerRect, m_innerRect, m_pictureRect, m_textRect;
    QTimer m_overTimer;
    QImage m_image;
};
