#pragma once
// The full-screen presenter's auto-scroll engine: it moves the presented text up one display
// line each time the clock passes the next deadline, wraps to the top for the chosen passes,
// applies up to five line-jump rules and ends the run when the last page has come up.
//
// The engine draws nothing. The windows give it a clock and an AutoScrollView; the panel's
// timer calls tick(), the pop-up's buttons and keys call togglePause(), BackPause() and
// keyDown(), a click in the text calls stop().
//
// Lines: `LC` is the 1-based display line standing at the top of the text; the end line `L3`
// is the 0-based index of the top line when the text is scrolled to its end, so line L3 + 1 at
// the top is the last page.

#include <QString>
#include <array>

class WholeSecondClock;

// One line-jump rule of the panel: when the from-line would come to the top next, the to-line
// comes instead, `times` times.
struct JumpRule
{
    bool on = false;   // its check box
    int fromLine = 0;  // 1-based; 0 while the list shows no entry
    int toLine = 0;    // 1-based; 0 while the list shows no entry
    int times = 1;     // the number its times list shows
};

// What the panel's widgets show when "Start" is pressed, and the end line it measured.
struct AutoScrollSettings
{
    int secondsPerLine = 1;  // the pace list's number
    bool repeat = false;     // "Repeat the whole text"
    int passes = 2;          // the passes list's number
    int endLine = 0;         // L3
    std::array<JumpRule, 5> rules{};
};

// What the engine asks of the windows.
class AutoScrollView
{
public:
    virtual ~AutoScrollView() = default;

    // Display lines of the presented text.
    virtual int displayLineCount() const = 0;
    // Put 1-based display line `line` at the top of the text, the caret at its first character.
    virtual void scrollLineToTop(int line) = 0;
    // Show the last page of the text.
    virtual void showLastPage() = 0;

    // A run starts: hide the panel and show the pop-up with caption() and its buttons as the
    // engine's accessors give them.
    virtual void runStarted() {}
    // The pop-up's caption changed.
    virtual void captionChanged(const QString &) {}
    // The pause button's caption or enabled state, or the default button, changed.
    virtual void popupButtonsChanged() {}
    // The run ended: the pop-up's keys are no longer wanted.
    virtual void runEnded() {}
    // Back to the panel: show it.
    virtual void backToPanel() {}
    // The clock tick should run (true) or stop (false).
    virtual void timerEnabledChanged(bool) {}
};

class AutoScrollEngine
{
public:
    enum class State { Setup, Scrolling, Paused, Ended, Stopped };

    static const QString PauseText;    // "| |  Pause"
    static const QString RestartText;  // "Restart"

    AutoScrollEngine(WholeSecondClock &clock, AutoScrollView &view);

    // "Start": begins a run from line 1 with these settings. Ignored (false) unless in Setup,
    // with a listed from-line and more than one display line.
    bool start(const AutoScrollSettings &settings);
    // The clock tick: updates the caption and advances once when a deadline has come.
    void tick();

    // One advance step: repeat, jump rules, end test, next line, scroll.
    void GoingLine();
    // Ends the run.
    void GoingLine2();
    // Stop and restart the clock.
    void Pause();
    void ExitPause();
    // Back to the panel; the rule counters return to their chosen times.
    void BackPause();

    // The pop-up's pause button: "| |  Pause" pauses, "Restart" restarts.
    void togglePause();
    // A key pressed while the pop-up is active (Qt key code).
    void keyDown(int key);
    // A click in the presented text while the pop-up is open.
    void stop();

    State state() const { return m_state; }
    const AutoScrollSettings &settings() const { return m_settings; }

    int LC() const { return m_LC; }
    int L3() const { return m_settings.endLine; }
    int L2() const { return m_L2; }
    QString LB() const;
    int LX(int rule) const;     // rule 1..5
    bool Lz(int rule) const;    // rule 1..4
    qint64 lblElapsed() const { return m_lblElapsed; }
    qint64 lblElapsed2() const { return m_lblElapsed2; }
    qint64 L7() const { return m_L7; }

    QString caption() const { return m_caption; }
    QString pauseCaption() const { return m_pauseCaption; }
    bool pauseEnabled() const { return m_pauseEnabled; }
    bool returnIsDefault() const { return m_returnIsDefault; }
    bool keyPreview() const { return m_keyPreview; }
    bool timerEnabled() const { return m_timerEnabled; }

private:
    bool running() const { return m_state == State::Scrolling || m_state == State::Paused; }
    void advance();
    void scrollToCurrent();
    void setCaption(const QString &caption);
    void setTimerEnabled(bool on);

    WholeSecondClock &m_clock;
    AutoScrollView &m_view;
    AutoScrollSettings m_settings;
    State m_state = State::Setup;

    int m_LC = 0;
    int m_L2 = 0;
    int m_passCount = 0;  // LB's number; 0 while LB is empty
    std::array<int, 5> m_LX{1, 1, 1, 1, 1};
    std::array<bool, 4> m_Lz{};
    qint64 m_lblElapsed = 0;
    qint64 m_lblElapsed2 = 0;
    qint64 m_L7 = 0;

    QString m_caption = QStringLiteral(" ");
    QString m_pauseCaption = PauseText;
    bool m_pauseEnabled = false;
    bool m_returnIsDefault = false;
    bool m_keyPreview = false;
    bool m_timerEnabled = false;
};
