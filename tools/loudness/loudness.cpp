/*
 * Decodes Ogg Vorbis into interleaved floats and measures the result. decode_ogg builds the Sound
 * that the measuring functions then read without changing it, and no state is kept between calls.
 * A decoding failure comes back as an empty optional with a message, while silence, or loudness
 * that cannot be measured, comes back as minus infinity. Judging a loop takes two steps: seam
 * gathers the numbers and seam_is_clean holds the limits they are compared with.
 */
#include "loudness.h"

#include <ebur128.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace loudness {
namespace {

// Minus infinity sorts below every finite level and turns back into an amplitude of 0, so
// comparisons need no special case for silence.
constexpr double kSilent = -std::numeric_limits<double>::infinity();

// Takes an amplitude, not a power, hence the factor 20: 0.5 gives about -6 dB. Zero never reaches
// the logarithm.
double to_db(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : kSilent;
}

void tell(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Frees the decoder and closes its file on every way out of decode_ogg, but only once `open` says
// that ov_fopen succeeded.
struct VorbisFile {
    OggVorbis_File vf{};
    bool open = false;
    ~VorbisFile() {
        if (open) ov_clear(&vf);
    }
};

// RMS over frames [from, to) of every channel together.
double rms_db(const Sound& s, std::size_t from, std::size_t to) {
    const auto ch = static_cast<std::size_t>(s.channels);
    double sum = 0;
    // Frame bounds become sample bounds by the channel count: stereo frames 10 to 20 are samples
    // 20 to 40.
    for (std::size_t i = from * ch; i < to * ch; ++i) sum += static_cast<double>(s.samples[i]) * s.samples[i];
    const std::size_t n = (to - from) * ch;
    return n ? to_db(std::sqrt(sum / static_cast<double>(n))) : kSilent;
}

}  // namespace

std::optional<Sound> decode_ogg(const std::filesystem::path& file, std::string* error) {
    VorbisFile f;
    if (ov_fopen(file.c_str(), &f.vf) != 0) {
        tell(error, "not Ogg Vorbis: " + file.string());
        return std::nullopt;
    }
    f.open = true;
    const vorbis_info* info = ov_info(&f.vf, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        tell(error, "no stream in " + file.string());
        return std::nullopt;
    }
    Sound s;
    s.rate = info->rate;
    s.channels = info->channels;
    const ogg_int64_t total = ov_pcm_total(&f.vf, -1);
    // The total only sizes the reservation; how much is really decoded is settled by the loop.
    if (total > 0) s.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(s.channels));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Yields up to 4096 frames, often fewer, in buffers the decoder owns and reuses, so they
        // are copied out before the next call.
        const long got = ov_read_float(&f.vf, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) {
            if (got == OV_HOLE) continue;  // a gap in the data: go on with what follows
            tell(error, "decoding failed in " + file.string());
            return std::nullopt;
        }
        // Chained streams may each have their own format, but a Sound has one rate and one channel
        // count for all its samples.
        const vorbis_info* now = ov_info(&f.vf, section);
        if (!now || now->channels != s.channels || now->rate != s.rate) {
            tell(error, "the stream changes its format in " + file.string());
            return std::nullopt;
        }
        // The decoder gives one array per channel; pushing frame by frame interleaves them as
        // left, right, left, right.
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < s.channels; ++c) s.samples.push_back(pcm[c][i]);
    }
    return s;
}

double integrated_lufs(const Sound& sound) {
    if (sound.frames() == 0) return kSilent;
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(static_cast<unsigned>(sound.channels), static_cast<unsigned long>(sound.rate),
                     EBUR128_MODE_I),
        [](ebur128_state* st) { ebur128_destroy(&st); });
    if (!state) return kSilent;
    // The count passed is in frames, not samples; the library multiplies by the channels itself.
    if (ebur128_add_frames_float(state.get(), sound.samples.data(), sound.frames()) != EBUR128_SUCCESS)
        return kSilent;
    double lufs = kSilent;
    if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS) return kSilent;
    // The library reports minus infinity when no block passes its gate; anything else not finite
    // is folded into the same value.
    return std::isfinite(lufs) ? lufs : kSilent;
}

// Looks at the stored samples only, so a crest between two samples is not seen. An empty sound
// keeps the peak at 0 and gives minus infinity.
double peak_dbfs(const Sound& sound) {
    float peak = 0;
    for (float x : sound.samples) peak = std::max(peak, std::fabs(x));
    return to_db(peak);
}

// Counts samples of each channel, not frames. The limit sits just under 1 so that a full-scale
// 16-bit value, 32767/32768 or about 0.99997, is counted.
std::size_t clipped_samples(const Sound& sound) {
    return static_cast<std::size_t>(std::count_if(sound.samples.begin(), sound.samples.end(),
                                                  [](float x) { return std::fabs(x) >= 0.9999f; }));
}

Seam seam(const Sound& sound, double window) {
    Seam s;
    const std::size_t frames = sound.frames();
    const auto ch = static_cast<std::size_t>(sound.channels);
    // Half the sound at most, so head and tail never overlap: 0.02 s at 44100 Hz is 882 frames,
    // but a sound of 1000 frames gets 500.
    const std::size_t w =
        std::min(frames / 2, static_cast<std::size_t>(std::lround(window * static_cast<double>(sound.rate))));
    // A step needs two frames. A shorter sound keeps the zeros of a fresh Seam, which
    // seam_is_clean accepts.
    if (w < 2) return s;
    auto at = [&](std::size_t frame, std::size_t c) {
        return static_cast<double>(sound.samples[frame * ch + c]);
    };
    for (std::size_t c = 0; c < ch; ++c) {
        s.join_step = std::max(s.join_step, std::fabs(at(0, c) - at(frames - 1, c)));
        // Walks both windows at once, the tail backwards. With 1000 frames and w = 100 the last
        // tail pair is 901 and 900, so no step reaches outside the window.
        for (std::size_t i = 1; i < w; ++i) {
            s.largest_step = std::max(s.largest_step, std::fabs(at(i, c) - at(i - 1, c)));
            s.largest_step = std::max(s.largest_step, std::fabs(at(frames - i, c) - at(frames - i - 1, c)));
        }
    }
    s.head_db = rms_db(sound, 0, w);
    s.tail_db = rms_db(sound, frames - w, frames);
    s.whole_db = rms_db(sound, 0, frames);
    return s;
}

bool seam_is_clean(const Seam& s, bool level_matters) {
    // A step of 0.002 is about -54 dBFS: too small to hear as a click whatever surrounds it; nor is one
    // 34 dB under the sound about the seam (smooth, low sounds have small steps, and the encoder's own
    // error at a stream's ends is of that order).
    const double level = std::pow(10.0, std::max(s.head_db, s.tail_db) / 20.0);
    // The most generous of the three limits counts. With a largest step of 0.004 and a level of
    // 0.5 they are 0.006, 0.002 and 0.01, so a jump up to 0.01 passes.
    if (s.join_step > std::max({1.5 * s.largest_step, 0.002, 0.02 * level})) return false;
    if (!level_matters) return true;
    // With the whole at -18 dB each window needs at least -38 dB. A silent window in an audible
    // sound fails, while an entirely silent sound passes, minus infinity being equal to itself.
    return s.head_db >= s.whole_db - 20 && s.tail_db >= s.whole_db - 20;
}

}  // namespace loudness
