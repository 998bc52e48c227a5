// Deep Haul: the thin entry point. Everything else lives in deephaul_game.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: deephaul [--help] [--version]");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("Deep Haul 1.05");
            return 0;
        }
    }
    return 0;
}
