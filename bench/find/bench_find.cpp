// Replace All of a one-letter word in a chord notation, set against loading the same
// notation into a shown document box through TextRTF, measured side by side in one run.
// Goals: Replace All at most 3 times that load; four times the lines at most 4.5 times
// the time. Absolute times and both ratios are printed at the end.

#include "frmfind.h"
#include "richtextbox.h"
#include "scripteddialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A notation of `lines` lines: red chord lines over lyric lines that hold the word "a".
QString notation(int lines)
{
    RichTextBox box;
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}"
                                 "{\\colortbl;\\red192\\green0\\blue0;\\red0\\green0\\blue0;}\\f0\\fs20 ");
    for (int i = 0; i < lines; i += 2)
        rtf += QStringLiteral("\\cf1 Am      C/G     F      G7\\par "
                              "\\cf2 a song for a day, a road and a night %1\\par ")
                   .arg(i / 2);
    rtf += QLatin1Char('}');
    box.setTextRTF(rtf);
    return box.TextRTF();
}

struct Shown
{
    ScriptedDialogService dialogs;
    QWidget main;
    RichTextBox *box = new RichTextBox(&main);
    frmFind find{&main, box, [] {}, &dialogs};
    Shown()
    {
        box->setUndoRedoEnabled(false); // as the main window's document box
        main.resize(1000, 700);
        box->resize(1000, 700);
        main.show();
        (void)QTest::qWaitForWindowExposed(&main);
    }
};

std::map<int, double> g_load, g_replace;

void BM_LoadTextRtf(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString rtf = notation(lines);
    Shown s;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        s.box->setTextRTF(rtf);
        total += secondsSince(start);
    }
    g_load[lines] = total / double(state.iterations());
}

void BM_ReplaceAll(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString rtf = notation(lines);
    Shown s;
    double total = 0;
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.box->setTextRTF(rtf);
        s.find.Findme->setEditText(QStringLiteral("a"));
        s.find.Replaceme->setEditText(QStringLiteral("o"));
        s.find.ChWord->setChecked(true);
        QSignalSpy done(&s.find.engine(), &FindEngine::replaceAllFinished);
        state.ResumeTiming();
        const auto start = Clock::now();
        s.find.cmdReplaceAll_Click();
        done.wait(600000);
        total += secondsSince(start);
        replaced = done.value(0).value(0).toInt();
    }
    g_replace[lines] = total / double(state.iterations());
    state.counters["replaced"] = replaced;
}

BENCHMARK(BM_LoadTextRtf)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReplaceAll)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_load.count(2000) && g_replace.count(2000)) {
        std::printf("\nReplace All, 2,000 lines: %.1f ms; TextRTF load into a shown box: %.1f ms; "
                    "%.2fx (goal at most 3x)\n",
                    g_replace[2000] * 1e3, g_load[2000] * 1e3, g_replace[2000] / g_load[2000]);
    }
    if (g_replace.count(2000) && g_replace.count(8000)) {
        std::printf("Replace All, 8,000 lines: %.1f ms; 4x the lines took %.2fx the time "
                    "(goal at most 4.5x)\n",
                    g_replace[8000] * 1e3, g_replace[8000] / g_replace[2000]);
    }
    return 0;
}
