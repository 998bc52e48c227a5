/*
 * Puts up a warning band on a screen layer of its own and takes it down after a set time. The
 * constructor keeps the count and the seconds, and ready() builds the nodes with the wording from
 * text(). From then on process() runs the time down until the node queues its own removal.
 */
#include "engine/asset_notice.h"

#include "engine/canvas.h"
#include "engine/catalogue.h"
#include "engine/layout.h"
#include "engine/widgets.h"

namespace engine {
namespace {

// Over the scenes' own layers and the pause's.
constexpr int kNoticeLayer = 90;

constexpr const char* kKey = "LC_DAMAGED_FILES";
// A damaged catalogue is one of the files this is about: English then, from here.
constexpr const char* kEnglish =
    "{count} of the game's files are damaged and are not used, so some pictures or sounds are missing. "
    "Installing the game again mends them.";

}  // namespace

AssetNotice::AssetNotice(std::size_t count, double seconds)
    : Node("asset_notice"), count_(count), left_(seconds) {
    pause_mode = PauseMode::process;  // a game paused at once still shows it
}

std::string AssetNotice::text(std::size_t count) {
    std::string t = catalogue().tr(kKey);
    // Getting the key itself back counts as having no translation.
    if (t == kKey) t = kEnglish;
    // 7 is the length of "{count}"; a translation without it is shown unchanged.
    if (const auto at = t.find("{count}"); at != std::string::npos) t.replace(at, 7, std::to_string(count));
    return t;
}

void AssetNotice::ready() {
    auto& layer = emplace_child<ScreenLayer>("layer");
    layer.layer = kNoticeLayer;
    auto& ui = layer.emplace_child<UiRoot>("ui");
    auto& band = ui.emplace_child<Frame>("band");
    band.place({0.5, 0}, {900, 84}, {0, 12});
    band.fill_children = true;
    auto& panel = band.emplace_child<Panel>("panel");
    panel.color = Color::from_rgba8(120, 20, 20, 230);
    panel.border_color = Color::from_rgba8(255, 210, 120);
    panel.border_width = 2;
    auto& inner = panel.emplace_child<Frame>("inner");
    inner.fill(10);
    inner.fill_children = true;
    auto& label = inner.emplace_child<Label>("text", text(count_));
    label.wrap = true;
    label.font_size = 20;
    label.h_align = HAlign::Center;
    label.v_align = VAlign::Center;
}

void AssetNotice::process(double delta) {
    // Time left in seconds: from 12.0, steps of 0.5 end it at the 24th call.
    left_ -= delta;
    if (left_ <= 0) queue_free();
}

}  // namespace engine
