#pragma once
// What the fuzz targets share: a scratch data folder of their own and a quiet, fixed device.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

/// A folder for this process's files, made once and removed when the process exits; DEEPHAUL_DATA_DIR and
/// DEEPHAUL_DEVICE_ID point the game at it and at a fixed device, so every input meets the same conditions.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        // Memory-backed where there is one: every save syncs its file, which a disk makes slow.
        const char* base = std::getenv("TMPDIR");
        std::error_code ec;
        const std::filesystem::path root = base != nullptr && *base != '\0'                ? base
                                           : std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm"
                                                                                           : "/tmp";
        auto d = root / ("deephaul-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        ::setenv("DEEPHAUL_DATA_DIR", d.c_str(), 1);
        ::setenv("DEEPHAUL_DEVICE_ID", "fuzz-device", 1);
        return d;
    }();
    // libFuzzer ends a run by exit(): the folder goes with the process (run.sh clears what a crash
    // leaves). Registered once the path is made, so it runs before the path itself is destroyed.
    static const bool cleanup = std::atexit([] {
                                    std::error_code ignored;
                                    std::filesystem::remove_all(dir, ignored);
                                }) == 0;
    (void)cleanup;
    return dir;
}

inline constexpr std::string_view kDevice = "fuzz-device";

inline std::string_view as_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

/// Stops the run with a message: the fuzzer keeps the input that got here.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
