#include "autoscrollengine.h"

#include "wholesecondclock.h"

#include <QtCore/qnamespace.h>
#include <algorithm>

const QString AutoScrollEngine::PauseText = QStringLiteral("| |  Pause");
const QString AutoScrollEngine::RestartText = QStringLiteral("Restart");

AutoScrollEngine::AutoScrollEngine(WholeSecondClock &clock, AutoScrollView &view)
    : m_clock(clock), m_view(view)
{
}

QString AutoScrollEngine::LB() const
{
    return m_passCount > 0 ? QString::number(m_passCount) + QLatin1Char('x') : QString();
}

int AutoScrollEngine::LX(int rule) const
{
    return rule >= 1 && rule <= 5 ? m_LX[rule - 1] : 0;
}

bool AutoScrollEngine::Lz(int rule) const
{
    return rule >= 1 && rule <= 4 && m_Lz[rule - 1];
}

bool AutoScrollEngine::start(const AutoScrollSettings &settings)
{
    if (m_state != State::Setup)
        return false;
    if (settings.rules[0].fromLine < 1 || m_view.displayLineCount() <= 1)
        return false;

    m_settings = settings;
    // The lists offer 1 to 60 seconds and 2 to 5 passes; anything else must not stall the
    // deadline or wrap for ever.
    m_settings.secondsPerLine = std::max(1, m_settings.secondsPerLine);
    m_settings.passes = std::max(1, m_settings.passes);

    m_passCount = 0;
    m_L2 = m_settings.passes - 1;
    m_pauseCaption = PauseText;
    m_pauseEnabled = true;
    m_returnIsDefault = false;
    m_keyPreview = true;
    m_lblElapsed2 = m_settings.secondsPerLine;
    m_L7 = 0;
    m_LC = 1;
    for (int i = 0; i < 5; ++i)
        m_LX[i] = m_settings.rules[i].times;
    for (int i = 0; i < 4; ++i)
        m_Lz[i] = m_settings.rules[i].on;
    m_caption = QStringLiteral(" ");  // a new pop-up's caption
    m_state = State::Scrolling;

    m_view.scrollLineToTop(1);
    setTimerEnabled(true);
    m_clock.Reset();
    m_view.runStarted();
    return true;
}

void AutoScrollEngine::tick()
{
    if (!m_timerEnabled)
        return;
    const qint64 elapsed = std::max<qint64>(0, m_clock.elapsedSeconds());
    m_lblElapsed = elapsed;

    // Minutes and seconds come from the count itself, so a tick that arrives late still
    // shows the right time.
    m_L7 = elapsed / 60;
    const qint64 s = elapsed % 60;
    setCaption(QStringLiteral(" %1:%2 %3")
                   .arg(QString::number(m_L7), QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')), LB()));

    // A deadline found already passed counts as reached; the next one stays on the fixed grid
    // from the last reset, however long the step took.
    if (elapsed >= m_lblElapsed2) {
        GoingLine();
        m_lblElapsed2 += m_settings.secondsPerLine;
    }
}

void AutoScrollEngine::advance()
{
    const int endLine = m_settings.endLine;

    // Repeat: back to the top instead of showing the line after the last listed one.
    if (m_settings.repeat) {
        if (m_passCount == 0)
            m_passCount = 1;
        if (m_L2 > 0 && m_LC == endLine - 1) {
            m_LC = 0;
            ++m_passCount;
            --m_L2;
        }
    }

    // Jump rules, in order; rule i + 1 waits until rule i is off or used up.
    for (int i = 0; i < 5; ++i) {
        const JumpRule &rule = m_settings.rules[i];
        if (!rule.on || m_LX[i] <= 0 || rule.toLine < 1 || m_LC != rule.fromLine - 1)
            continue;
        if (i > 0 && m_Lz[i - 1])
            continue;
        m_LC = rule.toLine - 1;
        if (--m_LX[i] == 0 && i < 4)
            m_Lz[i] = false;
        ++m_passCount;
    }

    if (endLine <= m_LC)
        GoingLine2();
    ++m_LC;
}

void AutoScrollEngine::scrollToCurrent()
{
    if (m_LC >= m_settings.endLine + 1)
        m_view.showLastPage();
    else
        m_view.scrollLineToTop(std::max(1, m_LC));
}

void AutoScrollEngine::GoingLine()
{
    if (!running())
        return;
    advance();
    scrollToCurrent();
}

void AutoScrollEngine::GoingLine2()
{
    if (!running())
        return;
    m_keyPreview = false;
    setTimerEnabled(false);
    m_pauseEnabled = false;
    m_state = State::Ended;
    setCaption(QStringLiteral("0:00"));
    m_view.popupButtonsChanged();
    m_view.runEnded();
}

void AutoScrollEngine::Pause()
{
    if (m_state != State::Scrolling)
        return;
    m_pauseCaption = RestartText;
    m_state = State::Paused;
    setCaption(QStringLiteral(" Paused"));
    setTimerEnabled(false);
    m_clock.Reset();
    m_view.popupButtonsChanged();
}

void AutoScrollEngine::ExitPause()
{
    if (m_state != State::Paused)
        return;
    m_pauseCaption = PauseText;
    m_state = State::Scrolling;
    setTimerEnabled(true);
    m_clock.Reset();
    m_lblElapsed2 = m_settings.secondsPerLine;
    m_L7 = 0;
    m_view.popupButtonsChanged();
}

void AutoScrollEngine::BackPause()
{
    for (int i = 0; i < 5; ++i)
        m_LX[i] = m_settings.rules[i].times;
    m_state = State::Setup;
    m_keyPreview = false;
    m_pauseEnabled = false;
    m_returnIsDefault = false;
    m_view.backToPanel();
    setTimerEnabled(false);
}

void AutoScrollEngine::togglePause()
{
    if (!m_pauseEnabled)
        return;
    if (m_pauseCaption == PauseText)
        Pause();
    else
        ExitPause();
}

void AutoScrollEngine::keyDown(int key)
{
    if (!m_pauseEnabled)
        return;
    // Near the end any key ends the run, and does nothing else.
    if (m_settings.endLine + 1 <= m_LC + 10) {
        GoingLine2();
        return;
    }
    int steps = 0;
    switch (key) {
    case Qt::Key_F1: steps = 1; break;
    case Qt::Key_F2: steps = 5; break;
    case Qt::Key_F3: steps = 10; break;
    default: return;
    }
    // Each line is a full advance step, so repeat, rules and the end test apply; the text is
    // scrolled once, where the last step left it.
    for (int i = 0; i < steps && running(); ++i)
        advance();
    scrollToCurrent();
}

void AutoScrollEngine::stop()
{
    if (m_state == State::Setup)
        return;
    setTimerEnabled(false);
    m_pauseEnabled = false;
    m_returnIsDefault = true;
    m_state = State::Stopped;
    setCaption(QStringLiteral(" 0:00"));
    m_view.popupButtonsChanged();
}

void AutoScrollEngine::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_view.captionChanged(caption);
}

void AutoScrollEngine::setTimerEnabled(bool on)
{
    if (on == m_timerEnabled)
        return;
    m_timerEnabled = on;
    m_view.timerEnabledChanged(on);
}
