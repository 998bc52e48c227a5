// AnimationPlayer: keyframes over ticks, looping, speed, stop, rewind, and the JSON files.
#include "engine/animation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/canvas.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "ui_fixtures.h"

using namespace engine;

namespace {

// An actor with a nested sprite and the player beside them: actor/{body/skin, anim}.
struct Rig {
    SceneTree tree;
    // Borrowed pointers to nodes that the tree owns. They hold while the node lives, so a test
    // that frees the skin must not use `skin` afterwards.
    Node2D* actor;
    Sprite* skin;
    AnimationPlayer* anim;

    // The player goes under "actor", beside "body", because track paths start at the player's
    // parent: "body/skin" means actor/body/skin and "." means the actor itself.
    Rig() {
        actor = &tree.root().emplace_child<Node2D>("actor");
        auto& body = actor->emplace_child<Node2D>("body");
        skin = &body.emplace_child<Sprite>("skin");
        anim = &actor->emplace_child<AnimationPlayer>();
    }
    // A tick is 1/60 second, so at speed 1 `slide` moves x by 1 per tick and expected positions
    // can be read off the tick counts.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tree.tick();
    }
};

// Slides the skin from x 0 to x 60 over one second.
Animation slide(bool loop) {
    Animation a;
    a.track("body/skin", AnimProperty::Position).key(0.0, Vec2{0, 0}).key(1.0, Vec2{60, 0});
    a.length = 1.0;
    a.loop = loop;
    return a;
}

// Time moves by speed / 60 per tick. 90 ticks forward are 1.5 seconds, held at 1.0 (x 60) without
// a loop and wrapped to 0.5 (x 30) with one. A negative speed starts from the end: 15 ticks back
// from 1.0 give 0.75 and x 45, and 80 looping ticks give 1.0 - 1.333, wrapped to 0.667 and x 40.
TEST(AnimationPlayer, PlaysOverTicksWithLoopingAndSpeed) {
    struct Case {
        const char* name;
        bool loop;
        double speed;
        int ticks;
        double x;
        bool playing;
        // How many times animation_finished must fire: once when a run without a loop reaches its
        // end, which is time 0 when playing backwards, and not at all when a loop wraps.
        int finished;
    };
    const std::vector<Case> cases = {
        {"half way", false, 1.0, 30, 30.0, true, 0},
        {"ran to its end", false, 1.0, 90, 60.0, false, 1},
        {"looped past its end", true, 1.0, 90, 30.0, true, 0},
        {"twice as fast", false, 2.0, 15, 30.0, true, 0},
        {"half as fast", false, 0.5, 60, 30.0, true, 0},
        {"backwards from the end", false, -1.0, 15, 45.0, true, 0},
        {"backwards to the start", false, -1.0, 70, 0.0, false, 1},
        {"backwards looping", true, -1.0, 80, 40.0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.anim->add_animation("slide", slide(c.loop));
        rig.anim->speed = c.speed;
        int finished = 0;
        // Connected before play() so that no signal is missed. The handler counts into a local by
        // reference, so it must not fire once this pass of the loop is over.
        rig.anim->animation_finished.connect([&](std::string name) {
            EXPECT_EQ(name, "slide");
            ++finished;
        });
        rig.anim->play("slide");
        rig.ticks(c.ticks);
        EXPECT_NEAR(rig.skin->position.x, c.x, 1e-6);
        EXPECT_EQ(rig.anim->is_playing(), c.playing);
        EXPECT_EQ(finished, c.finished);
        // Finishing does not clear the name: the rows that ran to their end still report "slide".
        EXPECT_EQ(rig.anim->current_animation(), "slide");
    }
}

TEST(AnimationPlayer, PlayPosesAtOnceAndStopKeepsThePose) {
    Rig rig;
    // A pose that no key holds, so the (0, 0) below shows that play() applies the first key
    // itself.
    rig.skin->position = {999, 999};
    rig.anim->add_animation("slide", slide(false));
    rig.anim->play("slide");
    EXPECT_EQ(rig.skin->position, (Vec2{0, 0}));  // no tick yet
    rig.ticks(30);
    rig.anim->stop();
    EXPECT_FALSE(rig.anim->is_playing());
    // Ticks after stop() change nothing: time stays at 0.5 and x at 30. The next play() of the
    // same name goes on from there, so 15 more ticks reach 0.75 and x 45.
    rig.ticks(30);
    EXPECT_NEAR(rig.skin->position.x, 30, 1e-6);
    EXPECT_NEAR(rig.anim->position(), 0.5, 1e-9);

    rig.anim->play("slide");  // resumes where it stopped
    rig.ticks(15);
    EXPECT_NEAR(rig.skin->position.x, 45, 1e-6);
}

TEST(AnimationPlayer, AskingAgainForThePlayingAnimationDoesNotRestartIt) {
    Rig rig;
    rig.anim->add_animation("slide", slide(false));
    rig.anim->play("slide");
    // If play() restarted a running animation, each pass would go back to 0 and advance one tick,
    // leaving x at 1 instead of 30.
    for (int i = 0; i < 30; ++i) {
        rig.anim->play("slide");  // what a caller asking every tick does
        rig.tree.tick();
    }
    EXPECT_NEAR(rig.skin->position.x, 30, 1e-6);
}

TEST(AnimationPlayer, RewindGoesBackToTheStartAndAFinishedOneStartsOver) {
    Rig rig;
    rig.anim->add_animation("slide", slide(false));
    rig.anim->play("slide");
    rig.ticks(30);
    rig.anim->stop();
    // Called while stopped, rewind() still has to write the first pose to the skin; resetting the
    // time alone would leave x at 30.
    rig.anim->rewind();
    EXPECT_EQ(rig.skin->position, (Vec2{0, 0}));
    EXPECT_DOUBLE_EQ(rig.anim->position(), 0.0);
    EXPECT_FALSE(rig.anim->is_playing());

    rig.anim->play("slide");
    // The slide lasts 60 ticks, so after 70 it has ended by itself. Playing it again begins at 0,
    // unlike after stop(), which resumes: 6 ticks then give x 6.
    rig.ticks(70);
    ASSERT_FALSE(rig.anim->is_playing());
    rig.anim->play("slide");
    EXPECT_TRUE(rig.anim->is_playing());
    rig.ticks(6);
    EXPECT_NEAR(rig.skin->position.x, 6, 1e-6);
}

TEST(AnimationPlayer, SwitchingAnimationStartsTheNewOneFromItsStart) {
    Rig rig;
    rig.anim->add_animation("slide", slide(true));
    Animation turn;
    turn.track(".", AnimProperty::Rotation).key(0, 0.0).key(2, 2.0);
    turn.fit_length();
    EXPECT_DOUBLE_EQ(turn.length, 2.0);
    rig.anim->add_animation("turn", std::move(turn));
    rig.anim->play("slide");
    rig.ticks(30);
    // The new animation does not inherit the slide's 0.5 seconds: 30 ticks give rotation 0.5,
    // where inherited time would give 1.0. It has no track for the skin, so x keeps its 30.
    rig.anim->play("turn");
    rig.ticks(30);
    EXPECT_NEAR(rig.actor->rotation, 0.5, 1e-9);  // "." is the player's parent
    EXPECT_NEAR(rig.skin->position.x, 30, 1e-6);  // left where the slide was
    EXPECT_EQ(rig.anim->current_animation(), "turn");

    // An unknown name neither stops the running animation nor changes the current one.
    rig.anim->play("no such animation");
    EXPECT_EQ(rig.anim->current_animation(), "turn");
    EXPECT_TRUE(rig.anim->is_playing());
}

TEST(AnimationPlayer, ColoursBlendWhileVisibilityRegionAndOrderStep) {
    Rig rig;
    // Tint, scale and offset blend between keys, while visible, region and z_index hold the
    // earlier key until the next is reached. z_index is keyed with doubles just like a rotation,
    // so the property decides this and not the type of the value.
    Animation a;
    a.track("body/skin", AnimProperty::Tint).key(0, Color{1, 1, 1, 1}).key(1, Color{0, 0, 1, 0});
    a.track("body/skin", AnimProperty::Visible).key(0, true).key(0.5, false);
    a.track("body/skin", AnimProperty::Region).key(0, Rect{0, 0, 32, 32}).key(0.5, Rect{32, 0, 32, 32});
    a.track("body/skin", AnimProperty::ZIndex).key(0, 1.0).key(1, 5.0);
    a.track("body/skin", AnimProperty::Scale).key(0, Vec2{1, 1}).key(1, Vec2{3, 2});
    a.track("body/skin", AnimProperty::Offset).key(0, Vec2{0, 0}).key(1, Vec2{0, -10});
    a.length = 1;
    rig.anim->add_animation("a", std::move(a));
    // play() makes "a" the animation that seek() samples. Seeking then poses the node although the
    // player is stopped and no tick runs.
    rig.anim->play("a");
    rig.anim->stop();

    // A quarter of the way, red going from 1 to 0 is 0.75, scale is 1 + 0.25 * 2 = 1.5 and 1 +
    // 0.25 * 1 = 1.25, and offset y is 0.25 * -10 = -2.5.
    rig.anim->seek(0.25);
    EXPECT_FLOAT_EQ(rig.skin->tint.r, 0.75f);
    EXPECT_FLOAT_EQ(rig.skin->tint.b, 1.0f);
    EXPECT_FLOAT_EQ(rig.skin->tint.a, 0.75f);
    EXPECT_TRUE(rig.skin->visible);
    EXPECT_EQ(rig.skin->region, (Rect{0, 0, 32, 32}));
    EXPECT_EQ(rig.skin->z_index, 1);
    EXPECT_EQ(rig.skin->scale, (Vec2{1.5, 1.25}));
    EXPECT_EQ(rig.skin->offset, (Vec2{0, -2.5}));

    // A key takes effect at exactly its own time, so 0.5 already shows the second visible and
    // region values.
    rig.anim->seek(0.5);
    EXPECT_FALSE(rig.skin->visible);
    EXPECT_EQ(rig.skin->region, (Rect{32, 0, 32, 32}));

    rig.anim->seek(0.99);
    EXPECT_EQ(rig.skin->z_index, 1);  // holds until the next key
    rig.anim->seek(1.0);
    EXPECT_EQ(rig.skin->z_index, 5);
}

TEST(AnimationPlayer, TintReachesWidgetsAndMissingNodesAreSkipped) {
    SceneTree tree;
    auto& panel = tree.root().emplace_child<Panel>("panel");
    auto& label = panel.emplace_child<Label>("caption", "12");
    auto& anim = panel.emplace_child<AnimationPlayer>();
    Animation flash;
    // The track without a matching node comes first, so the caption turns red only if the player
    // skips it and goes on to the next track.
    flash.track("gone/away", AnimProperty::Position).key(0, Vec2{1, 1});
    flash.track("caption", AnimProperty::Tint).key(0, Color{1, 1, 1, 1}).key(1, Color{1, 0, 0, 1});
    flash.length = 1;
    anim.add_animation("flash", std::move(flash));
    anim.play("flash");
    anim.seek(1);
    EXPECT_EQ(label.tint, (Color{1, 0, 0, 1}));
}

TEST(AnimationPlayer, FollowsATargetThatIsReplacedOrAppearsLater) {
    Rig rig;
    rig.anim->add_animation("slide", slide(true));
    rig.anim->play("slide");
    rig.ticks(6);
    Node* body = rig.actor->find_child("body");
    // The removal is queued, so a tick has to pass before a new child takes the name "skin".
    // `rig.skin` must not be used from here on.
    rig.skin->queue_free();
    rig.ticks(1);  // playing on while its target is gone
    auto& fresh = body->emplace_child<Sprite>("skin");
    // The path has to be looked up again after the swap, since a kept pointer would still mean the
    // removed sprite. Time also ran on without a target, so 6 + 1 + 6 = 13 ticks put the new
    // sprite at x 13.
    rig.ticks(6);
    EXPECT_NEAR(fresh.position.x, 13, 1e-6);
}

TEST(AnimationPlayer, AStormDarkensTheSceneTint) {
    SceneTree tree;
    auto& scene = tree.root().emplace_child<Node2D>("Game");
    auto& tint = scene.emplace_child<WorldTint>("Mod");
    auto& anim = scene.emplace_child<AnimationPlayer>("Anim");
    Animation storm;
    // On a WorldTint a Tint track drives `color`, where on a sprite or label it drives `tint`. 60
    // ticks are half of the 2 seconds, so red is midway from 1 to 0.2 at 0.6 and blue midway from
    // 1 to 0.4 at 0.7.
    storm.track("Mod", AnimProperty::Tint).key(0, Color{1, 1, 1, 1}).key(2, Color{0.2f, 0.2f, 0.4f, 1});
    storm.fit_length();
    anim.add_animation("storm", std::move(storm));
    anim.play("storm");
    for (int i = 0; i < 60; ++i) tree.tick();
    EXPECT_NEAR(tint.color.r, 0.6f, 1e-4);
    EXPECT_NEAR(tint.color.b, 0.7f, 1e-4);
}

TEST(Track, SamplesHoldTheEndKeysOutsideTheirSpan) {
    Track t;
    t.property = AnimProperty::Rotation;
    // A track without keys has no value to give, so the optional must be checked before it is
    // used.
    EXPECT_FALSE(t.sample(0).has_value());
    // key() keeps the keys sorted by time with one key per time, leaving (1, 2) and (2, 6). The
    // sample at 1.5 is their midpoint, 4; with the old value at time 2 it would be 3.
    t.key(2.0, 4.0).key(1.0, 2.0);  // out of order on purpose
    t.key(2.0, 6.0);                // replaces the key at 2
    ASSERT_EQ(t.keys.size(), 2u);
    EXPECT_DOUBLE_EQ(std::get<double>(*t.sample(0.0)), 2.0);
    EXPECT_DOUBLE_EQ(std::get<double>(*t.sample(1.5)), 4.0);
    EXPECT_DOUBLE_EQ(std::get<double>(*t.sample(9.0)), 6.0);
}

// --- files ---

constexpr const char* kGoodFile = R"({
  "swim": {
    "loop": true,
    "tracks": [
      { "node": "body/skin", "property": "position",
        "keys": [ { "time": 0, "value": [0, 0] }, { "time": 0.5, "value": [0, -6] } ] },
      { "node": "body/skin", "property": "tint",
        "keys": [ { "time": 0, "value": [1, 1, 1] } ] }
    ]
  },
  "fade": {
    "length": 2,
    "tracks": [ { "property": "visible", "keys": [ { "time": 1, "value": false } ] } ]
  }
})";

TEST(AnimationFile, LoadsEveryAnimationWithItsLengthAndLoop) {
    auto lib = parse_animations(nlohmann::json::parse(kGoodFile));
    ASSERT_TRUE(lib.has_value());
    ASSERT_EQ(lib->size(), 2u);
    // "swim" gives no length, so its latest key time, 0.5, is used, and its three-channel tint
    // gets alpha 1. "fade" gives length 2, which wins over its last key at 1; without a loop flag
    // it does not loop, and without a "node" its path is empty.
    const Animation& swim = lib->at("swim");
    EXPECT_TRUE(swim.loop);
    EXPECT_DOUBLE_EQ(swim.length, 0.5);  // the last key when no length is given
    ASSERT_EQ(swim.tracks.size(), 2u);
    EXPECT_EQ(swim.tracks[0].node, "body/skin");
    EXPECT_EQ(std::get<Vec2>(swim.tracks[0].keys[1].value), (Vec2{0, -6}));
    EXPECT_EQ(std::get<Color>(swim.tracks[1].keys[0].value), (Color{1, 1, 1, 1}));
    const Animation& fade = lib->at("fade");
    EXPECT_FALSE(fade.loop);
    EXPECT_DOUBLE_EQ(fade.length, 2.0);
    EXPECT_EQ(fade.tracks[0].node, "");
}

TEST(AnimationFile, FaultsAreReportedNotGuessed) {
    struct Case {
        const char* name;
        const char* json;
    };
    const std::vector<Case> cases = {
        {"not an object", R"([1, 2])"},
        {"animation not an object", R"({"a": 3})"},
        {"no tracks", R"({"a": {"loop": true}})"},
        {"unknown property",
         R"({"a": {"tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]}})"},
        {"vector given a number",
         R"({"a": {"tracks": [{"property": "position", "keys": [{"time": 0, "value": 1}]}]}})"},
        {"rotation given a vector",
         R"({"a": {"tracks": [{"property": "rotation", "keys": [{"time": 0, "value": [1, 2]}]}]}})"},
        {"tint with two channels",
         R"({"a": {"tracks": [{"property": "tint", "keys": [{"time": 0, "value": [1, 2]}]}]}})"},
        {"visible given a number",
         R"({"a": {"tracks": [{"property": "visible", "keys": [{"time": 0, "value": 1}]}]}})"},
        {"negative region",
         R"({"a": {"tracks": [{"property": "region", "keys": [{"time": 0, "value": [0, 0, -4, 4]}]}]}})"},
        {"negative time",
         R"({"a": {"tracks": [{"property": "rotation", "keys": [{"time": -1, "value": 1}]}]}})"},
        {"key without time", R"({"a": {"tracks": [{"property": "rotation", "keys": [{"value": 1}]}]}})"},
        {"track without keys", R"({"a": {"tracks": [{"property": "rotation", "keys": []}]}})"},
        {"loop not a flag", R"({"a": {"loop": 1, "tracks": []}})"},
        {"negative length", R"({"a": {"length": -2, "tracks": []}})"},
        {"node not a path",
         R"({"a": {"tracks": [{"node": 4, "property": "rotation", "keys": [{"time": 0, "value": 1}]}]}})"},
    };
    // The texts are well-formed JSON, so the refusal has to come from parse_animations() and not
    // from the JSON parser. Kinds are not converted: 1 is no flag for "loop" or "visible".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(parse_animations(nlohmann::json::parse(c.json), &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(AnimationFile, PlayerLoadsFromTheAssetRootAndRefusesBrokenFiles) {
    ui_test::TempDir dir("anim");
    dir.write("object/diver/resourse/diver.anim.json", kGoodFile);
    dir.write("object/diver/resourse/broken.anim.json", R"({"swim": {"tracks": [)");
    // load() takes paths relative to the folder in this variable, so the override must be in place
    // before the first load and last until the final one.
    ui_test::ScopedEnv root("DEEPHAUL_ASSET_DIR", dir.path().string());

    Rig rig;
    EXPECT_FALSE(rig.anim->load("object/diver/resourse/broken.anim.json"));
    EXPECT_FALSE(rig.anim->load("object/diver/resourse/missing.anim.json"));
    // "swim" does occur in the broken text, so this shows that a failed load adds nothing.
    EXPECT_FALSE(rig.anim->has_animation("swim"));
    ASSERT_TRUE(rig.anim->load("object/diver/resourse/diver.anim.json"));
    EXPECT_TRUE(rig.anim->has_animation("swim"));
    EXPECT_TRUE(rig.anim->has_animation("fade"));
    rig.anim->play("swim");
    rig.ticks(15);  // a quarter second into a half-second loop
    EXPECT_NEAR(rig.skin->position.y, -3, 1e-6);
    // Another 30 ticks are one whole loop of 0.5 seconds, so the same pose returns. Without the
    // loop flag y would be held at -6.
    rig.ticks(30);
    EXPECT_NEAR(rig.skin->position.y, -3, 1e-6);
}

TEST(AnimationPlayer, AutoplayStartsWhenReady) {
    SceneTree tree;
    auto& actor = tree.root().emplace_child<Node2D>("actor");
    // Built outside the tree so that the animation and `autoplay` are set before add_child() makes
    // the player ready. No tick runs here, so both the playing state and the pose come from
    // add_child() itself.
    auto anim = std::make_unique<AnimationPlayer>();
    Animation a;
    a.track(".", AnimProperty::Position).key(0, Vec2{5, 5});
    anim->add_animation("idle", std::move(a));
    anim->autoplay = "idle";
    auto& player = actor.add_child(std::move(anim));
    EXPECT_TRUE(player.is_playing());
    EXPECT_EQ(actor.position, (Vec2{5, 5}));
}

}  // namespace
