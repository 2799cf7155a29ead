/*
 * Holds the panel's choices as plain values and runs the reactions through which one choice
 * changes another. A click or a call from code stores its value and then runs the matching
 * reaction, which may switch other boxes and so start further reactions. Measuring fills the line
 * lists, Timer3_Timer empties the rules' lists for the next measurement, and settings() gathers
 * the current choices for the scroll engine.
 */
#include "panelmodel.h"

namespace {

QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

bool validList(int list) { return list >= 1 && list <= FullScreenPanelModel::ListCount; }
bool validRule(int rule) { return rule >= 1 && rule <= FullScreenPanelModel::RuleCount; }

} // namespace

int FullScreenPanelModel::List::number() const
{
    return index >= 0 && index < entries.size() ? entries.at(index).toInt() : 0;
}

FullScreenPanelModel::FullScreenPanelModel()
{
    // The steps widen after 20, so an index is not the pace: index 19 shows 20 but index 20 shows
    // 25. Read it through number().
    m_seconds.entries = numbers(1, 20);
    for (int s = 25; s <= 60; s += 5)
        m_seconds.entries << QString::number(s);
    m_seconds.enabled = true;
    m_seconds3.entries = numbers(2, 5);
    for (int i = 11; i <= 15; ++i)
        m_cb[size_t(i)].entries = numbers(1, 5);
    m_lkEnabled.fill(true);
}

void FullScreenPanelModel::Form_Load()
{
    m_startDefault = m_startVisible;
    m_seconds.index = 0;
    Seconds_Click();
}

void FullScreenPanelModel::chooseSeconds(int index)
{
    if (index < 0 || index >= m_seconds.entries.size())
        return;
    m_seconds.index = index;
    Seconds_Click();
}

void FullScreenPanelModel::choosePasses(int index)
{
    if (index < 0 || index >= m_seconds3.entries.size())
        return;
    m_seconds3.index = index;
    Seconds3_Click();
}

void FullScreenPanelModel::chooseCB(int list, int index) { setCBIndex(list, index); }

void FullScreenPanelModel::setCBIndex(int list, int index)
{
    if (!validList(list))
        return;
    List &l = m_cb[size_t(list)];
    if (index < 0 || index >= l.entries.size())
        return;
    l.index = index;
    CB_Click(list);
}

void FullScreenPanelModel::clickCheck1(bool checked)
{
    // A click always reacts, even one that lands on the value the box already shows.
    m_check1 = checked;
    Check1_Click();
}

void FullScreenPanelModel::clickCK(int rule, bool checked)
{
    if (!validRule(rule))
        return;
    m_ck[size_t(rule)].checked = checked;
    CK_Click(rule);
}

void FullScreenPanelModel::setCheck1(bool checked)
{
    if (m_check1 == checked)
        return;
    m_check1 = checked;
    Check1_Click();
}

// An unchanged value returns without a reaction, which is what ends the chain of calls between
// CK_Click, Check1_Click and the two setters.
void FullScreenPanelModel::setCK(int rule, bool checked)
{
    if (!validRule(rule) || m_ck[size_t(rule)].checked == checked)
        return;
    m_ck[size_t(rule)].checked = checked;
    CK_Click(rule);
}

void FullScreenPanelModel::CB_Click(int)
{
    // A rule's times list matters only when it jumps back: to-line before from-line.
    for (int i = 1; i <= RuleCount; ++i) {
        m_cb[size_t(i + 10)].enabled = m_cb[size_t(i)].index > m_cb[size_t(i + 5)].index;
    }
}

void FullScreenPanelModel::Check1_Click()
{
    // Repeating the whole text and rule 1 exclude each other.
    if (m_check1 && m_ck[1].checked) {
        // The box switched on last wins: rule 1 goes off here, and CK_Click takes rules 2 to 5
        // with it.
        setCK(1, false);
        CK_Click(1);
    }
    m_seconds3.enabled = m_check1;
}

void FullScreenPanelModel::CK_Click(int rule)
{
    if (!validRule(rule))
        return;
    if (m_check1 && m_ck[1].checked) {
        m_seconds3.enabled = false;
        setCheck1(false);
        Check1_Click();
    }
    // A rule that is off takes every later rule off with it.
    for (int j = rule; j <= RuleCount - 1; ++j) {
        if (!m_ck[size_t(j)].checked) {
            m_ck[size_t(j + 1)].enabled = false;
            // setCK runs CK_Click for the next rule, so the change travels down: with rules 1 to 4
            // on, switching off 2 clears 3 and 4, disables boxes 3 to 5 and leaves rule 1 alone.
            setCK(j + 1, false);
            m_lkEnabled[size_t(j + 1)] = false;
        }
    }
    if (rule < RuleCount && m_ck[size_t(rule)].checked) {
        m_ck[size_t(rule + 1)].enabled = true;
        m_lkEnabled[size_t(rule + 1)] = true;
    }
    const bool on = m_ck[size_t(rule)].checked;
    m_cb[size_t(rule)].enabled = on;
    m_cb[size_t(rule + 5)].enabled = on;
}

void FullScreenPanelModel::measured(int firstLineAtEnd)
{
    const int n = firstLineAtEnd - 1;
    if (n > 0) {
        const QStringList lines = numbers(1, n);
        m_seconds2.entries << lines;
        for (int i = 1; i <= 10; ++i)
            m_cb[size_t(i)].entries << lines;
        m_L3 = n + 1;
        m_seconds2.index = 0;
        for (int i = 1; i <= ListCount; ++i)
            setCBIndex(i, 0);
    }
    m_seconds3.index = 0;
    Seconds3_Click();
    setCBIndex(11, 0);
}

void FullScreenPanelModel::Timer3_Timer()
{
    for (int i = 1; i <= 10; ++i) {
        m_cb[size_t(i)].entries.clear();
        m_cb[size_t(i)].index = -1;
    }
    chooseSeconds(0);
}

void FullScreenPanelModel::needsUpdate()
{
    m_startVisible = false;
    setDefaultButton();
}

void FullScreenPanelModel::LB2_Change(bool copyHidden, bool measuring)
{
    if (copyHidden && !measuring)
        needsUpdate();
}

void FullScreenPanelModel::LB3_Change(bool panelHidden)
{
    if (panelHidden)
        needsUpdate();
}

void FullScreenPanelModel::Command6_Click()
{
    m_startVisible = true;
    setDefaultButton();
}

QString FullScreenPanelModel::Text1For(int line)
{
    if (line <= 9)
        return QStringLiteral(" 0") + QString::number(line);
    if (line <= 99)
        return QLatin1Char(' ') + QString::number(line);
    return QString::number(line);
}

AutoScrollSettings FullScreenPanelModel::settings() const
{
    AutoScrollSettings s;
    s.secondsPerLine = m_seconds.number();
    s.repeat = m_check1;
    s.passes = m_seconds3.number();
    s.endLine = m_L3;
    for (int i = 1; i <= RuleCount; ++i) {
        JumpRule &r = s.rules[size_t(i - 1)];
        r.on = m_ck[size_t(i)].checked;
        r.fromLine = m_cb[size_t(i)].index + 1;
        r.toLine = m_cb[size_t(i + 5)].index + 1;
        r.times = m_cb[size_t(i + 10)].number();
    }
    return s;
}
