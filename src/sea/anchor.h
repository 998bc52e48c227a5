#pragma once
// An anchor the diver drops ("object/anchor/anchor"): it sinks to the floor, its rope fading into the
// depth, and once it lies there the boat holds at its point (`ship_anchor_position`).
#include "engine/handle.h"
#include "engine/inspect.h"
#include "engine/node2d.h"
#include "engine/sound.h"
#include "engine/sprite.h"

namespace sea {

class Anchor : public engine::Node2D, public engine::Inspectable {
  public:
    static constexpr const char* kPrefab = "object/anchor/anchor";
    static constexpr const char* kPicture = "sea/anchor/resourse/anchor.png";
    static constexpr const char* kRopePicture = "sea/anchor/resourse/anchor_rope.png";
    static constexpr const char* kSound = "sound/shark/anchor.ogg";

    Anchor();

    /// On the floor, holding the boat.
    bool lies() const { return lies_; }

    void process(double delta) override;
    void inspect(nlohmann::ordered_json& fields) const override;

  private:
    void show_state();

    double age_ = 0;
    bool lies_ = false;
    engine::Handle<engine::Sprite> picture_;
    engine::Handle<engine::Sprite> rope_;
    engine::Handle<engine::SoundPlayer> audio_;
};

}  // namespace sea
