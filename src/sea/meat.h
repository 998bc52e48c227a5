#pragma once
// Meat the diver drops ("object/item/meat"): it sinks slowly, shrinking and fading, and draws two of the
// sharks within reach, chasing ones too, which leave the diver to eat it; idle sharks farther off smell
// it and come to look about. It is gone when eaten or when its time in the water is up.
#include "engine/handle.h"
#include "engine/inspect.h"
#include "engine/node2d.h"
#include "engine/sprite.h"
#include "global/dive_context.h"

namespace sea {

class Meat : public engine::Node2D, public engine::Inspectable, public DivePart {
  public:
    static constexpr const char* kPrefab = "object/item/meat";
    static constexpr const char* kPicture = "sea/meat/resourse/meat.png";
    static constexpr const char* kScentPicture = "sea/meat/resourse/meat_scent.png";

    Meat();

    /// Eaten or its time up: no shark goes for it any more.
    bool is_gone() const;
    /// The share not yet eaten, 1 to 0.
    double left() const;
    /// Seconds in the water.
    double age() const { return age_; }
    /// A shark at it eats for `seconds`.
    void eat(double seconds);
    /// Sharks on their way to it or eating it; a piece feeds only a few.
    int takers() const { return takers_; }
    void take() { ++takers_; }
    void leave() { takers_ = takers_ > 0 ? takers_ - 1 : 0; }

    void ready() override;
    void process(double delta) override;
    void inspect(nlohmann::ordered_json& fields) const override;

  private:
    void show_state();

    double age_ = 0;
    double eaten_ = 0;  // seconds of one shark eating
    int takers_ = 0;
    engine::Handle<engine::Sprite> picture_;
    engine::Handle<engine::Sprite> scent_;
};

}  // namespace sea
