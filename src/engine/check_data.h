#pragma once
// The data check run by `deephaul --check-data` and CI: every content file of the asset root must load.
#include <filesystem>
#include <iosfwd>

namespace engine {

/// Loads every image (*.png, *.jpg), sound (*.ogg, *.wav), animation (*.anim.json), particle
/// description (*.particles.json), locale catalogue (locale/*.json) and other JSON file under `root`,
/// writes one line per fault to `report` and returns the number of faults. A root that cannot serve as
/// the asset root (missing, or without its asset list) is one fault; so is each listed file that is gone.
/// Where the list has checksums, a file that differs from its checksum or is not listed is a fault and
/// is not decoded (a damaged image can hang the image library).
/// Without an audio device sounds are only checked for a sound file's signature.
int check_data(const std::filesystem::path& root, std::ostream& report);
/// As above, reporting on standard error.
int check_data(const std::filesystem::path& root);

}  // namespace engine
