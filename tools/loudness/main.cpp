// deephaul_loudness FILE.ogg...     one line a file: seconds, integrated loudness, peak, clipped samples,
//                                   and the seam (last frame to first against the largest nearby step)
// deephaul_loudness --lufs FILE.ogg the integrated loudness alone (what the asset build reads)
#include <cstdio>
#include <cstring>
#include <string>

#include "loudness.h"

int main(int argc, char** argv) {
    const bool lufs_only = argc == 3 && std::strcmp(argv[1], "--lufs") == 0;
    if (argc < 2 || (std::strcmp(argv[1], "--lufs") == 0 && !lufs_only)) {
        std::fprintf(stderr, "usage: %s [--lufs] FILE.ogg...\n", argv[0]);
        return 2;
    }
    int faults = 0;
    for (int i = lufs_only ? 2 : 1; i < argc; ++i) {
        std::string error;
        const auto sound = loudness::decode_ogg(argv[i], &error);
        if (!sound) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++faults;
            continue;
        }
        const double lufs = loudness::integrated_lufs(*sound);
        if (lufs_only) {
            std::printf("%.2f\n", lufs);
            continue;
        }
        const loudness::Seam s = loudness::seam(*sound);
        std::printf(
            "%s: %.2f s, %.2f LUFS, peak %.2f dBFS, %zu clipped, seam %.4f (steps up to %.4f; %.1f / %.1f dB "
            "against %.1f)\n",
            argv[i], sound->seconds(), lufs, loudness::peak_dbfs(*sound), loudness::clipped_samples(*sound),
            s.join_step, s.largest_step, s.tail_db, s.head_db, s.whole_db);
    }
    return faults;
}
