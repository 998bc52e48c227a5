// The player-file load on any profile text, sealed as the game seals it (the right device), so the
// input reaches the JSON and the per-key defaults. Whatever loads must save and load back to an equal
// profile.
#include <cstdint>

#include "engine/protected_file.h"
#include "fuzz_common.h"
#include "global/global.h"

namespace {

constexpr const char* kMail = "fuzz@sea.org";

std::string saved_text() {
    return read_protected_file(fuzz::scratch() / (std::string(kMail) + ".diver"), fuzz::kDevice).value_or("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::scratch() / (std::string(kMail) + ".diver");
    if (!write_protected_file(file, fuzz::kDevice, fuzz::as_text(data, size))) return 0;
    global = Global{};
    global.player_mail = kMail;
    global.player_name = "fuzz";
    global.load_game();
    if (!global.self_data) return 0;  // refused: the store keeps nothing

    global.save_game();
    const std::string first = saved_text();
    if (first.empty()) fuzz::fail("a loaded profile could not be saved");
    global = Global{};
    global.player_mail = kMail;
    global.player_name = "fuzz";
    global.load_game();
    if (!global.self_data) fuzz::fail("a saved profile did not load again");
    global.save_game();
    if (saved_text() != first) fuzz::fail("load, save, load gave another profile");
    return 0;
}
