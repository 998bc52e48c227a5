#pragma once
// The yardstick of the tick benchmarks: every body and fixture of a scene's world copied into a raw
// Box2D world of its own and stepped as the engine steps its world.
#include <box2d/box2d.h>

#include <utility>
#include <vector>

#include "engine/scene_tree.h"

namespace bench {

/// Every body and fixture of a scene's world copied into a world of its own. Before each step every
/// moving copy takes the velocity the game gave its original, so the raw world does the same physics
/// work as the game's step and nothing else.
class RawWorld {
  public:
    explicit RawWorld(b2World& source) : world_(b2Vec2(0, 0)), source_(source) { copy(); }

    /// Copies the scene's world again (its bodies come and go during play).
    void copy() {
        for (b2Body* b = world_.GetBodyList(); b != nullptr;) {
            b2Body* next = b->GetNext();
            world_.DestroyBody(b);
            b = next;
        }
        movers_.clear();
        fixtures_ = 0;
        for (b2Body* b = source_.GetBodyList(); b != nullptr; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.fixedRotation = b->IsFixedRotation();
            def.awake = b->IsAwake();
            def.allowSleep = b->IsSleepingAllowed();
            b2Body* copy = world_.CreateBody(&def);
            for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
                ++fixtures_;
            }
            if (b->GetType() != b2_staticBody) movers_.emplace_back(b, copy);
        }
    }

    /// One step of the copy, with this tick's velocities of the originals.
    void step() {
        for (const auto& [original, copy] : movers_) {
            const b2Vec2 v = original->GetLinearVelocity();
            if (v.x != 0 || v.y != 0 || copy->IsAwake()) copy->SetLinearVelocity(v);
        }
        world_.Step(static_cast<float>(engine::kTickSeconds), 8, 3);
    }

    int bodies() const { return world_.GetBodyCount(); }
    int fixtures() const { return fixtures_; }

  private:
    b2World world_;
    b2World& source_;
    std::vector<std::pair<b2Body*, b2Body*>> movers_;
    int fixtures_ = 0;
};

}  // namespace bench
