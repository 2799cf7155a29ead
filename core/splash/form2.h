#pragma once
// A window that is never shown: its outer height, a client area of 675 twips with the
// platform's caption and sizable border around it, sizes the chord worker's progress view.

#include <QWidget>

class Form2 : public QWidget
{
    Q_OBJECT
public:
    explicit Form2(QWidget *parent = nullptr);

    static constexpr int ClientWidthTwips = 4170;
    static constexpr int ClientHeightTwips = 675;

    void Form_Initialize();
    // The window's outer height in twips: client area, caption and the two border edges.
    int OuterHeightTwips() const;
};
