#pragma once
// The user's data directory, crash-safe file replacement and the device identifier that locks the
// player's files to this machine.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The per-user data directory, created when missing: DEEPHAUL_DATA_DIR when set, else SDL's
/// preference directory under the names the program gave. Empty when no such directory can be had
/// (also while the program has named none).
std::filesystem::path data_dir();

/// The organisation and application folder names of the program's preference directory (on Linux
/// ~/.local/share/<organisation>/<application>/).
void set_data_dir_names(std::string organisation, std::string application);

/// Replaces `target` whole with `bytes`: a temporary file beside it is written, synced and renamed
/// over it, so a crash or a full disk leaves either the old or the new file, never a torn one.
/// False on any failure; the old file is then untouched and no temporary is left behind. In the browser
/// the file counts as written once the browser's storage has it (engine/browser.h): when that refuses
/// it, the call fails, the storage keeping the old file and the page's memory the new one.
bool write_file_atomic(const std::filesystem::path& target, std::string_view bytes);

/// Why a write failed, in the words a player can act on.
enum class WriteError {
    none,
    disk_full,     // no space left (or over the quota)
    not_writable,  // a read-only file system or a folder without write permission
    no_folder,     // the folder is missing or is not a folder
    other,
};

/// Why the last write_file_atomic of this thread failed; none after one that worked.
WriteError last_write_error();

/// Removes a file; true when it is gone afterwards (also when it was never there). Under the test hook
/// below, not_writable makes it fail as a read-only disk would.
bool remove_file(const std::filesystem::path& path);

/// Whether files can be written into `dir` now: a small file is written there and removed again.
/// none when they can (an empty `dir` gives no_folder).
WriteError probe_writable(const std::filesystem::path& dir);

/// Removes the temporaries that write_file_atomic left in `dir` when the game was killed mid-save
/// (".<name>.tmp-<tag>-<n>", the tag being the writer's process id, in the browser a random number of its
/// page), once their writer is gone: a process that no longer runs (in the browser any other page), or a
/// file older than an hour. Nothing else in the folder is touched. Returns how many were removed. Call it at
/// start-up, before the first save.
int sweep_stale_temporaries(const std::filesystem::path& dir);

/// Reads a whole file; nullopt when it cannot be read or is larger than `max_bytes`.
std::optional<std::string> read_file(const std::filesystem::path& path, std::size_t max_bytes);

/// The password that binds saved files to this device: DEEPHAUL_DEVICE_ID when set; else the machine
/// identifier under an application-keyed hash (never the raw identifier); else a random installation
/// identifier kept in the data directory. Asked afresh at every call. The empty text when it cannot be
/// known right now (the installation identifier is there but unreadable, or a new one cannot be kept).
std::string device_identifier();

/// True once libsodium is initialised (done on first call, thread-safe).
bool sodium_ready();

/// Where a write_file_atomic call can be made to fail, for tests of crash safety.
enum class WriteFault {
    none,
    create_temp,   // the temporary file cannot be created
    half_written,  // the disk fills up after half of the bytes
    sync,          // flushing to the disk fails
    rename,        // the final rename fails
};

/// Makes every following write_file_atomic fail at `fault` until reset with WriteFault::none.
void set_write_fault(WriteFault fault);

/// A test hook for whole runs of the binary: while the environment variable DEEPHAUL_TEST_WRITE_FAILURE
/// is "disk_full" or "not_writable", every write_file_atomic into the data directory fails as on a full or
/// a read-only disk,
/// leaving the files as they are (and with "not_writable" every remove_file too). Any other value, or
/// none, changes nothing. Tests run as root, whom file permissions do not stop: hence a hook.
inline constexpr const char* kWriteFailureHook = "DEEPHAUL_TEST_WRITE_FAILURE";

/// Replaces the machine identifier files device_identifier consults (for tests); nullopt restores
/// the system's own (/etc/machine-id, then /var/lib/dbus/machine-id).
void set_machine_id_files(std::optional<std::vector<std::filesystem::path>> files);

}  // namespace engine
