#include "engine/protected_file.h"

#include <sodium.h>

#include <array>
#include <cstring>

#include "engine/storage.h"

namespace {

// Layout: magic, format version, nonce, then the ciphertext with its tag. The header is bound into
// the tag as associated data, so editing any byte of it is caught like editing the text.
constexpr std::array<unsigned char, 4> kMagic = {'D', 'H', 'P', 'F'};
constexpr unsigned char kVersion = 1;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kHeaderBytes = kMagic.size() + 1 + kNonceBytes;
// Far above any profile; a larger file is not one of ours and is not worth reading into memory.
constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;

// Keys the password hash to this use, so the same password gives unrelated keys elsewhere.
constexpr std::string_view kKeyContext = "Deep Haul protected file key, v1";

// A key that wipes itself when it goes out of scope.
struct Key {
    std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES> bytes{};
    explicit Key(std::string_view password) {
        crypto_generichash(bytes.data(), bytes.size(),
                           reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                           reinterpret_cast<const unsigned char*>(kKeyContext.data()), kKeyContext.size());
    }
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
};

const unsigned char* as_bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

bool write_protected_file(const std::filesystem::path& path, std::string_view password,
                          std::string_view text) {
    // An empty password is an unknown one (the device identifier could not be had): writing under it
    // would replace a good file with one that no later run can open.
    if (password.empty() || !engine::sodium_ready()) return false;
    std::string file(kHeaderBytes + text.size() + kTagBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(file.data());
    std::memcpy(out, kMagic.data(), kMagic.size());
    out[kMagic.size()] = kVersion;
    randombytes_buf(out + kMagic.size() + 1, kNonceBytes);

    const Key key(password);
    unsigned long long cipher_size = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + kHeaderBytes, &cipher_size, as_bytes(text), text.size(),
                                               out, kHeaderBytes, nullptr, out + kMagic.size() + 1,
                                               key.bytes.data());
    file.resize(kHeaderBytes + static_cast<std::size_t>(cipher_size));
    return engine::write_file_atomic(path, file);
}

std::optional<std::string> read_protected_file(const std::filesystem::path& path, std::string_view password) {
    if (password.empty() || !engine::sodium_ready()) return std::nullopt;
    auto file = engine::read_file(path, kMaxFileBytes);
    if (!file || file->size() < kHeaderBytes + kTagBytes) return std::nullopt;
    const auto* in = as_bytes(*file);
    if (std::memcmp(in, kMagic.data(), kMagic.size()) != 0 || in[kMagic.size()] != kVersion)
        return std::nullopt;

    const Key key(password);
    std::string text(file->size() - kHeaderBytes - kTagBytes, '\0');
    unsigned long long text_size = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(text.data()), &text_size, nullptr, in + kHeaderBytes,
            file->size() - kHeaderBytes, in, kHeaderBytes, in + kMagic.size() + 1, key.bytes.data()) != 0) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(text_size));
    return text;
}
