// Open, Save, the snapshot an edit takes and one Undo step of the main window on a 5 MB
// document, each set against reading the same RTF with TextRTF alone into the same shown
// document box (the box a real Open fills, laid out at its real width). Each should stay
// under three times that read; the counter "x_read" gives the ratio, and a summary of all
// ratios is printed at the end.
//
// A read into a box that is never shown skips the text layout the document box always does,
// so it is listed for reference only and is not what the ratios are taken against.

#include "form1.h"

#include "richtextbox.h"
#include "scripteddialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double Goal = 3.0;

QTemporaryDir *g_dir = nullptr;
QString g_rtf;
QString g_path;
ScriptedDialogService *g_dialogs = nullptr;
Form1 *g_form = nullptr;

double g_readSeconds = 0; // one TextRTF read into the shown document box
std::map<std::string, double> g_ratios;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A song sheet repeated until its RTF is about 5 MB: coloured chord lines over lyric lines.
void makeDocument()
{
    RichTextBox box;
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}{\\f1 Lucida Console;}}"
                                 "{\\colortbl;\\red192\\green0\\blue0;\\red0\\green0\\blue0;}\\f0\\fs20 ");
    int verse = 0;
    while (rtf.size() < 5 * 1024 * 1024) {
        rtf += QStringLiteral("\\cf1 Am      C/G     F      G7    Dm  E7 \\par "
                              "\\cf2 Verse %1: walking down the road tonight, singing along\\par "
                              "{\\b\\i chorus} \\f1 la la la\\f0  and the night goes on\\par ")
                   .arg(++verse);
    }
    rtf += QLatin1Char('}');
    box.setTextRTF(rtf);
    g_rtf = box.TextRTF();
    g_path = g_dir->filePath(QStringLiteral("big.kvn"));
    QFile f(g_path);
    if (f.open(QIODevice::WriteOnly))
        f.write(g_rtf.toLatin1());
}

// The document box as the program shows it, holding the 5 MB document.
void openDocument()
{
    g_form->setModifiedFlag(false); // no save prompt in the way
    g_dialogs->queueFile(g_path, 1);
    g_form->mnuFileOpen_Click();
}

double readOnce()
{
    const auto start = Clock::now();
    g_form->rtftext->setTextRTF(g_rtf);
    return secondsSince(start);
}

double readSeconds()
{
    if (g_readSeconds <= 0) {
        // Measured here only when the read benchmark was filtered out.
        readOnce();
        g_readSeconds = readOnce();
    }
    return g_readSeconds;
}

// Runs op once per iteration (prepare, untimed by the ratio, before each) and reports the
// ratio of its mean time to the read.
void measure(benchmark::State &state, const char *name, const std::function<void()> &prepare,
             const std::function<void()> &op)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare)
            prepare();
        state.ResumeTiming();
        const auto start = Clock::now();
        op();
        total += secondsSince(start);
    }
    const double ratio = total / double(state.iterations()) / readSeconds();
    state.counters["x_read"] = ratio;
    state.SetBytesProcessed(int64_t(state.iterations()) * g_rtf.size());
    g_ratios[name] = ratio;
}

void BM_ReadRtf_DocumentBox(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state)
        total += readOnce();
    g_readSeconds = total / double(state.iterations());
    state.counters["x_read"] = 1.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * g_rtf.size());
}

// Reference only: the same read into a box that is never shown, so never laid out.
void BM_ReadRtf_HiddenBox_reference(benchmark::State &state)
{
    RichTextBox box;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        box.setTextRTF(g_rtf);
        total += secondsSince(start);
    }
    state.counters["x_read"] = total / double(state.iterations()) / readSeconds();
    state.SetBytesProcessed(int64_t(state.iterations()) * g_rtf.size());
}

void BM_Open(benchmark::State &state)
{
    measure(state, "Open", nullptr, openDocument);
}

void BM_Save(benchmark::State &state)
{
    openDocument();
    measure(state, "Save", [] { g_form->setModifiedFlag(true); }, [] { g_form->mnuFileSave_Click(); });
}

// The snapshot that an edit of the document takes (a key release, a command).
void BM_EditSnapshot(benchmark::State &state)
{
    openDocument();
    g_form->setUndoCapacity(6);
    measure(state, "Snapshot after an edit",
            [] {
                g_form->rtftext->setSelStart(0);
                g_form->rtftext->setSelText(QStringLiteral("x"));
            },
            [] { g_form->Backup1(); });
    g_form->setUndoCapacity(Form1::MaxUndoPositions);
}

void BM_UndoStep(benchmark::State &state)
{
    openDocument();
    g_form->rtftext->setSelStart(0);
    g_form->rtftext->setSelText(QStringLiteral("x"));
    g_form->Backup1();
    bool back = true;
    // Alternate directions so that every step loads a whole snapshot.
    measure(state, "Undo step", nullptr, [&back] {
        if (back)
            g_form->mnuEditUndo_Click();
        else
            g_form->mnuEditRedo_Click();
        back = !back;
    });
}

} // namespace

BENCHMARK(BM_ReadRtf_DocumentBox)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadRtf_HiddenBox_reference)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_EditSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    g_dir = &dir;
    makeDocument();

    ScriptedDialogService dialogs;
    ScopedDialogs scope(&dialogs);
    g_dialogs = &dialogs;
    auto form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
    g_form = form.get();
    form->resize(900, 650);
    form->show();
    form->Form_Load();
    QApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_readSeconds > 0 && !g_ratios.empty()) {
        std::printf("\nAgainst one TextRTF read of the same %.1f MB RTF into the shown document "
                    "box (%.0f ms); goal: each under %.0fx\n",
                    double(g_rtf.size()) / (1024.0 * 1024.0), g_readSeconds * 1000.0, Goal);
        for (const auto &[name, ratio] : g_ratios)
            std::printf("  %-24s %5.2fx  %s\n", name.c_str(), ratio, ratio < Goal ? "ok" : "OVER");
    }
    form.reset();
    return 0;
}
