/*
 * Finds the translation catalogues on disk, picks one that suits the system's languages and
 * switches the game to a chosen one. The file name without ".json" is the code that ties these
 * steps together: it is listed, matched against the system's choices and handed to the catalogue.
 */
#include "front/locale.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/asset_root.h"
#include "engine/catalogue.h"
#include "engine/json_file.h"
#include "front/front_session.h"
#include "global/global.h"

namespace front {

std::vector<LocaleInfo> available_locales() {
    std::vector<LocaleInfo> out;
    std::error_code ec;
    const std::filesystem::path dir = engine::asset_path("locale");
    // The error_code overloads keep a missing or unreadable folder from throwing; the list then
    // stays empty or short.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const auto& p = it->path();
        if (p.extension() != ".json") continue;
        // The code doubles as the name, so a catalogue that cannot be read or lacks LC_LANGUAGE is
        // still listed.
        LocaleInfo info{p.stem().string(), p.stem().string()};
        if (auto doc = engine::read_json_file(p); doc && doc->is_object()) {
            if (auto n = doc->find("LC_LANGUAGE"); n != doc->end() && n->is_string())
                info.name = n->get<std::string>();
        }
        out.push_back(std::move(info));
    }
    std::sort(out.begin(), out.end(), [](const LocaleInfo& a, const LocaleInfo& b) {
        // Puts "en" first: fr, en, de becomes en, de, fr.
        if ((a.code == "en") != (b.code == "en")) return a.code == "en";
        return a.code < b.code;
    });
    return out;
}

std::string system_locale(const std::vector<LocaleInfo>& available,
                          const std::vector<std::string>& preferred) {
    for (const std::string& want : preferred) {
        // "de_DE.UTF-8", "de-DE" and "de" all ask for the German catalogue.
        std::string lang;
        // Cuts at the first separator and lowers the case, so "PT-br" gives "pt". Only a catalogue
        // whose code is the bare lower-case language can match.
        for (char c : want) {
            if (c == '_' || c == '-' || c == '.' || c == '@') break;
            lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        for (const LocaleInfo& l : available)
            if (l.code == lang) return l.code;
    }
    return {};
}

std::string system_locale(const std::vector<LocaleInfo>& available) {
    std::vector<std::string> preferred;
    // SDL may return null, which leaves no preference and gives "". The strings are copied before
    // the list is freed.
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = list; l->language != nullptr; ++l) preferred.emplace_back(l->language);
        SDL_free(list);
    }
    return system_locale(available, preferred);
}

// The setting changes before the save so that the new code is what gets written. The code is not
// checked against the available catalogues.
void switch_locale(const std::string& code) {
    global.set_locale = code;
    engine::catalogue().set_locale(code);
    save_settings_or_tell();
}

std::string current_locale() {
    return engine::catalogue().locale();
}

}  // namespace front
