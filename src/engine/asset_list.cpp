#include "engine/asset_list.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "engine/asset_root.h"

namespace engine {
namespace {

// BLAKE2b-256, as "b2sum -l 256" writes it at build time.
constexpr std::size_t kChecksumBytes = 32;

bool is_checksum(std::string_view s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool inside_root(const std::string& rel) {
    const std::filesystem::path p(rel);
    if (rel.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

constexpr const char* kMissing = "missing";

// What is wrong with one file of a root, by its entry in the list (null: not listed), or "".
std::string file_fault(const std::filesystem::path& file, const AssetListEntry* entry, bool checksummed) {
    std::error_code ec;
    if (entry == nullptr)
        return checksummed && std::filesystem::exists(file, ec) ? "is not one of the game's files" : "";
    if (!std::filesystem::is_regular_file(file, ec)) return kMissing;
    if (entry->checksum.empty()) return checksummed ? "has no checksum in the asset list" : "";
    const std::string sum = file_checksum(file);
    if (sum.empty()) return "cannot be read";
    return sum == entry->checksum ? "" : "differs from the game's own file";
}

// What is known of one asset root: its list and which of its files may be decoded.
struct RootState {
    std::filesystem::path root;
    bool checked = false;
    bool checksummed = false;
    std::set<std::string> listed;   // relative paths, generic form
    std::set<std::string> damaged;  // the listed files that must not be decoded
    std::vector<AssetDamage> damage;
};

RootState checked_state(const std::filesystem::path& root) {
    RootState s;
    s.root = root;
    s.checked = true;
    if (auto list = read_asset_list(root)) {
        s.checksummed = list->checksummed;
        for (const AssetListEntry& e : list->entries) s.listed.insert(e.path);
        s.damage = verify_assets(root, *list);
        for (const AssetDamage& d : s.damage) s.damaged.insert(d.path);
    }
    return s;
}

std::mutex g_mutex;
RootState g_state;
// The check begun by start_asset_check, while it runs, and the list it checks against.
std::future<RootState> g_pending;
std::filesystem::path g_pending_root;
std::optional<AssetList> g_pending_list;

// The check's thread, joined once its result is taken, or at exit (a check still running is waited for).
struct Worker {
    std::thread thread;
    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() { join(); }
    void join() {
        if (thread.joinable()) thread.join();
    }
};
Worker g_worker;

// Why a file must not be decoded, for the loader's report; a missing file is the loader's own to
// report, as it always was.
std::string refusal(const std::string& name, const std::string& why) {
    return why.empty() || why == kMissing ? std::string() : name + " " + why + ": it is not used";
}

// While the whole check runs, a file about to be decoded is checked by itself.
std::string refusal_meanwhile(const std::filesystem::path& file, const std::string& name) {
    if (!g_pending_list || !g_pending_list->checksummed) return {};
    const auto& entries = g_pending_list->entries;
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const AssetListEntry& e) { return e.path == name; });
    return refusal(name, file_fault(file, it == entries.end() ? nullptr : &*it, true));
}

// The checked state of the root; the caller holds the lock.
RootState& state_for(const std::filesystem::path& root) {
    if (g_pending.valid()) {
        RootState s = g_pending.get();
        g_worker.join();
        g_pending_list.reset();
        if (g_pending_root == root) g_state = std::move(s);
    }
    if (!g_state.checked || g_state.root != root) g_state = checked_state(root);
    return g_state;
}

}  // namespace

void start_asset_check() {
    const std::filesystem::path root = asset_root();
    std::lock_guard lock(g_mutex);
    if (g_pending.valid() || (g_state.checked && g_state.root == root)) return;
    try {
        g_pending_root = root;
        g_pending_list = read_asset_list(root);
        // A thread and a promise of our own, not std::async: where no thread can be had, libc++'s async
        // state throws away the task it could not start by waiting for its result, for ever.
        std::promise<RootState> promise;
        std::future<RootState> result = promise.get_future();
        g_worker.thread = std::thread([root, promise = std::move(promise)]() mutable {
            try {
                promise.set_value(checked_state(root));
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
        });
        g_pending = std::move(result);
    } catch (const std::system_error&) {
        // No thread to be had (a browser build without threads): the first question checks it all.
        g_pending_list.reset();
    }
}

std::optional<AssetList> read_asset_list(const std::filesystem::path& root) {
    std::ifstream in(root / kAssetList, std::ios::binary);
    if (!in) return std::nullopt;
    AssetList list;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        AssetListEntry e;
        if (line.size() > 66 && line.compare(64, 2, "  ") == 0 &&
            is_checksum(std::string_view(line).substr(0, 64))) {
            e.checksum = line.substr(0, 64);
            e.path = line.substr(66);
        } else {
            e.path = line;
        }
        if (!inside_root(e.path)) {
            list.bad_lines.push_back(line);
            continue;
        }
        e.path = std::filesystem::path(e.path).lexically_normal().generic_string();
        list.entries.push_back(std::move(e));
    }
    // One checksum makes a checksummed list: a line that lost its own is a damaged line, not a way
    // around the check.
    list.checksummed = std::any_of(list.entries.begin(), list.entries.end(),
                                   [](const AssetListEntry& e) { return !e.checksum.empty(); });
    return list;
}

std::string file_checksum(const std::filesystem::path& file) {
    // sodium_init picks the fastest BLAKE2b this processor runs (the plain one before it).
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) return {};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, kChecksumBytes);
    std::array<unsigned char, std::size_t{64} * 1024> buf{};
    std::size_t got = 0;
    while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0)
        crypto_generichash_update(&state, buf.data(), got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return {};
    std::array<unsigned char, kChecksumBytes> digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    std::array<char, kChecksumBytes * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data(), kChecksumBytes * 2);
}

std::vector<AssetDamage> verify_assets(const std::filesystem::path& root, const AssetList& list) {
    std::vector<AssetDamage> out;
    for (const AssetListEntry& e : list.entries)
        if (std::string why = file_fault(root / e.path, &e, list.checksummed); !why.empty())
            out.push_back({e.path, std::move(why)});
    return out;
}

const std::vector<AssetDamage>& asset_damage() {
    const std::filesystem::path root = asset_root();
    std::lock_guard lock(g_mutex);
    return state_for(root).damage;
}

std::string asset_refusal(const std::filesystem::path& file) {
    const std::filesystem::path root = asset_root();
    const std::filesystem::path rel = file.lexically_normal().lexically_relative(root.lexically_normal());
    if (rel.empty() || !inside_root(rel.generic_string())) return {};
    std::lock_guard lock(g_mutex);
    const std::string name = rel.generic_string();
    if (g_pending.valid() && g_pending_root == root &&
        g_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return refusal_meanwhile(file, name);
    const RootState& s = state_for(root);
    if (s.damaged.count(name) != 0) {
        const auto it = std::find_if(s.damage.begin(), s.damage.end(),
                                     [&](const AssetDamage& d) { return d.path == name; });
        return refusal(name, it->why);
    }
    return s.listed.count(name) != 0 ? std::string()
                                     : refusal(name, file_fault(file, nullptr, s.checksummed));
}

std::string damage_summary(const std::vector<AssetDamage>& damage) {
    if (damage.empty()) return {};
    std::string out = damage.size() == 1 ? std::string("1 of the game's files is damaged and is not used: ")
                                         : std::to_string(damage.size()) +
                                               " of the game's files are damaged and are not used: ";
    for (std::size_t i = 0; i < damage.size(); ++i) {
        if (i > 0) out += ", ";
        out += damage[i].path + " (" + damage[i].why + ")";
    }
    return out + ". Installing the game again mends them.";
}

}  // namespace engine
