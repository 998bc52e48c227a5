// Languages: the system's choice at the very first start, the switch in the settings, and the two
// catalogues holding the same keys with the same places to fill.
#include "front/locale.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/asset_root.h"
#include "engine/catalogue.h"
#include "engine/json_file.h"
#include "front/achievement_list.h"
#include "front/front_fixtures.h"
#include "front/front_session.h"
#include "front/sign_in.h"
#include "global/action_bindings.h"
#include "global/text.h"

namespace {

using Locale = fronttest::StoreTest;

// The preferences are tried in order and the first with a catalogue wins; an empty answer means
// that none had one.
TEST_F(Locale, TheSystemsFirstChoiceWithACatalogueWins) {
    const std::vector<front::LocaleInfo> here = {{"en", "English"}, {"de", "Deutsch"}};
    struct Case {
        std::vector<std::string> preferred;
        std::string chosen;
    };
    // Only the language part counts, in either case and with either separator: "DE-at" gives de.
    // In {"fr_FR", "de"} French has no catalogue, so the second entry wins. In {"en_GB", "de"}
    // English wins by its place, although it is also the fallback.
    const Case cases[] = {
        {{"de_DE.UTF-8"}, "de"}, {{"fr_FR", "de"}, "de"}, {{"DE-at"}, "de"}, {{"fr", "it"}, ""}, {{}, ""},
        {{"en_GB", "de"}, "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(front::system_locale(here, c.preferred), c.chosen);
}

TEST_F(Locale, BothCataloguesArePresentAndNamedInTheirOwnLanguage) {
    const auto all = front::available_locales();
    // Stops the test before the list is indexed below.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].code, "en");
    EXPECT_EQ(all[0].name, "English");
    // German is searched for rather than expected at a fixed place, so further languages may be
    // added; only English has to stay first.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                            [](const auto& l) { return l.code == "de" && l.name == "Deutsch"; }));
}

// Two starts against the same files: the first has no saved choice and asks the system, the second
// must not ask again.
TEST_F(Locale, TheFirstStartSpeaksTheSystemsLanguageAndLaterStartsKeepTheChoice) {
    {
        fronttest::ScopedEnv lang("LANG", "de_DE.UTF-8");
        // LANGUAGE and LC_ALL, if set on the machine running the tests, could outrank LANG and
        // decide the outcome.
        fronttest::ScopedEnv language("LANGUAGE", std::nullopt);
        fronttest::ScopedEnv all("LC_ALL", std::nullopt);
        front::start_up();
        EXPECT_EQ(global.set_locale, "de");
        EXPECT_EQ(tr("LC_MENU_SETTINGS"), "Einstellungen");
        // A missing file reads as an empty object, so the expectation below fails with its message
        // instead of the parser throwing.
        const auto saved = nlohmann::json::parse(bytes_of(file("settings.dive")).value_or("{}"));
        EXPECT_EQ(saved.value("set_locale", ""), "de") << "the choice is written at once";
    }
    front::switch_locale("en");
    // Clearing the store stands for a restart: what was in memory is gone and only the files
    // remain.
    global = Global{};
    // The system still asks for German, so English can only come from the saved choice.
    fronttest::ScopedEnv lang("LANG", "de_DE.UTF-8");
    front::start_up();
    EXPECT_EQ(global.set_locale, "en") << "a later start keeps what the player chose";
    EXPECT_EQ(tr("LC_MENU_SETTINGS"), "Settings");
}

TEST_F(Locale, AFirstStartInALanguageWeDoNotSpeakStaysEnglish) {
    fronttest::ScopedEnv lang("LANG", "fi_FI.UTF-8");
    fronttest::ScopedEnv language("LANGUAGE", std::nullopt);
    fronttest::ScopedEnv all("LC_ALL", std::nullopt);
    front::start_up();
    // The setting stays empty rather than becoming "en", so no choice is recorded for the player
    // although the texts are English.
    EXPECT_EQ(global.set_locale, "");
    EXPECT_EQ(tr("LC_MENU_SETTINGS"), "Settings");
}

TEST_F(Locale, SwitchingChangesTheTextsAndIsSaved) {
    front::switch_locale("de");
    EXPECT_EQ(tr("LC_PAUSE_TITLE"), "Pause");
    EXPECT_EQ(front::current_locale(), "de");
    // Both the store and the catalogue are set back, so the German text at the end can only come
    // from load_settings reading the file and applying it.
    global = Global{};
    engine::catalogue().set_locale("en");
    global.load_settings();
    EXPECT_EQ(tr("LC_SET_TITLE"), "Einstellungen");
}

// Reads the language file itself, past the engine's catalogue, so no fallback can hide a missing
// key. A file that is missing or not an object gives an empty map.
std::map<std::string, std::string> catalogue(const std::string& code) {
    std::map<std::string, std::string> out;
    const auto doc = engine::read_json_file(engine::asset_path("locale/" + code + ".json"));
    if (doc && doc->is_object())
        for (const auto& [k, v] : doc->items()) out[k] = v.get<std::string>();
    return out;
}

TEST(Catalogues, HoldTheSameKeysWithTheSamePlacesToFill) {
    const auto en = catalogue("en"), de = catalogue("de");
    ASSERT_FALSE(en.empty());
    for (const auto& [key, text] : en) {
        auto it = de.find(key);
        if (it == de.end()) {
            ADD_FAILURE() << key << " has no German text";
            continue;
        }
        // Compared as sets, because a translation may put its places in another order or use one
        // twice; it may not lose or invent one.
        const auto a = texts::places_of(text), b = texts::places_of(it->second);
        EXPECT_EQ(std::set<std::string>(a.begin(), a.end()), std::set<std::string>(b.begin(), b.end()))
            << key;
        EXPECT_FALSE(it->second.empty()) << key;
    }
    // The other direction: keys left behind in German after being dropped from English.
    for (const auto& [key, text] : de) EXPECT_TRUE(en.count(key)) << key << " is German only";
}

// These keys are put together at run time, so a search for them in the code would not find them
// all. Checking English is enough, since the test above holds German to the same keys.
TEST(Catalogues, HoldEveryTextTheScreensAskFor) {
    const auto en = catalogue("en");
    std::vector<std::string> keys;
    for (const auto& a : front::achievement_list()) {
        keys.push_back(front::achievement_name_key(a.number));
        keys.push_back(front::achievement_desc_key(a.number));
        keys.push_back(front::achievement_category_key(a.category));
    }
    for (const auto& a : bindings::remappable_actions()) keys.push_back(a.label_key);
    // Walks the errors by value, so it relies on name_missing being first, hash_failed last and no
    // gaps between them. An error added outside that range would not be checked.
    for (int e = static_cast<int>(front::SignInError::name_missing);
         e <= static_cast<int>(front::SignInError::hash_failed); ++e)
        keys.push_back(front::error_key(static_cast<front::SignInError>(e)));
    for (const auto& k : keys) EXPECT_TRUE(en.count(k)) << k;
}

TEST(Catalogues, TheAchievementListHoldsEveryAwardedIdentifierOnce) {
    const auto& list = front::achievement_list();
    std::set<int> numbers;
    for (const auto& a : list) EXPECT_TRUE(numbers.insert(a.number).second) << a.id;
    // No rule awards these.
    for (int n : {7, 14, 18, 21, 34, 36, 42, 57, 80, 96, 106, 127, 129}) EXPECT_FALSE(numbers.count(n)) << n;
    // Changes together with the list: a new achievement has to raise this number.
    EXPECT_EQ(numbers.size(), 132u);
    EXPECT_TRUE(numbers.count(1) && numbers.count(128) && numbers.count(154));
}

// Filling is a single pass: the {bank} inside the name's value stays as it is, although bank has a
// value too. Otherwise a player's name could pull in other texts.
TEST(Texts, PlacesAreFilledOnceAndUnknownOnesStay) {
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"{name} has {bank} coins", "Kim {bank} has 12 coins"},
        {"no places", "no places"},
        {"{unknown} and {name}", "{unknown} and Kim {bank}"},
        {"unclosed {name", "unclosed {name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts::fill(c.text, {{"name", "Kim {bank}"}, {"bank", "12"}}), c.want) << c.text;
    // Each place is listed once, in the order it first appears; {B} and {} do not count as places.
    EXPECT_EQ(texts::places_of("{a} {b} {a} {B} {}"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Locale, NumbersAreGroupedAsTheLanguageWritesThem) {
    struct Case {
        const char* locale;
        double value;
        const char* shown;
        const char* points;  // the result screen's points line
    };
    // The product in the last case overflows to infinity, which must be shown as 0 and not as a
    // word or a row of digits.
    const Case cases[] = {
        {"en", 1100, "1,100", "+1,100 points"},
        {"de", 1100, "1.100", "+1.100 Punkte"},
        {"en", 1234567, "1,234,567", "+1,234,567 points"},
        {"de", 1234567, "1.234.567", "+1.234.567 Punkte"},
        {"en", 999, "999", "+999 points"},
        {"de", 12, "12", "+12 Punkte"},
        {"en", 1e300 * 1e300, "0", "+0 points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.shown);
        engine::catalogue().set_locale(c.locale);
        EXPECT_EQ(texts::count(c.value), c.shown);
        EXPECT_EQ(texts::tr_fill("LC_RESULT_EARNED_POINTS", {{"points", texts::count(c.value)}}), c.points);
    }
    // The catalogue is shared by the whole process, so the language is put back for the tests that
    // follow.
    engine::catalogue().set_locale("en");
}

}  // namespace
