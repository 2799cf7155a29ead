#pragma once
// Units of the window designs: twips (15 to a pixel) and colours as 24-bit integers in
// blue-green-red order, where a value with the high bit set names a system colour (its low
// byte is the index of the system colour), mapped here onto the palette's roles.

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QtGlobal>

inline constexpr int TwipsPerPixel = 15;

// Rounded to the nearest pixel (halves away from zero).
int TwipsToPixels(int twips);
inline constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }
// A design rectangle in twips, each of its four values rounded as above.
QRect TwipsToPixels(const QRect &twips);
inline QRect TwipsToPixels(int left, int top, int width, int height)
{
    return TwipsToPixels(QRect(left, top, width, height));
}

inline constexpr quint32 SystemColorFlag = 0x80000000u;
inline constexpr bool IsSystemColor(quint32 value) { return (value & SystemColorFlag) != 0; }

// 0x00BBGGRR -> QColor; a system-colour reference takes its colour from palette.
QColor ColorFromBGR(quint32 value, const QPalette &palette);
// Same, with the application's palette.
QColor ColorFromBGR(quint32 value);
// QColor -> 0x00BBGGRR (alpha dropped).
quint32 BGRFromColor(const QColor &color);
inline constexpr quint32 RgbToBGR(int r, int g, int b)
{
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}

// The palette colour standing for system colour index (0..30); unknown indices give the
// window colour.
QColor SystemColor(int index, const QPalette &palette);
