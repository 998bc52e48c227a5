// The diver's look: skins and their modifiers, the camera zoom, the jointed figure and its strokes, the
// body and water animations and the diving sounds switching once per change, shadows, the health-box
// burst and the name label.
#include "object/diver/diver_look.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "actors_fixture.h"
#include "engine/sound.h"

namespace {

using DiverLook = ActorsTest;

TEST_F(DiverLook, ALookSetsItsThreeTextureFamiliesAndItsModifiers) {
    struct Case {
        const char* what;
        double skin;
        // The number as the file names spell it: a skin of 3.0 must give "3", not "3.0".
        const char* number;
        double heath, rotate, speed, oxy, zoom, hide, attack, good;
    };
    const Case cases[] = {
        {"look 1", 1, "1", 1, 1, 1, 1, 1, 0, 1, 0},
        {"look 3 from the file, a real", 3.0, "3", 0.8, 1.5, 1, 1, 1, 0, 1, 0},
        {"look 5", 5, "5", 0.2, 0.6, 0.8, 0.5, 1, 0, 1, 0},
        {"look 6, hidden and close", 6, "6", 1, 1, 1, 1, 0.5, 1, 1, 0},
        {"look 7, the boat shoots faster", 7, "7", 1, 1, 1, 1, 1, 0, 3, 0},
        {"look 8, a lucky start", 8, "8", 1, 1, 1, 1, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Set before the spawn, because the look is loaded as the diver enters the scene.
        profile().skin = c.skin;
        diver& d = spawn();
        const std::string n = c.number;
        for (const char* part : diver::kParts) {
            auto* sprite = dynamic_cast<engine::Sprite*>(d.part(part));
            ASSERT_NE(sprite, nullptr) << part;
            EXPECT_EQ(sprite->texture, "object/diver/resourse/diver_texture_" + n + ".png")
                << c.what << " " << part;
            EXPECT_EQ(d.shadow_part(part)->texture,
                      "object/diver/resourse/diver_texture_shadow_" + n + ".png")
                << c.what;
        }
        for (const char* overlay : diver::kWaterOverlays)
            EXPECT_EQ(dynamic_cast<engine::Sprite*>(d.part(overlay))->texture,
                      "object/diver/resourse/diver_texture_water_" + n + ".png")
                << c.what << " " << overlay;
        // The modifiers live in global and outlast each diver, so a look has to write all eight.
        // Look 6 follows look 5 here: a heath of 0.2 or an oxy of 0.5 left over from it would show
        // up as a failure.
        EXPECT_EQ(global.player_add_heath, c.heath) << c.what;
        EXPECT_EQ(global.player_add_rotate, c.rotate) << c.what;
        EXPECT_EQ(global.player_add_speed, c.speed) << c.what;
        EXPECT_EQ(global.player_add_oxy, c.oxy) << c.what;
        EXPECT_EQ(global.player_add_zoom, c.zoom) << c.what;
        EXPECT_EQ(global.player_add_hide, c.hide) << c.what;
        EXPECT_EQ(global.player_add_ship_attack, c.attack) << c.what;
        EXPECT_EQ(global.player_add_good_mode, c.good) << c.what;
        // The look's factor multiplies the profile's own zoom, so look 6 halves whatever the
        // player has set.
        EXPECT_DOUBLE_EQ(d.camera()->zoom.x, profile().zoom * c.zoom) << c.what;
        d.queue_free();
        tick();
    }
}

TEST_F(DiverLook, LooksOutsideOneToEightLoadTheirImagesAndKeepTheModifiers) {
    profile().skin = 9;
    diver& first = spawn();
    EXPECT_EQ(first.part("tors") ? dynamic_cast<engine::Sprite*>(first.part("tors"))->texture : "",
              "object/diver/resourse/diver_texture_9.png");
    // The modifiers are optionals and stay empty until one of the looks 1 to 8 writes them, so
    // code that reads them has to cope with no value.
    EXPECT_FALSE(global.player_add_speed.has_value()) << "the first look of the run was none of the eight";
    tick(30);
    // A position that stood still, or one spoiled into NaN by the empty speed modifier, would fail
    // this comparison.
    EXPECT_GT(first.skelet_diver()->global_position().x, Divers::kDiverStart.x) << "it swims all the same";

    first.loadskin(6);
    // 0 and 9 are the neighbours of the range on either side. Both change the textures, while the
    // hide of 1 and the zoom of 0.5 written by look 6 stay as they were.
    first.loadskin(0);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(first.part("l_last"))->texture,
              "object/diver/resourse/diver_texture_0.png");
    EXPECT_EQ(global.player_add_hide, 1) << "look 6's modifiers stay";
    EXPECT_EQ(global.player_add_zoom, 0.5);
    first.loadskin(9);
    EXPECT_EQ(first.shadow_part("hand")->texture, "object/diver/resourse/diver_texture_shadow_9.png");
    EXPECT_EQ(global.player_add_hide, 1);
}

TEST_F(DiverLook, TheDebugZoomWinsOverTheLookAndTheProfile) {
    profile().skin = 6;
    profile().zoom = 1.4;
    diver& d = spawn();
    // 1.4 from the profile times 0.5 from look 6.
    EXPECT_DOUBLE_EQ(d.camera()->zoom.x, 0.7);
    EXPECT_DOUBLE_EQ(d.camera()->zoom.y, 0.7);
    EXPECT_TRUE(d.camera()->is_current());
    global.debag_zoom_max = 2;
    // A new debug zoom is applied by this call. It replaces the product instead of scaling it: 2,
    // not 2 * 0.7 = 1.4.
    d.zoom_set();
    EXPECT_EQ(d.camera()->zoom, Vec2(2, 2));
}

TEST_F(DiverLook, TheBodyAnimationFollowsTheSpeedAndTheWater) {
    // The two speeds are chosen so that each formula gives 1.5: 3.5 - 2 above water and 2.5 - 1
    // below. Mixing them up would give 2.5 or 0.5.
    profile().speed_above_water = 3.5;
    profile().speed_under_water = 2.5;
    diver& d = spawn();
    engine::AnimationPlayer& anim = *d.anim();
    tick();
    EXPECT_EQ(anim.current_animation(), "staticoffwater");
    EXPECT_DOUBLE_EQ(anim.speed, 1);
    press(SDLK_RIGHT);
    // Delivered before the tick, so the steering is in place when the tick picks the animation.
    deliver();
    tick();
    EXPECT_EQ(anim.current_animation(), "dunamicoffwater");
    EXPECT_DOUBLE_EQ(anim.speed, 1.5) << "speed_above_water - 2";
    gui_->water_diving.emit();
    tick(2);
    EXPECT_EQ(anim.current_animation(), "dunamiconwater");
    EXPECT_DOUBLE_EQ(anim.speed, 1.5) << "speed_under_water - 1";
    EXPECT_EQ(profile().anim_stat, "dunamiconwater");
    // The same state tick after tick: the stroke runs on and is never started again.
    double last = anim.position();
    for (int i = 0; i < 20; ++i) {
        tick();
        const double now = anim.position();
        EXPECT_TRUE(now > last || now < 0.1) << "only the loop may take it back to the start";
        last = now;
    }
    release(SDLK_RIGHT);
    deliver();
    tick();
    EXPECT_EQ(anim.current_animation(), "staticonwater");
    EXPECT_DOUBLE_EQ(anim.speed, 1);
}

TEST_F(DiverLook, ArmsAndFinsStrokeWhileSwimming) {
    struct Case {
        const char* what;
        bool under;
    };
    for (const Case c : {Case{"at the surface", false}, Case{"under water", true}}) {
        diver& d = spawn();
        if (c.under) gui_->water_diving.emit();
        press(SDLK_RIGHT);
        deliver();
        // Two ticks first, so the swing is measured within the swimming animation and not across
        // the change to it.
        tick(2);
        // The starting bounds lie far outside a joint's angles in radians, so the first reading
        // replaces all four.
        double arm_lo = 10, arm_hi = -10, fin_lo = 10, fin_hi = -10;
        for (int i = 0; i < 60; ++i) {
            tick();
            arm_lo = std::min(arm_lo, d.part("l_ruka")->rotation);
            arm_hi = std::max(arm_hi, d.part("l_ruka")->rotation);
            fin_lo = std::min(fin_lo, d.part("r_last")->rotation);
            fin_hi = std::max(fin_hi, d.part("r_last")->rotation);
        }
        // The spread between the extremes is compared, not a single pose, so the test doesn't
        // depend on where in the stroke the measuring begins.
        EXPECT_GT(arm_hi - arm_lo, 1.0) << c.what << ": a real arm stroke";
        EXPECT_GT(fin_hi - fin_lo, 0.4) << c.what << ": a real kick";
        release(SDLK_RIGHT);
        d.queue_free();
        tick();
    }
}

TEST_F(DiverLook, TheRightHalfMirrorsTheLeft) {
    diver& d = spawn();
    const engine::Body& body = *d.skelet_diver();
    for (const char* pair : {"kist", "last", "stup"}) {
        // In the body's own frame the result doesn't depend on where the diver is or which way it
        // faces. Mirrored parts share x and have opposite y.
        const Vec2 l = body.to_local(d.part(std::string("l_") + pair)->global_position());
        const Vec2 r = body.to_local(d.part(std::string("r_") + pair)->global_position());
        EXPECT_NEAR(l.x, r.x, 1e-9) << pair;
        EXPECT_NEAR(l.y, -r.y, 1e-9) << pair;
        // Rules out swapped halves, and also both parts lying on the middle line, which the two
        // checks above would accept.
        EXPECT_LT(l.y, 0) << pair << ": the left half lies to the diver's left";
    }
}

TEST_F(DiverLook, TheWaterAnimationIsNotStartedAgainByTheSameName) {
    diver& d = spawn();
    engine::AnimationPlayer& water = *d.anim2();
    tick(40);  // "above_water" has run to its end
    EXPECT_FALSE(water.is_playing());
    auto* overlay = dynamic_cast<engine::Sprite*>(d.part("l_last_water"));
    EXPECT_FLOAT_EQ(overlay->tint.a, 1.0f) << "the surface shows the water over the legs";
    // The same name is refused even though its animation has already ended, so a repeated request
    // doesn't bring the player back to life. The other name, further down, starts at once.
    d.anim_engine("above_water", 2);
    EXPECT_FALSE(water.is_playing());
    d.anim_engine("under_water", 2);
    EXPECT_TRUE(water.is_playing());
    tick(40);
    EXPECT_FLOAT_EQ(overlay->tint.a, 0.0f);
}

// i_aud goes through 2 (diving), 1 (surfacing), 3 (swimming at the surface) and 0 (idle there).
// Going under and coming up change it within the notice itself, swimming and idling only in a
// tick, so the test reads it between the two.
TEST_F(DiverLook, SurfacingWhileMovingSplashesThenSwimsOnTheNextTick) {
    diver& d = spawn();
    gui_->water_diving.emit();
    EXPECT_EQ(d.i_aud, 2);
    EXPECT_EQ(d.sound()->stream(), "sound/water/water_down.ogg");
    press(SDLK_RIGHT);
    deliver();
    tick(3);
    EXPECT_EQ(d.i_aud, 2) << "the under-water stroke leaves the diving sound to run";
    // The key is still held, so the diver surfaces in motion. The splash must be set first and
    // must not be skipped in favour of the swimming sound.
    gui_->water_diving.emit();
    EXPECT_EQ(d.i_aud, 1);
    EXPECT_EQ(d.sound()->stream(), "sound/water/water_up.ogg");
    // Playback is checked only where there is an audio device; the state and the chosen stream are
    // checked everywhere.
    if (engine::audio_available()) {
        EXPECT_TRUE(d.sound()->is_playing());
    }
    tick();
    EXPECT_EQ(d.i_aud, 3);
    EXPECT_EQ(d.sound()->stream(), "sound/water/water_dunamic.ogg");
    if (engine::audio_available()) {
        EXPECT_TRUE(d.sound()->is_playing());
    }
    release(SDLK_RIGHT);
    deliver();
    tick();
    EXPECT_EQ(d.i_aud, 0) << "idle at the surface: silence";
    if (engine::audio_available()) {
        EXPECT_FALSE(d.sound()->is_playing());
    }
}

TEST_F(DiverLook, WithSoundOffNothingPlaysAndTheNextChangeAfterwardsDoes) {
    global.set_sound = false;
    diver& d = spawn();
    gui_->water_diving.emit();
    // The dive itself takes place, but neither the state nor the stream moves on.
    EXPECT_EQ(d.i_aud, 0);
    EXPECT_EQ(d.sound()->stream(), "");
    global.set_sound = true;
    // Switching the sound on plays nothing by itself. This second toggle does, and since the
    // silent dive counted, it is a surfacing with the sound for coming up.
    gui_->water_diving.emit();
    EXPECT_EQ(d.i_aud, 1);
    EXPECT_EQ(d.sound()->stream(), "sound/water/water_up.ogg");
}

TEST_F(DiverLook, TheHealthBoxBurstNeedsEffects) {
    global.set_effect = false;
    diver& d = spawn();
    engine::Emitter& sparks = *d.emitter("heath");
    gui_->heath_exp.emit();
    EXPECT_FALSE(sparks.emitting);
    EXPECT_FALSE(d.part("cross")->visible);
    // The same diver is used on: the setting is read at each burst, not once at the spawn.
    global.set_effect = true;
    gui_->heath_exp.emit();
    EXPECT_TRUE(sparks.emitting);
    // The sparks start within the notice, but the cross becomes visible only with the next tick.
    tick();
    EXPECT_TRUE(d.part("cross")->visible);
    tick(60);
    EXPECT_FALSE(sparks.emitting) << "the sparks stop with the burst";
    EXPECT_FALSE(d.part("cross")->visible);
}

TEST_F(DiverLook, PartShadowsFallAwayFromTheSunAndGoForGoodWhenShadowsAreOff) {
    diver& d = spawn();
    // At the surface the shadow figure is hidden, so the diver has to be under water for the
    // visibility check below.
    gui_->water_diving.emit();
    tick();
    // Placed first in the tick, from the pose the last tick left (the strokes and the move come later).
    const engine::Node2D& part = *d.part("l_kist");
    // Position and angle are copied out before the tick, since part is a reference and the tick
    // moves what it refers to.
    const Vec2 at = part.global_position();
    const double turned = part.global_rotation();
    tick();
    const engine::Sprite& shadow = *d.shadow_part("l_kist");
    const Vec2 toward_sun = (global.space_sun_pos - at).normalized();
    // The unit vector toward the sun, reversed and stretched to 20 px: the shadow keeps that
    // distance wherever the sun stands.
    const Vec2 expected = at - Vec2{20 * toward_sun.x, 20 * toward_sun.y};
    EXPECT_NEAR(shadow.global_position().x, expected.x, 1e-6);
    EXPECT_NEAR(shadow.global_position().y, expected.y, 1e-6);
    EXPECT_NEAR(shadow.global_rotation(), turned, 1e-9);
    EXPECT_EQ(shadow.scale, part.scale);
    EXPECT_TRUE(shadow.visible);
    EXPECT_LT(expected.x, at.x) << "below and to the left, away from the sun";
    EXPECT_GT(expected.y, at.y);

    global.set_shadow = false;
    diver& plain = spawn();
    EXPECT_EQ(plain.skelet_shadow(), nullptr);
    // Diving normally brings the shadow figure into view. Without one it has to work all the same,
    // and must not create one.
    gui_->water_diving.emit();
    tick(3);
    EXPECT_EQ(plain.skelet_shadow(), nullptr);
}

TEST_F(DiverLook, TheNameRidesAboveTheBodyUnturnedAndClearOfTheInfoLineInEveryView) {
    struct Case {
        double zoom;  // the camera's view scale: 0.5 looks twice as close (look 6)
        double lift;
    };
    // Closer views lift the name less, by the square root of the zoom: 150 * sqrt(0.5) is about
    // 106 px. Zooms of 1 and more keep the full 150.
    for (const Case& c : {Case{1, 150}, Case{0.5, 150 * std::sqrt(0.5)}, Case{1.4, 150}}) {
        SCOPED_TRACE(c.zoom);
        // The debug zoom overrides look and profile, so each case gets exactly the scale it names.
        global.debag_zoom_max = c.zoom;
        diver& d = spawn({50, 300});
        EXPECT_EQ(d.name_label()->text, "Marin");
        press(SDLK_DOWN);
        deliver();
        tick(30);
        release(SDLK_DOWN);
        deliver();
        const engine::Body& body = *d.skelet_diver();
        // Makes sure the body has really turned, or the zero rotation of the name below would
        // prove nothing.
        EXPECT_GT(body.rotation, 0.5);
        EXPECT_NEAR(d.name_node()->position.x, body.position.x, 5.0);
        EXPECT_NEAR(d.name_node()->position.y, body.position.y - c.lift, 5.0);
        EXPECT_DOUBLE_EQ(d.name_node()->global_rotation(), 0.0);
        // The camera keeps the diver at the middle of a 720 px high view: the name's top stays below the
        // info line, which ends 60 px from the top.
        const double top = 360 - (c.lift + diver_look::kNameSize.y / 2) / c.zoom;
        EXPECT_GT(top, 60);
    }
    global.debag_zoom_max = 0;
}

}  // namespace
