#pragma once
// A store value that starts out as text and holds a number once it is loaded: the settings' version,
// which is the empty text until the settings file is read and a real from then on.
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "engine/compat.h"

class TextOrNumber {
  public:
    TextOrNumber() = default;
    TextOrNumber(double number) : value_(number) {}
    TextOrNumber(std::string text) : value_(std::move(text)) {}
    TextOrNumber(const char* text) : value_(std::string(text)) {}

    bool is_number() const { return std::holds_alternative<double>(value_); }
    bool is_text() const { return !is_number(); }
    // The number held, or the number the text spells out in full; none for other text.
    std::optional<double> number() const {
        if (const double* n = std::get_if<double>(&value_)) return *n;
        const std::string& t = std::get<std::string>(value_);
        double out = 0;
        const auto [end, ec] = engine::from_chars(t.data(), t.data() + t.size(), out);
        if (ec != std::errc() || end != t.data() + t.size() || t.empty() || !std::isfinite(out))
            return std::nullopt;
        return out;
    }
    // The text held; empty while a number is held.
    std::string text() const {
        const std::string* t = std::get_if<std::string>(&value_);
        return t ? *t : std::string();
    }
    // Reads as a real wherever one is wanted: the number, else 0.
    operator double() const { return number().value_or(0.0); }

    friend bool operator==(const TextOrNumber&, const TextOrNumber&) = default;
    friend bool operator==(const TextOrNumber& a, double b) {
        return a.is_number() && std::get<double>(a.value_) == b;
    }
    friend bool operator==(const TextOrNumber& a, int b) { return a == static_cast<double>(b); }
    friend bool operator==(const TextOrNumber& a, std::string_view b) { return a.is_text() && a.text() == b; }
    friend bool operator==(const TextOrNumber& a, const char* b) { return a == std::string_view(b); }
    friend std::ostream& operator<<(std::ostream& os, const TextOrNumber& v) {
        if (v.is_number()) return os << std::get<double>(v.value_);
        return os << '"' << v.text() << '"';
    }

  private:
    std::variant<std::string, double> value_;
};
