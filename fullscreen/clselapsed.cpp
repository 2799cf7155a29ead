#include "clselapsed.h"

#include <algorithm>

ClsElapsed::ClsElapsed(MillisecondSource source)
    : m_source(std::move(source))
{
    if (!m_source) {
        m_monotonic.start();
        m_source = [this] { return m_monotonic.elapsed(); };
    }
    Reset();
}

qint64 ClsElapsed::nowSecond() const
{
    const qint64 ms = m_source();
    // Floor, so a source that starts below zero still counts in whole seconds.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void ClsElapsed::Reset()
{
    m_startSecond = nowSecond();
}

qint64 ClsElapsed::elapsedSeconds() const
{
    return std::max<qint64>(0, nowSecond() - m_startSecond);
}
