#pragma once
// The full-screen control panel's widgets as plain values, with the reactions that tie them
// together: the pace, the repeat and its passes, the five jump rules with their from-line,
// to-line and times lists, the caret-line display and the Start/Update swap.
//
// The panel window shows this model and forwards its widgets' clicks here. Setting a value
// from code runs its reaction as a click does, as the widgets of the panel's design did; a
// check box reacts only when its value changes, a list whenever an entry is chosen.
//
// Lists are numbered as on the panel: CB(1)..CB(5) from-lines, CB(6)..CB(10) to-lines,
// CB(11)..CB(15) times of rules 1..5. Check boxes CK(1)..CK(5), labels LK(1)..LK(5).

#include "autoscrollengine.h"

#include <QString>
#include <QStringList>
#include <array>

class FullScreenPanelModel
{
public:
    static constexpr int RuleCount = 5;
    static constexpr int ListCount = 15;

    struct List
    {
        QStringList entries;
        int index = -1;        // the chosen entry; -1 while none is chosen
        bool enabled = false;  // enabled lists are white, disabled ones button-face
        // The number the chosen entry shows; 0 when none is chosen.
        int number() const;
    };

    struct Check
    {
        bool checked = false;
        bool enabled = true;
    };

    FullScreenPanelModel();

    // The panel opens: the pace list at its first entry.
    void Form_Load();

    // --- the user's clicks: the value changes, then its reaction runs ---
    void chooseSeconds(int index);
    void choosePasses(int index);
    void chooseCB(int list, int index);
    void clickCheck1(bool checked);
    void clickCK(int rule, bool checked);

    // --- the same from code (reactions run as for a click) ---
    void setCheck1(bool checked);
    void setCK(int rule, bool checked);
    void setCBIndex(int list, int index);

    // --- reactions ---
    void Seconds_Click() {}   // the pace is taken at Start
    void Seconds3_Click() {}  // the passes are taken at Start
    void CB_Click(int list);
    void Check1_Click();
    void CK_Click(int rule);

    // Measuring found `firstLineAtEnd`, the 0-based top display line with the text scrolled
    // to its end: the lists take lines 1..n, n = firstLineAtEnd - 1, when n > 0.
    void measured(int firstLineAtEnd);
    // The Update step: the line lists emptied, the pace back to its first entry.
    void Timer3_Timer();

    // The recorded line count of the full-screen text changed (while the copy is hidden and
    // no measuring is due), or that of the reduced view's copy (while the panel is hidden).
    void LB2_Change(bool copyHidden, bool measuring);
    void LB3_Change(bool panelHidden);
    // "Update": Start comes back (the measuring itself is the window's Timer3).
    void Command6_Click();
    bool startVisible() const { return m_startVisible; }
    bool updateVisible() const { return !m_startVisible; }
    bool startIsDefault() const { return m_startDefault; }

    // The caret-line display: always three characters (" 07", " 42", "150").
    static QString Text1For(int line);
    void setCaretLine(int line) { m_Text1 = Text1For(line); }
    QString Text1() const { return m_Text1; }

    // What Start hands the engine.
    AutoScrollSettings settings() const;

    // --- the widgets' values ---
    const List &Seconds() const { return m_seconds; }
    const List &Seconds3() const { return m_seconds3; }
    const List &Seconds2() const { return m_seconds2; }
    const List &CB(int list) const { return m_cb[size_t(list)]; }
    bool Check1() const { return m_check1; }
    const Check &CK(int rule) const { return m_ck[size_t(rule)]; }
    bool LKEnabled(int rule) const { return m_lkEnabled[size_t(rule)]; }
    int L3() const { return m_L3; }

private:
    void setDefaultButton() { m_startDefault = m_startVisible; }
    void needsUpdate();

    List m_seconds;
    List m_seconds3;
    List m_seconds2;                             // never shown: its last entry is the repeat end line
    std::array<List, ListCount + 1> m_cb{};      // 1-based
    bool m_check1 = false;
    std::array<Check, RuleCount + 1> m_ck{};     // 1-based
    std::array<bool, RuleCount + 1> m_lkEnabled{};
    int m_L3 = 0;
    QString m_Text1 = QStringLiteral("000");
    bool m_startVisible = true;
    bool m_startDefault = true;
};
