// Cost of saving and loading a well-used profile: the player file is written at every dive end and
// read at every sign-in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "global/global.h"

namespace {

// A profile after a long career: every counter moved, many achievements earned.
void fill_profile(Profile& p, int achievements) {
    p.bankscore = 123456;
    p.all_score = 98765.5;
    p.day = 9;
    p.angle_water = 0.0625;
    for (int i = 0; i < achievements; ++i) p.rec_data.push_back("achievement_" + std::to_string(i));
    p.rec_day0_time = 749.0 / 60.0;
    p.rec_day9_time = 3600.125;
    p.rec_day9_dive = 420;
    p.warning3 = false;
}

void BM_SaveAndLoadPlayerFile(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("deephaul-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("DEEPHAUL_DATA_DIR", dir.c_str(), 1);
    ::setenv("DEEPHAUL_DEVICE_ID", "bench-device", 1);

    global = Global{};
    global.player_name = "Nemo";
    global.player_mail = "nemo@sea.org";
    global.load_first_game();
    fill_profile(*global.self_data, static_cast<int>(state.range(0)));

    for (auto _ : state) {
        global.save_game();
        global.load_game();
        benchmark::DoNotOptimize(global.self_data->bankscore);
    }
    if (global.self_data->rec_data.size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the profile did not survive the round trip");
    }

    std::filesystem::remove_all(dir);
    ::unsetenv("DEEPHAUL_DATA_DIR");
    ::unsetenv("DEEPHAUL_DEVICE_ID");
}

BENCHMARK(BM_SaveAndLoadPlayerFile)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
