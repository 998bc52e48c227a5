#pragma once
// Node: the building block of a scene; a name, a parent and the children it owns.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/rect.h"

namespace engine {

class SceneTree;
class Node2D;
struct InputEvent;

/// How a node behaves while its tree is paused.
enum class PauseMode {
    inherit,  // as its parent (the tree's root stops)
    stop,     // no process() and no input while paused
    process,  // runs on while paused: a pause menu and what it shows
};

/// A scene object. Parents own their children; everything else refers to a node by Handle.
/// Structural changes that could pull a node from under a running update (queue_free, scene
/// change) are queued by the SceneTree and applied at the end of the frame.
///
/// Idle nodes cost nothing on a tick. A node whose class does not override process() is found out on
/// its first tick (Node's own process() says so) and is never walked again; a subtree holding no node
/// that ticks is not entered at all. A node that overrides process() is called every tick exactly as
/// before, with nothing to do on its side. Node's own process() is private for this reason: an
/// override cannot call it (it did nothing anyway), so it is only ever reached for a class without one.
/// Engine nodes whose work comes and goes (a stopped animation) leave the walk while they have none.
/// Input is delivered the same way: to every node whose class overrides input(), in the same order as
/// ever, while subtrees where nobody listens are not entered.
class Node {
  public:
    Node();
    explicit Node(std::string name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity ---
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    NodeId id() const { return id_; }
    /// A weak reference to this node as T; empty when this node is not a T.
    template <class T = Node>
    Handle<T> handle() {
        if constexpr (std::is_same_v<T, Node>) {
            return Handle<T>(id_);
        } else {
            return dynamic_cast<T*>(this) ? Handle<T>(id_) : Handle<T>();
        }
    }

    // --- hierarchy ---
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    /// Takes ownership and returns the child. Inside a tree the child enters it (and gets ready()) at once.
    template <class T>
    T& add_child(std::unique_ptr<T> child) {
        T& ref = *child;
        attach(std::unique_ptr<Node>(std::move(child)));
        return ref;
    }
    template <class T, class... A>
    T& emplace_child(A&&... args) {
        return add_child(std::make_unique<T>(std::forward<A>(args)...));
    }
    /// Detaches a child at once and hands it back (it leaves the tree first). Prefer queue_free for
    /// removal during an update; this is for moving a node elsewhere outside the iteration of its parent.
    std::unique_ptr<Node> take_child(Node& child);
    /// The first direct child with this name, or null.
    Node* find_child(std::string_view name) const;
    /// A node by relative path "a/b/c"; ".." goes to the parent, "." is this node. Null when missing.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    /// True when `other` is this node's parent, grandparent, ...
    bool is_descendant_of(const Node& other) const;

    // --- lifetime ---
    /// Removes this node and its children at the end of the current frame. Outside a tree it only marks the
    /// node (its owner decides what to do with it).
    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }
    /// The tree this node is in, or null outside any tree.
    SceneTree* tree() const { return tree_; }
    bool is_inside_tree() const { return tree_ != nullptr; }
    bool is_ready() const { return ready_done_; }

    // --- groups ---
    void add_to_group(std::string group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    /// False stops process() of this node (its children still run).
    void set_process(bool on) {
        process_enabled_ = on;
        update_ticking();
    }
    bool is_processing() const { return process_enabled_; }
    /// What a pause of the tree does to this node and to the children that inherit it.
    PauseMode pause_mode = PauseMode::inherit;
    /// How many nodes of this subtree (this one included) the tick walk calls; the rest cost nothing.
    std::uint32_t ticking_nodes() const { return ticking_; }
    /// How many nodes of this subtree (this one included) input events are handed to.
    std::uint32_t listening_nodes() const { return listening_; }

    // --- overridables ---
    /// Once, the first time the node enters a tree; children are ready before their parent.
    virtual void ready() {}
    // process(double delta): every tick (1/60 s), parents before children, children in order.
    // input(const InputEvent& event): each input event, between ticks, parents before children.
    // Override them (publicly) in a node that acts on ticks or input; see the class comment for why
    // Node's own are private.

    /// When the node leaves the tree (removal or scene change); children leave before their parent, the
    /// last child first.
    virtual void exit_tree() {}

    /// Cheap type test used by transforms and the draw walk.
    virtual Node2D* as_node2d() { return nullptr; }
    const Node2D* as_node2d() const { return const_cast<Node*>(this)->as_node2d(); }

  protected:
    /// Engine hooks (physics objects create and destroy their Box2D bodies here). Always call the base.
    virtual void on_enter_tree() {}
    virtual void on_exit_tree() {}
    /// For engine nodes whose work comes and goes: false takes this node out of the tick walk (its
    /// process() is not called) until set back to true. Its children are not affected.
    void set_ticking(bool on) {
        has_work_ = on;
        update_ticking();
    }
    /// Before each frame a canvas draws, for nodes that asked the tree for it (SceneTree::add_frame_work):
    /// brings up to date what only shows on screen. `visible_world` is the part of the world the frame
    /// shows.
    virtual void before_frame(const Rect& /*visible_world*/) {}

  private:
    friend class SceneTree;
    friend class Node2D;
    /// Nothing to do on a tick: reached only for a class without its own process(), which this marks so
    /// that the walk leaves the node out from now on.
    virtual void process(double /*delta*/) {
        default_process_ = true;
        update_ticking();
    }
    /// The same for input.
    virtual void input(const InputEvent& /*event*/) {
        default_input_ = true;
        update_ticking();
    }
    bool ticks_itself() const { return process_enabled_ && has_work_ && !default_process_; }
    bool listens_itself() const { return !default_input_; }
    /// Brings the walk counts of this node and its parents in line with ticks_itself() and
    /// listens_itself().
    void update_ticking();
    /// Adds to the walk counts of this node and every parent.
    void add_counts(std::int64_t ticking, std::int64_t listening);
    void attach(std::unique_ptr<Node> child);
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    void invalidate_ids();

    std::string name_;
    NodeId id_;
    Node* parent_ = nullptr;  // non-owning: the parent owns this node
    // The parent as a Node2D (null when it is none), kept with parent_: transforms ask for it up the
    // whole chain many times a tick.
    Node2D* parent_2d_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::string> groups_;
    uint64_t first_tick_ = 0;  // first tick whose process() this node takes part in
    bool queued_free_ = false;
    bool ready_done_ = false;
    bool process_enabled_ = true;
    bool has_work_ = true;
    bool default_process_ = false;   // the class has no process() of its own
    bool default_input_ = false;     // nor input()
    bool counted_ = true;            // this node is in its own ticking_
    bool counted_listening_ = true;  // and in its own listening_
    bool frame_work_ = false;        // listed for before_frame() by its tree
    std::uint32_t ticking_ = 1;      // nodes of this subtree that the tick walk calls
    std::uint32_t listening_ = 1;    // nodes of this subtree that input is handed to
};

/// The node's names from the top of its tree down, joined by "/" ("Game/GUI/coin"); the tree's own
/// root is left out. For messages.
std::string node_path(const Node& node);

}  // namespace engine
