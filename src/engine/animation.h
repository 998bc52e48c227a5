#pragma once
// Keyframed animation of node properties, played by an AnimationPlayer node.
//
// Animation files are JSON under the asset root, named "*.anim.json". A file is one object of
// animations by name:
//
//   {
//     "swim": {
//       "length": 0.8,                 seconds; when left out, the time of the last key
//       "loop": true,                  when left out, false
//       "tracks": [
//         {
//           "node": "body/skin",       path from the player's parent ("" or "." is the parent itself)
//           "property": "position",    see below
//           "keys": [ { "time": 0.0, "value": [0, 0] },
//                     { "time": 0.4, "value": [0, -6] } ]
//         }
//       ]
//     }
//   }
//
// Properties and their values:
//   "position", "scale", "offset"    [x, y]              (offset is a sprite's)
//   "rotation"                       radians
//   "tint"                           [r, g, b] or [r, g, b, a], 0 to 1 (sprites, widgets, the scene tint)
//   "visible"                        true / false
//   "region"                         [x, y, w, h] in texture pixels (a sprite's atlas frame)
//   "z_index"                        a whole number
// Numbers outside their sane range are faults: times and lengths 0 to 3600 s, positions and offsets
// within 1e6 px, scales within 1e4, turns within 1e4 rad, tint channels 0 to 1, regions 0 to 16384 px,
// draw orders within 4096.
// Numbers, vectors and colours move linearly between keys; visible, region and z_index step:
// each key holds until the next one. Before the first key the first holds, after the last the last.
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/rect.h"
#include "engine/signal.h"
#include "engine/vec2.h"

namespace engine {

inline constexpr double kMaxAnimLength = 3600;
inline constexpr double kMaxAnimDistance = 1e6;
inline constexpr double kMaxAnimScale = 1e4;
inline constexpr double kMaxAnimTurn = 1e4;
inline constexpr double kMaxAnimRegion = 16384;
inline constexpr double kMaxAnimZIndex = 4096;

enum class AnimProperty { Position, Rotation, Scale, Offset, Tint, Visible, Region, ZIndex };

/// The property's name in animation files ("position", ...), and back; nullopt for unknown names.
std::string_view property_name(AnimProperty property);
std::optional<AnimProperty> property_from_name(std::string_view name);

using AnimValue = std::variant<double, Vec2, Color, bool, Rect>;

struct Keyframe {
    double time = 0.0;
    AnimValue value;
};

/// One property of one node over time.
struct Track {
    std::string node;  // path from the player's parent
    AnimProperty property = AnimProperty::Position;
    std::vector<Keyframe> keys;  // sorted by time

    /// Adds a key, keeping the keys in time order (a key at an existing time replaces it).
    Track& key(double time, AnimValue value);
    /// The value at `time`; nullopt for a track without keys.
    std::optional<AnimValue> sample(double time) const;
};

/// A named animation's data: tracks, length and whether it loops.
struct Animation {
    double length = 0.0;
    bool loop = false;
    std::vector<Track> tracks;

    /// Starts a track; add its keys with Track::key. Grows `length` to the last key when needed is
    /// left to the caller: set `length` explicitly, or call fit_length() when done.
    Track& track(std::string node, AnimProperty property);
    /// Sets the length to the time of the latest key.
    void fit_length();
};

using AnimationLibrary = std::map<std::string, Animation, std::less<>>;

/// Reads a file's JSON (see the top of this header). On a fault: nullopt, and `error` says what.
std::optional<AnimationLibrary> parse_animations(const nlohmann::json& data, std::string* error = nullptr);
std::optional<AnimationLibrary> load_animation_file(const std::filesystem::path& file,
                                                    std::string* error = nullptr);

/// Plays named animations on the nodes around it, advancing with the game's ticks. A stopped player
/// takes no part in ticks. In a tree that a canvas draws, a playing animation that loops and only
/// moves pictures (a sprite's offset, tint or region) waits for the frames instead of ticking: before
/// each frame its time catches up, and its nodes are posed only when they are near what the frame
/// shows (so hundreds of swaying plants cost nothing off screen, or in a headless run between its
/// pictures). Everything a game reads (position(), is_playing(), the finished signal) stays exact;
/// only the unseen pictures lag until they are seen.
class AnimationPlayer : public Node {
  public:
    AnimationPlayer() : Node("AnimationPlayer") {}
    explicit AnimationPlayer(std::string name) : Node(std::move(name)) {}

    Animation& add_animation(std::string name, Animation animation);
    /// Adds every animation of an asset file (such as "object/diver/resourse/diver.anim.json"); false,
    /// adding nothing, when the file is missing or faulty.
    bool load(std::string_view asset);
    bool has_animation(std::string_view name) const;
    const Animation* animation(std::string_view name) const;

    /// Plays `name` (empty: the current animation). Asking again for the animation already playing
    /// changes nothing; a stopped one resumes where it stopped, and one that ran to its end starts over.
    /// Unknown names are ignored.
    void play(std::string_view name = {});
    /// Halts where it is; the nodes keep their pose.
    void stop();
    /// Goes to the start and poses the nodes there, playing or not.
    void rewind() { seek(0.0); }
    void seek(double seconds);

    bool is_playing() const { return playing_; }
    /// The animation last played, empty before any.
    const std::string& current_animation() const { return current_; }
    double position() const;

    /// Playback rate: 2 is twice as fast; a negative rate plays backwards.
    double speed = 1.0;
    /// Played when the player becomes ready, if set.
    std::string autoplay;

    /// A non-looping animation reached its end (it carries the animation's name).
    Signal<std::string> animation_finished;

    void ready() override;
    void process(double delta) override;

  protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void before_frame(const Rect& visible_world) override;

  private:
    void apply() const;
    const Animation* current_animation_data() const;
    /// Chooses between ticking, waiting for frames and (stopped) neither.
    void settle();
    /// Brings the time of a player that waits for frames up to the tree's present tick.
    void catch_up();
    /// The time `ticks` ticks on from `from`, looped or clamped as the animation wants.
    double advanced(double from, double ticks) const;
    /// True when a frame showing `visible_world` may show one of the nodes the animation moves.
    bool may_show(const Rect& visible_world) const;
    /// How far outside the view an animated picture may still show part of itself.
    static constexpr double kFrameMargin = 1024.0;

    AnimationLibrary animations_;
    // The nodes the current animation's tracks reach, found once per animation and parent.
    mutable const Animation* targets_for_ = nullptr;
    mutable NodeId targets_base_{};
    mutable std::vector<Handle<Node>> targets_;
    std::string current_;
    const Animation* current_data_ = nullptr;  // the entry of current_ (map entries stay put)
    double position_ = 0.0;
    bool playing_ = false;
    bool waits_for_frames_ = false;
    bool on_screen_layer_ = false;    // under a ScreenLayer: drawn in screen pixels, always in sight
    std::uint64_t caught_up_at_ = 0;  // the tree's tick count that position_ stands for, while waiting
};

}  // namespace engine
