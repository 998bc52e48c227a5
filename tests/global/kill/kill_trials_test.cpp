// Kill-during-save trials: a child process saves a changing profile and the settings over and over and
// is killed with SIGKILL at a random moment; after each kill the player file loads to the old or the
// new whole profile, the settings and the remembered password are whole, the previous generation of
// each file is whole and no newer than the latest, a damaged latest player file opens from the previous
// one, and what the kill left behind is swept at the next start. DEEPHAUL_KILL_TRIALS sets the number
// of trials (200 by default).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/protected_file.h"
#include "engine/storage.h"
#include "global/global.h"
#include "global/player_files.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMail = "trial@sea.org";

// Everything saved is derived from one number, so a profile or settings mixed from two saves, or cut
// short, shows at once.
void fill_profile(Profile& p, int k) {
    p.bankscore = k;
    p.all_score = 3.0 * k + 0.5;
    p.day = k % 10;
    p.nickname = "diver" + std::to_string(k);
    p.rec_data.assign(static_cast<std::size_t>(k % 40), "achiv" + std::to_string(k));
    p.rec_day9_time = k + 0.25;
}

// The number a loaded profile was made from, or -1 when its fields disagree.
int profile_number(const Profile& p) {
    const int k = static_cast<int>(p.bankscore);
    Profile expected;
    fill_profile(expected, k);
    const bool whole = p.all_score == expected.all_score && p.day == expected.day &&
                       p.nickname == expected.nickname && p.rec_data == expected.rec_data &&
                       p.rec_day9_time == expected.rec_day9_time;
    return whole ? k : -1;
}

void fill_settings(Global& g, int k) {
    g.set_nickname = "nick" + std::to_string(k);
    g.set_mail = std::to_string(k) + "@sea.org";
    g.set_shadow = k % 2 == 0;
    g.set_locale = "en";
    g.set_password = "password-" + std::to_string(k);
}

// -1 when the settings disagree with themselves; the password is a file of its own.
int settings_number(const Global& g) {
    const int k = std::atoi(g.set_nickname.c_str() + std::min<std::size_t>(4, g.set_nickname.size()));
    const bool whole = g.set_nickname == "nick" + std::to_string(k) &&
                       g.set_mail == std::to_string(k) + "@sea.org" && g.set_shadow == (k % 2 == 0);
    return whole ? k : -1;
}

int password_number(const Global& g) {
    const std::string prefix = "password-";
    if (g.set_password.rfind(prefix, 0) != 0) return -1;
    return std::atoi(g.set_password.c_str() + prefix.size());
}

// What the child reports through its pipe: before and after each save.
struct Mark {
    char file;   // 'P' the player file, 'S' the settings (and the password with them)
    char stage;  // 'b' begun, 'd' done
    int k;
};

[[noreturn]] void save_forever(int pipe_out, int first) {
    global = Global{};
    global.player_mail = kMail;
    global.player_name = "trial";
    global.load_first_game();
    for (int k = first;; ++k) {
        fill_profile(*global.self_data, k);
        for (char file : {'P', 'S'}) {
            Mark m{file, 'b', k};
            if (::write(pipe_out, &m, sizeof m) != sizeof m) ::_exit(3);
            if (file == 'P') {
                global.save_game();
            } else {
                fill_settings(global, k);
                global.save_settings();
            }
            m.stage = 'd';
            if (::write(pipe_out, &m, sizeof m) != sizeof m) ::_exit(3);
        }
    }
}

// The numbers a file may hold after a kill: the last save finished, or the one under way.
struct Allowed {
    int old_k;
    int new_k = -1;
    bool holds(int k) const { return k == old_k || (new_k >= 0 && k == new_k); }
};

void write_raw(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int count_temporaries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
    return n;
}

TEST(KillTrials, EverySaveIsOldOrNewWholeAndLeftoversAreSwept) {
    const char* asked = std::getenv("DEEPHAUL_KILL_TRIALS");
    const int trials = asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 200;
    const fs::path dir = fs::path(DEEPHAUL_TEST_TMP) / ("kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("DEEPHAUL_DATA_DIR", dir.c_str(), 1);
    ::setenv("DEEPHAUL_DEVICE_ID", "kill-trial-device", 1);

    // Both files exist before the first kill: number 0.
    global = Global{};
    global.player_mail = kMail;
    global.player_name = "trial";
    global.load_first_game();
    fill_profile(*global.self_data, 0);
    global.save_game();
    fill_settings(global, 0);
    global.save_settings();

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_us(0, 6000);
    Allowed profile{0}, settings{0}, password{0};
    int next = 1;
    int old_profiles = 0, new_profiles = 0, torn = 0, leftovers = 0, swept = 0;
    int previous_checked = 0, torn_previous = 0;
    for (int t = 0; t < trials; ++t) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            save_forever(fds[1], next);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

        // What the child got to: each file's last finished save and the one under way.
        Mark m{};
        while (::read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
            Allowed& a = m.file == 'P' ? profile : settings;
            if (m.stage == 'b') {
                a.new_k = m.k;
                if (m.file == 'S') password.new_k = m.k;
            } else {
                a = Allowed{m.k};
                if (m.file == 'S') password = Allowed{m.k};
            }
            next = m.k + 1;
        }
        ::close(fds[0]);

        leftovers += count_temporaries(dir);
        // What the game does at start-up, before it reads anything.
        swept += engine::sweep_stale_temporaries(dir);
        EXPECT_EQ(count_temporaries(dir), 0) << "trial " << t;

        global = Global{};
        global.player_mail = kMail;
        global.player_name = "trial";
        global.load_game();
        const int p = global.self_data ? profile_number(*global.self_data) : -1;
        if (p >= 0 && p == profile.old_k) {
            ++old_profiles;
        } else if (p >= 0 && profile.holds(p)) {
            ++new_profiles;
        } else {
            ++torn;
            ADD_FAILURE() << "trial " << t << ": the player file holds " << p << ", not " << profile.old_k
                          << " or " << profile.new_k;
        }
        global.load_settings();
        const int s = settings_number(global), w = password_number(global);
        EXPECT_TRUE(s >= 0 && settings.holds(s)) << "trial " << t << ": settings " << s;
        EXPECT_TRUE(w >= 0 && password.holds(w)) << "trial " << t << ": password " << w;

        // The previous generations: whole, and never newer than the latest.
        const fs::path player = dir / "trial@sea.org.diver";
        if (fs::exists(dir / "trial@sea.org.diver.previous")) {
            const std::string latest = engine::read_file(player, 1 << 20).value_or("");
            write_raw(player, "");  // the latest damaged: the load falls back on the previous one
            global = Global{};
            global.player_mail = kMail;
            global.player_name = "trial";
            global.load_game();
            const int before = global.self_data ? profile_number(*global.self_data) : -1;
            if (before < 0 || before > p || last_game_load().found != LoadFound::previous) {
                ++torn_previous;
                ADD_FAILURE() << "trial " << t << ": the previous player file holds " << before << " beside "
                              << p;
            }
            write_raw(player, latest);
            ++previous_checked;
        }
        if (auto older = engine::read_file(dir / "settings.dive.previous", 1 << 20)) {
            const std::string latest = engine::read_file(dir / "settings.dive", 1 << 20).value_or("");
            write_raw(dir / "settings.dive", "{broken");
            global = Global{};
            global.load_settings();
            const int before = settings_number(global);
            EXPECT_TRUE(before >= 0 && before <= s) << "trial " << t << ": previous settings " << before;
            write_raw(dir / "settings.dive", latest);
        }
        if (fs::exists(dir / "password.dive.previous")) {
            global = Global{};
            global.set_password =
                read_protected_file(dir / "password.dive.previous", "kill-trial-device").value_or("");
            const int before = password_number(global);
            EXPECT_TRUE(before >= 0 && before <= w) << "trial " << t << ": previous password " << before;
        }

        // The next child goes on from what is on the disk now.
        profile = Allowed{p};
        settings = Allowed{s};
        password = Allowed{w};
    }
    std::printf(
        "kill trials: %d, player file old %d new %d torn %d, previous generation checked %d torn %d, "
        "temporaries left %d, swept %d\n",
        trials, old_profiles, new_profiles, torn, previous_checked, torn_previous, leftovers, swept);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(torn_previous, 0);
    EXPECT_GT(previous_checked, 0) << "the trials reached the second generation";
    EXPECT_EQ(swept, leftovers);
    global = Global{};
    fs::remove_all(dir);
    ::unsetenv("DEEPHAUL_DATA_DIR");
    ::unsetenv("DEEPHAUL_DEVICE_ID");
}

}  // namespace
