// SPDX-License-Identifier: MIT
// What a display switch under --desktop adds to the game's thread: the player's file read again,
// the changed value merged in and the file replaced (flushed to the disk), for a file as
// --print-settings writes it with the player's comments around it. The merge alone beside it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings.h"
#include "platform/screen.h"

static std::string PrintedFile()
{
    Settings settings;
    SettingsDefaults(&settings);
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    SettingsPrint(&settings, out);
    fclose(out);
    std::string file = "# my own comment\n" + std::string(text, size) + "shoes = red\n";
    free(text);
    return file;
}

static void BM_SettingsMerge(benchmark::State &state)
{
    const std::string text = PrintedFile();
    Settings before;
    SettingsDefaults(&before);
    Settings after = before;
    after.displayMode = DISPLAY_FULLSCREEN;
    for (auto _ : state)
        benchmark::DoNotOptimize(SettingsMerge(text, &before, &after));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SettingsMerge);

// Each save switches the display mode, so each one writes.
static void BM_SettingsSave(benchmark::State &state)
{
    char name[] = "/tmp/tessarin-bench-XXXXXX";
    if (!mkdtemp(name)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(name) / "tessarin.conf";
    std::ofstream(file) << PrintedFile();
    Settings settings;
    SettingsDefaults(&settings);
    SettingsSaveBegin(file.c_str(), &settings);
    for (auto _ : state) {
        settings.displayMode =
            settings.displayMode == DISPLAY_FULLSCREEN ? DISPLAY_WINDOW : DISPLAY_FULLSCREEN;
        if (SettingsSave(&settings, nullptr, 0) != 0)
            state.SkipWithError("the save failed");
    }
    SettingsSaveStop();
    std::filesystem::remove_all(name);
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMicrosecond);
