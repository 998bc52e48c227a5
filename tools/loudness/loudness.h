#pragma once
// Measures the game's built sounds: loudness (ITU BS.1770 through libebur128), peak, clipping, and how
// a looping sound's end joins its start. Decodes Ogg Vorbis with libvorbisfile. Used by the asset build
// (to bring each piece of music to its loudness) and by the sound test over the built asset root.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace loudness {

/// Decoded sound: interleaved samples, nominally -1 to 1.
struct Sound {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const {
        return rate > 0 ? static_cast<double>(frames()) / static_cast<double>(rate) : 0.0;
    }
};

/// The whole file decoded; nothing, with `error` told, when it is not Ogg Vorbis or will not decode.
std::optional<Sound> decode_ogg(const std::filesystem::path& file, std::string* error = nullptr);

/// Integrated loudness in LUFS; -inf for silence or a sound too short to gate.
double integrated_lufs(const Sound& sound);

/// The largest sample magnitude, in dBFS (-inf for silence).
double peak_dbfs(const Sound& sound);

/// Samples at or beyond full scale (a clipped source decodes to runs of them, or past 1).
std::size_t clipped_samples(const Sound& sound);

/// How the last `window` seconds run into the first when the sound repeats.
struct Seam {
    double join_step = 0;     // the largest jump from the last frame to the first, over the channels
    double largest_step = 0;  // the largest jump between neighbouring frames inside either window
    double head_db = 0;       // the windows' RMS levels, dBFS
    double tail_db = 0;
    double whole_db = 0;  // the whole sound's RMS level, dBFS
};
Seam seam(const Sound& sound, double window = 0.02);

/// A join is clean when it jumps no more than the sound itself does near it, with a little room for
/// the encoder (a jump within 2 % of the level about the seam, or under -54 dBFS, is masked), and, for
/// `level_matters` (music), when neither side drops out: both windows within 20 dB of the whole sound's
/// level, so the loop has no gap of near-silence at its seam.
bool seam_is_clean(const Seam& s, bool level_matters);

}  // namespace loudness
