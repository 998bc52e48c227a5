/*
 * Turns the store's values and the profile's fields into JSON and back by name. Two constexpr
 * tables, generated from the field lists of the store and the profile, pair each name with a
 * pointer to its member, held in a variant of the supported types. Reading and setting find a row
 * by name and visit its pointer, whose type picks the branch of to_json or from_json. Names that
 * start with "profile." go to the profile table and the record of the player named in the store;
 * other names go to the store table.
 */
#include "tools/store_fields.h"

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

using StoreMember =
    std::variant<double Global::*, int Global::*, bool Global::*, std::string Global::*, Vec2 Global::*,
                 TextOrNumber Global::*, std::optional<double> Global::*, SkeletData Global::*>;
using FieldMember = std::variant<double Profile::*, std::string Profile::*, bool Profile::*,
                                 std::vector<std::string> Profile::*, Vec2 Profile::*>;

// The name views a string literal made by DH_STORE, so it stays valid for the whole run.
struct StoreValue {
    std::string_view name;
    StoreMember member;
};
struct ProfileField {
    std::string_view name;
    FieldMember member;
};

// clang-format off
#define DH_STORE(type, name, ...) StoreValue{#name, &Global::name},

// In the order the store declares them.
constexpr StoreValue kStore[] = {DH_STORE_VALUES(DH_STORE)};

#define DH_FIELD(type, name, ...) ProfileField{#name, &Profile::name},
#define DH_COUNT(type, name, ...) +1  // NOLINT(bugprone-macro-parentheses): a term of the sum it stands in

// In the order the record declares them: the saved fields, then those of the dive in progress.
constexpr ProfileField kProfile[] = {DH_PROFILE_SAVED_FIELDS(DH_FIELD) DH_PROFILE_DIVE_FIELDS(DH_FIELD)};
// Each saved field adds +1, so three fields would give 0 +1 +1 +1 = 3. The count marks where the
// dive fields begin, which holds only while the saved fields stand first in kProfile.
constexpr std::size_t kSavedFields = 0 DH_PROFILE_SAVED_FIELDS(DH_COUNT);

#undef DH_COUNT
#undef DH_FIELD
#undef DH_STORE
// clang-format on

Json number(double v) {
    return save_detail::number(v);
}

Json vector(Vec2 v) {
    return Json::array({number(v.x), number(v.y)});
}

template <class T>
Json to_json(const T& v) {
    if constexpr (std::is_same_v<T, double>) {
        return number(v);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return vector(v);
    } else if constexpr (std::is_same_v<T, TextOrNumber>) {
        return v.is_number() ? number(v) : Json(v.text());
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        // An unset value is written as null, which from_json reads back as unset.
        return v ? number(*v) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, SkeletData>) {
        Json out = Json::object();
        for (const auto& [name, at] : v) out[name] = vector(at);
        return out;
    } else {
        // Whole numbers, booleans, texts and lists of texts convert directly through the JSON
        // library.
        return Json(v);
    }
}

// Takes exactly two numbers: [3, 4.5] gives {3, 4.5}, while [3], [3, 4, 5] and [3, "4"] give
// nullopt.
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
            const double d = v.get<double>();
            // A whole value fits however it was written: 3.0 gives 3, 3.5 is refused. The range is
            // tested before the cast because casting a double outside int's range is undefined;
            // NaN already fails the first comparison.
            if (d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
                d <= std::numeric_limits<int>::max())
                return static_cast<int>(d);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return read_vector(v);
    } else if constexpr (std::is_same_v<T, TextOrNumber>) {
        if (v.is_string()) return TextOrNumber(v.get<std::string>());
        if (v.is_number()) return TextOrNumber(v.get<double>());
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        // The outer optional says whether the JSON fits, the inner one whether a value is set.
        // Null fits, so it comes back as a present result that holds an unset value.
        if (v.is_null()) return std::optional<double>();
        if (v.is_number()) return std::optional<double>(v.get<double>());
    } else if constexpr (std::is_same_v<T, SkeletData>) {
        // All or nothing: one entry that is not a vector refuses the whole object, so a caller
        // never gets part of it. An empty object gives an empty result.
        if (!v.is_object()) return std::nullopt;
        SkeletData out;
        for (auto it = v.begin(); it != v.end(); ++it) {
            auto at = read_vector(it.value());
            if (!at) return std::nullopt;
            out[it.key()] = *at;
        }
        return out;
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        if (!v.is_array()) return std::nullopt;
        std::vector<std::string> out;
        for (const auto& item : v) {
            if (!item.is_string()) return std::nullopt;
            out.push_back(item.get<std::string>());
        }
        return out;
    }
    // Reached when the JSON is of the wrong kind for T, such as a text for a number, or a number
    // out of range for an int.
    return std::nullopt;
}

// The case numbers follow the order of the alternatives in StoreMember, and the default stands for
// the last, SkeletData. Adding or moving an alternative means changing the cases too.
const char* type_name(const StoreMember& m) {
    switch (m.index()) {
        case 0:
            return "a number";
        case 1:
            return "a whole number";
        case 2:
            return "true or false";
        case 3:
            return "a text";
        case 4:
            return "a vector [x, y]";
        case 5:
            return "a text or a number";
        case 6:
            return "a number or null";
        default:
            return "an object of vectors";
    }
}

// FieldMember has its own order, so the numbers differ from those above: a text is 1 here and 3
// there.
const char* type_name(const FieldMember& m) {
    switch (m.index()) {
        case 0:
            return "a number";
        case 1:
            return "a text";
        case 2:
            return "true or false";
        case 3:
            return "a list of texts";
        default:
            return "a vector [x, y]";
    }
}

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

constexpr std::string_view kProfilePrefix = "profile.";

}  // namespace

Json global_values(const Global& g) {
    Json out = Json::object();
    // The lambda is compiled once for each pointer type in the variant, which is how the right
    // to_json is chosen. Ordered JSON keeps the order of insertion, so the output follows the
    // table.
    for (const auto& v : kStore)
        std::visit([&](auto member) { out[std::string(v.name)] = to_json(g.*member); }, v.member);
    return out;
}

Json profile_fields(const Profile& p, bool hide_secrets) {
    Json out = Json::object();
    for (const auto& f : kProfile)
        std::visit([&](auto member) { out[std::string(f.name)] = to_json(p.*member); }, f.member);
    // Replaces the value written by the loop; the key keeps its place in the order.
    if (hide_secrets && !p.password.empty()) out["password"] = "***";
    return out;
}

bool is_known(std::string_view name) {
    if (name.starts_with(kProfilePrefix)) return find_field(name.substr(kProfilePrefix.size())) != nullptr;
    return find_store(name) != nullptr;
}

// Checks the name first, then the value, and only then whether there is a profile to write to, so
// a check alone still reports a bad name or value.
std::string set_value(Global& g, std::string_view name, const nlohmann::json& value, bool check_only) {
    if (name.starts_with(kProfilePrefix)) {
        const ProfileField* f = find_field(name.substr(kProfilePrefix.size()));
        if (f == nullptr)
            return "no profile field is called \"" + std::string(name.substr(kProfilePrefix.size())) + "\"";
        return std::visit(
            [&](auto member) -> std::string {
                using T = std::decay_t<decltype(std::declval<Profile>().*member)>;
                auto v = from_json<T>(value);
                if (!v) return std::string(name) + " takes " + type_name(f->member) + ", not " + value.dump();
                if (check_only) return {};
                // Uses find because indexing would add an entry for an unknown player. An entry
                // can also hold an empty pointer, so both are tested before the write.
                auto it = g.players.find(g.player_name);
                if (it == g.players.end() || !it->second)
                    return "nobody is signed in to take " + std::string(name);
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
            if (!check_only) g.*member = std::move(*v);
            return {};
        },
        s->member);
}

std::vector<std::string> setting_names() {
    std::vector<std::string> out;
    // Picked by prefix, so a new store value named set_* joins the list by itself.
    for (const auto& v : kStore)
        if (v.name.starts_with("set_")) out.emplace_back(v.name);
    return out;
}

std::vector<std::string> saved_profile_field_names() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < kSavedFields; ++i) out.emplace_back(kProfile[i].name);
    return out;
}

// Null is also what an unset optional value gives; is_known tells that case from an unknown name.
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
