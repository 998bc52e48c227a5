// The balance of the days, played by the bot: every day 0 to 9 over a set of seeds, each dive a
// headless run of the real binary (`deephaul --headless --autoplay --day D --seed S`) in a data folder
// of its own, several at once. Prints per day the wins, the deaths, the median play time of the wins
// beside the day's time limits A, B and C, the share of wins faster than A, and the median of the coins
// delivered, as a Markdown table.
//
//   bench_balance [--seeds N] [--first-seed S] [--days A-B] [--jobs J] [--out FILE] [--surfacing]
//
// --surfacing plays the bot's other way (--autoplay-surfacing): under water only to pick up finds.
//
// Not a test: it runs for minutes, and its table is read by people deciding the game's difficulty.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "global/achievements.h"
#include "sea_bench.h"

namespace {

struct Run {
    int day = 0;
    std::uint64_t seed = 0;
    std::string ending;  // empty: the run failed
    double coins = 0;
    double play_time = 0;
};

// The limits of the day's "time" ladder, fastest first (A, B, C): a win below A earns every band, one
// at C or beyond none. Empty for a day without the ladder.
std::vector<double> time_limits(int day) {
    const achievements::Category* time = achievements::find_category("time");
    if (time == nullptr || day < 0 || static_cast<std::size_t>(day) >= time->ladders.size()) return {};
    const auto* ladder = std::get_if<achievements::BandLadder>(&time->ladders[static_cast<std::size_t>(day)]);
    if (ladder == nullptr) return {};
    std::vector<double> limits;
    for (const auto& band : ladder->bands) limits.push_back(band.below);
    std::sort(limits.begin(), limits.end());
    return limits;
}

double median(std::vector<double> v) {
    return seabench::quantile(std::move(v), 0.5);
}

// Starts one dive; its standard output goes to a file of its own.
pid_t start(const std::string& binary, const Run& run, const std::filesystem::path& dir, bool surfacing) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::vector<std::string> args = {
        "--headless", "--autoplay", "--day", std::to_string(run.day), "--seed", std::to_string(run.seed)};
    if (surfacing) args.emplace_back("--autoplay-surfacing");
    return seabench::spawn_game(binary, args, dir / "data", dir / "out.txt");
}

void read_result(Run& run, const std::filesystem::path& dir) {
    std::ifstream in(dir / "out.txt");
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    const auto j = nlohmann::json::parse(last, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    run.ending = j.value("ending", "");
    run.coins = j.value("coins", 0.0);
    run.play_time = j.value("play_time", 0.0);
}

std::string fixed(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 20, first_day = 0, last_day = 9, jobs = 6;
    std::uint64_t first_seed = 1;
    std::string out_file;
    bool surfacing = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--surfacing") {
            surfacing = true;
            continue;
        }
        if (a == "--seeds" && v) {
            seeds = std::max(1, std::atoi(v));
        } else if (a == "--first-seed" && v) {
            first_seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--jobs" && v) {
            jobs = std::clamp(std::atoi(v), 1, 64);
        } else if (a == "--out" && v) {
            out_file = v;
        } else if (a == "--days" && v) {
            if (std::sscanf(v, "%d-%d", &first_day, &last_day) < 2) last_day = first_day;
        } else {
            std::fprintf(stderr,
                         "usage: bench_balance [--seeds N] [--first-seed S] [--days A-B] [--jobs J] [--out "
                         "FILE] [--surfacing]\n");
            return 2;
        }
        ++i;
    }
    first_day = std::clamp(first_day, 0, 9);
    last_day = std::clamp(last_day, first_day, 9);

    const std::string binary = seabench::game_binary();
    const auto root =
        std::filesystem::temp_directory_path() / ("deephaul_balance_" + std::to_string(::getpid()));
    std::vector<Run> runs;
    for (int d = first_day; d <= last_day; ++d)
        for (int s = 0; s < seeds; ++s)
            runs.push_back({d, first_seed + static_cast<std::uint64_t>(s), {}, 0, 0});

    // A few dives at once, each in its own folder.
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0, finished = 0;
    while (finished < runs.size()) {
        while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
            const auto dir = root / std::to_string(next);
            running[start(binary, runs[next], dir, surfacing)] = next;
            ++next;
        }
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid < 0) break;
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        const std::size_t index = it->second;
        running.erase(it);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            read_result(runs[index], root / std::to_string(index));
        ++finished;
        std::fprintf(stderr, "\r%zu of %zu dives", finished, runs.size());
    }
    std::fprintf(stderr, "\n");
    std::filesystem::remove_all(root);
    // The dives that were not won, to replay one: deephaul --autoplay --day D --seed S.
    for (const Run& r : runs)
        if (r.ending != "win")
            std::fprintf(stderr, "day %d seed %llu: %s, %.0f coins, %.0f s\n", r.day,
                         static_cast<unsigned long long>(r.seed),
                         r.ending.empty() ? "failed" : r.ending.c_str(), r.coins, r.play_time);

    std::string table =
        "| day | dives | wins | win rate | deaths | exits | failed | median win time (s) | time limits A, B, "
        "C (s) | "
        "wins faster than A | median coins delivered |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (int d = first_day; d <= last_day; ++d) {
        int n = 0, wins = 0, deaths = 0, exits = 0, failed = 0;
        std::vector<double> win_times, coins;
        for (const Run& r : runs) {
            if (r.day != d) continue;
            ++n;
            if (r.ending.empty()) {
                ++failed;
                continue;
            }
            coins.push_back(r.coins);
            if (r.ending == "win") {
                ++wins;
                win_times.push_back(r.play_time);
            } else if (r.ending == "dead") {
                ++deaths;
            } else {
                ++exits;
            }
        }
        const std::vector<double> limits = time_limits(d);
        std::string limit_text = "–", fast_text = "–";
        if (!limits.empty()) {
            limit_text.clear();
            for (double l : limits) limit_text += (limit_text.empty() ? "" : ", ") + fixed(l, 0);
            if (!win_times.empty()) {
                const auto fast = std::count_if(win_times.begin(), win_times.end(),
                                                [&](double t) { return t < limits.front(); });
                fast_text =
                    fixed(100.0 * static_cast<double>(fast) / static_cast<double>(win_times.size()), 0) +
                    " %";
            }
        }
        table += "| " + std::to_string(d) + " | " + std::to_string(n) + " | " + std::to_string(wins) + " | " +
                 fixed(n ? 100.0 * wins / n : 0.0, 0) + " % | " + std::to_string(deaths) + " | " +
                 std::to_string(exits) + " | " + std::to_string(failed) + " | " +
                 (win_times.empty() ? std::string("–") : fixed(median(win_times), 1)) + " | " + limit_text +
                 " | " + fast_text + " | " + fixed(median(coins), 0) + " |\n";
    }
    std::fputs(table.c_str(), stdout);
    if (!out_file.empty()) std::ofstream(out_file) << table;
    return 0;
}
