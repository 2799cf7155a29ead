// The key change command (Key > Go Down / Go Up a Half Step) on a notation of 2,000 lines
// with 40 distinct chords, set against loading the same notation with TextRTF into the shown
// document box, and again at four times the lines. The command is the whole of it: the
// worker window shown modally, the transposed text and diagrams, the document replaced and
// the snapshot taken. Goals: the key change at most twice that load; four times the lines at
// most 4.5 times the time. The absolute times and the ratios are printed at the end; both
// sides are taken as the fastest of their runs, which a busy machine disturbs least.

#include "diagramfonts.h"
#include "fontstep.h"
#include "form1.h"
#include "richtextbox.h"
#include "rtf.h"
#include "scripteddialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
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

Form1 *g_form = nullptr;
int g_lines = 0;                 // the notation the window holds
QString g_documentRtf;           // that notation as the document holds it
std::map<int, double> g_load, g_change;

// The work the document box leaves for idle time (the layout of text out of view) is done,
// as it is between two commands of a user.
void idle()
{
    QApplication::processEvents(QEventLoop::AllEvents, 2000);
}

const QStringList &chords40()
{
    static const QStringList c = [] {
        QStringList out;
        const QStringList roots = {"C", "D", "E", "F", "G", "A", "B", "Bb"};
        const QStringList types = {"", "m", "7", "m7", "7+"};
        for (const QString &r : roots)
            for (const QString &t : types)
                out << r + t;
        return out;
    }();
    return c;
}

// What Create Chord Notation leaves for `lines` lines: chord lines of five chords over lyric
// lines, every chord of the forty used; a diagram per chord in the font of its root.
void makeNotation(int lines)
{
    if (g_lines == lines)
        return;
    Form1 &f = *g_form;
    const QStringList &chords = chords40();
    QString text;
    for (int i = 0; i < lines / 2; ++i) {
        QStringList row;
        for (int k = 0; k < 5; ++k)
            row << chords[(i * 5 + k) % chords.size()].leftJustified(8, u' ');
        text += row.join(QString()).trimmed() + QStringLiteral("\r\n");
        text += QStringLiteral("Verse %1: walking down the road tonight, singing along\r\n").arg(i);
    }
    f.Rb1->setText(text);
    f.Rb1->selectAll();
    f.Rb1->setSelFontName(QStringLiteral("Lucida Console"));
    f.Rb1->setSelFontSize(10);
    f.Rb1->setSelColor(Qt::black);

    QTextDocument glyphs;
    QTextCursor c(&glyphs);
    const QString shapes = QStringLiteral("g\u00E9vx\u00EA");
    for (int i = 0; i < chords.size(); ++i) {
        QTextCharFormat fmt;
        fmt.setFontFamilies({kv::chords::diagramFontName(2 * (i / 5) + 1)});
        fmt.setFontPointSize(98);
        fmt.setForeground(QColor(0, 0, 255));
        c.insertText(QString(shapes[i % 5]), fmt);
    }
    f.Rb2->setTextRTF(QString::fromLatin1(kv::rtf::write(glyphs)));

    // A key change down and one up give the document its usual content.
    f.mnuDwn_Click();
    f.mnuUp_Click();
    idle();
    g_documentRtf = f.rtftext->TextRTF();
    g_lines = lines;
}

// Runs op once per iteration, the window idle before each. The fastest run counts.
template <typename Op>
double fastest(benchmark::State &state, Op op)
{
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        op();
        best = std::min(best, secondsSince(start));
        state.PauseTiming();
        idle();
        state.ResumeTiming();
    }
    return best;
}

void BM_LoadShownBox(benchmark::State &state)
{
    makeNotation(int(state.range(0)));
    g_load[int(state.range(0))] = fastest(state, [] { g_form->rtftext->setTextRTF(g_documentRtf); });
}

void BM_KeyChange(benchmark::State &state)
{
    makeNotation(int(state.range(0)));
    bool down = true;
    g_change[int(state.range(0))] = fastest(state, [&down] {
        if (down)
            g_form->mnuDwn_Click();
        else
            g_form->mnuUp_Click();
        down = !down;
    });
}

} // namespace

BENCHMARK(BM_LoadShownBox)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_KeyChange)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_LoadShownBox)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_KeyChange)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KV_DATA_DIR", KV_BENCH_DATA_DIR);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    kv::data::loadDiagramFonts(QStringLiteral(KV_BENCH_DATA_DIR "/fonts"));
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope(&dialogs);
    auto form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
    g_form = form.get();
    form->resize(1000, 760);
    form->show();
    form->Form_Load();
    form->setUndoCapacity(6);
    dialogs.clear();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_load.count(2000) && g_change.count(2000)) {
        const double ratio = g_change[2000] / g_load[2000];
        std::printf("\nKey change of 2,000 lines: %.1f ms; load into the shown box: %.1f ms; "
                    "%.2fx (goal: at most 2x) %s\n",
                    g_change[2000] * 1000, g_load[2000] * 1000, ratio, ratio <= 2.0 ? "ok" : "OVER");
    }
    if (g_change.count(2000) && g_change.count(8000)) {
        const double growth = g_change[8000] / g_change[2000];
        std::printf("Key change of 8,000 lines: %.1f ms (load %.1f ms); %.2fx the time of 2,000 "
                    "(goal: at most 4.5x) %s\n",
                    g_change[8000] * 1000, g_load.count(8000) ? g_load[8000] * 1000 : 0.0, growth,
                    growth <= 4.5 ? "ok" : "OVER");
    }
    if (!dialogs.shown().isEmpty())
        std::printf("A message was shown, so the times above are not the key change's: %s\n",
                    qPrintable(dialogs.shown().first().text));
    std::fflush(stdout);
    return 0;
}
