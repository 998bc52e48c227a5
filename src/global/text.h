#pragma once
// Texts of the front screens: catalogue texts with named places filled in.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace texts {

/// A named value for a place "{name}" in a catalogue text.
using Arg = std::pair<std::string_view, std::string>;

/// `text` with every "{name}" of `args` replaced by its value; places without a value stay as they are,
/// and a value is never searched again for places (a player's name holding "{bank}" stays so).
std::string fill(std::string_view text, std::initializer_list<Arg> args);

/// The catalogue text of `key` with its places filled.
std::string tr_fill(std::string_view key, std::initializer_list<Arg> args);

/// The names of the places "{name}" in a text, in order of first appearance, each once.
std::vector<std::string> places_of(std::string_view text);

/// A whole number as the game shows counts, grouped by threes as the language writes it: 1234567 as
/// "1,234,567" in English and "1.234.567" in German.
std::string count(double value);

}  // namespace texts
