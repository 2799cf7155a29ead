// Reading and writing a 5 MB chord-notation document as RTF, side by side with Qt's own
// HTML import and export of the same content. The RTF side should take no more than
// twice the HTML side.
#include "richtextbox.h"
#include "rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kTargetBytes = 5 * 1024 * 1024;

// An invalid colour leaves the foreground unset, so the text carries no colour of its own instead
// of an explicit black.
QTextCharFormat format(const QString &family, double points, QColor fg, bool bold)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    if (fg.isValid())
        f.setForeground(fg);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// The same content in three forms: the document for the writers, and its RTF and HTML for the
// readers.
struct Content
{
    QTextDocument doc;
    QByteArray rtf;
    QString html;
};

// A song repeated until its RTF reaches the target size: chord lines, lyrics, blank
// lines, diagram glyphs in the diagram fonts and some centred titles.
const Content &content()
{
    // The content is built on the first call and kept until the process ends. Each benchmark
    // fetches it before its loop, so the building is not timed.
    static Content *c = [] {
        auto *content = new Content;
        QTextCursor cursor(&content->doc);
        const QTextCharFormat chords = format(QStringLiteral("Courier New"), 10, QColor(0, 0, 192), true);
        const QTextCharFormat lyrics = format(QStringLiteral("Courier New"), 10, QColor(), false);
        const QTextCharFormat title = format(QStringLiteral("Arial"), 16, QColor(128, 0, 0), true);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        const QTextBlockFormat left;
        const QString glyphs = QString::fromUtf8("ƒ…Œ§ †‡ˆ‰");
        int verse = 0;
        while (true) {
            // This formats the empty block that the previous verse left at the end, or the
            // document's first block for verse 1.
            cursor.setBlockFormat(centred);
            cursor.insertText(QStringLiteral("Verse %1").arg(++verse), title);
            // The plain block format is passed explicitly, because a new block would otherwise
            // inherit the centring of the title.
            cursor.insertBlock(left);
            for (int line = 0; line < 8; ++line) {
                cursor.insertText(QStringLiteral("Am      C       G/B     F#m7b5"), chords);
                cursor.insertBlock();
                cursor.insertText(QString::fromUtf8("Über den Wolken muss die Freiheit wohl grenzenlos sein"), lyrics);
                cursor.insertBlock();
            }
            for (int font = 1; font <= 4; ++font) {
                // The number is padded to two digits, so the loop uses "Korvella 01" to "Korvella
                // 04".
                cursor.insertText(glyphs, format(QStringLiteral("Korvella %1").arg(font, 2, 10, QLatin1Char('0')),
                                                 36, QColor(), false));
                cursor.insertText(QStringLiteral(" "), lyrics);
            }
            cursor.insertBlock();
            cursor.insertBlock();
            // Writing the whole document is costly, so it is tried only at every 50th verse, and
            // only once two bytes per character would pass the target, that is above 2,621,440
            // characters. If the RTF is still too short, more verses follow and the next attempt
            // overwrites it.
            if (verse % 50 == 0 && content->doc.characterCount() * 2 > kTargetBytes) {
                content->rtf = kv::rtf::writeDocument(content->doc);
                if (content->rtf.size() >= kTargetBytes)
                    break;
            }
        }
        // Nothing is inserted after the last RTF was written, so the HTML and the RTF describe the
        // same document.
        content->html = content->doc.toHtml();
        return content;
    }();
    return *c;
}

// Each iteration fills a new document, so its construction and destruction are timed as well. Undo
// is switched off before the insertion, which keeps undo records out of the cost.
void BM_ReadRtf(benchmark::State &state)
{
    const Content &c = content();
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        doc.setUndoRedoEnabled(false);
        benchmark::DoNotOptimize(kv::rtf::insertDocument(cursor, c.rtf));
    }
    state.SetBytesProcessed(state.iterations() * c.rtf.size());
}

void BM_ReadHtml(benchmark::State &state)
{
    const Content &c = content();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        doc.setHtml(c.html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    // This size counts characters of the HTML, which is a different number from the RTF's bytes.
    // Compare the two sides by time per iteration, not by rate.
    state.SetBytesProcessed(state.iterations() * c.html.size());
}

// The same through a rich-text box, whose document carries a layout.
void BM_ReadRtfIntoBox(benchmark::State &state)
{
    const Content &c = content();
    for (auto _ : state) {
        QTextEdit box;
        box.setUndoRedoEnabled(false);
        box.resize(800, 600);
        QTextCursor cursor(box.document());
        benchmark::DoNotOptimize(kv::rtf::insertDocument(cursor, c.rtf));
        // Qt may lay out a long document in parts. Asking for its full size makes it finish, so
        // the layout of the whole text is inside the measured time.
        benchmark::DoNotOptimize(box.document()->documentLayout()->documentSize());
    }
    state.SetBytesProcessed(state.iterations() * c.rtf.size());
}

// The counterpart of BM_ReadRtfIntoBox, with the same box size and the same forced layout, so the
// two differ in the import alone.
void BM_ReadHtmlIntoBox(benchmark::State &state)
{
    const Content &c = content();
    for (auto _ : state) {
        QTextEdit box;
        box.setUndoRedoEnabled(false);
        box.resize(800, 600);
        box.setHtml(c.html);
        benchmark::DoNotOptimize(box.document()->documentLayout()->documentSize());
    }
    state.SetBytesProcessed(state.iterations() * c.html.size());
}

// The box's own whole-document services, as a document is opened and saved.
void BM_SetTextRtfOfRichTextBox(benchmark::State &state)
{
    const Content &c = content();
    // The conversion to a string is done once outside the loop, so setTextRTF is timed without it.
    const QString rtf = QString::fromLatin1(c.rtf);
    for (auto _ : state) {
        RichTextBox box;
        box.setUndoRedoEnabled(false);
        box.resize(800, 600);
        box.setTextRTF(rtf);
        benchmark::DoNotOptimize(box.document()->documentLayout()->documentSize());
    }
    state.SetBytesProcessed(state.iterations() * c.rtf.size());
}

// The box is loaded once before the loop, so only the writing is timed.
void BM_TextRtfOfRichTextBox(benchmark::State &state)
{
    const Content &c = content();
    RichTextBox box;
    box.setUndoRedoEnabled(false);
    box.setTextRTF(QString::fromLatin1(c.rtf));
    for (auto _ : state)
        benchmark::DoNotOptimize(box.TextRTF());
    state.SetBytesProcessed(state.iterations() * c.rtf.size());
}

void BM_WriteRtf(benchmark::State &state)
{
    const Content &c = content();
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::rtf::writeDocument(c.doc));
    state.SetBytesProcessed(state.iterations() * c.rtf.size());
}

void BM_WriteHtml(benchmark::State &state)
{
    const Content &c = content();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.doc.toHtml());
    state.SetBytesProcessed(state.iterations() * c.html.size());
}

// The benchmarks run in the order they are registered here, which puts related RTF and HTML
// figures close together in the report.
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtfIntoBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHtmlIntoBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetTextRtfOfRichTextBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextRtfOfRichTextBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteHtml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
