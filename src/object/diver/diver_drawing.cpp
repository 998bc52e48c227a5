// The diver's look: the figure, its animations, shadows, bubbles, blood and splashes, the name above
// it, the camera's zoom and the diving sounds. Nothing here changes a rule of the dive.
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "engine/asset_root.h"
#include "engine/figure.h"
#include "global/global.h"
#include "object/diver/diver.h"
#include "object/diver/diver_look.h"
#include "object/particles.h"

namespace {

using engine::Vec2;

// The first three take turns in the one `audio_diving` player, so each replaces the one before.
// The heal sound has a player of its own and can sound over them.
constexpr const char* kSoundUp = "sound/water/water_up.ogg";
constexpr const char* kSoundDown = "sound/water/water_down.ogg";
constexpr const char* kSoundSwim = "sound/water/water_dunamic.ogg";
constexpr const char* kSoundHeal = "sound/diver/heath_exp.ogg";

// Animation files are read once and shared by every diver.
const engine::AnimationLibrary& library(const char* asset) {
    // A std::map keeps its nodes in place, so a reference handed out earlier stays valid when
    // another asset is added. `std::less<>` lets a lookup by C string run without building a
    // std::string.
    static std::map<std::string, engine::AnimationLibrary, std::less<>> cache;
    auto it = cache.find(asset);
    if (it == cache.end()) {
        std::optional<engine::AnimationLibrary> loaded =
            engine::load_animation_file(engine::asset_path(asset));
        // A file that can't be loaded is stored as an empty library: it is not tried again, and
        // its players simply receive no animations from it.
        it = cache.emplace(asset, loaded ? std::move(*loaded) : engine::AnimationLibrary{}).first;
    }
    return it->second;
}

void add_all(engine::AnimationPlayer& player, const char* asset) {
    for (const auto& [name, animation] : library(asset)) player.add_animation(name, animation);
}

engine::Emitter& add_emitter(engine::Node& parent, const char* name, const char* particles, Vec2 at = {},
                             double rotation = 0.0) {
    auto& e = parent.emplace_child<engine::Emitter>(name);
    load_particles(e, particles);
    // Set after the particle file is loaded, so that a new emitter starts switched off whatever
    // the loading left in the flag.
    e.emitting = false;
    e.position = at;
    e.rotation = rotation;
    return e;
}

}  // namespace

// ---------------------------------------------------------------- the tree of the look

void diver::build_figure(engine::Body& body) {
    // The figure, one line a part; the right half hangs mirrored from its joints.
    engine::Figure figure(body);
    // Texture 1 is only a starting look; `ready()` puts the profile's skin over it through
    // `loadskin()` and `dress()`. Without a profile it stays.
    figure.add(diver_look::figure_parts(), diver_look::figure_texture(1));
    figure.add(diver_look::water_overlays(), diver_look::water_texture(1));
    // `parts_` follows the order of `kParts`, as `shadows_` does, and `place_shadows()` pairs the
    // two by index. A part without a picture leaves an empty handle, which the users of the array
    // skip.
    for (std::size_t i = 0; i < kParts.size(); ++i)
        if (engine::Sprite* s = figure.picture(kParts[i])) parts_[i] = s->handle<engine::Sprite>();
    for (std::size_t i = 0; i < kWaterOverlays.size(); ++i)
        if (engine::Sprite* s = figure.picture(kWaterOverlays[i])) {
            s->tint.a = 0.0f;  // shown by the water animation of the surface
            overlays_[i] = s->handle<engine::Sprite>();
        }

    if (engine::Node2D* head = figure.part("hand"))
        add_emitter(*head, "puzirk", diver_look::kBubbles, {20, 0});
    if (engine::Node2D* l = figure.part("l_kist"))
        add_emitter(*l, "l_water", diver_look::kHandWater, {30, 0});
    // The emitters hang from the joints and so move with the hands. They are found again by name
    // only, so the spelling "r_wate" must stay the same here, in `anim_engine()` and in
    // `effect_control()`.
    if (engine::Node2D* r = figure.part("r_kist")) add_emitter(*r, "r_wate", diver_look::kHandWater, {30, 0});
}

void diver::build_animations(engine::Body& body) {
    auto& anim = body.emplace_child<engine::AnimationPlayer>("Anim");
    add_all(anim, diver_look::kBodyAnimations);
    auto& anim2 = body.emplace_child<engine::AnimationPlayer>("Anim2");
    add_all(anim2, diver_look::kWaterAnimations);
    // The dive splash lasts as long as the water animation that started it.
    anim2.animation_finished.connect(*this, [this](const std::string&) {
        // The call is a toggle, so the test of `emitting` is what makes a finished animation only
        // ever end a splash and never start one.
        if (engine::Emitter* e = emitter("water_diving"); e && e->emitting) effect_control_water_diving();
    });
    anim_ = anim.handle<engine::AnimationPlayer>();
    anim2_ = anim2.handle<engine::AnimationPlayer>();
}

void diver::build_effects(engine::Body& body) {
    auto& particles = body.emplace_child<engine::Node2D>("particles");
    add_emitter(particles, "blood", diver_look::kBlood);
    add_emitter(particles, "water_diving", diver_look::kDiveSplash);
    auto& burst = particles.emplace_child<engine::Node2D>("heath_exp");
    burst.z_index = diver_look::kBurstZ;
    auto& cross = burst.emplace_child<engine::Sprite>("cross", diver_look::kHealRing);
    cross.set_texture_size(diver_look::kHealRingSize);
    cross.visible = false;
    add_emitter(burst, "heath", diver_look::kHealSparks);
    auto& burst_anim = burst.emplace_child<engine::AnimationPlayer>("Anim");
    add_all(burst_anim, diver_look::kBurstAnimations);
    // The sparks stop when the burst has run its course.
    burst_anim.animation_finished.connect(*this,
                                          [this](const std::string&) { set_emitting("heath", false); });
    auto& burst_audio = burst.emplace_child<engine::SoundPlayer>(kSoundHeal);
    burst_audio.set_name("Audio");
    burst_anim_ = burst_anim.handle<engine::AnimationPlayer>();
    burst_audio_ = burst_audio.handle<engine::SoundPlayer>();
}

// The group is a child of the diver object and not of the body, so it does not inherit the body's
// turning; `place_shadows()` places each shadow from its part instead.
void diver::build_shadows() {
    auto& shadows = emplace_child<engine::Node2D>("skelet_shadow");
    shadows.z_index = diver_look::kShadowZ;
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        const engine::FigurePart* fp = diver_look::find_part(kParts[i]);
        auto& s = shadows.emplace_child<engine::Sprite>(kParts[i], diver_look::shadow_texture(1));
        if (fp != nullptr) {
            s.region = fp->region;
            s.centered = false;
            // Puts the joint at the sprite's origin, so that a shadow turns about the same point
            // as its part: a pivot of (12, 40) gives an offset of (-12, -40).
            s.offset = -fp->pivot;
        }
        shadows_[i] = s.handle<engine::Sprite>();
    }
    // `dive()` shows the group under water and hides it at the surface. With shadows switched off,
    // `ready()` removes it altogether.
    shadows.visible = false;
    shadow_group_ = shadows.handle<engine::Node2D>();
}

void diver::build_name() {
    auto& name = emplace_child<engine::Node2D>("name");
    name.z_index = diver_look::kNameZ;
    auto& info = name.emplace_child<engine::Label>("info");
    info.size = diver_look::kNameSize;
    // Half the size back centres the label on its node: a label of 200 by 40 would sit at (-100,
    // -20).
    info.position = diver_look::kNameSize * -0.5;
    info.font_size = diver_look::kNameFontSize;
    info.h_align = engine::HAlign::Center;
    info.v_align = engine::VAlign::Center;
    info.shadow_color = engine::Color{0, 0, 0, 0.7f};
    name_ = name.handle<engine::Node2D>();
    info_ = info.handle<engine::Label>();
}

// Depth first, and later siblings before earlier ones, since the stack is popped from its end. The
// first match ends the search, so a name looked up here should be unique below the body; "Anim",
// for one, occurs twice.
engine::Node2D* diver::part(std::string_view name) const {
    engine::Body* body = skelet_diver();
    if (body == nullptr) return nullptr;
    // Parts, overlays and emitters sit at most a few joints deep: a plain search finds them.
    std::vector<engine::Node*> stack{body};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (n != body && n->name() == name) return n->as_node2d();
        for (const auto& c : n->children()) stack.push_back(c.get());
    }
    return nullptr;
}

engine::Emitter* diver::emitter(std::string_view name) const {
    // A cast of null gives null, so an unknown name and a node that is no emitter end alike, and
    // callers need a single test.
    return dynamic_cast<engine::Emitter*>(part(name));
}

engine::Sprite* diver::shadow_part(std::string_view name) const {
    engine::Node2D* group = skelet_shadow();
    return group ? dynamic_cast<engine::Sprite*>(group->find_child(name)) : nullptr;
}

void diver::set_emitting(std::string_view name, bool on) {
    if (engine::Emitter* e = emitter(name)) e->emitting = on;
}

// ---------------------------------------------------------------- the look

void diver::dress(const std::string& skin) {
    // Skin "3" gives the prefix followed by "3.png". The same text picks the figure, the shadow
    // and the water texture, so a skin needs all three files.
    const std::string figure = kFigurePrefix + skin + ".png";
    const std::string shadow = kShadowPrefix + skin + ".png";
    const std::string water = kWaterPrefix + skin + ".png";
    for (const auto& h : parts_)
        if (engine::Sprite* s = h.get()) s->texture = figure;
    for (const auto& h : shadows_)
        if (engine::Sprite* s = h.get()) s->texture = shadow;
    for (const auto& h : overlays_)
        if (engine::Sprite* s = h.get()) s->texture = water;
}

double diver::name_lift() const {
    // 150 px above the body; a closer view (a zoom below 1) brings it nearer, so that twice as close
    // the name stays clear of the HUD's info line at the top of the screen and of the diver's head.
    const engine::Camera* cam = camera();
    const double z = cam != nullptr ? cam->zoom.y : 1.0;
    // The square root is a middle way: at a zoom of 0.25 the lift is 150 * 0.5 = 75, where plain
    // scaling would leave 37.5. Zooms of 1 and above, and the meaningless ones of zero or below,
    // keep the full 150.
    return z > 0 && z < 1 ? kNameLift * std::sqrt(z) : kNameLift;
}

void diver::zoom_set() {
    engine::Camera* cam = camera();
    Profile* p = profile();
    if (cam == nullptr || p == nullptr) return;
    // A debug zoom above zero replaces the whole product. Otherwise the skin's factor counts,
    // which is why `ready()` calls `loadskin()` first: a profile zoom of 0.8 with a factor of 1.5
    // gives 1.2.
    const double z =
        global.debag_zoom_max > 0 ? global.debag_zoom_max : p->zoom * global.player_add_zoom.value_or(1.0);
    cam->zoom = {z, z};
}

void diver::anim_stat() {
    Profile* p = profile();
    if (p == nullptr) return;
    // Exact comparison works because idling assigns this very constant. `process()` raises the
    // speed after calling this method, so the swimming animation begins one tick after steering
    // does.
    const bool idle = speed == speed_static;
    const char* name;
    double rate = 1.0;
    if (idle) {
        name = p->under_water ? "staticonwater" : "staticoffwater";
    } else if (p->under_water) {
        name = "dunamiconwater";
        // The stroke rate follows the profile's speed, less a fixed amount for each medium: a
        // speed of 5 plays at 4 under water and at 3 at the surface. The skin's speed factor has
        // no part in it.
        rate = p->speed_under_water - 1;
    } else {
        name = "dunamicoffwater";
        rate = p->speed_above_water - 2;
    }
    // Set even when the animation stays the same, so a changed profile speed shows at once, while
    // `anim_engine()` acts only on a new name.
    if (engine::AnimationPlayer* a = anim()) a->speed = rate;
    anim_engine(name, 1);
}

void diver::anim_engine(std::string_view name, int i) {
    Profile* p = profile();
    if (p == nullptr) return;
    if (i == 1) {
        // `anim_stat()` asks on every tick; this return keeps the sound and the hand water below
        // to real changes of animation.
        if (name == p->anim_stat) return;
        if (engine::AnimationPlayer* a = anim()) a->play(name);
        p->anim_stat = std::string(name);
        // The two under-water names ask for no sound, which lets the diving sound begun by
        // `dive()` play to its end.
        if (name == "staticoffwater") audio_diving(0);
        if (name == "dunamicoffwater") audio_diving(3);
        // The hands throw up water only while they stroke at the surface.
        if (name == "dunamicoffwater") {
            effect_control();
        } else {
            set_emitting("l_water", false);
            set_emitting("r_wate", false);
        }
        return;
    }
    if (name == p->anim_stat2) return;
    if (engine::AnimationPlayer* a = anim2()) a->play(name);
    p->anim_stat2 = std::string(name);
    // Toggled only while off, so a second dive during a splash leaves it running. The end of the
    // water animation switches it off.
    if (engine::Emitter* e = emitter("water_diving"); e && !e->emitting) effect_control_water_diving();
}

void diver::audio_diving(int obplay) {
    // With sound off the state is not recorded either, so `i_aud` holds the last state taken up
    // while sound was on. It starts at 0, so a stop asked of a new diver does nothing.
    if (obplay == i_aud || !global.set_sound) return;
    if (engine::SoundPlayer* a = sound()) {
        switch (obplay) {
            case 0:
                a->stop();
                break;
            case 1:
            case 2:
                a->load(obplay == 1 ? kSoundUp : kSoundDown);
                // The same player may still be set to loop from swimming, so the flag has to be
                // cleared for the single sounds.
                a->loop = false;
                a->play();
                break;
            case 3:
                a->load(kSoundSwim);
                a->loop = true;  // strokes go on for as long as the diver swims at the surface
                a->play();
                break;
            default:
                break;
        }
    }
    i_aud = obplay;
}

void diver::effect_control() {
    // Only switching on depends on the setting; `anim_engine()` switches the hand water off
    // regardless.
    if (!global.set_effect) return;
    set_emitting("l_water", true);
    set_emitting("r_wate", true);
}

void diver::effect_control_water_diving() {
    if (!global.set_effect) return;
    // A blind flip: callers must look at `emitting` first, as both the start and the end of the
    // splash do.
    if (engine::Emitter* e = emitter("water_diving")) e->emitting = !e->emitting;
}

void diver::place_shadows() {
    // The parts hang from shared joints and the shadows from one node: each is placed once.
    engine::PlaceMemo places;
    // An empty handle on either side skips the pair. Once `ready()` has removed the shadows, all
    // of them are empty and the loop does nothing, even if the setting is turned on later.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        engine::Sprite* shadow = shadows_[i].get();
        engine::Sprite* part = parts_[i].get();
        if (shadow && part)
            global.shadow_process(*shadow, *part, global.space_sun_pos, {20, 20}, true, places);
    }
}

void diver::_on_GUI_heath_exp() {
    // With effects off the heal sound is left out too, not just the picture and the sparks.
    if (!active_ || !global.set_effect) return;
    set_emitting("heath", true);
    if (engine::AnimationPlayer* a = burst_anim_.get()) {
        a->play("hide");
        a->rewind();  // a second box used during the burst starts it afresh
    }
    if (global.set_sound)
        if (engine::SoundPlayer* s = burst_audio_.get()) s->play();
}
