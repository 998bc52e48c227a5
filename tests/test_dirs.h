#pragma once
// A fresh scratch folder for the running test: <build>/tests/tmp/<group>/<suite>_<test>_<pid>, emptied
// first, so tests running side by side (CTest -j) or again never see each other's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path fresh_test_dir(const std::string& group) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir =
        std::filesystem::path(DEEPHAUL_TEST_TMP) / group / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// A fresh scratch folder made the game's data folder (where profiles and settings are kept).
inline std::filesystem::path use_fresh_data_dir(const std::string& group) {
    std::filesystem::path dir = fresh_test_dir(group);
    ::setenv("DEEPHAUL_DATA_DIR", dir.c_str(), 1);
    return dir;
}
