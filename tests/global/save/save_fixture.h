/*
 * SetUp gives each test its own directory and points DEEPHAUL_DATA_DIR and DEEPHAUL_DEVICE_ID at
 * test values before replacing global with a new Global. TearDown undoes this state, which is
 * process-wide. The raw helpers bypass the store, so a test can compare exact bytes or plant a
 * damaged file. A derived fixture that overrides SetUp must call this one first, since dir() is
 * empty until then.
 */
#pragma once
// A fresh store, data directory and device identifier for each test, so tests never share files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage.h"
#include "global/global.h"

class SaveFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised tests have slashes in their names, which would become nested directories:
        // "EveryKind/SettingsBadFileTest" turns into "EveryKind_SettingsBadFileTest".
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // The process id keeps two runs of the same test at the same time apart.
        dir_ = std::filesystem::path(DEEPHAUL_TEST_TMP) / "save" / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ::setenv("DEEPHAUL_DATA_DIR", dir_.c_str(), 1);
        use_device("device-A");
        engine::set_write_fault(engine::WriteFault::none);
        global = Global{};
    }

    void TearDown() override {
        engine::set_write_fault(engine::WriteFault::none);
        engine::set_machine_id_files(std::nullopt);
        ::unsetenv("DEEPHAUL_DATA_DIR");
        ::unsetenv("DEEPHAUL_DEVICE_ID");
        global = Global{};
        std::error_code ec;
        // With an error code passed, a failed removal does not throw out of TearDown.
        std::filesystem::remove_all(dir_, ec);
    }

    static void use_device(const std::string& id) { ::setenv("DEEPHAUL_DEVICE_ID", id.c_str(), 1); }

    const std::filesystem::path& dir() const { return dir_; }

    static std::string read_raw(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static void write_raw(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Names of everything in the data directory, to see what a save left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so sorting lets tests compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path dir_;
};
