#pragma once
// JSON helpers shared by the player file and the settings file: how numbers are written, how a saved
// line is read back, and how a stored value is taken only when it has the type its field needs.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/compat.h"

namespace save_detail {

using OrderedJson = nlohmann::ordered_json;

/// A number as the files hold it: whole values as JSON integers so they print without a fraction
/// (15, not 15.0); others stay doubles, which print as the shortest text that reads back the same.
inline OrderedJson number(double value) {
    // Inside this range every whole double converts to int64 exactly.
    constexpr double kIntRange = 9.2e18;
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < kIntRange) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

// The library's own number printing is not always the shortest; engine::to_chars (std::to_chars where the
// library has it) is, and reads back exactly. Everything else is printed by the library.
inline void append_json(std::string& out, const OrderedJson& value) {
    if (value.is_object()) {
        out.push_back('{');
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin()) out.push_back(',');
            append_json(out, OrderedJson(it.key()));
            out.push_back(':');
            append_json(out, it.value());
        }
        out.push_back('}');
    } else if (value.is_array()) {
        out.push_back('[');
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin()) out.push_back(',');
            append_json(out, *it);
        }
        out.push_back(']');
    } else if (value.is_number_float() && std::isfinite(value.get<double>())) {
        char text[64];
        const auto end = engine::to_chars(text, text + sizeof text, value.get<double>()).ptr;
        out.append(text, end);
    } else {
        out.append(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

/// One line of JSON without spaces. A text that is not valid UTF-8 has its bad bytes replaced
/// rather than making the write fail.
inline std::string line(const OrderedJson& object) {
    std::string out;
    append_json(out, object);
    out.push_back('\n');
    return out;
}

/// The first line of `text` as a JSON object; nullopt for anything else. An OrderedJson keeps the
/// members in the order the text holds them.
template <class Json = nlohmann::json>
std::optional<Json> parse_object(std::string_view text) {
    if (auto end = text.find('\n'); end != std::string_view::npos) text = text.substr(0, end);
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return std::nullopt;
    return doc;
}

// Each reader returns the stored value when `object` holds `key` with the right JSON type, else
// nullopt, so a value of the wrong type falls back to the key's default like a missing one.
inline const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

inline std::optional<double> read_number(const nlohmann::json& object, std::string_view key) {
    const auto* v = find(object, key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

inline std::optional<std::string> read_text(const nlohmann::json& object, std::string_view key) {
    const auto* v = find(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

inline std::optional<bool> read_flag(const nlohmann::json& object, std::string_view key) {
    const auto* v = find(object, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

inline std::optional<std::vector<std::string>> read_texts(const nlohmann::json& object,
                                                          std::string_view key) {
    const auto* v = find(object, key);
    if (!v || !v->is_array()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(v->size());
    for (const auto& item : *v) {
        if (!item.is_string()) return std::nullopt;
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

}  // namespace save_detail
