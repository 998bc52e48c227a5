// The protected file reader on any bytes: never a crash, and nothing opens without the password. Half
// the inputs are sealed properly first and then have one byte changed, so the reader's later checks
// (the header, the tag) are reached, not only its first.
#include "engine/protected_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::scratch() / "input.diver";
    if (size >= 2 && (data[0] & 1) != 0) {
        const std::string_view text = fuzz::as_text(data + 2, size - 2);
        if (!write_protected_file(file, fuzz::kDevice, text)) fuzz::fail("a text could not be sealed");
        auto sealed = read_protected_file(file, fuzz::kDevice);
        if (!sealed || *sealed != text) fuzz::fail("a sealed text did not open to itself");
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::size_t at = data[1] % (bytes.size() + 1);
        if (at < bytes.size()) {
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
            fuzz::write_bytes(file, bytes);
            if (read_protected_file(file, fuzz::kDevice)) fuzz::fail("a changed file still opened");
        }
    } else {
        fuzz::write_bytes(file, fuzz::as_text(data, size));
        (void)read_protected_file(file, fuzz::kDevice);
    }
    if (read_protected_file(file, "")) fuzz::fail("a file opened with an empty password");
    return 0;
}
