// The settings load on any settings file, with or without a remembered password: never a crash, and
// the password never stays in the plain file once loaded or saved.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/protected_file.h"
#include "engine/storage.h"
#include "fuzz_common.h"
#include "global/global.h"

namespace {

bool plain_file_holds_password() {
    const auto text = engine::read_file(fuzz::scratch() / "settings.dive", 4u << 20);
    if (!text) return false;
    const nlohmann::json object = nlohmann::json::parse(*text, nullptr, false);
    return object.is_object() && object.contains("set_password");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte decides whether a protected password is already kept.
    const bool kept = size > 0 && (data[0] & 1) != 0;
    const auto password = fuzz::scratch() / "password.dive";
    std::error_code ec;
    std::filesystem::remove(password, ec);
    if (kept) write_protected_file(password, fuzz::kDevice, "kept-password");
    fuzz::write_bytes(fuzz::scratch() / "settings.dive", fuzz::as_text(data + (size > 0), size - (size > 0)));

    global = Global{};
    global.load_settings();
    if (!global.set_password.empty() && plain_file_holds_password())
        fuzz::fail("a loaded password stayed in the plain settings file");
    global.save_settings();
    if (plain_file_holds_password()) fuzz::fail("saved settings hold the password in plain text");
    const std::string remembered = global.set_password;
    global = Global{};
    global.load_settings();
    if (global.set_password != remembered) fuzz::fail("the remembered password changed on a round trip");
    return 0;
}
