#pragma once
// Runs the built game headless with a data folder of its own, a script and a state dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "shell_run.h"
#include "test_dirs.h"

namespace runtest {

using Result = ShellRun;  // standard output and error together

class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fresh_test_dir("dive_run");
        std::filesystem::create_directories(dir_ / "data");
    }
    void TearDown() override {
        std::error_code ignored;
        if (!HasFailure()) std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path file(const std::string& name) const { return dir_ / name; }
    std::string path(const std::string& name) const { return file(name).string(); }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name)) << text;
        return file(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    nlohmann::json dump(const std::string& name) const { return nlohmann::json::parse(read(name)); }

    /// Runs deephaul --headless with these arguments, the data folder `data` (or another); with a
    /// `timeout` in seconds a run that takes longer is ended (code 124).
    Result run(const std::string& args, const std::string& data = "data", int timeout = 0) const {
        const std::string limit = timeout > 0 ? "timeout " + std::to_string(timeout) + " " : "";
        const std::string cmd = "cd '" + dir_.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                "DEEPHAUL_DEVICE_ID=dive-run DEEPHAUL_DATA_DIR='" + path(data) + "' " +
                                limit + "'" + DEEPHAUL_BINARY "' --headless " + args + " 2>&1";
        return shell_run(cmd);
    }

    std::filesystem::path dir_;
};

}  // namespace runtest
