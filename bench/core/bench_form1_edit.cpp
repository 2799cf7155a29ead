// The typing font's cost per tick of the main window's 1 ms timer: the settings read it
// makes (kept in memory until the file changes) against parsing the settings file each
// time, and the whole tick on a long document with the caret already in the typing font.

#include "form1.h"

#include "appfolders.h"
#include "inifile.h"
#include "inisettings.h"
#include "richtextbox.h"
#include "scripteddialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

QTemporaryDir *g_config = nullptr;

void writeSettings()
{
    // A settings file of some size, as a long-used one may be.
    for (int i = 0; i < 10; ++i)
        WriteIni(QStringLiteral("Window%1").arg(i), QStringLiteral("Left"), QString::number(i));
    WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), QStringLiteral("0"));
}

void BM_ReadIni(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela")));
}
BENCHMARK(BM_ReadIni);

void BM_ParseSettingsFile(benchmark::State &state)
{
    for (auto _ : state) {
        IniFile ini(SettingsIni());
        ini.load();
        benchmark::DoNotOptimize(ini.value(QStringLiteral("Option"), QStringLiteral("Tela")));
    }
}
BENCHMARK(BM_ParseSettingsFile);

void BM_TypingFontTick(benchmark::State &state)
{
    ScriptedDialogService dialogs;
    ScopedDialogs scope(&dialogs);
    Form1 form(&dialogs, g_config->filePath(QStringLiteral("Korvella.INI")));
    form.Timer1.stop();
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("Am      C/G     F      G7\r\nwalking down the road tonight\r\n");
    form.rtftext->setText(text);
    form.rtftext->setSelStart(int(text.size()) / 2);
    form.Timer1_Timer();
    for (auto _ : state)
        form.Timer1_Timer();
}
BENCHMARK(BM_TypingFontTick);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir config;
    g_config = &config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    writeSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
