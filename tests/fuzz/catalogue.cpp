// A locale catalogue of any bytes (the current locale and English): loads and lookups never crash.
#include "engine/catalogue.h"

#include <cstdint>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = fuzz::scratch() / "locale";
    static const bool made = std::filesystem::create_directories(dir) || true;
    (void)made;
    fuzz::write_bytes(dir / "en.json", fuzz::as_text(data, size));
    fuzz::write_bytes(dir / "xx.json", fuzz::as_text(data, size / 2));
    engine::Catalogue catalogue(dir);
    catalogue.set_locale("xx");
    for (const char* key : {"LC_GAME1", "", "LC_RULES_TITLE"}) (void)catalogue.tr(key);
    catalogue.reload();
    (void)catalogue.tr("LC_GAME1");
    return 0;
}
