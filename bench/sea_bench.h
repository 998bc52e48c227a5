#pragma once
// What the sea's benchmarks share: the game binary beside the bench folder, a raw Box2D world copied
// from a scene's world as the yardstick of a tick, a thread's processor time, and percentiles of
// timings.
#include <box2d/box2d.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/sound.h"
#include "global/global.h"
#include "raw_world.h"

namespace seabench {

/// The game binary: DEEPHAUL_BINARY when set, else the one the build put beside the bench folder.
inline std::string game_binary() {
    if (const char* env = std::getenv("DEEPHAUL_BINARY"); env && *env) return env;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "deephaul").string();
}

/// Starts a headless run of the game binary with these arguments, in the data folder `data`, its
/// standard output into the file `out` and its standard error thrown away; the child's id, or -1.
inline pid_t spawn_game(const std::string& binary, const std::vector<std::string>& args,
                        const std::filesystem::path& data, const std::filesystem::path& out) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    ::setenv("DEEPHAUL_DATA_DIR", data.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

/// The processor time this thread has used, in ms: a frame's own work, without the waits a busy
/// machine adds to its wall time.
inline double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// The value below which `q` (0 to 1) of the values lie; 0 for none.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

using bench::RawWorld;

/// A benchmark's signed-in first-game player, in a data folder of its own under the system's temporary
/// folder, with the game's sound clock and a fixed session seed; the rules panel already seen.
inline void sign_in_bench_player(const char* data_name) {
    const auto data = std::filesystem::temp_directory_path() / data_name;
    std::filesystem::create_directories(data);
    ::setenv("DEEPHAUL_DATA_DIR", data.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::set_sound_clock(engine::SoundClock::Game);
    engine::set_session_seed(11);
    global = Global{};
    global.player_name = "bench";
    global.player_mail = "bench@localhost";
    global.load_first_game();
    global.self_data->rules = 1;
}

}  // namespace seabench
