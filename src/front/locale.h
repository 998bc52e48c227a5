#pragma once
// The languages the game speaks: the catalogues present, the system's choice at first start, and the
// switch in the settings.
#include <string>
#include <string_view>
#include <vector>

namespace front {

struct LocaleInfo {
    std::string code;  // "en", the name of the catalogue file
    std::string name;  // in its own language: "Deutsch"
};

/// Every catalogue under the asset root's "locale" folder, English first, then by code.
std::vector<LocaleInfo> available_locales();

/// The system's preferred language that has a catalogue here ("de" for de_DE), or "" when none has.
/// `preferred` lists the system's choices, best first, as "de_DE", "de" or "de-DE"; without it, SDL asks
/// the system.
std::string system_locale(const std::vector<LocaleInfo>& available);
std::string system_locale(const std::vector<LocaleInfo>& available,
                          const std::vector<std::string>& preferred);

/// Switches the game's language: the setting, the catalogue and the settings file.
void switch_locale(const std::string& code);

/// The language in use, as a catalogue code ("en" when the setting names none).
std::string current_locale();

}  // namespace front
