// The start-up sweep of temporaries that killed saves left: only the game's own pattern, only once
// their writer is gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "case_names.h"
#include "save_fixture.h"

namespace {

// The id of a process that has ended (and been reaped).
std::string ended_pid() {
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // output buffers it copied from the test process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    // Until waitpid collects it, the child is a zombie whose id still exists, and a check for a
    // living writer could take it for one.
    int status = 0;
    ::waitpid(child, &status, 0);
    return std::to_string(child);
}

struct SweepCase {
    const char* name;
    const char* file;  // "{dead}" stands for an ended process's id, "{self}" for this one's
    bool swept;
    bool hours_old = false;
};

// Replaces the first occurrence of each mark. If the ended child was 4321,
// ".settings.dive.tmp-{dead}-0" becomes ".settings.dive.tmp-4321-0". A text without marks comes
// back unchanged.
std::string fill(std::string text) {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"{dead}", ended_pid()},
          std::pair<std::string, std::string>{"{self}", std::to_string(::getpid())}}) {
        if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

class SweepTest : public SaveFixture, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, TakesOnlyTheGamesStaleTemporaries) {
    const SweepCase& c = GetParam();
    const std::string name = fill(c.file);
    write_raw(dir() / name, "partial");
    write_raw(dir() / "settings.dive", "{}");
    if (c.hours_old) {
        // Set after the write, because writing would renew the time.
        std::filesystem::last_write_time(
            dir() / name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    }
    // The result is the number of files removed, at most 1 here since settings.dive must stay.
    EXPECT_EQ(engine::sweep_stale_temporaries(dir()), c.swept ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(dir() / name), !c.swept);
    EXPECT_TRUE(std::filesystem::exists(dir() / "settings.dive"));
}

// A match needs the leading dot, ".tmp-", a numeric writer id and a serial. A living writer
// protects a fresh file, but not one two hours old, since process ids get reused. Age alone is not
// enough: the old ".cache-{dead}" stays.
INSTANTIATE_TEST_SUITE_P(
    Names, SweepTest,
    ::testing::Values(SweepCase{"dead_writers_player_file", ".diver@sea.org.diver.tmp-{dead}-3", true},
                      SweepCase{"dead_writers_settings", ".settings.dive.tmp-{dead}-0", true},
                      SweepCase{"running_writer_is_left_alone", ".settings.dive.tmp-{self}-7", false},
                      SweepCase{"running_writer_after_hours", ".settings.dive.tmp-{self}-8", true, true},
                      SweepCase{"not_hidden", "settings.dive.tmp-{dead}-1", false},
                      SweepCase{"no_serial", ".settings.dive.tmp-{dead}", false},
                      SweepCase{"letters_for_the_writer", ".settings.dive.tmp-12ab-1", false},
                      SweepCase{"another_programs_temporary", ".settings.dive.swp", false},
                      SweepCase{"old_but_not_ours", ".cache-{dead}", false, true}),
    case_names::CaseName{});

TEST_F(SaveFixture, SweepLeavesFoldersAndMissingFoldersAlone) {
    // The name fits the pattern and its writer is gone, so only being a folder saves it.
    const auto folder = dir() / fill(".x.tmp-{dead}-1");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(engine::sweep_stale_temporaries(dir()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A missing folder and an empty path both count as nothing to sweep, not as errors.
    EXPECT_EQ(engine::sweep_stale_temporaries(dir() / "none"), 0);
    EXPECT_EQ(engine::sweep_stale_temporaries({}), 0);
}

}  // namespace
