#pragma once
// The yardstick of the tick benchmarks: every body and fixture of a scene's world copied into a raw
// Box2D world of its own and stepped as the engine steps its world.
#include <box2d/box2d.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/scene_tree.h"

namespace bench {

/// Every body and fixture of a scene's world copied into a world of its own. Before each step every
/// copy is moved as the game moved its original since the last step: it takes the velocity the game
/// gave the original, and where the game placed the original (a body that follows its node, such as
/// the diver's areas or the boat's ray, is set where the node went), the copy is placed there too. So
/// the raw world does the same physics work as the game's step and nothing else.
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
            movers_.push_back({b, copy, b->GetPosition(), b->GetAngle()});
        }
    }

    /// One step of the copy, with this tick's velocities and placements of the originals.
    void step() {
        constexpr float dt = static_cast<float>(engine::kTickSeconds);
        for (Mover& m : movers_) {
            const b2Vec2 v = m.original->GetLinearVelocity();
            const b2Vec2 at = m.original->GetPosition();
            const float angle = m.original->GetAngle();
            // What the original went beyond its own velocity since the last look, the game placed it.
            const b2Vec2 placed = at - m.seen - dt * v;
            if (placed.LengthSquared() > 1e-8f || std::abs(angle - m.seen_angle) > 1e-6f) {
                m.copy->SetTransform(at - dt * v, angle);
                if (m.copy->GetType() != b2_staticBody) m.copy->SetAwake(true);
            }
            m.seen = at;
            m.seen_angle = angle;
            if (m.copy->GetType() == b2_staticBody) continue;
            if (v.x != 0 || v.y != 0 || m.copy->IsAwake()) m.copy->SetLinearVelocity(v);
        }
        world_.Step(dt, 8, 3);
    }

    int bodies() const { return world_.GetBodyCount(); }
    int fixtures() const { return fixtures_; }

  private:
    b2World world_;
    b2World& source_;
    struct Mover {
        b2Body* original;
        b2Body* copy;
        b2Vec2 seen;  // where the original was at the last look
        float seen_angle;
    };
    std::vector<Mover> movers_;
    int fixtures_ = 0;
};

}  // namespace bench
