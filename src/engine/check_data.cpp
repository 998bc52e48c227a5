/*
 * Walks an asset folder, tries to load each file whose suffix it knows and counts what fails. The
 * root is tested first, then the paths are gathered and sorted, then the asset list is compared
 * with the disk, and only after that is anything decoded. Two sets carry the list's results into
 * the decoding loop: the paths already reported and the paths the list names. Faults travel as
 * text, an empty string meaning none, and the loop turns a non-empty one into a report line and a
 * count.
 */
#include "engine/check_data.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/asset_list.h"
#include "engine/asset_root.h"
#include "engine/catalogue.h"
#include "engine/emitter.h"
#include "engine/json_file.h"
#include "engine/sound.h"

namespace engine {
namespace {

// The length test has to come first: for a string shorter than the tail the unsigned subtraction
// would wrap around.
bool ends_with(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can give for bytes above 127.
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
    // Stops at the first bad entry, so a catalogue with several of them still counts as one fault.
    for (const auto& [key, text] : data->items())
        if (std::string fault = catalogue_entry_fault(key, text); !fault.empty()) return fault;
    return {};
}

std::string check_image(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return std::string("image does not load: ") + IMG_GetError();
    // Read before the surface is freed, since the pointer must not be used afterwards.
    const bool empty = s->w <= 0 || s->h <= 0;
    SDL_FreeSurface(s);
    return empty ? "image is empty" : "";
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
    // Opening and advancing report failure through `ec` instead of throwing; either ends the loop,
    // and the test after it tells a failure from a normal end. Folders that deny permission are
    // skipped without a report line.
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // A listing cut short would leave files unchecked, so it counts as one fault and nothing is
    // decoded.
    if (ec) {
        report << "check-data: " << root.string() << ": cannot be listed: " << ec.message() << '\n';
        return 1;
    }
    std::sort(files.begin(), files.end());

    // Every file the asset list names must be there and, where the list has checksums, be the game's
    // own: a damaged file is reported and never decoded (one can hang the image library), and in a
    // checksummed root a file the list does not name is not one of the game's.
    int errors = 0;
    const std::optional<AssetList> list = read_asset_list(root);
    std::set<std::string> listed, damaged;
    if (list) {
        for (const std::string& line : list->bad_lines) {
            report << "check-data: " << kAssetList << ": \"" << line << "\" is not a path inside the root\n";
            ++errors;
        }
        for (const AssetListEntry& e : list->entries) listed.insert(e.path);
        for (const AssetDamage& d : verify_assets(root, *list)) {
            if (d.why == "missing")
                report << "check-data: " << d.path << ": listed in " << kAssetList << " but missing\n";
            else
                report << "check-data: " << d.path << ": " << d.why << " (its checksum in " << kAssetList
                       << " does not match): not decoded\n";
            // Missing paths land here too, though the walk does not meet them; for the others this
            // entry keeps the loop below from decoding the file and counting it twice.
            damaged.insert(d.path);
            ++errors;
        }
    }
    int unverified_sounds = 0;
    for (const auto& file : files) {
        const std::filesystem::path rel = file.lexically_relative(root);
        // Forward slashes and the original case, so that it compares equal to the list's paths;
        // the lowered copy made later serves only the suffix and folder tests.
        const std::string generic = rel.generic_string();
        if (generic == kAssetList || damaged.count(generic) != 0) continue;
        // Tested before the suffixes, so a stray "notes.txt" is a fault in a checksummed root but
        // is passed over in one without checksums.
        if (list && list->checksummed && listed.count(generic) == 0) {
            report << "check-data: " << generic << ": not one of the game's files (not in " << kAssetList
                   << "): not decoded\n";
            ++errors;
            continue;
        }
        const std::string name = lower(generic);
        std::string error;
        // The order of the cases matters: "fish.anim.json" also ends in ".json", so the plain JSON
        // case has to come after the more specific ones.
        if (ends_with(name, ".png") || ends_with(name, ".jpg") || ends_with(name, ".jpeg")) {
            error = check_image(file);
        } else if (ends_with(name, ".ogg") || ends_with(name, ".wav")) {
            switch (check_sound_file(file)) {
                case SoundCheck::Ok:
                    break;
                // Not a fault: these are only counted for the closing note, so a machine without
                // audio can still return 0.
                case SoundCheck::Unverified:
                    ++unverified_sounds;
                    break;
                case SoundCheck::Broken:
                    error = "sound does not decode";
                    break;
            }
        } else if (ends_with(name, ".anim.json")) {
            // Only a non-empty text is counted below, so a loader that fails without a message is
            // given one here.
            if (!load_animation_file(file, &error) && error.empty()) error = "faulty animation file";
        } else if (ends_with(name, ".particles.json")) {
            auto p = load_particle_file(file, &error);
            // The texture path is resolved from the asset root, not from the folder of the
            // particle file.
            if (p && !p->texture.empty() && !std::filesystem::is_regular_file(root / p->texture, ec))
                error = "particle texture \"" + p->texture + "\" is missing";
        } else if (name.rfind("locale/", 0) == 0 && ends_with(name, ".json")) {
            error = check_locale(file);
        } else if (ends_with(name, ".json")) {
            // The parsed value is dropped; only the error text matters.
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
