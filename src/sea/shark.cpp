#include "sea/shark.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/prefab.h"
#include "engine/random.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "sea/meat.h"
#include "sea/sea.h"
#include "sea/shark_tuning.h"
#include "sea/sharks.h"

namespace {

using engine::Vec2;
namespace tune = shark_tuning;

constexpr double kTick = 1.0 / 60.0;

// The figure at size 1: the body's picture with the body's centre 20 px ahead of the picture's, the tail
// hung at the body's back end, and a shadow of both in one picture.
constexpr Vec2 kBodySize{150, 72};
constexpr Vec2 kBodyOffset{-20, 0};
constexpr Vec2 kTailJoint{-89, 0};
constexpr Vec2 kTailSize{64, 56};
constexpr Vec2 kTailPivot{60, 28};
constexpr Vec2 kShadowSize{210, 72};
constexpr Vec2 kShadowPictureOffset{-50, 0};

Profile* signed_in() {
    auto it = global.players.find(global.player_name);
    return it != global.players.end() && it->second ? it->second.get() : nullptr;
}

// A point drawn evenly over the disc of radius r about c.
Vec2 in_disc(Vec2 c, double r) {
    const double a = engine::rng().uniform(0, 2 * std::numbers::pi);
    const double d = r * std::sqrt(engine::rng().uniform(0, 1));
    return c + Vec2::from_angle(a) * d;
}

double dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// The day being played: from kStrikeFromDay on sharks come up at a surfaced diver.
bool late_day() {
    return global.sp_day_change >= tune::kStrikeFromDay;
}

// The day's calm after a chase, and its chase time in ticks.
double calm_seconds() {
    return tune::kDayCalmSeconds[tune::day_slot(global.sp_day_change)];
}
int chase_ticks() {
    return std::max(1, static_cast<int>(global.shark_engry_time_max *
                                        tune::kDayChaseShare[tune::day_slot(global.sp_day_change)]));
}

}  // namespace

Shark::Shark(std::string name, double size) : size_(std::clamp(size, 0.3, 3.0)) {
    set_name(std::move(name));
    kind = "shark";
    add_circle(tune::kBodyRadius * size_);
    set_collision_layer(layers::bit(layers::kShark));
    // It slides along stones and wrecks; other sharks, the diver and the boat it swims through.
    set_collision_mask(layers::bit(layers::kFloor));
    z_index = sea::kSharkZ;

    auto& figure = emplace_child<engine::Node2D>("figure");
    figure.scale = {size_, size_};
    auto& body = figure.emplace_child<engine::Sprite>("body", kBodyPicture);
    body.set_texture_size(kBodySize);
    body.offset = kBodyOffset;
    auto& tail = figure.emplace_child<engine::Node2D>("tail");
    tail.position = kTailJoint;
    tail.z_index = -1;  // beneath the body where they meet
    auto& fin = tail.emplace_child<engine::Sprite>("fin", kTailPicture);
    fin.set_texture_size(kTailSize);
    fin.centered = false;
    fin.offset = -kTailPivot;
    figure_ = figure.handle<engine::Node2D>();
    tail_ = tail.handle<engine::Node2D>();

    auto& shadow = emplace_child<engine::Sprite>("shadow", kShadowPicture);
    shadow.set_texture_size(kShadowSize);
    shadow.offset = kShadowPictureOffset;
    shadow.scale = {size_, size_};
    shadow.z_index = sea::kSharkShadowZ - sea::kSharkZ;  // on the floor, beneath the seaweed's tops
    shadow.visible = false;
    shadow_ = shadow.handle<engine::Sprite>();

    // Not all at the same beat (a look only).
    tail_phase_ = engine::looks_rng().uniform(0, 2 * std::numbers::pi);
    timer_ = engine::rng().uniform(global.shark_rand_time1, global.shark_rand_time2);
}

void Shark::set_home(Vec2 home, bool guard, double guard_radius) {
    home_ = home;
    guard_ = guard;
    guard_radius_ = guard ? std::max(0.0, guard_radius) : 0.0;
    target_ = home;
}

const char* Shark::state_name(State s) {
    switch (s) {
        case State::rest:
            return "rest";
        case State::patrol:
            return "patrol";
        case State::home:
            return "home";
        case State::chase:
            return "chase";
        case State::recoil:
            return "recoil";
        case State::bait:
            return "bait";
        case State::lurk:
            return "lurk";
        case State::swim_off:
            return "swim_off";
    }
    return "?";
}

// ---------------------------------------------------------------- a tick

void Shark::step(const SeaView& view) {
    if (dead_) return;
    // Where it is for the whole tick: it moves only in the physics step.
    at_ = view.parent ? view.parent->transform.xform(position) : global_position();
    // Only sharks with nothing to do with the diver may go far: a chase or meat keeps one near.
    const bool busy = is_chasing() || state_ == State::bait || state_ == State::lurk;
    const double far2 = view.far_distance * view.far_distance;
    const bool far = !busy && (at_ - view.player).length_squared() > far2;
    if (far != far_) {
        far_ = far;
        far_travel_ = 0;
        if (far)
            if (engine::Sprite* s = shadow_.get()) s->visible = false;
    }
    if (far) {
        if ((view.tick + view.index) % tune::kFarStride == 0) far_step(view);
        return;
    }
    near_step(view);
}

void Shark::near_step(const SeaView& view) {
    if (calm_ > 0) calm_ -= kTick;
    if (linger_ > 0) linger_ -= kTick;
    eating_ = false;
    double speed = 0;  // for the tail's beat
    // A shark that is not hunting never swims through the diver: one touched all the same (the diver
    // ran into it) swims off as after a bite, and one this close shows on the badge.
    near_diver_ = false;
    if (const sea::DiverView* d = view.diver; d != nullptr && !is_chasing()) {
        const double dist = at_.distance_to(d->position), edge = tune::kBodyRadius * size_;
        if (state_ != State::swim_off && dist < edge + tune::kBiteReach)
            swim_off(d->position, state_ == State::lurk || state_ == State::bait ? state_ : State::home);
        near_diver_ = dist < edge + tune::kWarnGap;
    }
    if (state_ != State::bait)
        if (sea::Meat* meat = find_bait(view)) {
            if (is_chasing()) end_chase(ChaseEnd::meat);
            state_ = State::bait;
            bait_ = meat->handle<sea::Meat>();
            fed_at_ = meat->global_position();  // meat lies where it was dropped
            meat->take();
        }
    // Idle sharks farther off smell it and come to look about.
    if (!guard_ && linger_ <= 0 &&
        (state_ == State::rest || state_ == State::patrol || state_ == State::home))
        if (const sea::Meat* meat = smell_bait(view)) linger_about(meat->global_position(), view);

    switch (state_) {
        case State::rest:
            timer_ -= kTick;
            if (notices(view)) {
                start_chase();
            } else if (view.diver != nullptr && notices_at_surface(view)) {
                lurk(view.diver->position);
            } else if (timer_ <= 0) {
                patrol(engine::rng().uniform(global.shark_rand_time3, global.shark_rand_time4), &view);
            }
            break;
        case State::patrol:
            if (notices(view)) {
                start_chase();
                break;
            }
            if (view.diver != nullptr && notices_at_surface(view)) {
                lurk(view.diver->position);
                break;
            }
            timer_ -= kTick;
            // A point reached, or one it cannot get to for a stone or a hull in the way: the next one.
            if (at_.distance_to(target_) < tune::kArrived || held_up(global.shark_speed_static) ||
                (view.diver &&
                 target_.distance_to(view.diver->position) < tune::kBodyRadius * size_ + tune::kClearance))
                target_ = patrol_point(&view);
            {
                const Vec2 to = clear_of_diver(target_, view);
                speed = dodging_ ? global.shark_speed_dunamic : global.shark_speed_static;
                steer(to, speed, dodging_ ? 2 * global.shark_angle : global.shark_angle);
            }
            if (timer_ <= 0) rest(engine::rng().uniform(global.shark_rand_time1, global.shark_rand_time2));
            break;
        case State::home:
            if (notices(view)) {
                start_chase();
                break;
            }
            if (view.diver != nullptr && notices_at_surface(view)) {
                lurk(view.diver->position);
                break;
            }
            {
                const Vec2 to = clear_of_diver(home_, view);
                speed = dodging_ ? global.shark_speed_dunamic : global.shark_speed_static;
                steer(to, speed, dodging_ ? 2 * global.shark_angle : global.shark_angle);
            }
            if (at_.distance_to(home_) < 3 * tune::kArrived || held_up(speed))
                rest(engine::rng().uniform(global.shark_rand_time1, global.shark_rand_time2));
            break;
        case State::chase: {
            if (!chase_goes_on(view) || view.diver == nullptr) break;
            const Vec2 at = at_;
            const Vec2 diver = view.diver->position;
            if (at.distance_to(diver) < tune::kBodyRadius * size_ + tune::kBiteReach) {
                // A bite: snap away, off to one side, and come back when the swing is over.
                target_ = away_from(diver, tune::kRecoilAside);
                recoil_ = tune::kRecoilTicks;
                state_ = State::recoil;
                speed = global.shark_speed_dunamic * tune::kRecoilSpeedShare;
                steer(target_, speed, tune::kRecoilTurn);
            } else {
                speed = global.shark_speed_dunamic;
                steer(diver, speed, global.shark_angle);
            }
            break;
        }
        case State::recoil:
            if (!chase_goes_on(view) || view.diver == nullptr) break;
            speed = global.shark_speed_dunamic * tune::kRecoilSpeedShare;
            steer(target_, speed, tune::kRecoilTurn);
            if (--recoil_ <= 0) {
                // After a run at a surfaced diver it circles again; otherwise it turns to chase.
                if (strike_ && !view.diver->under_water) {
                    lurk_again();
                } else {
                    state_ = State::chase;
                }
            }
            break;
        case State::swim_off:
            speed = global.shark_speed_dunamic * tune::kRecoilSpeedShare;
            steer(target_, speed, tune::kRecoilTurn);
            if (--recoil_ <= 0) {
                state_ = after_swim_off_;
                if (state_ == State::lurk && (view.diver == nullptr || view.diver->under_water))
                    state_ = State::home;
            }
            break;
        case State::lurk: {
            const sea::DiverView* d = view.diver;
            if (d == nullptr || (guard_ && d->position.distance_to(home_) > guard_radius_)) {
                state_ = State::home;
                break;
            }
            if (d->under_water) {
                // Down again: straight back into the chase if it is near, else it lost the diver.
                const double reach = std::max(view.see_radius, 1.5 * tune::kLurkRadius);
                if (view.hunting && at_.distance_to(d->position) <= reach) {
                    start_chase();
                } else {
                    state_ = State::home;
                }
                break;
            }
            lurk_spot_ = d->position;
            lurk_ -= kTick;
            if (lurk_ <= 0) {
                state_ = State::home;
                calm_ = calm_seconds();  // tired of waiting: it swims home first
                break;
            }
            // On the later days it comes up at the diver now and then.
            if (late_day() && view.hunting && (strike_wait_ -= kTick) <= 0) {
                start_chase();
                strike_ = true;
                anger_ = tune::kStrikeTicks;
                speed = global.shark_speed_dunamic;
                steer(d->position, speed, global.shark_angle);
                break;
            }
            // Round and round beneath the diver, a little ahead of where it is on the circle.
            const Vec2 off = at_ - lurk_spot_;
            const double a = off.length_squared() > 1e-9 ? off.angle() : rotation;
            const Vec2 to =
                clear_of_diver(lurk_spot_ + Vec2::from_angle(a + tune::kLurkLead) * tune::kLurkRadius, view);
            speed = dodging_ ? global.shark_speed_dunamic : global.shark_speed_static;
            steer(to, speed, 2 * global.shark_angle);
            break;
        }
        case State::bait: {
            sea::Meat* meat = bait_.get();
            if (meat == nullptr || meat->is_gone()) {
                bait_.reset();
                calm_ = calm_seconds();  // fed: it leaves the diver alone for a while
                if (guard_) {
                    state_ = State::home;
                } else {
                    // ... and then stays about the spot, where the diver who fed it may still be.
                    linger_about(fed_at_, view);
                }
                break;
            }
            // It eats from the side away from the diver, so that meat dropped before the diver does not
            // bring the sharks onto it.
            const Vec2 at = meat->global_position();
            Vec2 side = view.diver ? (at - view.diver->position).normalized() : Vec2{};
            const Vec2 spot = at + side * tune::kMeatEatSide;
            eating_ = at_.distance_to(spot) <= tune::kMeatEatDistance;
            if (eating_) meat->eat(kTick);
            speed = eating_ ? 0.4 : global.shark_speed_dunamic;  // worrying at it, or on its way
            // The spot lies beyond the meat from the diver: its own way keeps it off the diver.
            steer(spot, speed, 2 * global.shark_angle);
            break;
        }
    }
    beat_tail(speed, kTick);
    place_shadow(view);
}

void Shark::far_step(const SeaView& view) {
    eating_ = false;
    const double seconds = tune::kFarStride * kTick;
    if (calm_ > 0) calm_ -= seconds;
    if (linger_ > 0) linger_ -= seconds;
    switch (state_) {
        case State::rest:
            timer_ -= seconds;
            if (timer_ <= 0)
                patrol(engine::rng().uniform(global.shark_rand_time3, global.shark_rand_time4), &view);
            break;
        case State::patrol:
            timer_ -= seconds;
            if (glide(target_, global.shark_speed_static, seconds)) target_ = patrol_point(&view);
            if (timer_ <= 0) rest(engine::rng().uniform(global.shark_rand_time1, global.shark_rand_time2));
            break;
        case State::home:
            if (glide(home_, global.shark_speed_static, seconds))
                rest(engine::rng().uniform(global.shark_rand_time1, global.shark_rand_time2));
            break;
        case State::swim_off:  // nobody to swim off from out here
            state_ = State::home;
            break;
        default:  // chases and meat keep a shark near
            break;
    }
}

// ---------------------------------------------------------------- states

bool Shark::chase_goes_on(const SeaView& view) {
    // The chase goes on while the diver is under water, near enough, on the guard's ground and the anger
    // lasts.
    if (view.diver == nullptr) {
        end_chase(ChaseEnd::lost);
    } else if (strike_ && !view.diver->under_water) {
        // A run at a surfaced diver: short, and then it circles again.
        if (--anger_ > 0) return true;
        lurk_again();
    } else if (!view.diver->under_water) {
        end_chase(ChaseEnd::surfaced);
        lurk(view.diver->position);
    } else if (strike_) {
        // The diver went down under it: a chase like any other.
        strike_ = false;
        anger_ = chase_ticks();
        return true;
    } else if (--anger_ <= 0) {
        end_chase(ChaseEnd::gave_up);
    } else if (at_.distance_to(view.diver->position) > view.escape_radius) {
        end_chase(ChaseEnd::escaped);
    } else if (guard_ && view.diver->position.distance_to(home_) > guard_radius_) {
        end_chase(ChaseEnd::left_wreck);
    } else {
        return true;
    }
    return false;
}

void Shark::lurk(Vec2 spot) {
    state_ = State::lurk;
    lurk_ = late_day() ? tune::kLurkSecondsLate : tune::kLurkSeconds;
    lurk_spot_ = spot;
    calm_ = 0;  // it is waiting for the diver, not calming down
    draw_strike_wait();
}

void Shark::lurk_again() {
    // The run is over; the badge drops at once, as at the end of a chase.
    if (is_chasing() && global.shark_indication > 0) --global.shark_indication;
    strike_ = false;
    anger_ = 0;
    recoil_ = 0;
    state_ = State::lurk;
    draw_strike_wait();
}

void Shark::draw_strike_wait() {
    const double later = std::max(0, global.sp_day_change - tune::kStrikeFromDay);
    const double share = std::max(0.2, 1.0 - tune::kStrikeWaitDayShare * later);
    strike_wait_ = engine::rng().uniform(tune::kStrikeWaitMin, tune::kStrikeWaitMax) * share;
}

Vec2 Shark::away_from(Vec2 from, double aside) const {
    // Away from `from`, turned to one side or the other.
    const double side = engine::rng().uniform(0, 1) < 0.5 ? -1.0 : 1.0;
    Vec2 away = (at_ - from).normalized();
    if (away == Vec2{}) away = Vec2::from_angle(rotation);
    return at_ + away.rotated(side * aside) * 800.0;
}

void Shark::swim_off(Vec2 from, State then) {
    target_ = away_from(from, tune::kSwimOffAside);
    recoil_ = tune::kRecoilTicks;
    after_swim_off_ = then;
    state_ = State::swim_off;
}

Vec2 Shark::clear_of_diver(Vec2 target, const SeaView& view) {
    dodging_ = false;
    const sea::DiverView* d = view.diver;
    if (d == nullptr) return target;
    const double clear = tune::kBodyRadius * size_ + tune::kClearance;
    const Vec2 off = at_ - d->position;
    const double dist = off.length();
    if (dist >= clear) return target;
    const Vec2 away = dist > 1e-9 ? off / dist : Vec2::from_angle(rotation + std::numbers::pi);
    Vec2 way = (target - at_).normalized();
    if (way == Vec2{}) way = Vec2::from_angle(rotation);
    // Heading toward the diver: it darts aside, out of the diver's way, on the side it already leans to.
    if (dot(way, away) < 0.3) {
        const Vec2 heading = Vec2::from_angle(rotation);
        Vec2 side{-away.y, away.x};
        if (dot(side, heading) < 0) side = -side;
        way = side + away * (0.5 + (1.0 - dist / clear));
        dodging_ = true;
    }
    return at_ + way.normalized() * 200.0;
}

double Shark::drift_share() {
    const double t =
        (global.shark_max - tune::kDriftSharksNone) / (tune::kDriftSharksFull - tune::kDriftSharksNone);
    return std::clamp(t, 0.0, 1.0) * tune::kDriftShareFull *
           tune::kDayDriftShare[tune::day_slot(global.sp_day_change)];
}

void Shark::start_chase() {
    state_ = State::chase;
    anger_ = chase_ticks();
    recoil_ = 0;
    strike_ = false;
}

void Shark::end_chase(ChaseEnd) {
    if (!is_chasing()) return;
    strike_ = false;
    state_ = State::home;
    calm_ = calm_seconds();
    anger_ = 0;
    // The count the HUD shows drops at once, also for a shark killed between the spawner's ticks.
    if (global.shark_indication > 0) --global.shark_indication;
    global.shark_last_base_pos = home_;
    sea::count_survived_chase();
}

void Shark::linger_about(Vec2 spot, const SeaView& view) {
    fed_at_ = spot;
    linger_ = tune::kFedLingerSeconds;
    patrol(linger_, &view);
}

void Shark::drop_bait() {
    if (sea::Meat* m = bait_.get()) m->leave();
    bait_.reset();
}

void Shark::rest(double seconds) {
    state_ = State::rest;
    timer_ = seconds;
}

void Shark::patrol(double seconds, const SeaView* view) {
    state_ = State::patrol;
    timer_ = seconds;
    target_ = patrol_point(view);
}

bool Shark::held_up(double speed) {
    // Slower than a third of its speed for a while: something solid is in the way.
    if (velocity().length() < 100.0 * speed / 3.0) {
        if (++held_ >= tune::kHeldUpTicks) {
            held_ = 0;
            return true;
        }
    } else {
        held_ = 0;
    }
    return false;
}

Vec2 Shark::patrol_point(const SeaView* view) const {
    // A guard circles its wreck, clear of the hull.
    if (guard_) {
        // One draw a statement, so every compiler draws in the same order.
        const double ring = engine::rng().uniform(tune::kGuardRingMin, tune::kGuardRingMax);
        return home_ +
               Vec2::from_angle(engine::rng().uniform(0, 2 * std::numbers::pi)) * (guard_radius_ * ring);
    }
    // A fed shark stays about where it ate.
    const bool fed = linger_ > 0;
    Vec2 p = fed ? in_disc(fed_at_, tune::kFedLingerScatter) : in_disc(home_, tune::kPatrolRange);
    // On busy days an open-sea shark near a diver under water often swims over to where the diver works.
    // A far shark stops short, at the edge of the near ground on its way, so that nobody sees it appear.
    const sea::DiverView* d = view ? view->diver : nullptr;
    if (!fed && d != nullptr && d->under_water && view->hunting &&
        view->hunted_seconds >= tune::kDriftAfterSeconds) {
        const double share = drift_share();
        if (share > 0 && at_.distance_to(d->position) <= tune::kDriftRange &&
            engine::rng().uniform(0, 1) < share) {
            p = in_disc(d->position, tune::kDriftScatter);
            if (far_) {
                const Vec2 from = view->player, way = at_ - from;
                const double len = way.length(), edge = view->far_distance - 0.5 * tune::kFarMargin;
                if (len > edge) p = from + way / len * edge;
            }
        }
    }
    // Open-sea sharks keep out of the middle of the start's clearing and inside the floor.
    const double r = p.length();
    const double inner = 0.6 * tune::kClearingRadius, outer = tune::kSpreadRadius + 150;
    if (r < inner) p = (r > 0 ? p / r : Vec2{1, 0}) * inner;
    if (r > outer) p = p / r * outer;
    return p;
}

bool Shark::notices(const SeaView& view) const {
    if (!view.hunting || calm_ > 0 || view.diver == nullptr || !view.diver->under_water) return false;
    const Vec2 diver = view.diver->position;
    if (guard_ && diver.distance_to(home_) > guard_radius_) return false;  // not on its ground
    return (diver - at_).length_squared() <= view.see_radius * view.see_radius;
}

bool Shark::notices_at_surface(const SeaView& view) const {
    if (global.sp_day_change < tune::kSurfaceNoticeFromDay) return false;
    if (!view.hunting || calm_ > 0 || linger_ > 0 || view.diver == nullptr || view.diver->under_water)
        return false;
    const Vec2 diver = view.diver->position;
    if (guard_ && diver.distance_to(home_) > guard_radius_) return false;
    const double share =
        std::min(tune::kSurfaceSeeShareMax,
                 tune::kSurfaceSeeShare +
                     tune::kSurfaceSeeShareDay * (global.sp_day_change - tune::kSurfaceNoticeFromDay));
    const double r = view.see_radius * share;
    return (diver - at_).length_squared() <= r * r;
}

const sea::Meat* Shark::smell_bait(const SeaView& view) const {
    if (view.baits == nullptr) return nullptr;
    for (const auto& h : *view.baits) {
        const sea::Meat* m = h.get();
        if (m == nullptr || m->is_gone()) continue;
        if ((m->global_position() - at_).length_squared() <= tune::kMeatScent * tune::kMeatScent) return m;
    }
    return nullptr;
}

sea::Meat* Shark::find_bait(const SeaView& view) const {
    if (view.baits == nullptr) return nullptr;
    sea::Meat* best = nullptr;
    double best2 = tune::kMeatReach * tune::kMeatReach;
    const Vec2 at = at_;
    for (const auto& h : *view.baits) {
        sea::Meat* m = h.get();
        if (m == nullptr || m->is_gone() || m->takers() >= tune::kMeatFeeds) continue;
        const double d2 = (m->global_position() - at).length_squared();
        if (d2 <= best2) {
            best = m;
            best2 = d2;
        }
    }
    return best;
}

// ---------------------------------------------------------------- moving and looks

void Shark::steer(Vec2 target, double speed, double turn) {
    global.move_and_rotation(*this, target, speed, turn, at_);
}

bool Shark::glide(Vec2 target, double speed, double seconds) {
    // Nobody sees a far shark swim: it lies still (Box2D lets it sleep) until it would have got there,
    // then it is there, facing the way it came.
    far_travel_ += speed * 100.0 * seconds;
    const Vec2 at = global_position();
    const Vec2 to = target - at;
    const double d = to.length();
    if (far_travel_ < d) return false;
    far_travel_ = 0;
    if (d > 1e-9) rotation = to.angle();
    set_global_position(target);
    return true;
}

void Shark::beat_tail(double speed, double seconds) {
    tail_phase_ += seconds * 2 * std::numbers::pi * (tune::kTailBeatRest + tune::kTailBeatPerSpeed * speed);
    if (tail_phase_ > 2 * std::numbers::pi) tail_phase_ -= 2 * std::numbers::pi;
    const double s = std::sin(tail_phase_);
    const double swing = speed > 0 ? tune::kTailSwing : 0.5 * tune::kTailSwing;
    if (engine::Node2D* tail = tail_.get()) tail->rotation = swing * s;
    // The body gives a little against the tail.
    if (engine::Node2D* figure = figure_.get()) figure->rotation = -0.06 * swing * s;
}

void Shark::place_shadow(const SeaView& view) {
    engine::Sprite* s = shadow_.get();
    if (s == nullptr) return;
    if (!global.set_shadow) {
        s->visible = false;
        return;
    }
    const Vec2 offset{tune::kShadowOffset, tune::kShadowOffset};
    if (view.parent)
        global.shadow_process(*s, *this, place_under(*view.parent), global.space_sun_pos, offset, false);
    else
        global.shadow_process(*s, *this, global.space_sun_pos, offset, false);
}

// ---------------------------------------------------------------- death

void Shark::kill(Killer by) {
    if (dead_) return;
    if (is_chasing()) end_chase(ChaseEnd::died);
    drop_bait();
    dead_ = true;
    if (by == Killer::player) {
        sea::count_shark_kill();
        if (auto* sharks = dynamic_cast<sea::Sharks*>(parent())) sharks->play_kill();
    }
    engine::Node* world = parent();
    if (global.set_effect && global.set_blood && world != nullptr) {
        if (std::unique_ptr<engine::Node> burst = engine::PrefabRegistry::shared().instance(kBloodBurst)) {
            if (engine::Node2D* b = burst->as_node2d()) {
                const engine::Node2D* world2d = world->as_node2d();
                b->position = world2d ? world2d->to_local(global_position()) : global_position();
            }
            world->add_child(std::move(burst));
        }
    }
    queue_free();
}

void Shark::inspect(nlohmann::ordered_json& fields) const {
    fields["state"] = state_name(state_);
    fields["home"] = {home_.x, home_.y};
    fields["guard"] = guard_;
    fields["size"] = size_;
    fields["anger"] = anger_;
    fields["strike"] = strike_;
    fields["near_diver"] = near_diver_;
    fields["linger"] = linger_;
    fields["far"] = far_;
    fields["dead"] = dead_;
}

namespace sea {

void count_shark_kill() {
    Profile* p = signed_in();
    if (p == nullptr) return;
    p->rec_shark_kill += 1;
    global.achiv_control(true, "shark_kill", 0);
}

void count_survived_chase() {
    Profile* p = signed_in();
    if (p == nullptr) return;
    p->rec_dead += 1;
    global.achiv_control(true, "shark_kill", 0);
}

}  // namespace sea
