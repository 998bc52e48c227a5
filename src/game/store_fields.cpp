/*
 * Lets code reach the members of Global and Profile by name, as JSON. Two constant tables pair
 * each name with a pointer to member held in a variant; std::visit recovers the member's real
 * type, and to_json or from_json is then chosen for that type at compile time. A name that starts
 * with "profile." is looked up in the profile table and means the profile stored in players under
 * the current player_name; other names are looked up in the store table. The functions keep no
 * state of their own: they work on the object passed in, and a refused write comes back as a text
 * that says why.
 */
#include "game/store_fields.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <variant>

#include "global/save_detail.h"

namespace store_fields {
namespace {

using engine::Vec2;
using SkeletData = std::map<std::string, Vec2>;

using StoreMember = std::variant<double Global::*, int Global::*, bool Global::*, std::string Global::*,
                                 Vec2 Global::*, TextOrNumber Global::*, std::optional<double> Global::*,
                                 SkeletData Global::*>;
using FieldMember = std::variant<double Profile::*, std::string Profile::*, bool Profile::*,
                                 std::vector<std::string> Profile::*, Vec2 Profile::*>;

// One row of the store table. The row holds a pointer to member and not an address, so the same
// constant table serves whichever Global a caller passes.
struct StoreValue {
    std::string_view name;
    StoreMember member;
};
// The same for the profile. Its variant has no int alternative, so a count kept in a profile is a
// double, and from_json takes a fraction for it.
struct ProfileField {
    std::string_view name;
    FieldMember member;
};

// clang-format off
#define DH_STORE(name) StoreValue{#name, &Global::name}
// The name is made from the member's own spelling, so a misspelt row does not compile, and
// renaming a member also renames the key that dumps and scripts use.
#define DH_FIELD(name) ProfileField{#name, &Profile::name}

// In the order the store declares them.
constexpr StoreValue kStore[] = {
    DH_STORE(game_version), DH_STORE(game_status), DH_STORE(game_screen_size), DH_STORE(game_screen_view),
    DH_STORE(game_screen_view_add), DH_STORE(game_screen_view_add2), DH_STORE(game_time_s),
    DH_STORE(game_first_start), DH_STORE(game_rewiev), DH_STORE(set_version), DH_STORE(set_mail),
    DH_STORE(set_password), DH_STORE(set_nickname), DH_STORE(set_shader), DH_STORE(set_blood),
    DH_STORE(set_effect), DH_STORE(set_debag_info), DH_STORE(set_fullscreen), DH_STORE(set_shadow),
    DH_STORE(set_music), DH_STORE(set_sound), DH_STORE(set_locale), DH_STORE(set_vibrate),
    DH_STORE(set_save_energy), DH_STORE(set_joy_auto), DH_STORE(set_joy_hide), DH_STORE(debag_on),
    DH_STORE(debag_dont_kill), DH_STORE(debag_dive), DH_STORE(debag_zoom_max), DH_STORE(debag_day),
    DH_STORE(debag_min_coin_target), DH_STORE(debag_temp), DH_STORE(auth), DH_STORE(auth_step),
    DH_STORE(player_mail), DH_STORE(player_password), DH_STORE(player_name), DH_STORE(player_add_heath),
    DH_STORE(player_add_rotate), DH_STORE(player_add_speed), DH_STORE(player_add_oxy),
    DH_STORE(player_add_zoom), DH_STORE(player_add_hide), DH_STORE(player_add_ship_attack),
    DH_STORE(player_add_good_mode), DH_STORE(singleplayer), DH_STORE(sp_day_change), DH_STORE(sp_day_max),
    DH_STORE(sp_coin_target), DH_STORE(sp_add_coin), DH_STORE(sp_dive_result), DH_STORE(game_over_status),
    DH_STORE(game_over_info), DH_STORE(sp0d1_n), DH_STORE(sp0d1_i), DH_STORE(sp0d2_n), DH_STORE(sp0d2_i),
    DH_STORE(sp0d3_n), DH_STORE(sp0d3_i), DH_STORE(sp0d4_n), DH_STORE(sp0d4_i), DH_STORE(sp0d5_n),
    DH_STORE(sp0d5_i), DH_STORE(sp0d6_n), DH_STORE(sp0d6_i), DH_STORE(sp0d7_n), DH_STORE(sp0d7_i),
    DH_STORE(sp0d8_n), DH_STORE(sp0d8_i), DH_STORE(sp0d9_n), DH_STORE(sp0d9_i), DH_STORE(sp2d1_n),
    DH_STORE(sp2d1_i), DH_STORE(sp2d2_n), DH_STORE(sp2d2_i), DH_STORE(space_storm), DH_STORE(space_sun_pos),
    DH_STORE(space_radius_map), DH_STORE(space_radius_zone), DH_STORE(space_wave_direction),
    DH_STORE(space_wave_i), DH_STORE(space_wave_speed), DH_STORE(space_cloud_max),
    DH_STORE(space_cloud_size_min), DH_STORE(space_cloud_size_max), DH_STORE(space_cloud_speed),
    DH_STORE(space_stone_max), DH_STORE(space_grass_max), DH_STORE(space_sunken_ship_max),
    DH_STORE(space_sunken_ship_pos1), DH_STORE(space_sunken_ship_pos2), DH_STORE(skelet_data),
    DH_STORE(skelet_i), DH_STORE(ship_attack_on), DH_STORE(ship_position), DH_STORE(ship_anchor_position),
    DH_STORE(ship_attack_find), DH_STORE(ship_move_pause), DH_STORE(ship_speed_katschene),
    DH_STORE(ship_speed), DH_STORE(ship_angle), DH_STORE(ship_rand_time1), DH_STORE(ship_rand_time2),
    DH_STORE(bullet_speed), DH_STORE(bullet_angle), DH_STORE(ob_coin_gen), DH_STORE(ob_coin_max),
    DH_STORE(chest_max), DH_STORE(chest_find_radius), DH_STORE(shark_indication), DH_STORE(shark_i),
    DH_STORE(shark_max), DH_STORE(shark_engry_time_max), DH_STORE(shark_find_radius_min),
    DH_STORE(shark_find_radius), DH_STORE(shark_find_radius_max), DH_STORE(shark_sunken_ship_find_radius),
    DH_STORE(shark_rand_time1), DH_STORE(shark_rand_time2), DH_STORE(shark_rand_time3),
    DH_STORE(shark_rand_time4), DH_STORE(shark_last_base_pos), DH_STORE(shark_speed_static),
    DH_STORE(shark_speed_dunamic), DH_STORE(shark_angle),
};

// In the order the record declares them: the 95 saved fields, then the 17 of the dive in progress.
constexpr ProfileField kProfile[] = {
    DH_FIELD(save_version), DH_FIELD(ad_limit), DH_FIELD(noad_day), DH_FIELD(last_day), DH_FIELD(review),
    DH_FIELD(auto_auth), DH_FIELD(nickname), DH_FIELD(password), DH_FIELD(mail), DH_FIELD(weekly_score),
    DH_FIELD(weekly_code), DH_FIELD(all_score), DH_FIELD(rules), DH_FIELD(referal_yes), DH_FIELD(promocode),
    DH_FIELD(love), DH_FIELD(bankscore), DH_FIELD(day), DH_FIELD(skin), DH_FIELD(skin0), DH_FIELD(skin1),
    DH_FIELD(skin2), DH_FIELD(skin3), DH_FIELD(skin4), DH_FIELD(skin5), DH_FIELD(skin6), DH_FIELD(skin7),
    DH_FIELD(skin8), DH_FIELD(zoom), DH_FIELD(speed_under_water), DH_FIELD(speed_above_water),
    DH_FIELD(speed_diving), DH_FIELD(angle_water), DH_FIELD(heath_take), DH_FIELD(oxy_add),
    DH_FIELD(oxy_take), DH_FIELD(coin_find_radius), DH_FIELD(ship_attack_pause), DH_FIELD(ship_attack_radius),
    DH_FIELD(item1), DH_FIELD(item2), DH_FIELD(item3), DH_FIELD(item4), DH_FIELD(item5), DH_FIELD(item6),
    DH_FIELD(bandage), DH_FIELD(heath_box), DH_FIELD(meat), DH_FIELD(bullet), DH_FIELD(network),
    DH_FIELD(anchor), DH_FIELD(star_fish), DH_FIELD(shell), DH_FIELD(pearl), DH_FIELD(rec_data),
    DH_FIELD(rec_shest), DH_FIELD(rec_leave_zone), DH_FIELD(rec_win_dive), DH_FIELD(rec_spend_dive),
    DH_FIELD(rec_shark_kill), DH_FIELD(rec_dead), DH_FIELD(rec_use_health_box), DH_FIELD(rec_use_bandage),
    DH_FIELD(rec_use_meat), DH_FIELD(rec_use_anchor), DH_FIELD(rec_use_network), DH_FIELD(rec_dead_face),
    DH_FIELD(rec_day0_time), DH_FIELD(rec_day1_time), DH_FIELD(rec_day2_time), DH_FIELD(rec_day3_time),
    DH_FIELD(rec_day4_time), DH_FIELD(rec_day5_time), DH_FIELD(rec_day6_time), DH_FIELD(rec_day7_time),
    DH_FIELD(rec_day8_time), DH_FIELD(rec_day9_time), DH_FIELD(rec_day0_dive), DH_FIELD(rec_day1_dive),
    DH_FIELD(rec_day2_dive), DH_FIELD(rec_day3_dive), DH_FIELD(rec_day4_dive), DH_FIELD(rec_day5_dive),
    DH_FIELD(rec_day6_dive), DH_FIELD(rec_day7_dive), DH_FIELD(rec_day8_dive), DH_FIELD(rec_day9_dive),
    DH_FIELD(last_place), DH_FIELD(last_all_achiv), DH_FIELD(warning1), DH_FIELD(warning2),
    DH_FIELD(warning3), DH_FIELD(warning4), DH_FIELD(warning5), DH_FIELD(warning6), DH_FIELD(position),
    DH_FIELD(under_water), DH_FIELD(lock_diving), DH_FIELD(anim_stat), DH_FIELD(anim_stat2), DH_FIELD(heath),
    DH_FIELD(bleeding), DH_FIELD(oxy), DH_FIELD(shipscore), DH_FIELD(selfscore), DH_FIELD(self_star_fish),
    DH_FIELD(self_shell), DH_FIELD(self_pearl), DH_FIELD(ship_star_fish), DH_FIELD(ship_shell),
    DH_FIELD(ship_pearl), DH_FIELD(progress_upgrade),
};

#undef DH_FIELD
#undef DH_STORE
// clang-format on

constexpr std::size_t kSavedFields = 95;
// Adding or removing a row stops the build here until the count is changed on purpose.
static_assert(std::size(kProfile) == 112, "the profile record has 112 fields");
// Rows count from 0, so row 95 is the first one after the saved fields. A row added among the
// saved ones moves "position" to 96 and fails here until kSavedFields is raised too. Two saved
// rows that change places are not noticed.
static_assert(kProfile[kSavedFields].name == "position", "the saved fields come first");

// Doubles take this one way into JSON, whether they stand alone, in a vector, in an optional or in
// a TextOrNumber.
Json number(double v) {
    return save_detail::number(v);
}

// Writes x first, then y, which is the form read_vector takes back.
Json vector(Vec2 v) {
    return Json::array({number(v.x), number(v.y)});
}

// The last branch takes the types that the JSON library converts by itself: int, bool, std::string
// and the list of strings. A new member type that the library cannot convert needs a branch of its
// own before it.
template <class T>
Json to_json(const T& v) {
    if constexpr (std::is_same_v<T, double>) {
        return number(v);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return vector(v);
    } else if constexpr (std::is_same_v<T, TextOrNumber>) {
        return v.is_number() ? number(v) : Json(v.text());
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        // An empty optional becomes null and not 0, so that "no value" and zero stay apart;
        // from_json reads null back as empty.
        return v ? number(*v) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, SkeletData>) {
        Json out = Json::object();
        // A std::map is walked in key order, so equal maps give their entries in the same order
        // however they were filled.
        for (const auto& [name, at] : v) out[name] = vector(at);
        return out;
    } else {
        return Json(v);
    }
}

// The size is checked before the elements are touched, since indexing past the end of a const
// array is undefined. [3, 4] gives a vector, while [3], [3, 4, 5] and [3, "4"] give nullopt.
std::optional<Vec2> read_vector(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    return Vec2{v[0].get<double>(), v[1].get<double>()};
}

// The value read for a field of type T, or nullopt when the JSON does not fit it.
template <class T>
std::optional<T> from_json(const nlohmann::json& v) {
    if constexpr (std::is_same_v<T, double>) {
        if (v.is_number() && std::isfinite(v.get<double>())) return v.get<double>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (v.is_number()) {
            // Read as a double first so that both 3 and 3.0 are taken as 3. 2.5 fails the trunc
            // test and 2147483648 fails the range test; the range must be tested before the cast,
            // because casting a double that does not fit an int is undefined.
            const double d = v.get<double>();
            if (d == std::trunc(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
                return static_cast<int>(d);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return read_vector(v);
    } else if constexpr (std::is_same_v<T, TextOrNumber>) {
        // The JSON type decides which kind is kept: "5" stays a text and 5 becomes a number.
        if (v.is_string()) return TextOrNumber(v.get<std::string>());
        if (v.is_number()) return TextOrNumber(v.get<double>());
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        // This returns a filled outer optional that holds an empty inner one. So null counts as a
        // value that fits, and set_value can tell it from the plain nullopt of a refusal.
        if (v.is_null()) return std::optional<double>();
        if (v.is_number()) return std::optional<double>(v.get<double>());
    } else if constexpr (std::is_same_v<T, SkeletData>) {
        if (!v.is_object()) return std::nullopt;
        SkeletData out;
        for (auto it = v.begin(); it != v.end(); ++it) {
            auto at = read_vector(it.value());
            // One bad entry refuses the whole object, so a caller never gets half of it. An empty
            // object is fine and gives an empty map.
            if (!at) return std::nullopt;
            out[it.key()] = *at;
        }
        return out;
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        if (!v.is_array()) return std::nullopt;
        std::vector<std::string> out;
        for (const auto& item : v) {
            // As with the map, a single item that is not a text refuses the whole list.
            if (!item.is_string()) return std::nullopt;
            out.push_back(item.get<std::string>());
        }
        return out;
    }
    // Reached when the JSON is of the wrong kind or out of range. A type without a branch above
    // also ends here, so a new alternative in the variants would compile and then refuse whatever
    // it is given until it gets one.
    return std::nullopt;
}

// The cases follow the order of the alternatives in StoreMember, so moving or inserting one there
// means renumbering here; the compiler does not check it.
const char* type_name(const StoreMember& m) {
    switch (m.index()) {
        case 0: return "a number";
        case 1: return "a whole number";
        case 2: return "true or false";
        case 3: return "a text";
        case 4: return "a vector [x, y]";
        case 5: return "a text or a number";
        case 6: return "a number or null";
        default: return "an object of vectors";
    }
}

// Numbered by FieldMember, whose order differs: index 1 is a text here but a whole number in the
// store's version.
const char* type_name(const FieldMember& m) {
    switch (m.index()) {
        case 0: return "a number";
        case 1: return "a text";
        case 2: return "true or false";
        case 3: return "a list of texts";
        default: return "a vector [x, y]";
    }
}

// A linear search for the exact name, case included. The pointer leads into the constant table, so
// it stays valid for the whole run; null means there is no such name.
const StoreValue* find_store(std::string_view name) {
    for (const auto& v : kStore)
        if (v.name == name) return &v;
    return nullptr;
}

const ProfileField* find_field(std::string_view name) {
    for (const auto& f : kProfile)
        if (f.name == name) return &f;
    return nullptr;
}

// Store names are C++ identifiers and cannot contain a dot, so this prefix cannot clash with one.
// It is 8 characters long: "profile.oxy" is looked up as "oxy".
constexpr std::string_view kProfilePrefix = "profile.";

}  // namespace

// The visitor is compiled once for each alternative, which is how a single loop over the rows can
// handle members of different types.
Json global_values(const Global& g) {
    Json out = Json::object();
    for (const auto& v : kStore)
        std::visit([&](auto member) { out[std::string(v.name)] = to_json(g.*member); }, v.member);
    return out;
}

Json profile_fields(const Profile& p, bool hide_secrets) {
    Json out = Json::object();
    for (const auto& f : kProfile)
        std::visit([&](auto member) { out[std::string(f.name)] = to_json(p.*member); }, f.member);
    // Runs after the loop so that it overwrites the entry already made there; the key stays in the
    // object, and an empty password is left as it is.
    if (hide_secrets && !p.password.empty()) out["password"] = "***";
    return out;
}

// Looks only at the tables, so a profile name is known even while nobody is signed in.
bool is_known(std::string_view name) {
    if (name.starts_with(kProfilePrefix)) return find_field(name.substr(kProfilePrefix.size())) != nullptr;
    return find_store(name) != nullptr;
}

// Returns an empty text on success, else the reason. The name is tested first, then the value, and
// the assignment comes last, so a refused call leaves g as it was.
std::string set_value(Global& g, std::string_view name, const nlohmann::json& value, bool check_only) {
    if (name.starts_with(kProfilePrefix)) {
        const ProfileField* f = find_field(name.substr(kProfilePrefix.size()));
        if (f == nullptr) return "no profile field is called \"" + std::string(name.substr(kProfilePrefix.size())) + "\"";
        return std::visit(
            [&](auto member) -> std::string {
                using T = std::decay_t<decltype(std::declval<Profile>().*member)>;
                auto v = from_json<T>(value);
                if (!v) return std::string(name) + " takes " + type_name(f->member) + ", not " + value.dump();
                // Stops before the search for a player, so a check can pass while nobody is signed
                // in and the real write of the same value can still be refused.
                if (check_only) return {};
                // Uses find, since operator[] would add an empty entry for an unknown player. The
                // player is looked up anew on each call, so after "player_name" is set, later
                // "profile." writes go to the profile under the new name.
                auto it = g.players.find(g.player_name);
                if (it == g.players.end() || !it->second) return "nobody is signed in to take " + std::string(name);
                (*it->second).*member = std::move(*v);
                return {};
            },
            f->member);
    }
    const StoreValue* s = find_store(name);
    if (s == nullptr) return "no store value is called \"" + std::string(name) + "\"";
    return std::visit(
        [&](auto member) -> std::string {
            using T = std::decay_t<decltype(std::declval<Global>().*member)>;
            auto v = from_json<T>(value);
            if (!v) return std::string(name) + " takes " + type_name(s->member) + ", not " + value.dump();
            // Just the member is assigned; nothing here acts on the new value. A map is replaced
            // whole, not merged with the old one.
            if (!check_only) g.*member = std::move(*v);
            return {};
        },
        s->member);
}

// Chosen by the "set_" prefix alone, so a new store row named that way joins the list without a
// change here.
std::vector<std::string> setting_names() {
    std::vector<std::string> out;
    for (const auto& v : kStore)
        if (v.name.starts_with("set_")) out.emplace_back(v.name);
    return out;
}

// Relies on the saved rows standing first in the table. The names come without "profile.", which
// must be put in front before they are passed to set_value, value_of or is_known.
std::vector<std::string> saved_profile_field_names() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < kSavedFields; ++i) out.emplace_back(kProfile[i].name);
    return out;
}

// Null can mean an unknown name, a profile name with nobody signed in, or an optional member that
// is empty; is_known tells the first case from the others.
Json value_of(const Global& g, std::string_view name) {
    if (name.starts_with(kProfilePrefix)) {
        const ProfileField* f = find_field(name.substr(kProfilePrefix.size()));
        auto it = g.players.find(g.player_name);
        if (f == nullptr || it == g.players.end() || !it->second) return nullptr;
        return std::visit([&](auto member) { return to_json((*it->second).*member); }, f->member);
    }
    const StoreValue* s = find_store(name);
    if (s == nullptr) return nullptr;
    return std::visit([&](auto member) { return to_json(g.*member); }, s->member);
}

}  // namespace store_fields
