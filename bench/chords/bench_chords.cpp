// Speed of the chord engines over a long song: the chord-line test and the normaliser
// over every line, and the transposer over every chord line, down and up.
#include "chordline.h"
#include "normaliser.h"
#include "transposer.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <atomic>
#include <cstdlib>

// Counts heap allocations (Qt's strings allocate through malloc), so that the
// transposer's allocations per line can be reported.
static std::atomic<long long> g_allocations{0};

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);

void *malloc(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void *calloc(std::size_t n, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void *realloc(void *p, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

namespace {

using namespace kv::chords;

// A song of `lines` lines: chord lines in many spellings between lyric lines. Like the
// work box's text, the song is one text and its lines are views into it.
struct Song {
    QString text;
    QList<QStringView> lines;
};

Song fromLines(const QStringList &all);

Song song(int lines)
{
    static const char *const chordLines[] = {
        "C       G/B     Am7     F",
        "Dsus    A7M     Bbm/G   C9      G",
        "  Em    Cmaj7   D/F#    G7(b5)",
        "F#m5b/7   B7   Em   C(add9)   D",
        "A-7/9   D7/4   Gm6/7   C#-  Fb",
        "Eb   Ab/C   Bb/D   Cm   Gm/Bb   Fsus",
        "G   D/F#   Em7   Cadd9  Am/F#",
    };
    static const char *const lyricLines[] = {
        "Walking down the road at night, the lamps are burning low",
        "and every window tells a story nobody will know",
        "",
        "Hold on, hold on, the morning comes around again",
    };
    QStringList all;
    all.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        if (i % 2 == 0)
            all.append(QString::fromUtf8(chordLines[(i / 2) % std::size(chordLines)]));
        else
            all.append(QString::fromUtf8(lyricLines[(i / 2) % std::size(lyricLines)]));
    }
    return fromLines(all);
}

Song fromLines(const QStringList &all)
{
    Song s;
    s.text = all.join(QStringLiteral("\r\n"));
    s.lines.reserve(all.size());
    qsizetype at = 0;
    for (const QString &line : all) {
        s.lines.append(QStringView(s.text).mid(at, line.size()));
        at += line.size() + 2;
    }
    return s;
}

void BM_TestAndNormaliseSong(benchmark::State &state)
{
    const Song s = song(int(state.range(0)));
    for (auto _ : state) {
        qsizetype total = 0;
        for (QStringView line : s.lines)
            if (IsChordLine(line))
                total += normaliseNotation(line.toString()).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TestAndNormaliseSong)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_NormaliseEveryLine(benchmark::State &state)
{
    const Song s = song(int(state.range(0)));
    for (auto _ : state) {
        qsizetype total = 0;
        for (QStringView line : s.lines)
            total += normaliseNotation(line.toString()).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NormaliseEveryLine)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ChordLineTest(benchmark::State &state)
{
    const Song s = song(int(state.range(0)));
    for (auto _ : state) {
        int chordLines = 0;
        for (QStringView line : s.lines)
            chordLines += IsChordLine(line);
        benchmark::DoNotOptimize(chordLines);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChordLineTest)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_TransposeSongDownAndUp(benchmark::State &state)
{
    QStringList normalised;
    for (QStringView line : song(int(state.range(0))).lines)
        if (IsChordLine(line))
            normalised.append(normaliseNotation(line.toString()));
    const Song chordLines = fromLines(normalised);
    long long allocations = 0;
    long long transposed = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        qsizetype total = 0;
        for (QStringView line : chordLines.lines) {
            total += transposeLine(line, KeyDirection::Down, Accidentals::Sharps).size();
            total += transposeLine(line, KeyDirection::Up, Accidentals::Flats).size();
        }
        allocations += g_allocations.load() - before;
        transposed += 2 * chordLines.lines.size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["allocs_per_line"] = double(allocations) / double(transposed ? transposed : 1);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TransposeSongDownAndUp)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
