#include "engine/storage.h"

#include <SDL.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include "engine/browser.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::atomic<WriteFault> g_write_fault{WriteFault::none};

std::mutex g_machine_id_mutex;
std::optional<std::vector<fs::path>> g_machine_id_files;

// Named by the program at start-up, possibly before this file's own statics exist: hence a function.
struct DataDirNames {
    std::mutex mutex;
    std::string organisation;
    std::string application;
};
DataDirNames& data_dir_names() {
    static DataDirNames names;
    return names;
}

bool fault_at(WriteFault where) {
    return g_write_fault.load() == where;
}

thread_local WriteError t_last_write_error = WriteError::none;

WriteError error_of(int code) {
    switch (code) {
        case 0:
            return WriteError::none;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
        case EFBIG:
            return WriteError::disk_full;
        case EROFS:
        case EACCES:
        case EPERM:
            return WriteError::not_writable;
        case ENOENT:
        case ENOTDIR:
            return WriteError::no_folder;
        default:
            return WriteError::other;
    }
}

// The failure the test hook asks for of a file in `dir`, or none: only the data folder is hit.
WriteError hooked_failure(const fs::path& dir) {
    const char* hook = std::getenv(kWriteFailureHook);
    if (hook == nullptr) return WriteError::none;
    std::error_code ec;
    const fs::path data = data_dir();
    if (data.empty() || !fs::equivalent(dir.empty() ? fs::path(".") : dir, data, ec)) return WriteError::none;
    const std::string_view what(hook);
    if (what == "disk_full") return WriteError::disk_full;
    if (what == "not_writable") return WriteError::not_writable;
    return WriteError::none;
}

bool write_failed(WriteError why) {
    t_last_write_error = why;
    return false;
}

// The machine identifier is confidential, so it only ever leaves this file hashed under our own key.
constexpr std::string_view kMachineIdKey = "Deep Haul device identifier, v1";
constexpr std::string_view kInstallationIdFile = "installation.id";
constexpr std::size_t kInstallationIdBytes = 16;

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string to_hex(const unsigned char* bytes, std::size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

bool is_hex_id(std::string_view text) {
    if (text.size() != kInstallationIdBytes * 2) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::optional<std::string> hashed_machine_id() {
    std::vector<fs::path> files;
    {
        std::lock_guard lock(g_machine_id_mutex);
        files =
            g_machine_id_files.value_or(std::vector<fs::path>{"/etc/machine-id", "/var/lib/dbus/machine-id"});
    }
    for (const auto& file : files) {
        auto raw = read_file(file, 4096);
        if (!raw) continue;
        std::string id = trim(*raw);
        if (id.empty() || id == "uninitialized") continue;
        std::array<unsigned char, 32> digest{};
        crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(id.data()),
                           id.size(), reinterpret_cast<const unsigned char*>(kMachineIdKey.data()),
                           kMachineIdKey.size());
        sodium_memzero(id.data(), id.size());
        return to_hex(digest.data(), digest.size());
    }
    return std::nullopt;
}

// Every profile on a machine without a machine identifier is locked with this one, so it is never
// replaced while it may still be good: a file that is there but cannot be read right now gives
// "unknown" (the empty text, on which nothing is written or read) and a later call tries again. Only a
// missing or plainly damaged file gets a new identifier, and only one that could be kept counts.
std::string installation_id() {
    const fs::path dir = data_dir();
    if (dir.empty()) return {};
    const fs::path file = dir / kInstallationIdFile;
    std::error_code ec;
    const bool there = fs::exists(file, ec);
    if (ec) return {};
    if (there) {
        const auto stored = read_file(file, 4096);
        if (!stored) return {};
        std::string id = trim(*stored);
        if (is_hex_id(id)) return id;
    }
    std::array<unsigned char, kInstallationIdBytes> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string id = to_hex(bytes.data(), bytes.size());
    if (!write_file_atomic(file, id + "\n")) return {};
    return id;
}

// Longest file name common file systems accept, in bytes.
constexpr std::size_t kMaxNameBytes = 255;

// What marks this process's temporaries: its process id; in the browser, whose every page is process
// 42, a random number drawn once a page.
long process_tag() {
#ifdef __EMSCRIPTEN__
    static const long tag = sodium_ready() ? static_cast<long>(randombytes_uniform(2147483646U)) + 1 : 1;
    return tag;
#elif !defined(_WIN32)
    return static_cast<long>(::getpid());
#else
    return 0;
#endif
}

// A hidden name beside the target, unique to this process and call. The target's part is cut short
// where needed, so a target whose own name is as long as allowed still gets a temporary.
std::string temp_name(const fs::path& name, unsigned serial) {
    std::string suffix(".tmp-");
#ifndef _WIN32
    suffix.append(std::to_string(process_tag()));
    suffix.push_back('-');
#endif
    suffix.append(std::to_string(serial));
    const std::string base = name.string();
    std::string temp(".");
    temp.append(base, 0, kMaxNameBytes - 1 - suffix.size());
    temp.append(suffix);
    return temp;
}

// The writer's tag (process_tag) of a temporary named by temp_name, or nullopt for any other name. Only
// ".<something>.tmp-<digits>-<digits>" counts: the one shape this file ever makes.
std::optional<long> temp_owner(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return std::nullopt;
    const std::size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark < 2) return std::nullopt;
    const std::string rest = name.substr(mark + 5);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return std::nullopt;
    const auto digits = [](std::string_view t) {
        return !t.empty() && t.size() <= 18 &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid(rest.data(), dash), serial(rest.data() + dash + 1, rest.size() - dash - 1);
    if (!digits(pid) || !digits(serial)) return std::nullopt;
    return std::stol(std::string(pid));
}

// True while the writer may still be at work: its process runs, or is not ours to ask about. This
// process's own temporaries may belong to a save under way; the hour's limit takes them otherwise. A
// page's data folder is its own (read from the browser's storage when it opened): another tag's
// temporaries there came in with that storage, from a page that is gone.
bool writer_may_live(long pid) {
#ifdef __EMSCRIPTEN__
    return pid == process_tag();
#elif !defined(_WIN32)
    if (pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#else
    (void)pid;
    return true;
#endif
}

#ifndef _WIN32
// Writes all of `bytes`, retrying short writes and interruptions.
bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    const std::size_t stop_at = fault_at(WriteFault::half_written) ? bytes.size() / 2 : bytes.size();
    while (done < stop_at) {
        ssize_t n = ::write(fd, bytes.data() + done, stop_at - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return stop_at == bytes.size();
}

// Flushes a written file to the disk. The browser's file system lives in memory, and what keeps it is
// the write-through to the browser's storage after the rename (there an fsync would start a copy of
// the whole folder, the temporary included, in the middle of the save).
bool flush_to_disk(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return true;
#else
    return ::fsync(fd) == 0;
#endif
}

void sync_directory(const fs::path& dir) {
#ifdef __EMSCRIPTEN__
    (void)dir;
#else
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}
#endif

}  // namespace

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void set_write_fault(WriteFault fault) {
    g_write_fault.store(fault);
}

void set_machine_id_files(std::optional<std::vector<fs::path>> files) {
    std::lock_guard lock(g_machine_id_mutex);
    g_machine_id_files = std::move(files);
}

void set_data_dir_names(std::string organisation, std::string application) {
    DataDirNames& names = data_dir_names();
    std::lock_guard lock(names.mutex);
    names.organisation = std::move(organisation);
    names.application = std::move(application);
}

fs::path data_dir() {
    std::error_code ec;
    if (const char* env = std::getenv("DEEPHAUL_DATA_DIR"); env && *env) {
        fs::path dir(env);
        fs::create_directories(dir, ec);
        return fs::is_directory(dir, ec) ? dir : fs::path{};
    }
    std::string organisation, application;
    {
        DataDirNames& names = data_dir_names();
        std::lock_guard lock(names.mutex);
        organisation = names.organisation;
        application = names.application;
    }
    if (application.empty()) return {};
    std::unique_ptr<char, decltype(&SDL_free)> pref(
        SDL_GetPrefPath(organisation.c_str(), application.c_str()), &SDL_free);
    if (!pref) return {};
    fs::path dir(pref.get());
    return fs::is_directory(dir, ec) ? dir : fs::path{};
}

std::optional<std::string> read_file(const fs::path& path, std::size_t max_bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    std::array<char, std::size_t{64} * 1024> chunk{};
    while (in) {
        in.read(chunk.data(), chunk.size());
        const auto got = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + got > max_bytes) return std::nullopt;
        bytes.append(chunk.data(), got);
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

int sweep_stale_temporaries(const fs::path& dir) {
    if (dir.empty()) return 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    constexpr auto kStale = std::chrono::hours(1);
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<long> owner = temp_owner(name);
        if (!owner) continue;
        std::error_code file_ec;
        if (!it->is_regular_file(file_ec) || it->is_symlink(file_ec)) continue;
        const auto written = it->last_write_time(file_ec);
        const bool old = !file_ec && now - written > kStale;
        if (writer_may_live(*owner) && !old) continue;
        if (fs::remove(it->path(), file_ec)) ++removed;
    }
    return removed;
}

namespace {

bool write_file_atomic_impl(const fs::path& target, std::string_view bytes) {
    const fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..") return false;
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";

    static std::atomic<unsigned> counter{0};
#ifndef _WIN32
    // The temporary sits in the target's own directory so the rename cannot cross file systems.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = dir / temp_name(name, counter.fetch_add(1));
        if (fault_at(WriteFault::create_temp)) return false;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = write_all(fd, bytes);
    ok = ok && !fault_at(WriteFault::sync) && flush_to_disk(fd);
    ok = (::close(fd) == 0) && ok;
    ok = ok && !fault_at(WriteFault::rename) && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_directory(dir);
#ifdef __EMSCRIPTEN__
    // The browser keeps the data folder in its own storage: the save counts once that has it.
    if (const int code = write_through(target); code != 0) {
        errno = code;
        return false;
    }
#endif
    return true;
#else
    std::error_code ec;
    const fs::path temp = dir / temp_name(name, counter.fetch_add(1));
    if (fault_at(WriteFault::create_temp)) return false;
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out);
        const std::size_t count = fault_at(WriteFault::half_written) ? bytes.size() / 2 : bytes.size();
        ok = ok && out.write(bytes.data(), static_cast<std::streamsize>(count)) && count == bytes.size();
        ok = ok && !fault_at(WriteFault::sync) && out.flush();
    }
    ok = ok && !fault_at(WriteFault::rename);
    if (ok) fs::rename(temp, target, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
#endif
}

}  // namespace

bool write_file_atomic(const fs::path& target, std::string_view bytes) {
    if (const WriteError hooked = hooked_failure(target.parent_path()); hooked != WriteError::none)
        return write_failed(hooked);
    errno = 0;
    if (!write_file_atomic_impl(target, bytes)) {
        // A fault set by a test stands for a full disk where it cuts a write short.
        const int code = errno != 0 ? errno : fault_at(WriteFault::half_written) ? ENOSPC : EIO;
        return write_failed(error_of(code));
    }
    t_last_write_error = WriteError::none;
    return true;
}

bool remove_file(const fs::path& path) {
    std::error_code ec;
    if (hooked_failure(path.parent_path()) == WriteError::not_writable) return !fs::exists(path, ec);
#ifdef __EMSCRIPTEN__
    // Gone from the browser's storage too, or a reload would bring it back.
    if (fs::remove(path, ec) && write_through(path) != 0) return false;
#else
    fs::remove(path, ec);
#endif
    return !fs::exists(path, ec);
}

WriteError last_write_error() {
    return t_last_write_error;
}

WriteError probe_writable(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return WriteError::no_folder;
    const fs::path probe = dir / ".write-probe";
    if (!write_file_atomic(probe, "probe\n")) return last_write_error();
    fs::remove(probe, ec);
    return WriteError::none;
}

std::string device_identifier() {
    if (const char* env = std::getenv("DEEPHAUL_DEVICE_ID"); env && *env) return env;
    if (!sodium_ready()) return {};
    if (auto id = hashed_machine_id()) return *id;
    return installation_id();
}

}  // namespace engine
