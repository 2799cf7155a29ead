// Speed of the chord engines over a long song: the chord-line test and the normaliser
// over every line, and the transposer over every chord line, down and up.
#include "chordline.h"
#include "normaliser.h"
#include "transposer.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>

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

QStringList songLines(int lines)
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
    return all;
}

Song song(int lines)
{
    return fromLines(songLines(lines));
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

// The work the speed goals name, each over one song.
qsizetype testAndNormalise(const Song &s)
{
    qsizetype total = 0;
    for (QStringView line : s.lines)
        if (IsChordLine(line))
            total += normaliseNotation(line.toString()).size();
    return total;
}

qsizetype testEveryLine(const Song &s)
{
    qsizetype chordLines = 0;
    for (QStringView line : s.lines)
        chordLines += IsChordLine(line);
    return chordLines;
}

qsizetype transposeDownAndUp(const Song &s)
{
    qsizetype total = 0;
    for (QStringView line : s.lines) {
        total += transposeLine(line, KeyDirection::Down, Accidentals::Sharps).size();
        total += transposeLine(line, KeyDirection::Up, Accidentals::Flats).size();
    }
    return total;
}

// The 10,000-line song and the same song four times over, so that every line of the long
// one costs what it costs in the short one and only the length differs.
struct SongPair {
    Song small, large;
};

SongPair songPair(bool chordLinesOnly)
{
    QStringList lines = songLines(10000);
    if (chordLinesOnly) {
        QStringList normalised;
        for (const QString &line : lines)
            if (IsChordLine(line))
                normalised.append(normaliseNotation(line));
        lines = normalised;
    }
    QStringList four;
    for (int copy = 0; copy < 4; ++copy)
        four += lines;
    return {fromLines(lines), fromLines(four)};
}

// Times whole passes over the short and the long song in turn, many times, and keeps the
// fastest pass of each: a pass slowed by the rest of the machine cannot stand for either
// length, and the two lengths are measured under the same conditions, so their ratio says
// how the cost grows with the song. Reports the fastest passes in milliseconds and the
// ratio (the goal: at most 4.5 for four times the lines; the short song under 20 ms).
template <typename Work>
void linearity(benchmark::State &state, const SongPair &songs, Work work)
{
    using Clock = std::chrono::steady_clock;
    auto pass = [&work](const Song &s) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(work(s));
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    pass(songs.small); // warm the caches and the normaliser's tables
    pass(songs.large);
    double small = std::numeric_limits<double>::infinity();
    double large = small;
    for (auto _ : state) {
        small = std::min(small, pass(songs.small));
        large = std::min(large, pass(songs.large));
    }
    state.counters["ms_10k_lines"] = small;
    state.counters["ms_40k_lines"] = large;
    state.counters["ratio_4x"] = large / small;
}

void BM_Linearity_TestAndNormalise(benchmark::State &state)
{
    static const SongPair songs = songPair(false);
    linearity(state, songs, testAndNormalise);
}
BENCHMARK(BM_Linearity_TestAndNormalise)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Linearity_ChordLineTest(benchmark::State &state)
{
    static const SongPair songs = songPair(false);
    linearity(state, songs, testEveryLine);
}
BENCHMARK(BM_Linearity_ChordLineTest)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_Linearity_TransposeDownAndUp(benchmark::State &state)
{
    static const SongPair songs = songPair(true);
    linearity(state, songs, transposeDownAndUp);
}
BENCHMARK(BM_Linearity_TransposeDownAndUp)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
