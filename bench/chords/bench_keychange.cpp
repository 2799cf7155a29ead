// The key change of a notation of 2,000 lines with 40 distinct chords, set against loading
// the same notation with TextRTF into a shown document box, and again at four times the
// lines. Goals: the key change at most twice that load; four times the lines at most 4.5
// times the time. The absolute times and the ratios are printed at the end; both sides are
// taken as the fastest of their runs, which a busy machine disturbs least.

#include "diagramfonts.h"
#include "fontstep.h"
#include "keychangeboxes.h"
#include "richtextbox.h"
#include "rtf.h"

#include <benchmark/benchmark.h>

#include <QApplication>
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

using namespace kv::chords;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The boxes of the main window that a key change works on, the document box shown.
struct Notation
{
    RichTextBox text, glyphs, document;
    QString documentRtf;
    NotationBoxes boxes() { return {&text, &glyphs, &document}; }
};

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

// `lines` lines: chord lines of five chords over lyric lines, every chord of the forty
// used; a glyph per chord after them, in the font of its root.
std::unique_ptr<Notation> makeNotation(int lines)
{
    auto n = std::make_unique<Notation>();
    const QStringList &chords = chords40();
    QString text;
    for (int i = 0; i < lines / 2; ++i) {
        QStringList row;
        for (int k = 0; k < 5; ++k)
            row << chords[(i * 5 + k) % chords.size()].leftJustified(8, u' ');
        text += row.join(QString()).trimmed() + QStringLiteral("\r\n");
        text += QStringLiteral("Verse %1: walking down the road tonight, singing along\r\n").arg(i);
    }
    n->text.setText(text);
    n->text.selectAll();
    n->text.setSelFontName(QStringLiteral("Lucida Console"));
    n->text.setSelFontSize(10);
    n->text.setSelColor(Qt::black);

    QTextDocument glyphs;
    QTextCursor c(&glyphs);
    const QString shapes = QStringLiteral("gévxê");
    for (int i = 0; i < chords.size(); ++i) {
        QTextCharFormat f;
        f.setFontFamilies({diagramFontName(2 * (i / 5) + 1)});
        f.setFontPointSize(98);
        f.setForeground(QColor(0, 0, 255));
        c.insertText(QString(shapes[i % 5]), f);
    }
    n->glyphs.setTextRTF(QString::fromLatin1(kv::rtf::write(glyphs)));

    n->document.resize(1000, 700);
    n->document.show();
    // One key change down and one up give the document and the boxes their usual content.
    ChangeKeyOfNotation(n->boxes(), KeyDirection::Down, Accidentals::Sharps);
    ChangeKeyOfNotation(n->boxes(), KeyDirection::Up, Accidentals::Sharps);
    QApplication::processEvents();
    n->documentRtf = n->document.TextRTF();
    return n;
}

std::map<int, std::unique_ptr<Notation>> g_notations;
std::map<int, double> g_load, g_change;

Notation &notation(int lines)
{
    auto &n = g_notations[lines];
    if (!n)
        n = makeNotation(lines);
    return *n;
}

void BM_LoadShownBox(benchmark::State &state)
{
    Notation &n = notation(int(state.range(0)));
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        n.document.setTextRTF(n.documentRtf);
        best = std::min(best, secondsSince(start));
        // What the layout leaves for later is done between two user commands.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    g_load[int(state.range(0))] = best;
}

void BM_KeyChange(benchmark::State &state)
{
    Notation &n = notation(int(state.range(0)));
    double best = 1e9;
    bool down = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        ChangeKeyOfNotation(n.boxes(), down ? KeyDirection::Down : KeyDirection::Up, Accidentals::Sharps);
        best = std::min(best, secondsSince(start));
        down = !down;
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    g_change[int(state.range(0))] = best;
}

} // namespace

BENCHMARK(BM_LoadShownBox)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_KeyChange)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kv::data::loadDiagramFonts(QStringLiteral(KV_BENCH_DATA_DIR "/fonts"));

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
        std::printf("Key change of 8,000 lines: %.1f ms; %.2fx the time of 2,000 (goal: at most "
                    "4.5x) %s\n",
                    g_change[8000] * 1000, growth, growth <= 4.5 ? "ok" : "OVER");
    }
    std::fflush(stdout);
    g_notations.clear(); // the boxes go before the application
    return 0;
}
