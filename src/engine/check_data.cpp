#include "engine/check_data.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/asset_root.h"
#include "engine/catalogue.h"
#include "engine/emitter.h"
#include "engine/json_file.h"
#include "engine/sound.h"

namespace engine {
namespace {

bool ends_with(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::optional<nlohmann::json> read_json(const std::filesystem::path& file, std::string& error) {
    return read_json_file(file, &error);
}

// A catalogue maps keys to texts and nothing else.
std::string check_locale(const std::filesystem::path& file) {
    std::string error;
    auto data = read_json(file, error);
    if (!data) return error;
    if (!data->is_object()) return "a catalogue holds one object of key to text";
    for (const auto& [key, text] : data->items())
        if (std::string fault = catalogue_entry_fault(key, text); !fault.empty()) return fault;
    return {};
}

std::string check_image(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return std::string("image does not load: ") + IMG_GetError();
    const bool empty = s->w <= 0 || s->h <= 0;
    SDL_FreeSurface(s);
    return empty ? "image is empty" : "";
}

// Every file the asset list names must be there: a half-copied root is a fault, not a quiet gap.
int missing_listed_files(const std::filesystem::path& root, std::ostream& report) {
    std::ifstream list(root / kAssetList);
    int missing = 0;
    std::error_code ec;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::filesystem::path rel(line);
        if (rel.is_absolute() || line.find("..") != std::string::npos) {
            report << "check-data: " << kAssetList << ": \"" << line << "\" is not a path inside the root\n";
            ++missing;
        } else if (!std::filesystem::is_regular_file(root / rel, ec)) {
            report << "check-data: " << line << ": listed in " << kAssetList << " but missing\n";
            ++missing;
        }
    }
    return missing;
}

}  // namespace

int check_data(const std::filesystem::path& root, std::ostream& report) {
    std::error_code ec;
    if (std::string fault = asset_root_fault(root); !fault.empty()) {
        report << "check-data: " << fault << '\n';
        return 1;
    }
    // Sorted, so the report reads the same on every run.
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) {
        report << "check-data: " << root.string() << ": cannot be listed: " << ec.message() << '\n';
        return 1;
    }
    std::sort(files.begin(), files.end());

    int errors = missing_listed_files(root, report);
    int unverified_sounds = 0;
    for (const auto& file : files) {
        const std::filesystem::path rel = file.lexically_relative(root);
        const std::string name = lower(rel.generic_string());
        std::string error;
        if (ends_with(name, ".png") || ends_with(name, ".jpg") || ends_with(name, ".jpeg")) {
            error = check_image(file);
        } else if (ends_with(name, ".ogg") || ends_with(name, ".wav")) {
            switch (check_sound_file(file)) {
                case SoundCheck::Ok:
                    break;
                case SoundCheck::Unverified:
                    ++unverified_sounds;
                    break;
                case SoundCheck::Broken:
                    error = "sound does not decode";
                    break;
            }
        } else if (ends_with(name, ".anim.json")) {
            if (!load_animation_file(file, &error) && error.empty()) error = "faulty animation file";
        } else if (ends_with(name, ".particles.json")) {
            auto p = load_particle_file(file, &error);
            if (p && !p->texture.empty() && !std::filesystem::is_regular_file(root / p->texture, ec))
                error = "particle texture \"" + p->texture + "\" is missing";
        } else if (name.rfind("locale/", 0) == 0 && ends_with(name, ".json")) {
            error = check_locale(file);
        } else if (ends_with(name, ".json")) {
            read_json(file, error);
        } else {
            continue;
        }
        if (!error.empty()) {
            report << "check-data: " << rel.generic_string() << ": " << error << '\n';
            ++errors;
        }
    }
    if (unverified_sounds > 0)
        report << "check-data: note: no audio device, " << unverified_sounds
               << " sound file(s) checked by signature only\n";
    return errors;
}

int check_data(const std::filesystem::path& root) {
    return check_data(root, std::cerr);
}

}  // namespace engine
