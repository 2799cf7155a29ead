#pragma once
// The about box's credits roll: a text of height textHeight moves up through a box of height
// boxHeight one pixel a frame, entering at the bottom and coming back there once it has
// left at the top.

class CreditScroller
{
public:
    static constexpr int FrameMs = 70;

    CreditScroller(int boxHeight, int textHeight)
        : m_box(boxHeight), m_text(textHeight), m_top(boxHeight)
    {
    }
    // Where the text is drawn this frame, then one pixel up for the next.
    int frame()
    {
        const int drawnAt = m_top;
        --m_top;
        if (m_top < -m_text)
            m_top = m_box;
        return drawnAt;
    }
    int top() const { return m_top; }
    int textHeight() const { return m_text; }

private:
    int m_box, m_text, m_top;
};
