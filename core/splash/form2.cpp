#include "form2.h"

#include "twipscolor.h"

#include <QStyle>

Form2::Form2(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    resize(TwipsToPixels(ClientWidthTwips), TwipsToPixels(ClientHeightTwips));
    Form_Initialize();
}

void Form2::Form_Initialize()
{
    // The platform style is used as it is; there is no theme to apply.
}

int Form2::OuterHeightTwips() const
{
    // Never shown, so the window manager's frame is not known: the style's caption and frame
    // stand in for it.
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    return ClientHeightTwips + PixelsToTwips(caption + 2 * border);
}
