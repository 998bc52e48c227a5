/*
 * Turns JSON into animations made of tracks with time-sorted keys, and plays them by writing
 * sampled values into the nodes around the player's parent. Playback time moves in one of two
 * ways: process() adds to it each tick, or, for loops that only change how things look, it is
 * worked out from the tree's tick count and posed in before_frame(). settle() picks between the
 * two, and catch_up() stores the time owed by the second. Methods that change what is played
 * therefore call catch_up() first and settle() last. apply() writes the pose and caches the target
 * nodes that may_show() also consults.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/asset_root.h"
#include "engine/canvas.h"
#include "engine/json_file.h"
#include "engine/node2d.h"
#include "engine/report.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace engine {
namespace {

struct PropertyInfo {
    AnimProperty property;
    std::string_view name;
};
// Read in both directions, by property_name() and property_from_name(). A property without a row
// here has an empty name and cannot be used in a file.
constexpr PropertyInfo kProperties[] = {
    {AnimProperty::Position, "position"}, {AnimProperty::Rotation, "rotation"},
    {AnimProperty::Scale, "scale"},       {AnimProperty::Offset, "offset"},
    {AnimProperty::Tint, "tint"},         {AnimProperty::Visible, "visible"},
    {AnimProperty::Region, "region"},     {AnimProperty::ZIndex, "z_index"},
};

template <class T>
T lerp(const T& a, const T& b, double f) {
    return a + (b - a) * f;
}
// Each channel, alpha included, is mixed in double and narrowed to float at the end.
Color lerp(const Color& a, const Color& b, double f) {
    const auto mix = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Values of the same kind that can be blended; the rest step.
std::optional<AnimValue> blend(const AnimValue& a, const AnimValue& b, double f) {
    // Past this check both values hold the same kind, so the std::get calls on b below cannot
    // throw.
    if (a.index() != b.index()) return std::nullopt;
    if (auto* x = std::get_if<double>(&a)) return AnimValue{lerp(*x, std::get<double>(b), f)};
    if (auto* x = std::get_if<Vec2>(&a)) return AnimValue{lerp(*x, std::get<Vec2>(b), f)};
    if (auto* x = std::get_if<Color>(&a)) return AnimValue{lerp(*x, std::get<Color>(b), f)};
    // Booleans and rectangles end up here; sample() then holds the earlier key's value.
    return std::nullopt;
}

// Properties only a picture shows: nothing in the game's rules reads them back.
bool only_seen(AnimProperty p) {
    // settle() relies on this list to let an animation go without ticks, so its nodes may lag
    // behind while out of view. Position, Visible and the others left out keep the animation
    // ticking.
    return p == AnimProperty::Offset || p == AnimProperty::Tint || p == AnimProperty::Region;
}

// ZIndex has to be listed because it is stored as a double and would otherwise blend: with keys 0
// and 10 the node stays at 0 until the second key's time.
bool steps(AnimProperty p) {
    return p == AnimProperty::Visible || p == AnimProperty::Region || p == AnimProperty::ZIndex;
}

// The sane range of each property's numbers in a file. Beyond them lies a typing slip, not a pose: a
// sprite thrown a million pixels away, a turn the floats cannot hold, a draw order out of any layer.
struct Range {
    // Both ends are allowed values.
    double lo;
    double hi;
};
// The limits apply to each number of a value separately, so all four numbers of a region must be
// zero or more.
Range value_range(AnimProperty property) {
    switch (property) {
        case AnimProperty::Position:
        case AnimProperty::Offset:
            return {-kMaxAnimDistance, kMaxAnimDistance};
        case AnimProperty::Scale:
            return {-kMaxAnimScale, kMaxAnimScale};
        case AnimProperty::Rotation:
            return {-kMaxAnimTurn, kMaxAnimTurn};
        case AnimProperty::Tint:
            return {0, 1};
        case AnimProperty::Region:
            return {0, kMaxAnimRegion};
        case AnimProperty::ZIndex:
            return {-kMaxAnimZIndex, kMaxAnimZIndex};
        // Visible holds no number; read_value() tests for a boolean and never consults the range
        // returned for it.
        case AnimProperty::Visible:
            break;
    }
    return {0, 0};
}

// Makes the tail of an error message: a tint channel of 1.5 gives "1.5 is outside 0 to 1", and the
// caller puts the key and field in front.
std::string outside(double d, Range r) {
    std::ostringstream out;
    out << d << " is outside " << r.lo << " to " << r.hi;
    return out.str();
}

// Reads one key's value for a property; nullopt when it has the wrong shape or a number out of its
// range, and `why` says which.
std::optional<AnimValue> read_value(AnimProperty property, const nlohmann::json& v, std::string& why) {
    const Range range = value_range(property);
    const auto number = [&](const nlohmann::json& e) -> std::optional<double> {
        // The type test comes first because get<double>() throws on a string or an object.
        if (!e.is_number() || !std::isfinite(e.get<double>())) {
            why = "is not a finite number";
            return std::nullopt;
        }
        const double d = e.get<double>();
        if (d < range.lo || d > range.hi) {
            why = outside(d, range);
            return std::nullopt;
        }
        return d;
    };
    // Checks the list's length before its elements, then stops at the first bad element, leaving
    // that element's reason in `why`.
    const auto numbers = [&](std::size_t lo, std::size_t hi) -> std::optional<std::vector<double>> {
        if (!v.is_array() || v.size() < lo || v.size() > hi) {
            why = lo == hi
                      ? "is not a list of " + std::to_string(lo) + " numbers"
                      : "is not a list of " + std::to_string(lo) + " to " + std::to_string(hi) + " numbers";
            return std::nullopt;
        }
        std::vector<double> out;
        for (const auto& e : v) {
            const std::optional<double> d = number(e);
            if (!d) return std::nullopt;
            out.push_back(*d);
        }
        return out;
    };
    switch (property) {
        case AnimProperty::Position:
        case AnimProperty::Scale:
        case AnimProperty::Offset:
            if (auto n = numbers(2, 2)) return AnimValue{Vec2{(*n)[0], (*n)[1]}};
            return std::nullopt;
        case AnimProperty::Rotation:
        case AnimProperty::ZIndex:
            // A draw order stays a double here, fractions included; set_property() rounds it when
            // it reaches the node.
            if (auto d = number(v)) return AnimValue{*d};
            return std::nullopt;
        case AnimProperty::Tint:
            // Alpha may be left out: [1, 0.5, 0] is read as that colour with alpha 1.
            if (auto n = numbers(3, 4)) {
                const auto c = [&](std::size_t i) { return static_cast<float>((*n)[i]); };
                return AnimValue{Color{c(0), c(1), c(2), n->size() == 4 ? c(3) : 1.0f}};
            }
            return std::nullopt;
        case AnimProperty::Visible:
            if (v.is_boolean()) return AnimValue{v.get<bool>()};
            why = "is not true or false";
            return std::nullopt;
        case AnimProperty::Region:
            if (auto n = numbers(4, 4)) return AnimValue{Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]}};
            return std::nullopt;
    }
    return std::nullopt;
}

// A value of the wrong kind for its property is ignored, since each get_if then yields null. This
// matters for tracks built in code, because Track::key() does not compare the value's kind with
// the property.
void set_property(Node& node, AnimProperty property, const AnimValue& value) {
    Node2D* n2 = node.as_node2d();
    if (!n2) {
        // The scene tint is a plain node: a storm darkens the world through it.
        if (auto* world = dynamic_cast<WorldTint*>(&node)) {
            if (auto* c = std::get_if<Color>(&value); c && property == AnimProperty::Tint) world->color = *c;
            if (auto* v = std::get_if<bool>(&value); v && property == AnimProperty::Visible)
                world->visible = *v;
        }
        return;
    }
    // Only the sprite's own properties need to know it is one.
    const auto sprite = [n2] { return dynamic_cast<Sprite*>(n2); };
    switch (property) {
        case AnimProperty::Position:
            if (auto* v = std::get_if<Vec2>(&value)) n2->position = *v;
            break;
        case AnimProperty::Rotation:
            if (auto* v = std::get_if<double>(&value)) n2->rotation = *v;
            break;
        case AnimProperty::Scale:
            if (auto* v = std::get_if<Vec2>(&value)) n2->scale = *v;
            break;
        case AnimProperty::Offset:
            // On a node that is not a sprite, an offset track does nothing; region below behaves
            // the same way.
            if (auto* v = std::get_if<Vec2>(&value); v && sprite()) sprite()->offset = *v;
            break;
        case AnimProperty::Tint:
            if (auto* v = std::get_if<Color>(&value)) {
                // Sprite and widget are tested independently, and a 2D node that is neither keeps
                // its look.
                if (auto* sp = sprite()) sp->tint = *v;
                if (auto* w = dynamic_cast<Widget*>(n2)) w->tint = *v;
            }
            break;
        case AnimProperty::Visible:
            if (auto* v = std::get_if<bool>(&value)) n2->visible = *v;
            break;
        case AnimProperty::Region:
            if (auto* v = std::get_if<Rect>(&value); v && sprite()) sprite()->region = *v;
            break;
        case AnimProperty::ZIndex:
            // The finite test is needed because clamp lets NaN through and lround has no
            // meaningful result for it. Halves round away from zero: 2.5 becomes 3 and -2.5
            // becomes -3.
            if (auto* v = std::get_if<double>(&value); v && std::isfinite(*v))
                n2->z_index = static_cast<int>(std::lround(std::clamp(*v, -kMaxAnimZIndex, kMaxAnimZIndex)));
            break;
    }
}

}  // namespace

std::string_view property_name(AnimProperty property) {
    for (const auto& p : kProperties)
        if (p.property == property) return p.name;
    return {};
}

// The match is exact, including case.
std::optional<AnimProperty> property_from_name(std::string_view name) {
    for (const auto& p : kProperties)
        if (p.name == name) return p.property;
    return std::nullopt;
}

// Keeps the keys sorted by time with one key per time, which sample() and fit_length() depend on.
// With keys at 0 and 2, adding one at 1 puts it between them, while adding one at 2 replaces that
// key's value. Returns the track so calls can be chained.
Track& Track::key(double time, AnimValue value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Keyframe& k, double t) { return k.time < t; });
    if (it != keys.end() && it->time == time) {
        it->value = value;
    } else {
        keys.insert(it, Keyframe{time, value});
    }
    return *this;
}

// Gives the value at a time, or nothing for a track without keys, in which case apply() leaves the
// property alone. Numbers blend linearly: with 10 at time 0 and 20 at time 2, time 0.5 gives f =
// 0.25 and the value 12.5.
std::optional<AnimValue> Track::sample(double time) const {
    if (keys.empty()) return std::nullopt;
    // Outside the keys the nearest end value is held. These two returns also guarantee that the
    // search below finds a key that is neither the first nor past the end, so `next - 1` and
    // `*next` are valid.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it is where the step or blend starts.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](double t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    if (steps(property)) return prev->value;
    const double span = next->time - prev->time;
    // The search leaves prev->time <= time < next->time, so f runs from 0 up to but not including
    // 1.
    const double f = span > 0 ? (time - prev->time) / span : 1.0;
    if (auto v = blend(prev->value, next->value, f)) return v;
    return prev->value;
}

// Fill the returned track before adding another one, since growing `tracks` may move its elements
// and leave the reference dangling.
Track& Animation::track(std::string node, AnimProperty property) {
    tracks.push_back(Track{std::move(node), property, {}});
    return tracks.back();
}

// Sets the length to the latest key of all tracks, or 0 without keys, replacing a length set
// earlier. Looking at the last key of each track is enough because keys are sorted.
void Animation::fit_length() {
    double last = 0.0;
    for (const auto& t : tracks)
        if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
    length = last;
}

// All or nothing: the first fault ends the parse with a message naming the place, and no partial
// library is returned. `error` may be null when the caller does not want the message.
std::optional<AnimationLibrary> parse_animations(const nlohmann::json& data, std::string* error) {
    const auto fail = [error](std::string what) -> std::optional<AnimationLibrary> {
        if (error) *error = std::move(what);
        return std::nullopt;
    };
    if (!data.is_object()) return fail("an animation file holds one object of animations by name");
    AnimationLibrary out;
    for (const auto& [name, a] : data.items()) {
        const std::string where = "animation \"" + name + "\"";
        if (!a.is_object()) return fail(where + " is not an object");
        Animation anim;
        if (a.contains("loop")) {
            if (!a["loop"].is_boolean()) return fail(where + ": \"loop\" is not true or false");
            anim.loop = a["loop"].get<bool>();
        }
        if (!a.contains("tracks") || !a["tracks"].is_array()) return fail(where + ": no \"tracks\" list");
        for (const auto& t : a["tracks"]) {
            if (!t.is_object()) return fail(where + ": a track is not an object");
            if (!t.contains("property") || !t["property"].is_string())
                return fail(where + ": a track has no \"property\"");
            const auto prop = property_from_name(t["property"].get<std::string>());
            if (!prop) return fail(where + ": unknown property \"" + t["property"].get<std::string>() + "\"");
            std::string node;
            if (t.contains("node")) {
                if (!t["node"].is_string()) return fail(where + ": a track's \"node\" is not a path");
                node = t["node"].get<std::string>();
            }
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                return fail(where + ": a track has no keys");
            Track& track = anim.track(node, *prop);
            // The track has already been added, so the size is its number counted from 1, as the
            // key numbers are.
            const std::string track_where = where + ", track " + std::to_string(anim.tracks.size()) + " (\"" +
                                            std::string(property_name(*prop)) + "\")";
            std::size_t key_number = 0;
            for (const auto& k : t["keys"]) {
                const std::string key_where = track_where + ", key " + std::to_string(++key_number);
                if (!k.is_object() || !k.contains("time") || !k["time"].is_number() || !k.contains("value"))
                    return fail(key_where + ": a key needs a \"time\" and a \"value\"");
                const double time = k["time"].get<double>();
                if (!std::isfinite(time) || time < 0 || time > kMaxAnimLength)
                    return fail(key_where + ": \"time\" " + outside(time, {0, kMaxAnimLength}));
                std::string why;
                const auto value = read_value(*prop, k["value"], why);
                if (!value) return fail(key_where + ": \"value\" " + why);
                // Keys may stand in any order in the file; when two share a time, the later one in
                // the list wins.
                track.key(time, *value);
            }
        }
        // The fitted length is the default, and an explicit "length" then overrides it. With the
        // last key at 1.0 and a length of 1.5, the last pose is held for 0.5 seconds; a shorter
        // length cuts off the later keys.
        anim.fit_length();
        if (a.contains("length")) {
            if (!a["length"].is_number() || !std::isfinite(a["length"].get<double>()))
                return fail(where + ": \"length\" is not a time");
            if (const double l = a["length"].get<double>(); l < 0 || l > kMaxAnimLength)
                return fail(where + ": \"length\" " + outside(l, {0, kMaxAnimLength}));
            anim.length = a["length"].get<double>();
        }
        out.emplace(name, std::move(anim));
    }
    return out;
}

std::optional<AnimationLibrary> load_animation_file(const std::filesystem::path& file, std::string* error) {
    std::optional<nlohmann::json> data = read_json_file(file, error);
    if (!data) return std::nullopt;
    return parse_animations(*data, error);
}

Animation& AnimationPlayer::add_animation(std::string name, Animation animation) {
    // Elapsed ticks must be counted with the old animation's length before it is replaced.
    catch_up();
    // Replacing an animation under the same name can keep its address and track count, which is
    // what apply() compares, so the cached targets have to be dropped by hand or the new tracks
    // could drive the old nodes.
    targets_for_ = nullptr;
    auto [it, inserted] = animations_.insert_or_assign(std::move(name), std::move(animation));
    (void)inserted;
    settle();
    return it->second;
}

// The file is parsed completely before the player is touched, so a failed load keeps the
// animations it had. A successful one replaces those with the same names and keeps the others.
bool AnimationPlayer::load(std::string_view asset) {
    std::string error;
    auto lib = load_animation_file(asset_path(asset), &error);
    if (!lib) {
        report_once("the animations \"" + std::string(asset) + "\" did not load: " + error);
        return false;
    }
    catch_up();
    targets_for_ = nullptr;
    for (auto& [name, anim] : *lib) animations_.insert_or_assign(name, std::move(anim));
    settle();
    return true;
}

bool AnimationPlayer::has_animation(std::string_view name) const {
    return animations_.find(name) != animations_.end();
}

// The pointer leads into the player's own library; null means there is no such name.
const Animation* AnimationPlayer::animation(std::string_view name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

const Animation* AnimationPlayer::current_animation_data() const {
    return current_data_;
}

// An empty name means the current animation, and an unknown name leaves playback as it was. Asking
// for the animation already playing does not restart it.
void AnimationPlayer::play(std::string_view name) {
    catch_up();
    if (name.empty()) name = current_;
    const Animation* anim = animation(name);
    if (!anim) return;
    if (name == current_) {
        if (playing_) return;
        // One that ran to its end (either way) starts over; one merely stopped resumes.
        const bool at_end = speed >= 0 ? position_ >= anim->length : position_ <= 0.0;
        // Only an animation that does not loop is rewound. With length 2 and speed -1, one that
        // has reached 0 starts again from 2.
        if (at_end && !anim->loop) position_ = speed >= 0 ? 0.0 : anim->length;
    } else {
        current_ = std::string(name);
        current_data_ = anim;
        position_ = speed >= 0 ? 0.0 : anim->length;
    }
    playing_ = true;
    // Poses the nodes at once, so the starting pose does not wait for the next tick or frame.
    apply();
    settle();
}

// The position is kept, so play() with the same name goes on from here. Catching up has to come
// before the flag is cleared, to count the time played so far.
void AnimationPlayer::stop() {
    catch_up();
    playing_ = false;
    settle();
}

// Moves to a time within the animation and poses it at once, whether playing or stopped. Without a
// current animation the position becomes 0.
void AnimationPlayer::seek(double seconds) {
    catch_up();
    const Animation* anim = current_animation_data();
    position_ = anim ? std::clamp(seconds, 0.0, anim->length) : 0.0;
    apply();
}

// While waiting for frames, position_ is only the time at caught_up_at_; the ticks since then are
// added here without being stored. The mark may lie one tick ahead of the tree, so the comparison
// keeps the difference from going below zero.
double AnimationPlayer::position() const {
    if (!waits_for_frames_ || tree() == nullptr || tree()->ticks() <= caught_up_at_) return position_;
    return advanced(position_, static_cast<double>(tree()->ticks() - caught_up_at_));
}

// Does in one step what process() does tick by tick. For a loop of length 2 at speed 1, one
// second's worth of ticks from 1.5 gives 2.5, which wraps to 0.5.
double AnimationPlayer::advanced(double from, double ticks) const {
    const Animation* anim = current_animation_data();
    if (anim == nullptr) return from;
    const double length = anim->length;
    double p = from + ticks * kTickSeconds * speed;
    if (anim->loop) {
        // A loop without length stays at 0, because fmod by zero would give NaN.
        if (!(length > 0)) return 0.0;
        p = std::fmod(p, length);
        // fmod keeps the sign, so playing backwards needs this: -0.5 in a loop of length 2 becomes
        // 1.5.
        if (p < 0) p += length;
        return p;
    }
    return std::clamp(p, 0.0, length);
}

void AnimationPlayer::catch_up() {
    if (!waits_for_frames_ || tree() == nullptr || tree()->ticks() <= caught_up_at_) return;
    // The position must be stored before the mark moves, since position() measures from the old
    // mark.
    position_ = position();
    caught_up_at_ = tree()->ticks();
}

// Chooses how time advances, and must run after a change to the playing state, the animation or
// the tree. It acts only when the choice changes, so the player is not registered for frame work
// twice. An infinite or NaN speed stays with ticks.
void AnimationPlayer::settle() {
    const Animation* anim = current_animation_data();
    SceneTree* t = tree();
    // Waiting for frames is for what nobody but the eye follows: a loop (it never finishes, so no
    // signal is due) of pictures only, in a tree that is drawn.
    const bool wait = playing_ && anim != nullptr && anim->loop && t != nullptr && t->draws_frames() &&
                      std::isfinite(speed) &&
                      std::all_of(anim->tracks.begin(), anim->tracks.end(),
                                  [](const Track& track) { return only_seen(track.property); });
    if (wait && !waits_for_frames_) {
        // If this happens inside process while the tree's count is 100, the mark becomes 101: a
        // count of 101 adds nothing and 102 adds one tick.
        waits_for_frames_ = true;
        // Settled during a tick, the time already stands for the end of that tick.
        caught_up_at_ = t->ticks() + (t->in_process() ? 1 : 0);
        t->add_frame_work(*this);
    } else if (!wait && waits_for_frames_) {
        // Has to come before the flag is cleared, because catch_up() does nothing for a player
        // that is not waiting.
        catch_up();
        waits_for_frames_ = false;
        if (t != nullptr) t->drop_frame_work(*this);
    }
    // Ticks and frame work exclude each other; with both, the same time would be counted twice.
    set_ticking(playing_ && !waits_for_frames_);
}

void AnimationPlayer::on_enter_tree() {
    Node::on_enter_tree();
    // Looks for a screen layer among the ancestors. Nodes under one are not placed by world
    // coordinates, so may_show() must not test them against the visible world. The answer is kept
    // until the player enters a tree again.
    on_screen_layer_ = false;
    for (const Node* n = parent(); n != nullptr && !on_screen_layer_; n = n->parent())
        on_screen_layer_ = dynamic_cast<const ScreenLayer*>(n) != nullptr;
    settle();
}

// The owed time is taken while the tree's tick count can still be read, then the frame work is
// dropped.
void AnimationPlayer::on_exit_tree() {
    catch_up();
    if (waits_for_frames_ && tree() != nullptr) tree()->drop_frame_work(*this);
    waits_for_frames_ = false;
    // Ticking is set directly because settle() could find the tree still attached and register for
    // frames again. A playing animation thus stays marked to run on.
    set_ticking(playing_);
    Node::on_exit_tree();
}

namespace {

// A node's place in the world, with a shortcut through the unturned parents most nodes have (this runs
// for every waiting animation before every frame).
Vec2 world_position(const Node2D& node) {
    // Climbs from the node to its topmost 2D parent. For a node at (10, 0) under an unturned
    // parent at (100, 50) with scale 2, the result is (120, 50).
    Vec2 p = node.position;
    for (const Node2D* up = node.parent_2d(); up != nullptr; up = up->parent_2d()) {
        p = up->rotation == 0.0 ? Vec2{up->position.x + p.x * up->scale.x, up->position.y + p.y * up->scale.y}
                                : up->transform().xform(p);
    }
    return p;
}

}  // namespace

// Tells whether posing could matter for this frame. Every doubt answers true, and one target near
// the view is enough; an animation without tracks has nothing to pose and gives false.
bool AnimationPlayer::may_show(const Rect& visible_world) const {
    const Animation* anim = current_animation_data();
    Node* base = parent();
    if (on_screen_layer_ || anim == nullptr || base == nullptr) return true;
    // Targets are tested by their origin alone, so the margin allows for pictures that reach into
    // view from outside it.
    const Rect near = visible_world.grown(kFrameMargin);
    const bool known =
        targets_for_ == anim && targets_base_ == base->id() && targets_.size() == anim->tracks.size();
    for (std::size_t i = 0; i < anim->tracks.size(); ++i) {
        const Track& track = anim->tracks[i];
        // Cached handles are used only under the same conditions apply() checks. A handle that
        // leads nowhere falls back to the path lookup, and the result is not stored here.
        const Node* target = known ? targets_[i].get() : nullptr;
        if (target == nullptr)
            target = (track.node.empty() || track.node == ".") ? base : base->get_node(track.node);
        // What is not placed in the world (a scene tint, a node not found yet) may show anywhere.
        const Node2D* placed = target != nullptr ? target->as_node2d() : nullptr;
        if (placed == nullptr || near.contains(world_position(*placed))) return true;
    }
    return false;
}

void AnimationPlayer::before_frame(const Rect& visible_world) {
    // Time is brought up to date even when the pose is skipped, so a plant coming into view is
    // posed for the present moment and not for when it was last seen.
    catch_up();
    // Only what the frame may show is posed; the rest keeps its last pose until it is seen.
    if (may_show(visible_world)) apply();
}

void AnimationPlayer::ready() {
    if (!autoplay.empty()) play(autoplay);
}

// Advances by one tick, poses, then reports the end. Reaching an end counts only in the direction
// of play, and a zero-length animation that does not loop finishes on its first forward tick.
void AnimationPlayer::process(double delta) {
    if (!playing_) return;
    const Animation* anim = current_animation_data();
    if (!anim) {
        playing_ = false;
        return;
    }
    const double length = anim->length;
    position_ += delta * speed;
    bool finished = false;
    if (anim->loop) {
        if (length > 0) {
            position_ = std::fmod(position_, length);
            if (position_ < 0) position_ += length;
        } else {
            position_ = 0.0;
        }
    } else if (position_ >= length && speed >= 0) {
        // Sets the time exactly to the end, so the last pose does not depend on how far the tick
        // overshot.
        position_ = length;
        finished = true;
    } else if (position_ <= 0.0 && speed < 0) {
        position_ = 0.0;
        finished = true;
    }
    // The final pose is in place before the signal, so listeners see it.
    apply();
    if (finished) {
        // Cleared before the signal so that a listener can call play() and have it last; settle()
        // afterwards goes by whatever state the listener left.
        playing_ = false;
        animation_finished.emit(current_);
    }
    settle();
}

// Writes the pose for position_. Paths start at the player's parent, and an empty path or "." is
// the parent itself. Tracks run in order, so if two set the same property of one node, the later
// one wins.
void AnimationPlayer::apply() const {
    const Animation* anim = current_animation_data();
    Node* base = parent();
    if (!anim || !base) return;
    // Paths are looked up once and then followed by handle: hundreds of swaying plants each tick.
    if (targets_for_ != anim || targets_base_ != base->id() || targets_.size() != anim->tracks.size()) {
        // The handles fit one animation under one parent only, so a change of either empties them
        // and each path is looked up again.
        targets_.assign(anim->tracks.size(), Handle<Node>{});
        targets_for_ = anim;
        targets_base_ = base->id();
    }
    for (std::size_t i = 0; i < anim->tracks.size(); ++i) {
        const Track& track = anim->tracks[i];
        // Empty when the node was not found before or is gone, so the lookup is tried again at
        // each pose and a node added later is picked up.
        Node* target = targets_[i].get();
        if (!target) {
            target = (track.node.empty() || track.node == ".") ? base : base->get_node(track.node);
            // A missing node skips its own track only; the others are still posed.
            if (!target) continue;
            targets_[i] = target->handle();
        }
        if (auto value = track.sample(position_)) set_property(*target, track.property, *value);
    }
}

}  // namespace engine
