#include "engine/sound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <vector>

#include "engine/asset_list.h"
#include "engine/asset_root.h"
#include "engine/report.h"

namespace engine {
namespace {

// Enough channels that a busy dive (coins, bites, harpoons, the boat) rarely runs out; when it
// does, the newest effect is simply not heard.
constexpr int kChannels = 32;

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

enum class DeviceState { Untried, Open, Missing };

struct Mixer {
    DeviceState state = DeviceState::Untried;
    // Loaded sounds by asset path; a path that failed to load is kept as null so it is not
    // read again every time something asks for it.
    std::map<std::string, std::shared_ptr<Mix_Chunk>, std::less<>> chunks;
    std::map<std::string, std::shared_ptr<Mix_Music>, std::less<>> tunes;
    // Who started each channel last: a player owns a channel only while its token is there, so a
    // channel reused by another sound is not taken for its own.
    std::vector<std::uint64_t> channel_owner;
    std::uint64_t music_owner = 0;
    std::uint64_t next_token = 0;
    // The tune keep_music keeps going, and its token on the music channel.
    std::string kept;
    std::uint64_t kept_token = 0;
};

Mixer& mixer() {
    static Mixer m;
    return m;
}

bool open_device() {
    Mixer& m = mixer();
    if (m.state != DeviceState::Untried) return m.state == DeviceState::Open;
    m.state = DeviceState::Missing;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const int channels = Mix_AllocateChannels(kChannels);
    m.channel_owner.assign(static_cast<std::size_t>(std::max(channels, 0)), 0);
    m.state = DeviceState::Open;
    return true;
}

std::shared_ptr<Mix_Chunk> chunk_for(std::string_view asset) {
    if (!open_device()) return nullptr;
    Mixer& m = mixer();
    if (auto it = m.chunks.find(asset); it != m.chunks.end()) return it->second;
    const std::string file = asset_path(asset).string();
    if (const std::string refused = asset_refusal(file); !refused.empty()) {
        report_once("the sound \"" + std::string(asset) + "\" is not loaded: " + refused);
        m.chunks.emplace(std::string(asset), nullptr);
        return nullptr;
    }
    std::shared_ptr<Mix_Chunk> chunk(Mix_LoadWAV(file.c_str()), ChunkDeleter{});
    if (!chunk.get()) {
        chunk.reset();
        report_once("the sound \"" + std::string(asset) + "\" did not load (" + file +
                    "): " + Mix_GetError());
    }
    m.chunks.emplace(std::string(asset), chunk);
    return chunk;
}

std::shared_ptr<Mix_Music> tune_for(std::string_view asset) {
    if (!open_device()) return nullptr;
    Mixer& m = mixer();
    if (auto it = m.tunes.find(asset); it != m.tunes.end()) return it->second;
    const std::string file = asset_path(asset).string();
    if (const std::string refused = asset_refusal(file); !refused.empty()) {
        report_once("the music \"" + std::string(asset) + "\" is not loaded: " + refused);
        m.tunes.emplace(std::string(asset), nullptr);
        return nullptr;
    }
    std::shared_ptr<Mix_Music> tune(Mix_LoadMUS(file.c_str()), MusicDeleter{});
    if (!tune.get()) {
        tune.reset();
        report_once("the music \"" + std::string(asset) + "\" did not load (" + file +
                    "): " + Mix_GetError());
    }
    m.tunes.emplace(std::string(asset), tune);
    return tune;
}

SoundClock g_clock = SoundClock::Real;

// Seconds of sound in a decoded chunk, at the format the device was opened with.
double chunk_seconds(const Mix_Chunk& chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) == 0 || freq <= 0 || channels <= 0) return 0.0;
    const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    if (bytes <= 0) return 0.0;
    return static_cast<double>(chunk.alen) / (static_cast<double>(freq) * channels * bytes);
}

int mixer_volume(double volume) {
    // Clamped, never negative: adding a half rounds to nearest.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5);
}

// Starts a chunk on a free channel; the channel and its owner's token, or -1 when none is free.
int start_chunk(Mix_Chunk* chunk, bool loop, double volume, std::uint64_t& token) {
    Mixer& m = mixer();
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= m.channel_owner.size()) return -1;
    Mix_Volume(channel, mixer_volume(volume));
    token = ++m.next_token;
    m.channel_owner[static_cast<std::size_t>(channel)] = token;
    return channel;
}

}  // namespace

void set_sound_clock(SoundClock clock) {
    g_clock = clock;
}

SoundClock sound_clock() {
    return g_clock;
}

bool audio_available() {
    return open_device();
}

void close_audio() {
    Mixer& m = mixer();
    if (m.state == DeviceState::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        m.chunks.clear();
        m.tunes.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m.chunks.clear();
    m.tunes.clear();
    m.channel_owner.clear();
    m.music_owner = 0;
    m.kept.clear();
    m.kept_token = 0;
    m.state = DeviceState::Untried;
}

void pause_all_sound(bool paused) {
    if (mixer().state != DeviceState::Open) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void play_sound_once(std::string_view asset, double volume) {
    std::shared_ptr<Mix_Chunk> chunk = chunk_for(asset);
    if (!chunk) return;
    std::uint64_t token = 0;
    start_chunk(chunk.get(), false, volume, token);
}

void keep_music(std::string_view asset, double volume) {
    Mixer& m = mixer();
    const bool keeping = !m.kept.empty() && m.state == DeviceState::Open && m.music_owner == m.kept_token &&
                         Mix_PlayingMusic() != 0;
    if (keeping && m.kept == asset) return;
    if (keeping) {
        Mix_HaltMusic();
        m.music_owner = 0;
    }
    m.kept.clear();
    m.kept_token = 0;
    if (asset.empty()) return;
    std::shared_ptr<Mix_Music> tune = tune_for(asset);
    if (!tune) return;
    Mix_VolumeMusic(mixer_volume(volume));
    if (Mix_PlayMusic(tune.get(), -1) != 0) return;
    m.kept = std::string(asset);
    m.kept_token = m.music_owner = ++m.next_token;
}

std::string kept_music() {
    const Mixer& m = mixer();
    if (m.kept.empty() || m.state != DeviceState::Open || m.music_owner != m.kept_token ||
        Mix_PlayingMusic() == 0)
        return "";
    return m.kept;
}

SoundCheck check_sound_file(const std::filesystem::path& file) {
    if (open_device()) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) return SoundCheck::Broken;
        Mix_FreeChunk(chunk);
        return SoundCheck::Ok;
    }
    // Without a device SDL_mixer decodes nothing: look at the container's signature instead.
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> magic{};
    if (!in.read(magic.data(), magic.size())) return SoundCheck::Broken;
    const std::string_view sig(magic.data(), magic.size());
    if (sig == "OggS" || sig == "RIFF") return SoundCheck::Unverified;
    return SoundCheck::Broken;
}

SoundPlayer::SoundPlayer(std::string asset, bool music) {
    load(std::move(asset), music);
}

SoundPlayer::~SoundPlayer() {
    stop();
}

bool SoundPlayer::load(std::string asset, bool music) {
    stop();
    asset_ = std::move(asset);
    music_ = music;
    chunk_.reset();
    tune_.reset();
    channel_ = -1;
    token_ = 0;
    length_ = 0.0;
    if (music_) {
        std::shared_ptr<Mix_Music> tune = tune_for(asset_);
        if (tune) length_ = std::max(Mix_MusicDuration(tune.get()), 0.0);
        tune_ = tune;
    } else {
        std::shared_ptr<Mix_Chunk> chunk = chunk_for(asset_);
        if (chunk) length_ = chunk_seconds(*chunk);
        chunk_ = chunk;
    }
    return loaded();
}

bool SoundPlayer::loaded() const {
    return music_ ? !tune_.expired() : !chunk_.expired();
}

void SoundPlayer::play() {
    stop();
    Mixer& m = mixer();
    if (m.state != DeviceState::Open) return;
    if (music_) {
        std::shared_ptr<Mix_Music> tune = tune_.lock();
        if (!tune) return;
        Mix_VolumeMusic(mixer_volume(volume));
        if (Mix_PlayMusic(tune.get(), loop ? -1 : 0) != 0) return;
        token_ = ++m.next_token;
        m.music_owner = token_;
    } else {
        std::shared_ptr<Mix_Chunk> chunk = chunk_.lock();
        if (!chunk) return;
        channel_ = start_chunk(chunk.get(), loop, volume, token_);
        // With every channel busy nothing is heard, but on the game clock the sound still runs its
        // course, so what the game sees does not hang on how busy the mixer is.
        if (channel_ < 0) token_ = ++m.next_token;
    }
    started_ = true;
    played_ = 0.0;
}

void SoundPlayer::stop() {
    started_ = false;
    played_ = 0.0;
    if (!mixer_playing()) return;
    if (music_) {
        Mix_HaltMusic();
        mixer().music_owner = 0;
    } else {
        Mix_HaltChannel(channel_);
    }
}

void SoundPlayer::process(double delta) {
    if (started_) played_ += delta;
}

bool SoundPlayer::is_playing() const {
    if (g_clock == SoundClock::Real) return mixer_playing();
    const Mixer& m = mixer();
    if (!started_ || m.state != DeviceState::Open || token_ == 0 || !loaded()) return false;
    if (music_ && m.music_owner != token_) return false;  // another tune took the music channel
    // A tick's worth of slack: ticks add up 1/60 s in floating point.
    return loop || played_ + 1e-9 < length_;
}

bool SoundPlayer::mixer_playing() const {
    const Mixer& m = mixer();
    if (m.state != DeviceState::Open || token_ == 0) return false;
    if (music_) return m.music_owner == token_ && Mix_PlayingMusic() != 0;
    if (channel_ < 0 || static_cast<std::size_t>(channel_) >= m.channel_owner.size()) return false;
    return m.channel_owner[static_cast<std::size_t>(channel_)] == token_ && Mix_Playing(channel_) != 0;
}

}  // namespace engine
