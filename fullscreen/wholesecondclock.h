#pragma once
// A clock counting whole seconds since its last reset. The auto-scroll engine polls it on
// every tick; ClsElapsed is the real one, tests drive their own.

#include <QString>
#include <QtGlobal>

class WholeSecondClock
{
public:
    virtual ~WholeSecondClock() = default;

    // Starts counting again from now.
    virtual void Reset() = 0;
    // Whole seconds since the last reset; never negative.
    virtual qint64 elapsedSeconds() const = 0;

    // The same count as plain decimal digits ("0", "59", "3600").
    QString Elapsed() const { return QString::number(elapsedSeconds()); }
};
