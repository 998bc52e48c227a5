#pragma once
// Sound effects and music on SDL2_mixer. The audio device is opened on first use and once; on a
// machine without one every call here is a silent no-op, so the game simply runs without sound.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/node.h"

struct Mix_Chunk;
// SDL_mixer's own name for its music type, declared as its header does.
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

/// Opens the audio device if that has not been tried yet; true when sound can be heard.
bool audio_available();

/// Stops every sound, frees every loaded sound and closes the device; the next use opens it again.
void close_audio();

/// Holds every sound effect and the music where they are (true), or lets them go on (false). Sounds
/// started while held play normally. Without a device nothing happens.
void pause_all_sound(bool paused);

/// Plays a sound effect to its end with nobody to stop it (a coin picked up by a coin that then
/// removes itself). Silent when the asset or the device is missing.
void play_sound_once(std::string_view asset, double volume = 1.0);

/// Keeps one tune looping on the music channel whatever scenes come and go (the front screens' theme,
/// heard from one screen to the next): starts `asset` unless it is already the tune kept playing, so a
/// new screen does not start it again; "" stops it. A SoundPlayer's music taking the channel ends it.
void keep_music(std::string_view asset, double volume = 1.0);
/// The tune keep_music keeps playing now; "" when none (stopped, or the channel taken by another).
std::string kept_music();

/// How SoundPlayer::is_playing tells that a sound has ended. Real (the default): when the mixer has run
/// out of it. Game: when its length has passed in game time, counted by the player's own ticks, so a run
/// faster than real time (headless, scripted, replayed) sees every sound end on the same tick each time.
enum class SoundClock { Real, Game };
void set_sound_clock(SoundClock clock);
SoundClock sound_clock();

/// Result of checking a sound file for the data check.
enum class SoundCheck { Ok, Broken, Unverified };

/// Decodes the file when the device is open; without one only its container header is checked and
/// a good header counts as Unverified.
SoundCheck check_sound_file(const std::filesystem::path& file);

/// A node that plays one sound asset. Effects are decoded whole and share the mixer's channels;
/// music (`music` set at load) is streamed on the single music channel, one tune at a time.
/// Removing the player stops what it plays.
class SoundPlayer : public Node {
  public:
    SoundPlayer() = default;
    /// Loads `asset` (such as "sound/coin/coin1.ogg") at once.
    explicit SoundPlayer(std::string asset, bool music = false);
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    /// Replaces the sound (stopping the old one); true when the new one is ready to play.
    bool load(std::string asset, bool music = false);
    const std::string& stream() const { return asset_; }
    bool is_music() const { return music_; }
    bool loaded() const;

    /// Starts from the beginning (again, if it was playing).
    void play();
    void stop();
    bool is_playing() const;
    /// The sound's length in seconds; 0 when nothing is loaded.
    double length() const { return length_; }

    /// Counts game time for the game clock (see SoundClock).
    void process(double delta) override;

    /// Repeats until stopped; read when play() starts.
    bool loop = false;
    /// 0 to 1; read when play() starts.
    double volume = 1.0;

  private:
    std::string asset_;
    bool music_ = false;
    std::weak_ptr<Mix_Chunk> chunk_;
    std::weak_ptr<Mix_Music> tune_;
    int channel_ = -1;
    std::uint64_t token_ = 0;
    double length_ = 0.0;
    bool started_ = false;  // play() succeeded and no stop() since
    double played_ = 0.0;   // game seconds since play()

    bool mixer_playing() const;
};

}  // namespace engine
