#pragma once
// A net the diver drops ("object/network/network"): it spreads open, hangs in the water for a while and
// kills every shark that swims into it once it has spread; each such kill counts for the player.
#include "engine/handle.h"
#include "engine/inspect.h"
#include "engine/node2d.h"
#include "engine/physics.h"
#include "engine/sound.h"
#include "engine/sprite.h"

namespace sea {

class Net : public engine::Node2D, public engine::Inspectable {
  public:
    static constexpr const char* kPrefab = "object/network/network";
    static constexpr const char* kPicture = "sea/net/resourse/net.png";
    static constexpr const char* kSound = "sound/shark/net.ogg";

    Net();

    /// Spread far enough to catch.
    bool is_open() const;
    double age() const { return age_; }
    /// Sharks it has killed.
    int caught() const { return caught_; }

    void ready() override;
    void process(double delta) override;
    void inspect(nlohmann::ordered_json& fields) const override;

  private:
    void show_state();
    void catch_body(engine::CollisionObject& body);

    double age_ = 0;
    int caught_ = 0;
    bool catching_ = false;
    engine::Handle<engine::Sprite> picture_;
    engine::Handle<engine::Area> area_;
    engine::Handle<engine::SoundPlayer> audio_;
};

}  // namespace sea
