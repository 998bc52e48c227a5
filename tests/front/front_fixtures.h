#pragma once
// Helpers shared by the front-screen tests: scratch folders, environment overrides, a software canvas,
// and a clean store and input map per test.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/key_bindings.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "engine/ui/ui_fixtures.h"
#include "engine/widgets.h"
#include "global/action_bindings.h"

namespace fronttest {

/// A fresh folder for one test, removed afterwards.
using TempDir = ui_test::TempDir;
/// A canvas drawing into a memory surface through SDL's software renderer.
using SoftwareCanvas = ui_test::SoftwareCanvas;

/// Sets (or with nullopt clears) an environment variable for a scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

/// A 1280x720 screen at the automatic ui scale, and the input map with the navigation actions the
/// widgets use; restored afterwards.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::set_ui_scale(0);
        engine::set_visible_screen_size({1280, 720});
        // The game's keys with the front's actions and pads, as the game starts with them.
        install_default_bindings();
        engine::Input& in = engine::Input::shared();
        bindings::add_front_bindings(in);
        in.release_all();
    }
    void TearDown() override {
        engine::set_ui_scale(0);
        engine::set_visible_screen_size({1280, 720});
        install_default_bindings();
        engine::Input::shared().release_all();
    }
};

/// A press and a release at one point, as a finger or the mouse's left button would make them.
inline void tap(engine::SceneTree& tree, engine::Vec2 at) {
    tree.push_input(engine::InputEvent::touch_press(0, at));
    tree.push_input(engine::InputEvent::touch_release(0, at));
    tree.tick();
}

/// A key pressed and released, ticked.
inline void key(engine::SceneTree& tree, int32_t sym, uint16_t mods = 0) {
    tree.push_input(engine::InputEvent::key_press_with(sym, mods));
    tree.push_input(engine::InputEvent::key_release(sym));
    tree.tick();
}

}  // namespace fronttest

#include "engine/catalogue.h"
#include "engine/storage.h"
#include "front/preferences.h"
#include "global/action_bindings.h"
#include "global/global.h"

namespace fronttest {

/// A fresh store, data folder, device and input map for each test, in English.
class StoreTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        dir_ = std::make_unique<TempDir>("store");
        data_env_.emplace("DEEPHAUL_DATA_DIR", dir_->path().string());
        device_env_.emplace("DEEPHAUL_DEVICE_ID", "front-test-device");
        engine::set_write_fault(engine::WriteFault::none);
        global = Global{};
        engine::catalogue().set_locale("en");
        front::take_default_keys();
        front::preferences() = {};
        front::apply_preferences();
    }
    void TearDown() override {
        engine::set_write_fault(engine::WriteFault::none);
        global = Global{};
        front::preferences() = {};
        engine::set_ui_scale_factor(1.0);
        engine::catalogue().set_locale("en");
        device_env_.reset();
        data_env_.reset();
        dir_.reset();
        UiTest::TearDown();
    }
    const std::filesystem::path& data() const { return dir_->path(); }
    std::filesystem::path file(const std::string& name) const { return dir_->path() / name; }
    static std::optional<std::string> bytes_of(const std::filesystem::path& p) {
        return engine::read_file(p, 1 << 20);
    }

  private:
    std::unique_ptr<TempDir> dir_;
    std::optional<ScopedEnv> data_env_;
    std::optional<ScopedEnv> device_env_;
};

}  // namespace fronttest
