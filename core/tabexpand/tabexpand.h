#pragma once
// TAB expansion of plain text that comes from outside (an imported ".txt" file, pasted
// text): every TAB becomes blanks up to the next stop (stops every 8 columns, column 0 at
// the start of the line), trailing blanks of each line go, leading blanks stay.
//
// Lines end at CR LF, LF or CR alike. The result joins the lines with CR LF and has one more,
// empty, line after the input's last one; empty lines before the first non-empty result
// line are dropped. "a\tb" -> "a       b\r\n"; "" -> "".

#include <QList>
#include <QString>

#include <functional>

inline constexpr int TabStop = 8;

// Positions (0-based) of the TABs of line, ascending.
QList<int> FindTabs(const QString &line);
// One line: TABs expanded; the line is otherwise kept as it is.
QString ExpandLineTabs(const QString &line);
// The input's lines, split at CR LF, LF or CR.
QStringList SplitInputLines(const QString &text);

// The whole expansion. lineDone, when given, is called once for every result line made
// (the input's lines and the extra one), in order.
QString ExpandTabs(const QString &text, const std::function<void()> &lineDone = {});
