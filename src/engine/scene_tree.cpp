#include "engine/scene_tree.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/guarded.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/sound.h"

namespace engine {

SceneTree::SceneTree() : physics_(std::make_unique<PhysicsWorld>()), root_(std::make_unique<Node>("root")) {
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // Everything leaves the tree (bodies go back to the world) before the world itself goes.
    if (root_) {
        physics_->quiet_ = true;  // listeners may already be gone with whoever owns the tree
        root_->propagate_exit();
        root_->invalidate_ids();
        root_.reset();
    }
    pending_scene_.reset();
    deferred_.clear();
    deferred_running_.clear();
}

void SceneTree::set_paused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    pause_all_sound(paused);
}

void SceneTree::push_input(const InputEvent& event) {
    input_queue_.push_back(event);
}

void SceneTree::call_deferred(std::function<void()> fn) {
    if (fn) deferred_.push_back(std::move(fn));
}

void SceneTree::call_deferred(Node& receiver, std::function<void()> fn) {
    if (!fn) return;
    Handle<Node> h = receiver.handle();
    deferred_.push_back([h, fn = std::move(fn)] {
        if (Node* n = h.get()) guarded(fn, [n] { return "a deferred call on " + node_path(*n); });
    });
}

void SceneTree::change_scene(std::unique_ptr<Node> scene) {
    pending_scene_ = std::move(scene);
    pending_prefab_.clear();
    scene_change_pending_ = true;
}

bool SceneTree::change_scene_to_prefab(std::string_view name) {
    std::unique_ptr<Node> scene = PrefabRegistry::shared().instance(name);
    if (!scene) return false;
    change_scene(std::move(scene));
    pending_prefab_ = std::string(name);
    return true;
}

void SceneTree::queue_free(Node& node) {
    if (&node == root_.get()) return;  // the tree's own root stays
    removals_.push_back(node.handle());
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) {
    std::vector<Node*> out;
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->is_in_group(group)) out.push_back(n);
        const auto& ch = n->children();
        for (std::size_t i = ch.size(); i-- > 0;) stack.push_back(ch[i].get());
    }
    return out;
}

int SceneTree::advance(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) seconds = 0.0;
    accumulator_ += seconds;
    const int cap = max_catch_up_ticks > 0 ? max_catch_up_ticks : 1;
    int run = 0;
    // A hair of slack so that exactly 1/60 s of real time gives one tick despite rounding.
    while (accumulator_ + 1e-9 >= kTickSeconds && run < cap) {
        accumulator_ -= kTickSeconds;
        tick();
        ++run;
    }
    if (accumulator_ + 1e-9 >= kTickSeconds) accumulator_ = 0.0;  // behind: drop the backlog
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return run;
}

void SceneTree::set_blending(bool on) {
    blending_ = on;
    if (!on) poses_.clear();
}

void SceneTree::note_poses(Node& node) {
    if (Node2D* n = node.as_node2d()) {
        if (n != root_.get()) poses_.push_back({node.handle(), n->position, n->rotation});
    } else if (dynamic_cast<ScreenLayer*>(&node) != nullptr) {
        return;  // widgets stand where the layout puts them
    }
    for (const auto& child : node.children()) note_poses(*child);
}

void SceneTree::begin_blended_frame(double blend) {
    end_blended_frame();
    if (!blending_ || !(blend >= 0.0 && blend < 1.0)) return;
    for (const Pose& p : poses_) {
        Node* node = p.node.get();
        Node2D* n = node != nullptr ? node->as_node2d() : nullptr;
        if (n == nullptr) continue;
        const Vec2 at = n->position;
        const double turn = n->rotation;
        if (at == p.position && turn == p.rotation) continue;
        if (at.distance_to(p.position) > kBlendJump) continue;
        // The short way round, from the turn it had to the turn it has.
        const double turned = std::remainder(turn - p.rotation, 2.0 * M_PI);
        const Vec2 drawn = p.position + (at - p.position) * blend;
        const double drawn_turn = turn - turned * (1.0 - blend);
        n->position = drawn;
        n->rotation = drawn_turn;
        blended_.push_back({n, at, turn, drawn, drawn_turn});
    }
}

void SceneTree::end_blended_frame() {
    for (const Blended& b : blended_) {
        if (b.node->position == b.drawn_position) b.node->position = b.position;
        if (b.node->rotation == b.drawn_rotation) b.node->rotation = b.rotation;
    }
    blended_.clear();
}

void SceneTree::tick() {
    if (in_tick_) return;
    end_blended_frame();
    in_tick_ = true;
    if (tick_started) tick_started();
    if (blending_) {
        poses_.clear();
        note_poses(*root_);
    }
    deliver_input();
    in_process_ = true;
    process_node(*root_, kTickSeconds, !paused_);
    in_process_ = false;
    if (!paused_) physics_->step();
    if (step_done) step_done();
    flush_deferred();
    flush_removals();
    apply_scene_change();
    ++ticks_;
    in_tick_ = false;
}

void SceneTree::deliver_queued_input() {
    if (!in_tick_) deliver_input();
}

void SceneTree::deliver_input() {
    if (input_queue_.empty()) return;
    input_delivering_.swap(input_queue_);
    for (const InputEvent& e : input_delivering_) deliver_event(e);
    input_handled_ = false;
    input_delivering_.clear();
}

namespace {

// The screen layers of the tree in the order they are drawn (by layer, then tree order). Layers are
// not looked for inside layers, as the canvas does not draw them there either.
void collect_layers(Node& node, std::vector<Node*>& out) {
    if (node.listening_nodes() == 0) return;
    if (dynamic_cast<ScreenLayer*>(&node) != nullptr) {
        out.push_back(&node);
        return;
    }
    for (const auto& child : node.children()) collect_layers(*child, out);
}

struct Drawn {
    Node* node;
    int z;
    std::size_t order;
};

// Every node under a layer that listens, with the draw order the canvas gives it: z adds up through
// Node2D parents and starts afresh under a plain node; ties go by tree order. Subtrees where nobody
// listens are passed over.
void collect_drawn(Node& node, int parent_z, std::vector<Drawn>& out) {
    if (node.listening_nodes() == 0) return;
    int z = 0;
    if (const Node2D* n = node.as_node2d()) z = parent_z + n->z_index;
    out.push_back({&node, z, out.size()});
    for (const auto& child : node.children()) collect_drawn(*child, z, out);
}

}  // namespace

void SceneTree::deliver_event(const InputEvent& e) {
    Input::shared().apply(e);
    if (input_observer) guarded([&] { input_observer(e); }, [] { return "the input recorder"; });
    input_handled_ = false;
    std::vector<Node*> layers;
    collect_layers(*root_, layers);
    std::stable_sort(layers.begin(), layers.end(), [](Node* a, Node* b) {
        return static_cast<ScreenLayer*>(a)->layer < static_cast<ScreenLayer*>(b)->layer;
    });
    // Handles: a handler may remove a layer (a button that ends the dive switches screens later, but
    // a handler may free nodes at once through its owner).
    std::vector<Handle<Node>> held;
    held.reserve(layers.size());
    for (Node* l : layers) held.push_back(l->handle());
    for (auto it = held.rbegin(); it != held.rend() && !input_handled_; ++it)
        if (Node* layer = it->get()) input_screen_layer(*layer, e);
    if (!input_handled_) input_node(*root_, e, !paused_);
}

void SceneTree::input_screen_layer(Node& layer, const InputEvent& event) {
    std::vector<Drawn> drawn;
    for (const auto& child : layer.children()) collect_drawn(*child, 0, drawn);
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        return a.z != b.z ? a.z < b.z : a.order < b.order;
    });
    std::vector<Handle<Node>> order;
    order.reserve(drawn.size() + 1);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) order.push_back(it->node->handle());
    order.push_back(layer.handle());
    for (const Handle<Node>& h : order) {
        if (input_handled_) return;
        Node* node = h.get();
        if (node == nullptr || node->first_tick_ > ticks_ || !node->listens_itself()) continue;
        if (paused_ && !runs_now(*node)) continue;
        guarded([&] { node->input(event); }, [node] { return "the input handler of " + node_path(*node); });
    }
}

bool SceneTree::runs_now(const Node& node) const {
    if (!paused_) return true;
    for (const Node* n = &node; n != nullptr; n = n->parent_)
        if (n->pause_mode != PauseMode::inherit) return n->pause_mode == PauseMode::process;
    return false;  // the root stops
}

void SceneTree::input_node(Node& node, const InputEvent& event, bool parent_runs) {
    // A subtree where nobody listens is not entered.
    if (input_handled_ || node.listening_ == 0) return;
    if (dynamic_cast<ScreenLayer*>(&node) != nullptr) return;  // reached before the world
    const bool run = runs(node, parent_runs);
    if (run && node.first_tick_ <= ticks_ && node.listens_itself())
        guarded([&] { node.input(event); }, [&node] { return "the input handler of " + node_path(node); });
    // By index: a handler may add children.
    for (std::size_t i = 0; i < node.children_.size() && !input_handled_; ++i)
        input_node(*node.children_[i], event, run);
}

void SceneTree::process_node(Node& node, double delta, bool parent_runs) {
    // A subtree where nothing ticks is not entered: idle nodes cost nothing.
    if (node.ticking_ == 0) return;
    // Nodes that entered during this pass start with the next tick, after their creator's update.
    if (node.first_tick_ > ticks_) return;
    const bool run = runs(node, parent_runs);
    if (run && node.ticks_itself())
        guarded([&] { node.process(delta); }, [&node] { return "the update of " + node_path(node); });
    for (std::size_t i = 0; i < node.children_.size(); ++i) process_node(*node.children_[i], delta, run);
}

void SceneTree::add_frame_work(Node& node) {
    if (node.frame_work_) return;
    node.frame_work_ = true;
    frame_work_.push_back(node.handle());
}

void SceneTree::drop_frame_work(Node& node) {
    node.frame_work_ = false;  // its entry goes at the next frame
}

void SceneTree::prepare_frame(const Rect& visible_world) {
    draws_frames_ = true;
    last_view_ = visible_world;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < frame_work_.size(); ++i) {
        Node* n = frame_work_[i].get();
        if (n == nullptr || !n->frame_work_ || n->tree_ != this) {
            if (n != nullptr) n->frame_work_ = false;
            continue;
        }
        frame_work_[kept++] = frame_work_[i];
        guarded([&] { n->before_frame(visible_world); });
    }
    frame_work_.resize(kept);
}

void SceneTree::flush_deferred() {
    if (deferred_.empty()) return;
    deferred_running_.swap(deferred_);
    for (std::size_t i = 0; i < deferred_running_.size(); ++i) {
        std::function<void()> fn = std::move(deferred_running_[i]);
        guarded(fn, [] { return "a deferred call"; });
    }
    deferred_running_.clear();
}

void SceneTree::flush_removals() {
    // By index: an exit_tree() may queue more removals, which go in this same pass.
    for (std::size_t i = 0; i < removals_.size(); ++i) {
        Node* n = removals_[i].get();
        if (!n || n->tree_ != this) continue;  // gone with a parent already, or moved out of the tree
        free_node(*n);
    }
    removals_.clear();
}

void SceneTree::free_node(Node& node) {
    Node* parent = node.parent_;
    if (!parent) return;
    node.propagate_exit();
    auto& ch = parent->children_;
    for (auto it = ch.begin(); it != ch.end(); ++it) {
        if (it->get() == &node) {
            std::unique_ptr<Node> owned = std::move(*it);
            ch.erase(it);
            parent->add_counts(-static_cast<std::int64_t>(owned->ticking_),
                               -static_cast<std::int64_t>(owned->listening_));
            owned->parent_ = nullptr;
            owned->invalidate_ids();  // handles see the removal before any destructor runs
            owned.reset();
            return;
        }
    }
}

void SceneTree::apply_scene_change() {
    if (!scene_change_pending_) return;
    scene_change_pending_ = false;
    if (Node* old = current_scene_.get(); old && old->parent_ == root_.get()) free_node(*old);
    current_scene_.reset();
    current_prefab_.clear();
    if (pending_scene_) {
        current_prefab_ = std::move(pending_prefab_);
        Node& scene = root_->add_child(std::move(pending_scene_));
        current_scene_ = scene.handle();
    }
    pending_prefab_.clear();
}

}  // namespace engine
