#include "engine/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics_area.h"
#include "engine/physics_box2d.h"
#include "engine/ray_cast.h"
#include "engine/scene_tree.h"

// Box2D times the parts of every step for its profile (b2World::GetProfile), which nothing here reads;
// Debian's 2.4.1 build reads the clock (gettimeofday) for it well over a hundred times a step. The
// library calls its timer through its own symbol table, so these definitions in our link stand in for
// its own: timers that never read the clock and always tell 0 ms. The physics tests step a world and
// fail should Box2D ever read the clock again (a build that binds its timer to itself, or a timer of
// another name); bench_tick times a timer's use.
#if defined(__linux__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif

namespace engine {

using physics_detail::finite;
using physics_detail::from_b2;
using physics_detail::id_of;
using physics_detail::to_b2;

namespace {

// Where objects lie in the world, exactly as Node2D::global_position and global_rotation tell, with one
// walk up the parents for a run of objects that share a parent (the coins of a sea, the parts of a boat):
// the physics asks for every object's place every tick.
class Placer {
  public:
    struct Place {
        Vec2 position;
        double rotation;
    };
    Place of(const Node2D& node) {
        const Node2D* p = node.parent_2d();
        if (p == nullptr) return {node.position, node.rotation};
        if (p != parent_) {
            parent_ = p;
            // One walk up the parent's chain for its transform and turn.
            const Node2D::GlobalPlace place = p->global_place();
            transform_ = place.transform;
            const Vec2 ps = p->parent_2d() ? place.transform.scale() : p->scale;
            plain_ = ps.x > 0 && ps.y > 0;
            rotation_ = place.rotation;
        }
        const double r = plain_ ? rotation_ + node.rotation : (transform_ * node.transform()).rotation();
        return {transform_.xform(node.position), r};
    }

  private:
    const Node2D* parent_ = nullptr;
    Transform2D transform_;
    double rotation_ = 0.0;
    bool plain_ = true;
};

// Takes a list's entry at `slot` out by moving the last one into its place, and tells the one moved
// where it now stands (through `place`, its slot member): removal in constant time, order aside.
template <class T>
void swap_remove(std::vector<Handle<T>>& list, std::size_t slot, std::size_t T::*place) {
    if (slot >= list.size()) return;
    list[slot] = list.back();
    list.pop_back();
    if (slot < list.size())
        if (T* moved = list[slot].get()) moved->*place = slot;
}

// A notice to game code; one that throws must not leave the world half updated.
template <class S, class A>
void notify(S& signal, A& arg) noexcept {
    try {
        signal.emit(arg);
    } catch (...) {
    }
}

}  // namespace

// Records contact begins and ends during the step (no game code runs inside Box2D), and decides which
// fixture pairs may touch at all.
class PhysicsWorld::Listener final : public b2ContactListener, public b2ContactFilter {
  public:
    explicit Listener(std::vector<ContactEvent>& events) : events_(events) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const b2Filter& fa = a->GetFilterData();
        const b2Filter& fb = b->GetFilterData();
        const bool sa = a->IsSensor(), sb = b->IsSensor();
        if (!sa && !sb) return (fa.maskBits & fb.categoryBits) && (fb.maskBits & fa.categoryBits);
        return sees(a, b) || sees(b, a);
    }

    void BeginContact(b2Contact* c) override {
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        const uint8_t flags = uint8_t((sees(a, b) ? 1 : 0) | (sees(b, a) ? 2 : 0));
        if (!flags) return;
        flags_[c] = flags;
        push(true, flags, a, b);
    }

    void EndContact(b2Contact* c) override {
        auto it = flags_.find(c);
        if (it == flags_.end()) return;
        const uint8_t flags = it->second;
        flags_.erase(it);
        push(false, flags, c->GetFixtureA(), c->GetFixtureB());
    }

  private:
    // An area fixture notices another when its mask meets the other's layer.
    static bool sees(const b2Fixture* area, const b2Fixture* other) {
        return area->IsSensor() && (area->GetFilterData().maskBits & other->GetFilterData().categoryBits);
    }
    void push(bool begin, uint8_t flags, b2Fixture* a, b2Fixture* b) {
        if (flags & 1) events_.push_back({begin, id_of(a), id_of(b), b->IsSensor()});
        if (flags & 2) events_.push_back({begin, id_of(b), id_of(a), a->IsSensor()});
    }

    std::vector<ContactEvent>& events_;
    std::unordered_map<b2Contact*, uint8_t> flags_;  // which sides of a touching pair were told
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))), listener_(std::make_unique<Listener>(events_)) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Objects still registered (their tree is going) forget this world; the b2World frees the bodies.
    for (auto& h : objects_)
        if (CollisionObject* o = h.get()) {
            o->world_ = nullptr;
            o->body_ = nullptr;
        }
    for (auto& h : rays_)
        if (RayCast* r = h.get()) r->world_ = nullptr;
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

void PhysicsWorld::add_object(CollisionObject& obj) {
    if (obj.world_) return;
    changed_ = true;
    b2BodyDef def;
    def.type = b2BodyType(obj.body_type());
    Vec2 gp = obj.global_position();
    double gr = obj.global_rotation();
    if (!finite(gp)) gp = {};  // a broken position must not reach Box2D's tree
    if (!std::isfinite(gr)) gr = 0.0;
    def.position = to_b2(gp);
    def.angle = float(gr);
    def.fixedRotation = true;  // the heading is the node's rotation, never spun by contacts
    def.linearDamping = 0.0f;
    obj.body_id_ = obj.id();
    def.userData.pointer = physics_detail::kIdFitsPointer ? uintptr_t(obj.id().packed())
                                                          : reinterpret_cast<uintptr_t>(&obj.body_id_);
    obj.body_ = world_->CreateBody(&def);
    if (!obj.body_) return;  // a locked world: cannot happen outside callbacks
    obj.world_ = this;
    obj.fixture_scale_ = obj.global_scale();
    obj.moving_body_ = def.type == b2_dynamicBody && !obj.is_sensor();
    obj.synced_position_ = gp;
    obj.synced_rotation_ = gr;
    for (const auto& s : obj.shapes_) obj.create_fixture(s);
    obj.world_slot_ = objects_.size();
    objects_.push_back(obj.handle<CollisionObject>());
    placed_.push_back({&obj, obj.body_, def.type == b2_dynamicBody, obj.moving_body_});
    remember(placed_.back());
    join_chain(placed_.back());
    obj.carried_ = false;
    if (obj.moving_body_) {
        obj.mover_slot_ = movers_.size();
        movers_.push_back(obj.handle<CollisionObject>());
    } else {
        // Ancestors enter the tree first, so a carrier above already has its place in the world.
        for (Node* p = obj.parent(); p; p = p->parent()) {
            if (dynamic_cast<Body*>(p)) {
                obj.carried_ = true;
                obj.carried_slot_ = carried_.size();
                carried_.push_back(obj.handle<CollisionObject>());
                break;
            }
        }
    }
    if (def.type == b2_staticBody) wake_around(obj.body_);
}

void PhysicsWorld::remove_object(CollisionObject& obj, bool report) {
    if (obj.world_ != this) return;
    changed_ = true;
    if (report && !quiet_) report_leaves_of(obj);
    if (obj.body_) world_->DestroyBody(obj.body_);  // outside the step: Box2D's end notices are ignored later
    obj.body_ = nullptr;
    obj.world_ = nullptr;
    // Swap-remove from the object lists; the rows of places stand in the same order as the objects.
    if (obj.world_slot_ < placed_.size()) {
        leave_chain(placed_[obj.world_slot_]);
        placed_[obj.world_slot_] = placed_.back();
        placed_.pop_back();
    }
    swap_remove(objects_, obj.world_slot_, &CollisionObject::world_slot_);
    if (obj.moving_body_) swap_remove(movers_, obj.mover_slot_, &CollisionObject::mover_slot_);
    if (obj.carried_) swap_remove(carried_, obj.carried_slot_, &CollisionObject::carried_slot_);
    obj.carried_ = false;
    if (auto* area = dynamic_cast<Area*>(&obj)) area->overlaps_.clear();
}

void PhysicsWorld::add_ray(RayCast& ray) {
    if (ray.world_) return;
    ray.world_ = this;
    ray.world_slot_ = rays_.size();
    rays_.push_back(ray.handle<RayCast>());
}

void PhysicsWorld::remove_ray(RayCast& ray) {
    if (ray.world_ != this) return;
    ray.world_ = nullptr;
    swap_remove(rays_, ray.world_slot_, &RayCast::world_slot_);
}

void PhysicsWorld::wake_around(b2Body* body) {
    if (!body) return;
    struct Waker : b2QueryCallback {
        const b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody() != self) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    waker.self = body;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&waker, f->GetAABB(i));
}

void PhysicsWorld::report_leaves_of(CollisionObject& obj) {
    const NodeId me = obj.id();
    // Areas that count this object: found through its touching contacts.
    std::vector<NodeId> watchers;
    if (obj.body_) {
        for (b2ContactEdge* e = obj.body_->GetContactList(); e; e = e->next) {
            if (!e->contact->IsTouching()) continue;
            const NodeId other = id_of(e->other);
            if (std::find(watchers.begin(), watchers.end(), other) == watchers.end())
                watchers.push_back(other);
        }
    }
    // Contacts already gone whose end is not yet delivered (shapes cleared this frame) count too.
    for (const ContactEvent& e : events_)
        if (!e.begin && e.other == me &&
            std::find(watchers.begin(), watchers.end(), e.area) == watchers.end())
            watchers.push_back(e.area);
    const bool me_is_area = dynamic_cast<Area*>(&obj) != nullptr;
    for (const NodeId w : watchers) {
        auto* area = dynamic_cast<Area*>(NodeRegistry::find(w));
        if (!area) continue;
        auto it = std::find_if(area->overlaps_.begin(), area->overlaps_.end(),
                               [&](const Area::Overlap& o) { return o.id == me; });
        if (it == area->overlaps_.end()) continue;
        area->overlaps_.erase(it);
        if (me_is_area)
            notify(area->area_exited, static_cast<Area&>(obj));
        else
            notify(area->body_exited, obj);
    }
    if (auto* self = dynamic_cast<Area*>(&obj)) {
        std::vector<Area::Overlap> mine;
        mine.swap(self->overlaps_);
        for (const Area::Overlap& o : mine) {
            Node* n = NodeRegistry::find(o.id);
            if (!n) continue;
            if (o.is_area)
                notify(self->area_exited, *static_cast<Area*>(n));
            else
                notify(self->body_exited, *static_cast<CollisionObject*>(n));
        }
    }
}

// The linked nodes are the object and its parents: alive while it is in the world.
bool PhysicsWorld::unchanged(const Placed& p) {
    const Link& l = p.own;
    const Node2D& n = *l.node;
    if (l.position != n.position || l.rotation != n.rotation || l.scale != n.scale) return false;
    return p.chain == kNoChain || !chain_moved(chains_[p.chain]);
}

// Looked at once a step: a parent that moved moves every object under it, and all of them are placed
// again in that same step, so the chain takes the parents' new places at once.
bool PhysicsWorld::chain_moved(Chain& c) {
    if (c.looked == sync_round_) return c.moved;
    c.looked = sync_round_;
    c.moved = c.fresh || c.links == 0;
    c.fresh = false;
    for (std::size_t i = 0; i < c.links; ++i) {
        Link& l = c.link[i];
        const Node2D& n = *l.node;
        if (l.position != n.position || l.rotation != n.rotation || l.scale != n.scale) {
            c.moved = true;
            l.position = n.position;
            l.rotation = n.rotation;
            l.scale = n.scale;
        }
    }
    return c.moved;
}

void PhysicsWorld::remember(Placed& p) {
    const Node2D* n = p.object;
    p.own = {n, n->position, n->rotation, n->scale};
}

void PhysicsWorld::join_chain(Placed& p) {
    const Node2D* parent = p.object->parent_2d();
    if (parent == nullptr) return;
    auto [it, made] = chain_of_.try_emplace(parent, 0u);
    if (made) {
        std::uint32_t index = 0;
        if (!free_chains_.empty()) {
            index = free_chains_.back();
            free_chains_.pop_back();
            chains_[index] = Chain{};
        } else {
            index = static_cast<std::uint32_t>(chains_.size());
            chains_.emplace_back();
        }
        it->second = index;
        Chain& c = chains_[index];
        c.parent = parent;
        std::size_t i = 0;
        for (const Node2D* n = parent; n != nullptr; n = n->parent_2d(), ++i) {
            if (i == c.link.size()) {
                i = 0;  // too deep to remember
                break;
            }
            c.link[i] = {n, n->position, n->rotation, n->scale};
        }
        c.links = static_cast<std::uint8_t>(i);
    }
    Chain& c = chains_[it->second];
    ++c.users;
    // Its parents may have moved and come back since the others under them were last placed.
    c.fresh = true;
    p.chain = it->second;
}

void PhysicsWorld::leave_chain(const Placed& p) {
    if (p.chain == kNoChain) return;
    Chain& c = chains_[p.chain];
    if (--c.users > 0) return;
    chain_of_.erase(c.parent);
    free_chains_.push_back(p.chain);
}

void PhysicsWorld::sync_to_box2d() {
    Placer placer;
    // The nodes are scattered in memory, so their places are asked for a few rows ahead: the wait for
    // one comes while the rows before it are compared.
    constexpr std::size_t kAhead = 8;
    ++sync_round_;
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        if (i + kAhead < placed_.size()) __builtin_prefetch(&placed_[i + kAhead].own.node->position);
        Placed& placed = placed_[i];
        const bool same = unchanged(placed);
        // Static and at rest: nothing more to look at.
        if (!placed.dynamic && same) continue;
        CollisionObject* o = placed.object;
        b2Body* b = placed.body;
        if (!same) {
            const auto [gp, gr] = placer.of(*o);
            if (!finite(gp) || !std::isfinite(gr))
                continue;  // keep the body where it was rather than poison Box2D
            if (std::abs(gp.x - o->synced_position_.x) > 1e-4 ||
                std::abs(gp.y - o->synced_position_.y) > 1e-4 || std::abs(gr - o->synced_rotation_) > 1e-9) {
                b->SetTransform(to_b2(gp), float(gr));
                changed_ = true;
                o->synced_position_ = gp;
                o->synced_rotation_ = gr;
                if (b->GetType() == b2_staticBody)
                    wake_around(b);
                else
                    b->SetAwake(true);
            }
            remember(placed);
        }
        // Only bodies are moved by velocity; an area goes where its node goes and Box2D never sets it
        // going (its shapes are sensors), so its velocity stays nothing without a look at it.
        if (o->moving_body_) {
            auto* body = static_cast<Body*>(o);
            Vec2 v = body->pending_velocity_;
            body->pending_velocity_ = {};
            if (!finite(v)) v = {};
            hold_still(*body, v == Vec2{});
            const b2Vec2 bv = to_b2(v);
            const b2Vec2 cur = b->GetLinearVelocity();
            if (bv.x != cur.x || bv.y != cur.y) b->SetLinearVelocity(bv);
        }
        // An awake body or area (moving, or woken to notice a change) gives Box2D work.
        if (placed.dynamic && b->IsAwake()) changed_ = true;
    }
}

// Box2D shares a contact's push between both bodies by their masses. A body standing still (an anchored
// boat, a waiting shark) should not be shoved along by whatever swims into it, so for the steps it is
// not moved it weighs a million times its own mass: the mover slides along it as along a wall.
void PhysicsWorld::hold_still(Body& body, bool hold) {
    if (body.holding_ == hold) return;
    body.holding_ = hold;
    changed_ = true;
    b2Body* b = body.body_;
    b->ResetMassData();
    if (!hold) return;
    b2MassData mass;
    b->GetMassData(&mass);
    constexpr float kHeldWeight = 1e6f;
    mass.mass *= kHeldWeight;
    mass.I *= kHeldWeight;
    b->SetMassData(&mass);
}

bool PhysicsWorld::sync_from_box2d() {
    bool awake = false;
    // Areas and static bodies go where their nodes go: only the bodies are read back.
    for (const Handle<CollisionObject>& h : movers_) {
        CollisionObject* o = h.get();
        if (!o || !o->body_) continue;
        auto* body = static_cast<Body*>(o);
        b2Body* b = o->body_;
        if (!b->IsAwake()) {
            body->last_velocity_ = {};
            continue;
        }
        awake = true;
        const Vec2 p = from_b2(b->GetPosition());
        // The body's new place in its parent's space, and where that puts it in the world, from one
        // look at the parent.
        if (const Node2D* parent = body->parent_2d()) {
            const Transform2D pt = parent->global_transform();
            body->position = pt.affine_inverse().xform(p);
            body->synced_position_ = pt.xform(body->position);
        } else {
            body->position = p;
            body->synced_position_ = p;
        }
        if (body->world_slot_ < placed_.size()) remember(placed_[body->world_slot_]);
        body->last_velocity_ = from_b2(b->GetLinearVelocity());
    }
    return awake;
}

bool PhysicsWorld::place_carried() {
    bool moved = false;
    Placer placer;
    for (const Handle<CollisionObject>& h : carried_) {
        CollisionObject* o = h.get();
        if (!o || !o->body_) continue;
        const auto [gp, gr] = placer.of(*o);
        if (!finite(gp) || !std::isfinite(gr)) continue;
        if (std::abs(gp.x - o->synced_position_.x) <= 1e-4 &&
            std::abs(gp.y - o->synced_position_.y) <= 1e-4 && std::abs(gr - o->synced_rotation_) <= 1e-9)
            continue;
        o->body_->SetTransform(to_b2(gp), float(gr));
        o->body_->SetAwake(true);
        o->synced_position_ = gp;
        o->synced_rotation_ = gr;
        if (o->world_slot_ < placed_.size()) remember(placed_[o->world_slot_]);
        moved = true;
    }
    return moved;
}

void PhysicsWorld::deliver_contacts() {
    if (events_.empty()) return;
    delivering_.swap(events_);
    for (const ContactEvent& e : delivering_) {
        auto* area = static_cast<Area*>(NodeRegistry::find(e.area));
        Node* other = NodeRegistry::find(e.other);
        if (!area || !other || !area->world_) continue;  // a side left already; its leave was told then
        auto it = std::find_if(area->overlaps_.begin(), area->overlaps_.end(),
                               [&](const Area::Overlap& o) { return o.id == e.other; });
        if (e.begin) {
            if (it != area->overlaps_.end()) {
                ++it->count;
                continue;
            }
            area->overlaps_.push_back({e.other, 1, e.other_is_area});
            if (e.other_is_area)
                notify(area->area_entered, *static_cast<Area*>(other));
            else
                notify(area->body_entered, *static_cast<CollisionObject*>(other));
        } else {
            if (it == area->overlaps_.end()) continue;
            if (--it->count > 0) continue;
            area->overlaps_.erase(it);
            if (e.other_is_area)
                notify(area->area_exited, *static_cast<Area*>(other));
            else
                notify(area->body_exited, *static_cast<CollisionObject*>(other));
        }
    }
    delivering_.clear();
}

void PhysicsWorld::step() {
    sync_to_box2d();
    // With every body asleep and nothing made, moved or changed since the last step, Box2D's step
    // would only walk its lists to find that nothing happens: a resting world costs nothing.
    if (changed_) {
        world_->Step(float(kTickSeconds), 8, 3);
        changed_ = false;
        ++steps_;
    }
    const bool moved = sync_from_box2d();
    const bool placed = place_carried();
    // Box2D pairs what a step brought together only at its very end and tells of new touches in the next
    // step. Finding those pairs now and updating every contact at the places the bodies reached (what a
    // step of no time would do, without its clocks and its pass over every body) tells what moved into
    // something in this tick, not the next. The manager is the world's own, reached through its accessor.
    if (moved || placed) {
        auto& contacts = const_cast<b2ContactManager&>(world_->GetContactManager());
        contacts.FindNewContacts();
        contacts.Collide();
    }
    update_rays();
    deliver_contacts();
}

}  // namespace engine
