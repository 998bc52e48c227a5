#include "engine/protected_file.h"

#include <sodium.h>

#include <array>
#include <cstring>

#include "engine/storage.h"

namespace {

// Layout: magic, format version, (version 2) a key check, nonce, then the ciphertext with its tag. The
// header is bound into the tag as associated data, so editing any byte of it is caught like editing the
// text. The key check is a keyed hash of the key, so a file that does not open can be told apart:
// a matching check means the file was changed since it was written (damage), another one means another
// password wrote it (another device). It tells nothing the tag would not: trying a password on the tag
// answers the same question. Version 1 files, written before the check, are still read.
constexpr std::array<unsigned char, 4> kMagic = {'D', 'H', 'P', 'F'};
constexpr unsigned char kVersion1 = 1;
constexpr unsigned char kVersion = 2;
constexpr std::size_t kCheckBytes = 16;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t header_bytes(unsigned char version) {
    return kMagic.size() + 1 + (version == kVersion1 ? 0 : kCheckBytes) + kNonceBytes;
}
constexpr std::size_t kHeaderBytes = header_bytes(kVersion);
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

    std::array<unsigned char, kCheckBytes> check() const {
        static constexpr std::string_view kCheckContext = "Deep Haul key check, v2";
        std::array<unsigned char, kCheckBytes> out{};
        crypto_generichash(out.data(), out.size(),
                           reinterpret_cast<const unsigned char*>(kCheckContext.data()), kCheckContext.size(),
                           bytes.data(), bytes.size());
        return out;
    }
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
    const Key key(password);
    const auto check = key.check();
    std::memcpy(out + kMagic.size() + 1, check.data(), check.size());
    unsigned char* nonce = out + kMagic.size() + 1 + kCheckBytes;
    randombytes_buf(nonce, kNonceBytes);

    unsigned long long cipher_size = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + kHeaderBytes, &cipher_size, as_bytes(text), text.size(),
                                               out, kHeaderBytes, nullptr, nonce, key.bytes.data());
    file.resize(kHeaderBytes + static_cast<std::size_t>(cipher_size));
    return engine::write_file_atomic(path, file);
}

ProtectedRead open_protected_bytes(std::string_view bytes, std::string_view password) {
    if (password.empty() || !engine::sodium_ready()) return {ProtectedStatus::no_key, {}};
    const auto* in = as_bytes(bytes);
    // Too short to hold a header, or not our magic: nothing but damage makes a file of ours so.
    if (bytes.size() < kMagic.size() + 1 || std::memcmp(in, kMagic.data(), kMagic.size()) != 0)
        return {ProtectedStatus::damaged, {}};
    const unsigned char version = in[kMagic.size()];
    if (version != kVersion1 && version != kVersion) return {ProtectedStatus::damaged, {}};
    const std::size_t header = header_bytes(version);
    if (bytes.size() < header + kTagBytes) return {ProtectedStatus::damaged, {}};

    const Key key(password);
    const unsigned char* nonce = in + header - kNonceBytes;
    std::string text(bytes.size() - header - kTagBytes, '\0');
    unsigned long long text_size = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(text.data()), &text_size,
                                                   nullptr, in + header, bytes.size() - header, in, header,
                                                   nonce, key.bytes.data()) != 0) {
        if (version == kVersion1) return {ProtectedStatus::undecided, {}};
        const auto check = key.check();
        const bool ours = sodium_memcmp(check.data(), in + kMagic.size() + 1, check.size()) == 0;
        return {ours ? ProtectedStatus::damaged : ProtectedStatus::other_key, {}};
    }
    text.resize(static_cast<std::size_t>(text_size));
    return {ProtectedStatus::ok, std::move(text)};
}

ProtectedRead open_protected_file(const std::filesystem::path& path, std::string_view password) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {ProtectedStatus::missing, {}};
    auto file = engine::read_file(path, kMaxFileBytes);
    // There but unreadable or far too large: it is not a whole file of ours.
    if (!file) return {ProtectedStatus::damaged, {}};
    return open_protected_bytes(*file, password);
}

std::optional<std::string> read_protected_file(const std::filesystem::path& path, std::string_view password) {
    ProtectedRead r = open_protected_file(path, password);
    if (r.status != ProtectedStatus::ok) return std::nullopt;
    return std::move(r.text);
}
