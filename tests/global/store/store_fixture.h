#pragma once
// Shared set-up of the store tests: the program-start store, a private data folder, a signed-in player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "global/global.h"

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        global = Global{};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data_dir_ = std::filesystem::path(DEEPHAUL_TEST_TMP) / "global" /
                    (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(data_dir_);
        std::filesystem::create_directories(data_dir_);
        setenv("DEEPHAUL_DATA_DIR", data_dir_.c_str(), 1);
    }
    void TearDown() override { global = Global{}; }

    // Signs a player in as the front screens would: one profile, reachable through both handles.
    Profile& sign_in(const std::string& name = "Ann") {
        auto profile = std::make_shared<Profile>();
        global.player_name = name;
        global.players = {{name, profile}};
        global.self_data = profile;
        return *profile;
    }

    std::filesystem::path data_dir_;
};
