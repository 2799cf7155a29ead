#include "twipscolor.h"

#include <QGuiApplication>

int TwipsToPixels(int twips)
{
    const int half = TwipsPerPixel / 2 + 1; // 15 twips: 8 and more round up
    return twips >= 0 ? (twips + half - 1) / TwipsPerPixel
                      : -((-twips + half - 1) / TwipsPerPixel);
}

QRect TwipsToPixels(const QRect &twips)
{
    return QRect(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()),
                 TwipsToPixels(twips.width()), TwipsToPixels(twips.height()));
}

QColor SystemColor(int index, const QPalette &p)
{
    // Index numbers of the system colours, each with the palette role that plays its part.
    switch (index) {
    case 0:  return p.color(QPalette::Active, QPalette::Mid);             // scroll bar
    case 1:  return p.color(QPalette::Active, QPalette::Dark);            // desktop
    case 2:  return p.color(QPalette::Active, QPalette::Highlight);       // active caption
    case 3:  return p.color(QPalette::Inactive, QPalette::Highlight);     // inactive caption
    case 4:  return p.color(QPalette::Active, QPalette::Window);          // menu
    case 5:  return p.color(QPalette::Active, QPalette::Base);            // window background
    case 6:  return p.color(QPalette::Active, QPalette::Shadow);          // window frame
    case 7:  return p.color(QPalette::Active, QPalette::WindowText);      // menu text
    case 8:  return p.color(QPalette::Active, QPalette::Text);            // window text
    case 9:  return p.color(QPalette::Active, QPalette::HighlightedText); // caption text
    case 10: return p.color(QPalette::Active, QPalette::Window);          // active border
    case 11: return p.color(QPalette::Inactive, QPalette::Window);        // inactive border
    case 12: return p.color(QPalette::Active, QPalette::Dark);            // application workspace
    case 13: return p.color(QPalette::Active, QPalette::Highlight);       // highlight
    case 14: return p.color(QPalette::Active, QPalette::HighlightedText); // highlighted text
    case 15: return p.color(QPalette::Active, QPalette::Button);          // button face
    case 16: return p.color(QPalette::Active, QPalette::Dark);            // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);          // grey text
    case 18: return p.color(QPalette::Active, QPalette::ButtonText);      // button text
    case 19: return p.color(QPalette::Inactive, QPalette::HighlightedText); // inactive caption text
    case 20: return p.color(QPalette::Active, QPalette::Light);           // button highlight
    case 21: return p.color(QPalette::Active, QPalette::Shadow);          // 3-D dark shadow
    case 22: return p.color(QPalette::Active, QPalette::Midlight);        // 3-D light
    case 23: return p.color(QPalette::Active, QPalette::ToolTipText);     // tool-tip text
    case 24: return p.color(QPalette::Active, QPalette::ToolTipBase);     // tool-tip background
    case 26: return p.color(QPalette::Active, QPalette::Link);            // hot-tracked item
    case 27: return p.color(QPalette::Active, QPalette::Highlight);       // active caption gradient
    case 28: return p.color(QPalette::Inactive, QPalette::Highlight);     // inactive caption gradient
    case 29: return p.color(QPalette::Active, QPalette::Highlight);       // menu highlight
    case 30: return p.color(QPalette::Active, QPalette::Window);          // menu bar
    default: return p.color(QPalette::Active, QPalette::Window);
    }
}

QColor ColorFromBGR(quint32 value, const QPalette &palette)
{
    if (IsSystemColor(value))
        return SystemColor(int(value & 0xFF), palette);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor ColorFromBGR(quint32 value)
{
    return ColorFromBGR(value, QGuiApplication::palette());
}

quint32 BGRFromColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return RgbToBGR(c.red(), c.green(), c.blue());
}
