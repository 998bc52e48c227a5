#pragma once
// Runs a shell command line and keeps what it printed and how it ended: the way the end-to-end tests
// run the built game.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ShellRun {
    int code = -1;    // the exit code; -1 when it did not exit by itself
    std::string out;  // standard output (and whatever the command line sends there)
};

inline ShellRun shell_run(const std::string& command) {
    ShellRun r;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p) != nullptr) r.out += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
