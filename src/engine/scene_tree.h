#pragma once
// SceneTree: runs a node tree at a fixed 60 ticks a second, with physics, input and queued changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/vec2.h"

namespace engine {

class PhysicsWorld;

inline constexpr double kTickSeconds = 1.0 / 60.0;

/// Owns the root node and the physics world. One tick: queued input is delivered, process() runs over the
/// tree (parents before children), one physics step, contact notices, deferred calls, removals, then a
/// requested scene change. Works with no window and no renderer.
///
/// Idle objects cost nothing: the tick walk enters only subtrees holding a node that ticks (see Node),
/// sleeping and static bodies take no work in the physics step unless moved, and work that only shows
/// on screen waits for the frames. A tree that a canvas draws (draws_frames()) lets such work wait: a
/// looping animation of pictures is brought up to date by prepare_frame(), which the canvas calls
/// before each frame, for what that frame shows; an emitter far from the last frame's view moves its
/// particles only once it may be seen. A tree nobody draws does all its work on every tick.
///
/// Input goes to the screen layers first, as they are seen: the topmost layer first and within it the
/// topmost drawn node first (the last by draw order and tree order), the layer node itself last; then
/// to the rest of the tree, parents before children. A node that takes an event (set_input_as_handled,
/// such as a button pressed with consume_press) keeps it from every node after it, so a press on a
/// shown HUD button never reaches the world beneath.
///
/// Paused, a tick delivers input and runs process() only on nodes whose pause mode lets them run (see
/// PauseMode), steps no physics and holds every sound; deferred calls, removals and scene changes still
/// happen, so a pause menu can work and leave.
class SceneTree {
  public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    /// The tree's own root; the current scene is its child.
    Node& root() { return *root_; }
    /// The node set by change_scene (or null).
    Node* current_scene() const { return current_scene_.get(); }

    /// One fixed tick of kTickSeconds. A call from inside a tick does nothing.
    void tick();
    /// Adds real time to the accumulator and runs the ticks that are due, at most max_catch_up_ticks; time
    /// beyond that is dropped, so a slow machine slows the game down instead of piling up work.
    int advance(double seconds);
    int max_catch_up_ticks = 4;
    /// Ticks run so far.
    uint64_t ticks() const { return ticks_; }
    /// True while process() runs over the tree.
    bool in_process() const { return in_process_; }

    /// Pauses or resumes the nodes that stop on pause, the physics and the sound.
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    /// Queues an event for delivery at the start of the next tick.
    void push_input(const InputEvent& event);
    /// Delivers the queued events now, between ticks (a script applying its commands at a tick count).
    /// Does nothing from inside a tick.
    void deliver_queued_input();
    /// During delivery of an event: later nodes do not receive it.
    void set_input_as_handled() { input_handled_ = true; }
    /// Sees every event as it is delivered, before any node (a recorder); ticks() tells when.
    std::function<void(const InputEvent&)> input_observer;

    /// Called at the start of every tick, before its input is delivered; and once the tree walk and
    /// the physics step of the tick are done, before its deferred calls. Either may be empty.
    std::function<void()> tick_started;
    std::function<void()> step_done;

    /// Runs at the end of this frame (after the physics notices, before removals). Calls made while deferred
    /// calls run are kept for the next frame.
    void call_deferred(std::function<void()> fn);
    /// As above, dropped when the receiver is gone by then.
    void call_deferred(Node& receiver, std::function<void()> fn);

    /// Replaces the current scene at the end of the tick (the old one leaves the tree and is freed).
    void change_scene(std::unique_ptr<Node> scene);
    /// As change_scene with a prefab; false (and nothing changes) for an unknown name.
    bool change_scene_to_prefab(std::string_view name);
    /// The prefab name the current scene was made from ("" for a scene handed over as a node).
    const std::string& current_scene_prefab() const { return current_prefab_; }

    PhysicsWorld& physics() { return *physics_; }

    // --- work that only shows on screen ---
    /// True once a canvas has drawn this tree, or its app said one will (will_draw_frames).
    bool draws_frames() const { return draws_frames_; }
    void will_draw_frames() { draws_frames_ = true; }
    /// Has `node`'s before_frame() called before every frame from now on, for as long as the node is in
    /// this tree and keeps wanting it (see drop_frame_work).
    void add_frame_work(Node& node);
    void drop_frame_work(Node& node);
    /// Called by the canvas before it draws the world: each node with frame work is brought up to date.
    void prepare_frame(const Rect& visible_world);
    /// The part of the world the last frame showed (empty before the first).
    const std::optional<Rect>& last_view() const { return last_view_; }

    // --- frames between ticks ---
    /// While on, each tick first notes where every node of the world stands (what hangs on screen
    /// layers aside), so that a frame between two ticks can show the way from one to the other, as a
    /// display faster than the tick rate wants. Off, nothing is noted.
    void set_blending(bool on);
    bool blending() const { return blending_; }
    /// For drawing: every node of the world that moved or turned in the last tick is put `blend` of the
    /// way (0 to 1) from where it stood before that tick to where it stands; end_blended_frame() puts
    /// it back. A node that went further than kBlendJump pixels in the tick jumped, and is drawn where
    /// it stands. What the frame itself changes (a picture's animation catching up) is kept.
    void begin_blended_frame(double blend);
    void end_blended_frame();
    static constexpr double kBlendJump = 200.0;

    /// Every node of the tree in the group, in tree order.
    std::vector<Node*> nodes_in_group(std::string_view group);

    // Used by Node.
    void queue_free(Node& node);
    uint64_t first_tick_for_new_node() const { return in_process_ ? ticks_ + 1 : ticks_; }

  private:
    void deliver_input();
    void deliver_event(const InputEvent& event);
    void input_screen_layer(Node& layer, const InputEvent& event);
    void process_node(Node& node, double delta, bool parent_runs);
    void input_node(Node& node, const InputEvent& event, bool parent_runs);
    bool runs(const Node& node, bool parent_runs) const {
        return node.pause_mode == PauseMode::inherit ? parent_runs
                                                     : node.pause_mode == PauseMode::process || !paused_;
    }
    /// Whether a node runs now, from its own and its parents' pause modes.
    bool runs_now(const Node& node) const;
    void flush_deferred();
    void flush_removals();
    void apply_scene_change();
    void free_node(Node& node);

    std::unique_ptr<PhysicsWorld> physics_;  // declared first: destroyed after the nodes
    std::unique_ptr<Node> root_;
    Handle<Node> current_scene_;
    std::unique_ptr<Node> pending_scene_;
    std::string pending_prefab_;
    std::string current_prefab_;
    bool scene_change_pending_ = false;
    std::vector<InputEvent> input_queue_;
    std::vector<InputEvent> input_delivering_;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::function<void()>> deferred_running_;
    std::vector<Handle<Node>> removals_;
    std::vector<Handle<Node>> frame_work_;
    std::optional<Rect> last_view_;
    void note_poses(Node& node);
    struct Pose {
        Handle<Node> node;
        Vec2 position;
        double rotation;
    };
    struct Blended {
        Node2D* node;
        Vec2 position;  // where it stands
        double rotation;
        Vec2 drawn_position;  // where the frame draws it
        double drawn_rotation;
    };
    bool blending_ = false;
    std::vector<Pose> poses_;  // noted at the start of the last tick
    std::vector<Blended> blended_;
    bool draws_frames_ = false;
    double accumulator_ = 0.0;
    uint64_t ticks_ = 0;
    bool in_process_ = false;
    bool in_tick_ = false;
    bool input_handled_ = false;
    bool paused_ = false;
};

}  // namespace engine
