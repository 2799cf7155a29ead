// A chord look-up by Fname (the goal: well under 0.1 ms), and the whole data generation of the
// build (fonts, catalogue, database, sounds and MIDI files; the goal: under 30 s).
#include "recordset.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString Source = QStringLiteral(
    "Select Fname, Course, Mname, Refum, Refdois, Reftres, Refquatro, refcinco from Borrower");

// Opening the database and reading the records happen before the timed loop, so the measured time
// holds the look-ups and not the load.
void BM_FindByFname(benchmark::State &state)
{
    kv::platform::Recordset rs;
    if (!rs.open(QStringLiteral(KV_BENCH_DATA_DIR "/") + kv::platform::ChordDatabaseFile)) {
        state.SkipWithError("no chord database");
        return;
    }
    rs.setRecordSource(Source);
    rs.refresh();
    QStringList keys;
    // Every seventh record is sampled, so a table of 20 records gives the names in rows 0, 7 and
    // 14.
    for (int i = 0; i < rs.recordCount(); i += 7)
        keys << rs.value(i, 0).toString();
    // This extra key keeps the list non-empty even when no records were read, so the modulo in the
    // loop cannot divide by zero.
    keys << QStringLiteral("NOT A CHORD");
    int i = 0;
    for (auto _ : state) {
        // The move back to the first record sits inside the loop, so its cost is part of each
        // look-up's figure.
        rs.moveFirst();
        benchmark::DoNotOptimize(rs.findFname(keys.at(i++ % keys.size())));
    }
}
BENCHMARK(BM_FindByFname)->Unit(benchmark::kMicrosecond);

void BM_Refresh(benchmark::State &state)
{
    kv::platform::Recordset rs;
    if (!rs.open(QStringLiteral(KV_BENCH_DATA_DIR "/") + kv::platform::ChordDatabaseFile)) {
        state.SkipWithError("no chord database");
        return;
    }
    rs.setRecordSource(Source);
    for (auto _ : state)
        benchmark::DoNotOptimize(rs.refresh());
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMicrosecond);

// True only when the program started, ended within 120,000 ms (two minutes), did not crash and
// returned 0. Its error output goes to this process's own. After a timeout the QProcess destructor
// kills the child.
bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void BM_GenerateAllData(benchmark::State &state)
{
    const QString src = QStringLiteral(KV_BENCH_SOURCE_DIR);
    const QString py = QStringLiteral(KV_BENCH_PYTHON3);
    for (auto _ : state) {
        QTemporaryDir out;
        const QString cat = out.filePath(QStringLiteral("chord-catalogue.tsv"));
        // The catalogue comes first because the database maker reads it. The chain stops at the
        // first step that fails, so later generators never run on missing input.
        const bool ok = run(py, {src + "/tools/chord_catalogue.py", src + "/data", cat})
            && run(QStringLiteral(KV_BENCH_MAKE_DB), {cat, out.filePath(QStringLiteral("Dbase/KvbDbase.db"))})
            && run(py, {src + "/tools/gen_fonts.py", src + "/data", out.filePath(QStringLiteral("fonts"))})
            && run(py, {src + "/tools/gen_media.py", out.path()});
        if (!ok) {
            state.SkipWithError("a generator failed");
            return;
        }
    }
}
// One iteration is fixed, since a whole generation may take many seconds and the library would
// otherwise choose the count itself.
BENCHMARK(BM_GenerateAllData)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
