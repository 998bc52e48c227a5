/*
 * Gives each test its own signed-in player: the global state is rebuilt, one profile record is
 * shared by the player table and self_data, and scene requests are cleared before and after. A
 * derived fixture calls this SetUp first, since it replaces the whole global object.
 */
#pragma once
// A signed-in player with a fresh first-game profile, a data directory and device of its own, and no
// scene tree listening for screen switches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "global/global.h"
#include "global/scene_request.h"
#include "test_dirs.h"

class ProgressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_dir_ = use_fresh_data_dir("progression");
        ::setenv("DEEPHAUL_DEVICE_ID", ("device-" + data_dir_.filename().string()).c_str(), 1);

        global = Global{};
        global.player_name = "Marin";
        global.player_mail = "marin@example.org";
        global.player_password = "secret";
        auto record = std::make_shared<Profile>();
        record->nickname = global.player_name;
        record->mail = global.player_mail;
        record->password = global.player_password;
        global.players[global.player_name] = record;
        global.self_data = record;

        set_scene_request_hook({});
        reset_scene_requests();
    }

    void TearDown() override {
        set_scene_request_hook({});
        reset_scene_requests();
        // The overload with an error code keeps a failed delete from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }

    Profile& profile() { return *global.players.at(global.player_name); }

    const std::filesystem::path& data_dir() const { return data_dir_; }

    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line)) out.push_back(line);
        // getline yields nothing after a final line break, so the last empty line is added by
        // hand: "a\n" gives "a" and "", while an empty text gives no lines.
        if (!text.empty() && text.back() == '\n') out.emplace_back();
        return out;
    }

  private:
    std::filesystem::path data_dir_;
};
