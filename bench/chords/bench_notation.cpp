// Create Chord Notation on a song of 2,000 lines with 40 distinct chords, as the chord
// worker window runs it (window, lookup in the shipped chord table, the document replaced,
// the boxes for the key change, the undo snapshot), set against loading the resulting
// notation with TextRTF into a shown document box; and again at four times the lines.
// Goals: the run at most twice that load; four times the lines at most 4.5 times the time.
// The absolute times and the ratios are printed at the end; each side is the fastest of its
// runs, which a busy machine disturbs least.

#include "diagramfonts.h"
#include "dialogservice.h"
#include "frmkorva.h"
#include "recordset.h"
#include "richtextbox.h"
#include "scripteddialogs.h"
#include "workerhost.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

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

// The main window's side of a run: the shown document box, the two boxes kept for the key
// change, the chord table and the snapshot.
class BenchHost : public WorkerHost
{
public:
    BenchHost()
    {
        // As the main window keeps them: the history is its own, not the boxes'.
        for (RichTextBox *b : {&document, &text, &glyphs})
            b->setUndoRedoEnabled(false);
        document.resize(1000, 700);
        document.show();
        table.open(QStringLiteral(KV_BENCH_DATA_DIR "/") + kv::platform::ChordDatabaseFile);
        table.setRecordSource(QStringLiteral("Select Fname, Course, Mname, Refum, Refdois, "
                                             "Reftres, Refquatro, refcinco from Borrower"));
        table.refresh();
    }
    RichTextBox &documentBox() override { return document; }
    RichTextBox &notationTextBox() override { return text; }
    RichTextBox &diagramRunBox() override { return glyphs; }
    kv::platform::Recordset *chordTable() override { return table.isOpen() ? &table : nullptr; }
    QString chordTableError() const override { return table.errorString(); }
    void Backup() override
    {
        document.SaveFile(dir.filePath(QStringLiteral("bb.tmp")), nullptr,
                          RichTextBox::SaveKind::Scratch);
    }
    void setModifiedFlag(bool) override {}
    void SetKeyChangeCommands(bool) override {}
    DialogService &dialogService() override { return dialogs; }
    kv::chords::Accidentals accidentals() const override { return kv::chords::Accidentals::Sharps; }

    RichTextBox document, text, glyphs;
    kv::platform::Recordset table;
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
};

// Forty chords of the table, written as songs write them: the house spelling's "m" and
// "7+" come as "-" and "7M" on every other line.
QString chordAt(int i, bool variant)
{
    static const QStringList roots = {"C", "D", "E", "F", "G", "A", "B", "Bb"};
    static const QStringList types = {"", "m", "7", "m7", "7+"};
    static const QStringList variants = {"", "-", "7", "-7", "7M"};
    return roots[(i / 5) % 8] + (variant ? variants : types)[i % 5];
}

// `lines` lines: chord lines of five chords over lyric lines.
QString makeSong(int lines)
{
    QString text;
    for (int i = 0; i < lines / 2; ++i) {
        QString row;
        for (int k = 0; k < 5; ++k)
            row += chordAt((i * 5 + k) % 40, i % 2).leftJustified(8, u' ');
        text += row.trimmed() + QStringLiteral("\r\n");
        text += QStringLiteral("Verse %1: walking down the road tonight, singing along\r\n").arg(i);
    }
    return text;
}

struct Case
{
    std::unique_ptr<BenchHost> host;
    QString songRtf;
    QString notationRtf;
};

std::map<int, Case> g_cases;
std::map<int, double> g_load, g_run;

Case &caseOf(int lines)
{
    Case &c = g_cases[lines];
    if (!c.host) {
        c.host = std::make_unique<BenchHost>();
        RichTextBox &doc = c.host->document;
        doc.setText(makeSong(lines));
        doc.selectAll();
        doc.setSelFontName(QStringLiteral("Courier New"));
        doc.setSelFontSize(10);
        c.songRtf = doc.TextRTF();
        FrmKorva w(*c.host, QStringLiteral("Lucida Console"));
        w.CreateNotation();
        if (w.result().found.size() != 40)
            std::fprintf(stderr, "found %lld chords of 40\n", qlonglong(w.result().found.size()));
        c.notationRtf = doc.TextRTF();
    }
    return c;
}

void BM_LoadNotationIntoShownBox(benchmark::State &state)
{
    Case &c = caseOf(int(state.range(0)));
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        c.host->document.setTextRTF(c.notationRtf);
        best = std::min(best, secondsSince(start));
        // What the layout leaves for later is done between two user commands.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    g_load[int(state.range(0))] = best;
}

void BM_CreateChordNotation(benchmark::State &state)
{
    Case &c = caseOf(int(state.range(0)));
    double best = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        c.host->document.setTextRTF(c.songRtf);
        QApplication::processEvents();
        state.ResumeTiming();
        const auto start = Clock::now();
        {
            FrmKorva w(*c.host, QStringLiteral("Lucida Console"));
            w.CreateNotation();
        }
        best = std::min(best, secondsSince(start));
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    g_run[int(state.range(0))] = best;
}

} // namespace

BENCHMARK(BM_LoadNotationIntoShownBox)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_CreateChordNotation)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"));
    kv::data::loadDiagramFonts(QStringLiteral(KV_BENCH_DATA_DIR "/fonts"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_load.count(2000) && g_run.count(2000)) {
        const double ratio = g_run[2000] / g_load[2000];
        std::printf("\nCreate Chord Notation on 2,000 lines: %.1f ms; loading the notation into "
                    "the shown box: %.1f ms; %.2fx (goal: at most 2x) %s\n",
                    g_run[2000] * 1000, g_load[2000] * 1000, ratio, ratio <= 2.0 ? "ok" : "OVER");
    }
    if (g_run.count(2000) && g_run.count(8000)) {
        const double growth = g_run[8000] / g_run[2000];
        std::printf("Create Chord Notation on 8,000 lines: %.1f ms; %.2fx the time of 2,000 "
                    "(goal: at most 4.5x) %s\n",
                    g_run[8000] * 1000, growth, growth <= 4.5 ? "ok" : "OVER");
    }
    std::fflush(stdout);
    g_cases.clear(); // the boxes go before the application
    return 0;
}
