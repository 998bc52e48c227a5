// No secret leaves a scripted run: a recording of a sign-in typed key by key holds none of what went
// into the password field, and a state dump shows every password and token masked, wherever it is.
#include <sstream>
#include <vector>

#include "run_fixture.h"
#include "tools/state_dump.h"

namespace runtest {
namespace {

class SecretsRunTest : public RunTest {};

// The password typed as a keyboard brings it: a key press, the text, a key release for each character.
std::string typed(std::uint64_t tick, const std::string& word) {
    std::string out;
    for (char c : word) {
        const std::string t = std::to_string(tick++);
        out += t + " key_press " + c + "\n" + t + " text " + c + "\n" + t + " key_release " + c + "\n";
    }
    return out;
}

TEST_F(SecretsRunTest, ARecordedSignInHoldsNoKeyTextOrPadEventOfThePasswordField) {
    // "2" is the anchor's key and "q" its other one: bound keys are written by their actions' names.
    const std::string password = "d2q-sea";
    write("s.txt", "1 text Nemo\n2 press ui_accept\n3 text nemo@sea.org\n4 press ui_accept\n" +
                       typed(10, password) +
                       "30 press ui_accept\n31 release ui_accept\n40 dump signed.json\n41 quit\n");
    const Result r = run("--screen start --seed 5 --script s.txt --record rec.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("signed.json")["scene"], "front/menu") << "the sign-in went through";
    const std::string rec = read("rec.txt");
    EXPECT_NE(rec.find("3 text nemo@sea.org\n"), std::string::npos) << rec;
    std::istringstream lines(rec);
    int notes = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("withheld") != std::string::npos) ++notes;
        if (line.empty() || line[0] == '#') continue;
        const long tick = std::stol(line);
        EXPECT_FALSE(tick >= 10 && tick <= 30) << "an event of the password field recorded: " << line;
    }
    EXPECT_EQ(notes, 1) << "one note, which tells nothing of how much was typed\n" << rec;
    for (const char* leak : {"key_press 100", "ui_anchor", "text d", "sea\n"})
        EXPECT_EQ(rec.find(leak), std::string::npos) << leak << "\n" << rec;
}

TEST_F(SecretsRunTest, TheDumpMasksEveryPasswordAndTokenWhereverItIs) {
    write("s.txt",
          "0 set set_password \"hunter2-settings\"\n0 set player_password \"hunter2-player\"\n"
          "0 set profile.password \"hunter2-profile\"\n0 set profile.rules 1\n5 dump d.json\n6 quit\n");
    const Result r = run("--day 1 --seed 2 --script s.txt --record rec.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string text = read("d.json");
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << "a secret in clear in the dump";
    const auto d = dump("d.json");
    EXPECT_EQ(d["global"]["set_password"], "***");
    EXPECT_EQ(d["global"]["player_password"], "***");
    EXPECT_EQ(d["profile"]["password"], "***");
    EXPECT_EQ(d["profile"]["rules"], 1) << "nothing else is masked";
    // Every field of the dump named as a secret is masked or holds nothing: a field added later is
    // covered by its name.
    for (const char* part : {"global", "profile"}) {
        for (const auto& [name, value] : d[part].items()) {
            if (!state_dump::is_secret(name)) continue;
            EXPECT_TRUE(value == "***" || value == "" || value.is_null())
                << part << "." << name << " = " << value;
        }
    }
    const std::string rec = read("rec.txt");
    EXPECT_EQ(rec.find("hunter2"), std::string::npos) << "a secret set by the script is not recorded\n"
                                                      << rec;
}

TEST(SecretNames, AnyNameWithPasswordOrTokenInAnyCaseIsASecret) {
    struct Case {
        const char* name;
        bool secret;
    };
    for (const Case& c : {Case{"set_password", true}, Case{"player_password", true}, Case{"password", true},
                          Case{"remember_token", true}, Case{"set_remember_token", true},
                          Case{"AuthToken", true}, Case{"PASSWORD_hash", true}, Case{"set_mail", false},
                          Case{"auth", false}, Case{"auth_step", false}, Case{"pass", false}}) {
        EXPECT_EQ(state_dump::is_secret(c.name), c.secret) << c.name;
    }
    nlohmann::ordered_json nested = {{"a", {{"login_token", "t0k3n"}, {"keep", "x"}}},
                                     {"list", {{{"password", 5}}, {{"password", ""}}}},
                                     {"token", nullptr}};
    state_dump::hide_secrets(nested);
    EXPECT_EQ(
        nested.dump(),
        R"({"a":{"login_token":"***","keep":"x"},"list":[{"password":"***"},{"password":""}],"token":null})");
}

}  // namespace
}  // namespace runtest
