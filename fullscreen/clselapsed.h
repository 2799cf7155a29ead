#pragma once
// The presenter's clock. Start and now are both taken to the whole second, so the first
// second after a reset lasts anywhere between a moment and a full second, as a clock of
// whole seconds does. It runs on the monotonic clock: changing the time of day does not
// disturb a run.

#include "wholesecondclock.h"

#include <QElapsedTimer>
#include <functional>

class ClsElapsed : public WholeSecondClock
{
public:
    // Milliseconds on a clock that never goes back. Without one, the monotonic clock is used.
    using MillisecondSource = std::function<qint64()>;

    explicit ClsElapsed(MillisecondSource source = {});
    Q_DISABLE_COPY_MOVE(ClsElapsed)

    void Reset() override;
    qint64 elapsedSeconds() const override;

private:
    qint64 nowSecond() const;

    MillisecondSource m_source;
    QElapsedTimer m_monotonic;
    qint64 m_startSecond = 0;
};
