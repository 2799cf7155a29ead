// Open, Save and one Undo step of the main window on a 5 MB document, next to reading the
// same RTF into a box with TextRTF alone. Each of the three should stay under three times
// the plain read. The read is given twice: into a box never shown (no text layout), and into
// a shown box, which lays the text out as the document box must.

#include "form1.h"

#include "richtextbox.h"
#include "scripteddialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QTemporaryDir *g_dir = nullptr;
QString g_rtf;
QString g_path;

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

void BM_ReadRtfAlone(benchmark::State &state)
{
    RichTextBox box;
    for (auto _ : state)
        box.setTextRTF(g_rtf);
    state.SetBytesProcessed(int64_t(state.iterations()) * g_rtf.size());
}

void BM_Open(benchmark::State &state)
{
    ScriptedDialogService dialogs;
    ScopedDialogs scope(&dialogs);
    Form1 form(&dialogs, g_dir->filePath(QStringLiteral("Korvella.INI")));
    form.Form_Load();
    for (auto _ : state) {
        dialogs.queueFile(g_path, 1);
        form.mnuFileOpen_Click();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_rtf.size());
}

void BM_Save(benchmark::State &state)
{
    ScriptedDialogService dialogs;
    ScopedDialogs scope(&dialogs);
    Form1 form(&dialogs, g_dir->filePath(QStringLiteral("Korvella.INI")));
    form.Form_Load();
    dialogs.queueFile(g_path, 1);
    form.mnuFileOpen_Click();
    for (auto _ : state) {
        form.setModifiedFlag(true);
        form.mnuFileSave_Click();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_rtf.size());
}

void BM_UndoStep(benchmark::State &state)
{
    ScriptedDialogService dialogs;
    ScopedDialogs scope(&dialogs);
    Form1 form(&dialogs, g_dir->filePath(QStringLiteral("Korvella.INI")));
    form.Form_Load();
    dialogs.queueFile(g_path, 1);
    form.mnuFileOpen_Click();
    form.rtftext->setSelStart(0);
    form.rtftext->setSelText(QStringLiteral("x"));
    form.Backup1();
    bool back = true;
    for (auto _ : state) {
        // Alternate directions so that every step loads a whole snapshot.
        if (back)
            form.mnuEditUndo_Click();
        else
            form.mnuEditRedo_Click();
        back = !back;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_rtf.size());
}

} // namespace

// The document box is shown, so every load into it also lays the text out.
void BM_ReadRtfShown(benchmark::State &state)
{
    RichTextBox box;
    box.resize(900, 600);
    box.show();
    for (auto _ : state)
        box.setTextRTF(g_rtf);
    state.SetBytesProcessed(int64_t(state.iterations()) * g_rtf.size());
}

BENCHMARK(BM_ReadRtfAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtfShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    g_dir = &dir;
    makeDocument();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
