// Line services on a 10,000-line document: each query should stay far below a millisecond,
// with no relayout of the whole document per query.

#include "editlines.h"
#include "richtextbox.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLines = 10000;

// Lines come in groups of four: a chord line, two long lyric lines and an empty line. For 10,000
// lines that makes 2,500 chord lines, 5,000 lyric lines and 2,500 empty ones.
std::unique_ptr<RichTextBox> makeDocument()
{
    auto box = std::make_unique<RichTextBox>();
    box->setWrapWidth(400);
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        if (i % 4 == 0)
            lines << QStringLiteral("Am      G       C       F");
        else if (i % 4 == 3)
            lines << QString();
        else
            lines << QStringLiteral("line %1 of a song that is long enough to wrap once or twice at "
                                    "the width of the box, with a few more words")
                         .arg(i);
    }
    box->setText(lines.join(QStringLiteral("\r\n")));
    box->LineCount(); // the first query lays the document out once
    return box;
}

// One document serves all the benchmarks here. It is built on the first call, which comes after
// main has created the QApplication that a widget needs. Since it is shared, a benchmark that
// edits it must put the text back.
RichTextBox &document()
{
    static std::unique_ptr<RichTextBox> box = makeDocument();
    return *box;
}

void BM_LineFromChar(benchmark::State &state)
{
    RichTextBox &box = document();
    const int length = int(box.Text().size());
    // A fixed seed gives the same sequence of positions in each run, so results can be compared.
    // The bound is exclusive: positions go from 0 to length - 1.
    QRandomGenerator rng(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetLineFromChar(box, int(rng.bounded(length))));
}
BENCHMARK(BM_LineFromChar);

void BM_LineText(benchmark::State &state)
{
    RichTextBox &box = document();
    const int length = int(box.Text().size());
    QRandomGenerator rng(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetLineText(box, int(rng.bounded(length)), true));
}
BENCHMARK(BM_LineText);

void BM_LineIndex(benchmark::State &state)
{
    RichTextBox &box = document();
    // Line numbers are drawn from 0 to count - 1, and the count is taken once outside the timing.
    const int count = box.LineCount();
    QRandomGenerator rng(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(box.LineIndex(int(rng.bounded(count))));
}
BENCHMARK(BM_LineIndex);

// Each iteration moves the selection start and reads it back, so the figure covers the pair of
// calls.
void BM_SelStartRoundTrip(benchmark::State &state)
{
    RichTextBox &box = document();
    const int length = int(box.Text().size());
    QRandomGenerator rng(4);
    for (auto _ : state) {
        box.setSelStart(int(rng.bounded(length)));
        benchmark::DoNotOptimize(box.SelStart());
    }
}
BENCHMARK(BM_SelStartRoundTrip);

// One typed character, then a line query: the cost a key handler pays per key.
void BM_EditThenLineFromChar(benchmark::State &state)
{
    RichTextBox &box = document();
    for (auto _ : state) {
        box.setSelStart(5000);
        box.setSelText(QStringLiteral("x"));
        benchmark::DoNotOptimize(GetLineFromChar(box, -1));
        // The typed character is selected and replaced by nothing, which returns the text to its
        // former length. Without this the shared document would grow with each iteration. The
        // removal is timed too, so the figure covers two edits and one query.
        box.setSelStart(5000);
        box.setSelLength(1);
        box.setSelText(QString());
    }
}
BENCHMARK(BM_EditThenLineFromChar)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The platform must be chosen before QApplication is constructed. A value already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
