// Crash-safe replacement, the protected file container and the device identifier.
#include "engine/storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/protected_file.h"
#include "save_fixture.h"

namespace {

using engine::WriteFault;
using ::testing::ElementsAre;
using Paths = std::vector<std::filesystem::path>;

// The fixture adds nothing of its own. It gives these tests a suite name, while dir(),
// write_raw(), read_raw() and entries() come from save_fixture.h.
class StorageTest : public SaveFixture {};

TEST_F(StorageTest, DataDirComesFromTheEnvironmentAndIsCreated) {
    // Two missing levels, so data_dir() has to create the parent as well as the last folder.
    const auto nested = dir() / "not" / "yet";
    ::setenv("DEEPHAUL_DATA_DIR", nested.c_str(), 1);
    EXPECT_EQ(engine::data_dir(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

// Without the variable the folders are the game's own, under the platform's per-user directory; the
// platform layer itself names none.
TEST_F(StorageTest, DataDirFallsBackToTheFoldersTheGameNames) {
    // The text is copied at once because the setenv below may invalidate the pointer getenv
    // returned. After that old_xdg only tells whether the variable was set at all.
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved_xdg = old_xdg ? old_xdg : "";
    ::setenv("XDG_DATA_HOME", dir().c_str(), 1);
    ::unsetenv("DEEPHAUL_DATA_DIR");
    // The final "" makes the expected path end in a separator, and path comparison counts that as
    // an element of its own. The checks here are EXPECT, not ASSERT, because an early return would
    // skip the restoring steps below and leak the changed names and environment into later tests.
    EXPECT_EQ(engine::data_dir(), dir() / "DeepHaul" / "deephaul" / "");
    // With no names to build a folder from, the answer is an empty path and not the bare per-user
    // directory.
    engine::set_data_dir_names("", "");
    EXPECT_TRUE(engine::data_dir().empty());
    // The names are shared by the whole process, so the pair that the first check relied on is put
    // back.
    engine::set_data_dir_names("DeepHaul", "deephaul");
    // saved_xdg is "" both for an unset and for an empty variable, so the pointer decides between
    // setting it again and removing it.
    if (old_xdg) {
        ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(StorageTest, DataDirThatIsAFileGivesNoDirectory) {
    // A plain file occupies the path, so no directory can be created there. The failure is
    // reported as an empty path.
    write_raw(dir() / "plain", "x");
    ::setenv("DEEPHAUL_DATA_DIR", (dir() / "plain").c_str(), 1);
    EXPECT_TRUE(engine::data_dir().empty());
}

TEST_F(StorageTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    const auto target = dir() / "file.bin";
    // The long text goes first: if the second write reused the file without cutting it, 9997 old
    // bytes would remain after the new three.
    ASSERT_TRUE(engine::write_file_atomic(target, std::string(10000, 'a')));
    // The length 3 is given explicitly because the text holds a NUL, at which the plain
    // constructor would stop after "b".
    ASSERT_TRUE(engine::write_file_atomic(target, std::string("b\0c", 3)));
    EXPECT_EQ(read_raw(target), std::string("b\0c", 3));
    EXPECT_THAT(entries(), ElementsAre("file.bin"));
}

TEST_F(StorageTest, AtomicWriteTakesTheLongestNameTheFileSystemAllows) {
    // 255 bytes is the usual limit for one path component, so a temporary named by adding to this
    // name could not be created. The second write checks that replacing an existing file works at
    // that length too.
    const auto target = dir() / std::string(255, 'n');
    ASSERT_TRUE(engine::write_file_atomic(target, "old"));
    ASSERT_TRUE(engine::write_file_atomic(target, "new"));
    EXPECT_EQ(read_raw(target), "new");
    EXPECT_THAT(entries(), ElementsAre(std::string(255, 'n')));
}

TEST_F(StorageTest, AtomicWriteOverADirectoryFails) {
    std::filesystem::create_directory(dir() / "taken");
    // A file cannot be renamed over a directory, so the failure can come as late as the last step.
    // The listing afterwards shows that the temporary is removed even then.
    EXPECT_FALSE(engine::write_file_atomic(dir() / "taken", "data"));
    EXPECT_THAT(entries(), ElementsAre("taken"));
    // A missing parent folder is an error; unlike data_dir(), the writer does not create it.
    EXPECT_FALSE(engine::write_file_atomic(dir() / "missing" / "f", "data"));
}

// Runs its test once for each WriteFault listed in the instantiation below, the value being the
// stage at which the write is made to fail.
class AtomicWriteFaultTest : public SaveFixture, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(AtomicWriteFaultTest, FailureKeepsTheOldFileAndCleansUp) {
    const auto target = dir() / "file.bin";
    // Old and new text differ in letter and length, 5000 against 8000, so a cut, mixed or replaced
    // file cannot pass for the old one.
    const std::string old_text(5000, 'o');
    ASSERT_TRUE(engine::write_file_atomic(target, old_text));

    // The fault is an engine setting, not an argument of the write, so it is switched on only
    // after the old file has landed.
    engine::set_write_fault(GetParam());
    EXPECT_FALSE(engine::write_file_atomic(target, std::string(8000, 'n')));
    EXPECT_EQ(read_raw(target), old_text);
    EXPECT_THAT(entries(), ElementsAre("file.bin"));

    // Writing to the same target again shows that the failed attempt left nothing behind that
    // blocks the next one.
    engine::set_write_fault(WriteFault::none);
    EXPECT_TRUE(engine::write_file_atomic(target, "new"));
    EXPECT_EQ(read_raw(target), "new");
}

INSTANTIATE_TEST_SUITE_P(EveryStage, AtomicWriteFaultTest,
                         ::testing::Values(WriteFault::create_temp, WriteFault::half_written,
                                           WriteFault::sync, WriteFault::rename),
                         [](const auto& c) {
                             // GoogleTest needs a unique name of letters, digits and underscores
                             // for each case. The default branch stands for rename, so a stage
                             // added to the list above needs its own case here, or two tests would
                             // get the same name.
                             switch (c.param) {
                                 case WriteFault::create_temp:
                                     return "create_temp";
                                 case WriteFault::half_written:
                                     return "half_written";
                                 case WriteFault::sync:
                                     return "sync";
                                 default:
                                     return "rename";
                             }
                         });

TEST_F(StorageTest, ReadFileRefusesOversizeAndNonFiles) {
    write_raw(dir() / "f", "12345");
    // The limit is inclusive: five bytes pass a limit of 5. Over the limit the whole read is
    // refused, and no shortened text comes back.
    EXPECT_EQ(engine::read_file(dir() / "f", 5), "12345");
    EXPECT_EQ(engine::read_file(dir() / "f", 4), std::nullopt);
    EXPECT_EQ(engine::read_file(dir(), 100), std::nullopt);
    EXPECT_EQ(engine::read_file(dir() / "none", 100), std::nullopt);
}

// --- the protected file container

class ProtectedFileTest : public SaveFixture {
  protected:
    std::filesystem::path file() const { return dir() / "p.dive"; }
};

TEST_F(ProtectedFileTest, RoundTripsAnyText) {
    // Covers an empty text, which must come back as an empty string and not as nullopt, ordinary
    // JSON, bytes that are neither text nor valid UTF-8 (four, counted explicitly because the
    // first is NUL), and a text of 300000 bytes.
    for (const std::string& text : {std::string(), std::string("{\"a\":1}\n"), std::string("\0\xff\n\x01", 4),
                                    std::string(300000, 'z')}) {
        ASSERT_TRUE(write_protected_file(file(), "pw", text));
        EXPECT_EQ(read_protected_file(file(), "pw"), text);
    }
}

TEST_F(ProtectedFileTest, HidesTheTextAndUsesAFreshNonceEachWrite) {
    const std::string text = "secret-marker-secret-marker";
    ASSERT_TRUE(write_protected_file(file(), "pw", text));
    const std::string first = read_raw(file());
    ASSERT_TRUE(write_protected_file(file(), "pw", text));
    const std::string second = read_raw(file());
    EXPECT_EQ(first.find("secret-marker"), std::string::npos);
    // Password and text are the same in both writes, so only something that changes from write to
    // write can make the files differ.
    EXPECT_NE(first, second);
}

TEST_F(ProtectedFileTest, WrongPasswordReadsAsNothing) {
    ASSERT_TRUE(write_protected_file(file(), "device-A", "text"));
    EXPECT_EQ(read_protected_file(file(), "device-B"), std::nullopt);
    EXPECT_EQ(read_protected_file(file(), ""), std::nullopt);
    // Passwords count to the last character; a trailing space is not trimmed away.
    EXPECT_EQ(read_protected_file(file(), "device-A "), std::nullopt);
}

TEST_F(ProtectedFileTest, AnEmptyPasswordWritesNothing) {
    ASSERT_TRUE(write_protected_file(file(), "device-A", "kept"));
    // The refusal must come before the target is touched, which the read with the old password
    // confirms.
    EXPECT_FALSE(write_protected_file(file(), "", "lost"));
    EXPECT_EQ(read_protected_file(file(), "device-A"), "kept");
}

TEST_F(ProtectedFileTest, EveryFlippedBitAndEveryTruncationReadsAsNothing) {
    ASSERT_TRUE(write_protected_file(file(), "pw", "{\"x\":5}\n"));
    const std::string good = read_raw(file());
    for (std::size_t byte = 0; byte < good.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            // Each round starts from the intact bytes, so exactly one bit differs. The loops reach
            // every byte of the file, so no part of it may go unchecked by the reader.
            std::string bad = good;
            bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
            write_raw(file(), bad);
            // ASSERT stops at the first miss, and the message names the bit; EXPECT could report
            // thousands of them.
            ASSERT_EQ(read_protected_file(file(), "pw"), std::nullopt) << "byte " << byte << " bit " << bit;
        }
    }
    // Lengths run from 0 to one byte short of the whole, since the full length is the valid file.
    for (std::size_t size = 0; size < good.size(); ++size) {
        write_raw(file(), good.substr(0, size));
        ASSERT_EQ(read_protected_file(file(), "pw"), std::nullopt) << "size " << size;
    }
    // Bytes after the end are not ignored either.
    write_raw(file(), good + "x");
    EXPECT_EQ(read_protected_file(file(), "pw"), std::nullopt);
}

TEST_F(ProtectedFileTest, FilesOfOtherFormatsReadAsNothing) {
    // Contents that write_protected_file did not produce. The last two are equally long, 4 + 60 =
    // 64 bytes, and differ only in what they hold.
    for (const std::string& other : {std::string("{\"bankscore\":5}\n"), std::string(64, '\0'),
                                     std::string("DHPF") + std::string(60, '\x02')}) {
        write_raw(file(), other);
        EXPECT_EQ(read_protected_file(file(), "pw"), std::nullopt);
    }
    // A missing file gives the same nullopt as a damaged one, so the result alone does not tell a
    // caller which it was.
    EXPECT_EQ(read_protected_file(dir() / "absent", "pw"), std::nullopt);
}

TEST_F(ProtectedFileTest, FailedWriteLeavesThePreviousFileReadable) {
    ASSERT_TRUE(write_protected_file(file(), "pw", "old"));
    // The storage layer's fault reaches the protected write as well, so its failures keep the old
    // file in the same way.
    engine::set_write_fault(WriteFault::half_written);
    EXPECT_FALSE(write_protected_file(file(), "pw", "new text that never lands"));
    engine::set_write_fault(WriteFault::none);
    EXPECT_EQ(read_protected_file(file(), "pw"), "old");
}

// --- the device identifier

class DeviceIdTest : public SaveFixture {
  protected:
    // The variable is removed after the base set-up has run, so device_identifier() goes on to the
    // machine id files. A test that wants the variable calls use_device().
    void SetUp() override {
        SaveFixture::SetUp();
        ::unsetenv("DEEPHAUL_DEVICE_ID");
    }
    std::filesystem::path id_file(const std::string& name, const std::string& text) const {
        const auto path = dir() / name;
        write_raw(path, text);
        return path;
    }
    // The empty string is refused separately because all_of is true for an empty range. The
    // unsigned char parameter keeps negative values away from isxdigit, where they are undefined.
    static bool is_hex(const std::string& s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
    }
};

TEST_F(DeviceIdTest, EnvironmentValueIsUsedAsItIs) {
    use_device("phone-42");
    EXPECT_EQ(engine::device_identifier(), "phone-42");
}

TEST_F(DeviceIdTest, MachineIdIsHashedNeverRaw) {
    const std::string raw = "0123456789abcdef0123456789abcdef";
    // The raw id is itself made of hex digits, so is_hex() alone could not tell a hash from the id
    // passed through; the search for raw below does.
    engine::set_machine_id_files(Paths{id_file("mid", raw + "\n")});
    const std::string id = engine::device_identifier();
    EXPECT_TRUE(is_hex(id));
    EXPECT_EQ(id.find(raw), std::string::npos);
    EXPECT_EQ(engine::device_identifier(), id);

    // A different machine id must give a different result, which rules out a constant.
    engine::set_machine_id_files(Paths{id_file("mid2", "fedcba9876543210fedcba9876543210\n")});
    EXPECT_NE(engine::device_identifier(), id);
}

TEST_F(DeviceIdTest, UnusableMachineIdFallsToTheNextSource) {
    const auto empty = id_file("empty", "\n");
    const auto uninit = id_file("uninit", "uninitialized\n");
    const auto good = id_file("good", "0123456789abcdef0123456789abcdef");
    engine::set_machine_id_files(Paths{good});
    // Taken with the good file alone, as the reference for the list below.
    const std::string from_good = engine::device_identifier();

    // The absent file, the blank one and systemd's "uninitialized" marker are each passed over.
    // Equality with from_good also shows that the position in the list does not enter the
    // identifier.
    engine::set_machine_id_files(Paths{dir() / "missing", empty, uninit, good});
    EXPECT_EQ(engine::device_identifier(), from_good);
}

TEST_F(DeviceIdTest, WithoutMachineIdAnInstallationIdIsKept) {
    // With no machine id to be had, the identifier is created once and stored in installation.id;
    // the second call below must return the stored one.
    engine::set_machine_id_files(Paths{dir() / "missing"});
    const std::string id = engine::device_identifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(is_hex(id));
    EXPECT_EQ(engine::device_identifier(), id);
    EXPECT_TRUE(std::filesystem::exists(dir() / "installation.id"));

    // A damaged store of it is replaced by a new identifier rather than used.
    write_raw(dir() / "installation.id", "garbage");
    const std::string fresh = engine::device_identifier();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, "garbage");
}

TEST_F(DeviceIdTest, AnInstallationIdThatCannotBeReadNowIsNeverReplaced) {
    engine::set_machine_id_files(Paths{dir() / "missing"});
    const std::string id = engine::device_identifier();
    ASSERT_EQ(id.size(), 32u);

    // The identifier's file is there but unreadable for a moment (here: a folder stands in its place).
    const auto file = dir() / "installation.id";
    const auto aside = dir() / "installation.id.aside";
    // Moved aside and not deleted, so that the very same identifier can come back at the end.
    std::filesystem::rename(file, aside);
    std::filesystem::create_directory(file);
    // Damaged contents are replaced, as the test above shows, but a store that cannot be read may
    // still hold a good identifier. The answer is therefore empty and not a new one.
    EXPECT_EQ(engine::device_identifier(), "");  // unknown, and nothing written over it

    // This remove throws if the folder is not empty, so it also shows that nothing was put inside.
    // The folder has to go first because a file cannot be renamed over it.
    std::filesystem::remove(file);
    std::filesystem::rename(aside, file);
    EXPECT_EQ(engine::device_identifier(), id);
}

TEST_F(DeviceIdTest, NoIdentifierWithoutAPlaceToKeepIt) {
    engine::set_machine_id_files(Paths{dir() / "missing"});
    // An identifier that could not be stored would be a different one on the next call, so the
    // failed write gives an empty answer and leaves no partial file.
    engine::set_write_fault(engine::WriteFault::half_written);
    EXPECT_EQ(engine::device_identifier(), "");
    EXPECT_FALSE(std::filesystem::exists(dir() / "installation.id"));
}

}  // namespace
