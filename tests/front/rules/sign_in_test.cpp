// Signing in: which mail addresses are taken, new players saved with only a hash of their password,
// existing ones checked (without regard to the address's case), old plain passwords converted once,
// refusals that leave every file as it was, "remember me" by a random token, and the growing wait after
// wrong passwords.
#include "front/sign_in.h"

#include <gtest/gtest.h>

#include "engine/protected_file.h"
#include "front/front_fixtures.h"
#include "front/front_session.h"
#include "global/player_files.h"

using front::SignInError;

namespace {

// Sign-ins here run against real protected files in the test's data folder. make() creates Marina
// on its first call and signs in to her file on later ones, while restart() empties the store, so
// whatever a test finds after it must have come from disk. Tests that remember a player also call
// load_settings() after restart(), or fill set_mail and set_password by hand, before
// sign_in_remembered().
class SignIn : public fronttest::StoreTest {
  protected:
    front::SignInResult make(const std::string& mail = "marina@sea.org",
                             const std::string& password = "sesam-42", bool remember = false) {
        return front::sign_in({"Marina", mail, password, remember});
    }
    std::filesystem::path player_file(const std::string& mail = "marina@sea.org") const {
        return file(mail + ".diver");
    }
    // The player file's JSON line, opened as the game opens it.
    std::string plain_profile(const std::string& mail = "marina@sea.org") const {
        // A file that is absent or cannot be opened gives an empty text, in which nothing is ever
        // found. A search that expects no match therefore means something only if the file is
        // known to open.
        return read_protected_file(player_file(mail), "front-test-device").value_or("");
    }
    // A fresh run of the game: nothing in the store.
    static void restart() { global = Global{}; }
};

TEST_F(SignIn, MailAddressesThatCannotNameTheirOwnFileAreRefused) {
    struct Case {
        std::string mail;
        SignInError error;
    };
    // The unusable addresses hold a control character, a lone \xC3 (the start of a two-byte UTF-8
    // character that never ends), or too many bytes: 250 + 6 = 256, and 262 with ".diver", where
    // common file systems stop at 255 for a name. The last group is usable as text but does not
    // have exactly one "@" with something on both sides.
    const Case cases[] = {
        {"marina@sea.org", SignInError::none},
        {"jürgen+dives@küste.de", SignInError::none},
        {"", SignInError::mail_missing},
        // Each address has a file of its own, so "/" and "\\" harm nothing.
        {"a/b@x", SignInError::none},
        {"a\\b@x", SignInError::none},
        {"tab\t@x", SignInError::mail_unusable},
        {"del\x7f@x", SignInError::mail_unusable},
        {"bad\xC3@x", SignInError::mail_unusable},
        {std::string(250, 'a') + "@x.org", SignInError::mail_unusable},
        {"no-at-sign", SignInError::mail_not_address},
        {"@sea.org", SignInError::mail_not_address},
        {"marina@", SignInError::mail_not_address},
        {"ann@example.organn@example.org", SignInError::mail_not_address},
        {"a@b@c", SignInError::mail_not_address},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mail);
        EXPECT_EQ(front::check_mail(c.mail), c.error);
    }
    // The same refusals through the whole sign-in, with a good name and password, so only the
    // address can stop it. It has to be checked before anything is saved, or the folder would not
    // be empty below.
    EXPECT_EQ(make("tab\t@x").error, SignInError::mail_unusable);
    EXPECT_EQ(make("two@at@sea.org").error, SignInError::mail_not_address);
    EXPECT_TRUE(std::filesystem::is_empty(data())) << "nothing is written for a refused address";
    // This diver comes first on purpose: if "/" were merely replaced by "_", the next address
    // would land on this file and not count as new.
    ASSERT_TRUE(make("a_b@sea.org").ok());
    restart();
    const front::SignInResult slash = make("a/b@sea.org");
    EXPECT_TRUE(slash.ok());
    EXPECT_TRUE(slash.new_player) << "a diver of its own, not a_b's profile";
    EXPECT_TRUE(std::filesystem::exists(file("a%2Fb@sea.org.diver")));
    EXPECT_TRUE(std::filesystem::exists(file("a_b@sea.org.diver")));
    restart();
    // This address contains the very characters that stand for "/" in a file name. Unless "%" is
    // escaped as well, it would lead to a/b's file and be checked against that profile.
    const front::SignInResult escaped = make("a%2Fb@sea.org");
    EXPECT_TRUE(escaped.ok());
    EXPECT_TRUE(escaped.new_player) << "not a/b's profile, whose file name it spells";
}

TEST_F(SignIn, ANewPlayerIsSavedAtOnceWithOnlyAHashOfThePassword) {
    const front::SignInResult r = make();
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.new_player);
    ASSERT_TRUE(global.self_data);
    EXPECT_TRUE(global.auth);
    EXPECT_EQ(global.player_name, "Marina");
    EXPECT_TRUE(front::is_password_hash(global.self_data->password));
    EXPECT_EQ(global.player_password, "") << "the hash never leaves the profile";
    const std::string line = plain_profile();
    ASSERT_FALSE(line.empty()) << "the first save happened";
    EXPECT_EQ(line.find("sesam-42"), std::string::npos) << "the file never holds the password in clear";
    // An encoded Argon2id hash starts with this mark, so finding it shows that the password was
    // stored as a hash and not just left out.
    EXPECT_NE(line.find("$argon2id$"), std::string::npos);
}

TEST_F(SignIn, AReturningPlayerIsCheckedAndLoaded) {
    ASSERT_TRUE(make().ok());
    global.self_data->bankscore = 777;
    // The coins must be on disk before restart() empties the store; 777 can then only come from
    // the file.
    global.save_game();
    restart();
    const front::SignInResult r = front::sign_in({"", "marina@sea.org", "sesam-42", false});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.new_player);
    EXPECT_EQ(global.self_data->bankscore, 777);
    EXPECT_EQ(global.player_name, "Marina") << "without a name, the profile's own";
    // The player is entered under the profile's name, once, and not under the empty name of the
    // form.
    EXPECT_EQ(global.players.count("Marina"), 1u);
}

TEST_F(SignIn, AWrongPasswordIsRefusedAndChangesNeitherTheFileNorTheStore) {
    ASSERT_TRUE(make().ok());
    const auto before = bytes_of(player_file());
    restart();
    // The form carries another name as well, to show that nothing of it reaches the store: the
    // password has to be checked before global is touched.
    const front::SignInResult r = front::sign_in({"Thief", "marina@sea.org", "guess", false});
    EXPECT_EQ(r.error, SignInError::wrong_password);
    EXPECT_EQ(bytes_of(player_file()), before);
    EXPECT_FALSE(global.self_data);
    EXPECT_TRUE(global.players.empty());
    EXPECT_FALSE(global.auth);
    EXPECT_EQ(global.player_name, "");
}

TEST_F(SignIn, AnOldProfileWithAPlainPasswordIsAcceptedOnceAndThenHoldsAHash) {
    // As an older version saved it: the password in clear in the profile.
    global.player_name = "Old";
    global.player_mail = "old@sea.org";
    // load_first_game() takes this password into the new profile as it stands, which gives the
    // file its old form.
    global.player_password = "plain-pw";
    global.load_first_game();
    global.save_game();
    // Makes sure the file really holds the clear password now; otherwise its absence after the
    // sign-in would prove nothing.
    ASSERT_NE(plain_profile("old@sea.org").find("plain-pw"), std::string::npos);
    restart();
    // A wrong password must neither open nor convert the profile, or the right one would fail on
    // the next line.
    EXPECT_EQ(front::sign_in({"", "old@sea.org", "wrong", false}).error, SignInError::wrong_password);
    ASSERT_TRUE(front::sign_in({"", "old@sea.org", "plain-pw", false}).ok());
    EXPECT_EQ(plain_profile("old@sea.org").find("plain-pw"), std::string::npos) << "converted and saved";
    restart();
    EXPECT_TRUE(front::sign_in({"", "old@sea.org", "plain-pw", false}).ok()) << "and the hash opens it";
}

TEST_F(SignIn, AProfileSavedWithoutAnyPasswordTakesTheFirstOneGiven) {
    // A file without the "password" key loads with an empty one: the first password opens it and stays.
    global.player_name = "Bare";
    global.player_mail = "bare@sea.org";
    global.load_first_game();
    global.save_game();
    restart();
    // The given password has to be saved during this sign-in. The store is emptied right after, so
    // the refusal of other-pw below can rest only on what the file holds.
    ASSERT_TRUE(front::sign_in({"", "bare@sea.org", "first-pw", false}).ok());
    restart();
    EXPECT_EQ(front::sign_in({"", "bare@sea.org", "other-pw", false}).error, SignInError::wrong_password);
    EXPECT_TRUE(front::sign_in({"", "bare@sea.org", "first-pw", false}).ok());
}

TEST_F(SignIn, ANewPlayerNeedsANameAndAPasswordOfSomeLength) {
    struct Case {
        front::SignInForm form;
        SignInError error;
    };
    // Each row breaks one rule and keeps the others, so the expected error cannot come from a
    // different check. An empty password counts as missing, not as short, and a name of 21
    // characters is too long.
    const Case cases[] = {
        {{"", "new@sea.org", "long-enough", false}, SignInError::name_missing},
        {{"Kim", "new@sea.org", "abc", false}, SignInError::password_short},
        {{"Kim", "new@sea.org", "", false}, SignInError::password_missing},
        {{std::string(21, 'k'), "new@sea.org", "long-enough", false}, SignInError::name_too_long},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(front::sign_in(c.form).error, c.error) << c.form.name << " / " << c.form.password;
    }
    EXPECT_TRUE(std::filesystem::is_empty(data()));
    EXPECT_FALSE(global.self_data);
}

TEST_F(SignIn, AFileThatOpensOnlyOnAnotherDeviceIsLeftAsItIs) {
    ASSERT_TRUE(make().ok());
    const auto before = bytes_of(player_file());
    restart();
    // Set only after the file was made, so the file belongs to the first device id. The bytes are
    // compared raw, which needs no id.
    fronttest::ScopedEnv other("DEEPHAUL_DEVICE_ID", "another-device");
    EXPECT_EQ(make().error, SignInError::other_device)
        << "not taken for a new player, whose save would replace it";
    EXPECT_EQ(bytes_of(player_file()), before);
    EXPECT_FALSE(global.self_data);
}

TEST_F(SignIn, ANewPlayerWhoseFirstSaveFailsPlaysOnUnsavedAndNeverReplacesAFileThatAppears) {
    // With this fault the save fails before the player's file comes into being, so the sign-in has
    // to go on with a profile that exists in memory only.
    engine::set_write_fault(engine::WriteFault::create_temp);
    const front::SignInResult r = make();
    ASSERT_TRUE(r.ok()) << "let in, as the screen's foot promises";
    EXPECT_TRUE(r.new_player);
    EXPECT_NE(r.notice.find("Your progress is kept until you quit"), std::string::npos) << r.notice;
    ASSERT_TRUE(global.self_data);
    EXPECT_TRUE(global.auth);
    EXPECT_TRUE(front::profile_unsaved());
    EXPECT_FALSE(std::filesystem::exists(player_file()));
    // Lifted before the file below is written, so that the refused save further down has only that
    // file as its reason.
    engine::set_write_fault(engine::WriteFault::none);

    // A saved diver of the same address turns up meanwhile (a data folder that could not be read at
    // the sign-in, another run of the game): the first game is never written over it.
    ASSERT_TRUE(write_protected_file(player_file(), "front-test-device", "{\"bankscore\":900}\n"));
    const auto saved = bytes_of(player_file());
    global.self_data->bankscore = 5;
    EXPECT_FALSE(global.save_game());
    // The profile has never been saved, so a file under its name cannot be its own; the save
    // reports it as taken instead of replacing it.
    EXPECT_EQ(last_game_save_problem(), SaveProblem::taken);
    EXPECT_EQ(bytes_of(player_file()), saved);
    // Nor may the save move the other diver's file aside as a previous copy.
    EXPECT_FALSE(std::filesystem::exists(file("marina@sea.org.diver.previous")));

    // With no such file the next save makes the player's file, and every save after it replaces it.
    std::filesystem::remove(player_file());
    ASSERT_TRUE(global.save_game());
    // The comma belongs to the search: without it, 5 would also match 50 or 500.
    EXPECT_NE(plain_profile().find("\"bankscore\":5,"), std::string::npos);
    global.self_data->bankscore = 6;
    // The file exists again, but this time it is the profile's own from the save before, so it is
    // replaced and not reported as taken.
    ASSERT_TRUE(global.save_game());
    EXPECT_NE(plain_profile().find("\"bankscore\":6,"), std::string::npos);
}

TEST_F(SignIn, RememberMeKeepsTheAddressAndATokenButNeverThePassword) {
    ASSERT_TRUE(make("marina@sea.org", "sesam-42", true).ok());
    EXPECT_EQ(global.set_mail, "marina@sea.org");
    EXPECT_FALSE(front::is_password_hash(global.set_password)) << "a token of its own, not the password hash";
    EXPECT_EQ(global.set_password.size(), 64u);
    EXPECT_EQ(global.self_data->password.find(global.set_password), std::string::npos);
    EXPECT_FALSE(global.self_data->remember_hash.empty());
    // The token itself is in the store only; the profile has remember_hash to check it against.
    EXPECT_EQ(plain_profile().find(global.set_password), std::string::npos)
        << "the profile keeps only a hash";
    // settings.dive is searched as raw bytes, password.dive after opening it, so the password
    // would be noticed in either.
    const auto settings = bytes_of(file("settings.dive"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->find("sesam-42"), std::string::npos);
    EXPECT_EQ(settings->find("argon2"), std::string::npos) << "the token lives in the protected form only";
    EXPECT_EQ(read_protected_file(file("password.dive"), "front-test-device").value_or("").find("sesam-42"),
              std::string::npos);

    restart();
    // sign_in_remembered() works from set_mail and set_password, which are empty after restart()
    // until load_settings() fills them from disk.
    global.load_settings();
    EXPECT_TRUE(front::sign_in_remembered());
    EXPECT_EQ(global.player_name, "Marina");

    front::sign_out();
    EXPECT_FALSE(global.self_data);
    // Starting afresh and loading again shows that signing out cleared the remembered address on
    // disk as well as in memory.
    restart();
    global.load_settings();
    EXPECT_EQ(global.set_mail, "");
    EXPECT_FALSE(front::sign_in_remembered());
}

TEST_F(SignIn, SigningInWithoutRememberMeForgetsAnEarlierOne) {
    ASSERT_TRUE(make("marina@sea.org", "sesam-42", true).ok());
    restart();
    // Loaded first so that there is a remembered address and token in the store for the plain
    // sign-in to forget.
    global.load_settings();
    ASSERT_TRUE(front::sign_in({"", "marina@sea.org", "sesam-42", false}).ok());
    EXPECT_EQ(global.set_mail, "");
    EXPECT_EQ(global.set_password, "");
}

TEST_F(SignIn, ARememberedPasswordOfAnOlderVersionBecomesTheToken) {
    ASSERT_TRUE(make().ok());
    restart();
    global.set_mail = "marina@sea.org";
    global.set_password = "sesam-42";  // as an older version remembered it
    EXPECT_TRUE(front::sign_in_remembered());
    EXPECT_EQ(global.set_password.size(), 64u) << "replaced by a token";
    // Kept in a local because restart() empties the store; the comparison after load_settings()
    // then shows that the new token was saved.
    const std::string token = global.set_password;
    restart();
    global.load_settings();
    EXPECT_EQ(global.set_password, token);
    EXPECT_TRUE(front::sign_in_remembered());
    restart();
    global.set_mail = "marina@sea.org";
    global.set_password = "not-it";
    EXPECT_FALSE(front::sign_in_remembered());
    EXPECT_EQ(global.set_password, "") << "a token that no longer opens the profile is forgotten";
    EXPECT_FALSE(global.self_data);
}

TEST_F(SignIn, ATokenIsWorthlessAfterSignOutAndTheOldHashTokenOpensOnlyOnce) {
    ASSERT_TRUE(make("marina@sea.org", "sesam-42", true).ok());
    const std::string token = global.set_password;
    // Both values are copied before sign_out(), which lets go of the profile that holds the hash.
    const std::string password_hash = global.self_data->password;
    EXPECT_EQ(front::sign_out(), "");
    // Someone who copied the token before the sign-out gets nothing with it.
    restart();
    // Put back by hand, since signing out cleared what was remembered. The refusal must then come
    // from the profile, which no longer accepts this token.
    global.set_mail = "marina@sea.org";
    global.set_password = token;
    EXPECT_FALSE(front::sign_in_remembered());
    // Nor with the password hash, the token of older versions, once the profile has known a token.
    restart();
    global.set_mail = "marina@sea.org";
    global.set_password = password_hash;
    EXPECT_FALSE(front::sign_in_remembered());
}

TEST_F(SignIn, ANewPasswordMakesTheTokenWorthless) {
    ASSERT_TRUE(make("marina@sea.org", "sesam-42", true).ok());
    const std::string token = global.set_password;
    // Only the password is replaced here; remember_hash is not touched by the test. The token must
    // therefore depend on the password it was issued under, not on remember_hash alone.
    global.self_data->password = front::hash_password("another-pw");
    ASSERT_TRUE(global.save_game());
    restart();
    global.set_mail = "marina@sea.org";
    global.set_password = token;
    EXPECT_FALSE(front::sign_in_remembered());
}

TEST_F(SignIn, AddressesAreComparedWithoutCaseAndAnOldFileInAnotherCaseKeepsItsProfile) {
    // A file an older version named after the address as it was typed.
    global.player_mail = "Nemo@Example.com";
    global.player_name = "Nemo";
    global.player_password = front::hash_password("deep-sea");
    global.load_first_game();
    global.self_data->bankscore = 420;
    ASSERT_TRUE(global.save_game());
    // The save names the file in lower case, so it is renamed to the spelling an older version
    // would have used.
    std::filesystem::rename(file("nemo@example.com.diver"), file("Nemo@Example.com.diver"));
    restart();

    // A third spelling, equal neither to the file's name nor to its lower-case form, so the file
    // can be found only by comparing without case.
    const front::SignInResult r = front::sign_in({"", "NEMO@example.COM", "deep-sea", false});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.new_player);
    EXPECT_EQ(global.self_data->bankscore, 420);
    EXPECT_EQ(global.player_mail, "nemo@example.com");
    // The sign-in saved the profile: under its own name now, the old one gone.
    global.self_data->bankscore = 421;
    // This save writes under the lower-case name and must leave no second file behind, or one
    // address would have two profiles.
    ASSERT_TRUE(global.save_game());
    EXPECT_TRUE(std::filesystem::exists(file("nemo@example.com.diver")));
    EXPECT_FALSE(std::filesystem::exists(file("Nemo@Example.com.diver")));
    restart();
    // Refused rather than greeted as a new player: the password hash moved along with the profile.
    EXPECT_EQ(front::sign_in({"", "nemo@example.com", "wrong-pw", false}).error, SignInError::wrong_password);
    ASSERT_TRUE(front::sign_in({"", "nemo@example.com", "deep-sea", false}).ok());
    EXPECT_EQ(global.self_data->bankscore, 421);
}

TEST_F(SignIn, AfterFiveWrongPasswordsEachTryWaitsLongerAndTheRightOneResetsIt) {
    ASSERT_TRUE(make().ok());
    // The count is cleared and the clock set to 0 by hand, so the seconds below depend neither on
    // earlier sign-ins nor on real time.
    front::reset_tries();
    front::sign_in_clock() = 0;
    restart();
    // All five are still answered as wrong passwords; the wait starts only once the fifth has
    // failed.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(make("marina@sea.org", "wrong").error, SignInError::wrong_password);
    EXPECT_DOUBLE_EQ(front::wait_seconds("marina@sea.org"), 1);
    EXPECT_EQ(make().error, SignInError::must_wait) << "not even the right password before the wait is over";
    // The address is written in another case here and still finds its wait, so tries are counted
    // without regard to case.
    EXPECT_EQ(front::error_text(SignInError::must_wait, "Marina@Sea.org"),
              "Too many wrong passwords. Try again in 1 s.");
    EXPECT_DOUBLE_EQ(front::wait_seconds("other@sea.org"), 0) << "each address counts its own tries";
    // Each further wrong try doubles the wait, up to a minute.
    const double waits[] = {2, 4, 8, 16, 32, 60, 60};
    for (double wait : waits) {
        // Longer than the longest wait, so each try is really checked and counted, not turned away
        // with must_wait.
        front::sign_in_clock() += 61;
        EXPECT_EQ(make("marina@sea.org", "wrong").error, SignInError::wrong_password);
        EXPECT_DOUBLE_EQ(front::wait_seconds("marina@sea.org"), wait);
    }
    front::sign_in_clock() += 59;
    // One second of the 60 is left. A try turned away like this does not lengthen the wait: after
    // that second the right password is let in.
    EXPECT_EQ(make().error, SignInError::must_wait);
    front::sign_in_clock() += 1;
    ASSERT_TRUE(make().ok());
    restart();
    // One wrong try after the reset brings no wait, so the count starts again from zero and not
    // from where it stood.
    EXPECT_EQ(make("marina@sea.org", "wrong").error, SignInError::wrong_password);
    EXPECT_DOUBLE_EQ(front::wait_seconds("marina@sea.org"), 0) << "the right password reset the count";
    front::reset_tries();
}

}  // namespace
