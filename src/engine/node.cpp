/*
 * Keeps the tree of owned nodes and the global slot table that turns a NodeId back into a live
 * node. Constructing a node claims a slot and destroying it gives the slot back. Attaching links a
 * child, adds its walk counts to the ancestors, then runs the enter and ready passes if the parent
 * is in a tree; taking a child out runs the exit pass before unlinking. The counts of ticking and
 * listening nodes are kept current on the whole parent chain, so every change must go through
 * add_counts.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/compat.h"
#include "engine/guarded.h"
#include "engine/scene_tree.h"

namespace engine {

namespace {

// Slot table of live nodes. A slot's generation moves on when its node goes, so old ids never match again.
struct Slot {
    Node* node = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> free_slots;
    std::size_t live = 0;
};
// Constant-initialised, so the lookups made for every handle on every tick pay no guard.
DEEPHAUL_CONSTINIT Registry g_registry;
Registry& registry() {
    return g_registry;
}

}  // namespace

Node* NodeRegistry::find(NodeId id) {
    if (id.generation == 0) return nullptr;
    const Registry& r = registry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.node : nullptr;
}

std::size_t NodeRegistry::live_count() {
    return registry().live;
}

NodeId NodeRegistry::add(Node* node) {
    Registry& r = registry();
    uint32_t index;
    if (!r.free_slots.empty()) {
        index = r.free_slots.back();
        r.free_slots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].node = node;
    ++r.live;
    // A reused slot already had its generation advanced by remove(), so the new id differs from
    // the one its last holder had.
    return {index, r.slots[index].generation};
}

void NodeRegistry::remove(NodeId id) {
    Registry& r = registry();
    if (id.generation == 0 || id.index >= r.slots.size()) return;
    Slot& s = r.slots[id.index];
    // A second removal of the same id stops here, which keeps the slot from entering the free list
    // twice. The destructor relies on this after invalidate_ids().
    if (s.generation != id.generation) return;
    s.node = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 means "no node"
    r.free_slots.push_back(id.index);
    --r.live;
}

Node::Node() : id_(NodeRegistry::add(this)) {}

Node::Node(std::string name) : name_(std::move(name)), id_(NodeRegistry::add(this)) {}

Node::~Node() {
    // Children go first, while this node still exists for them.
    while (!children_.empty()) children_.pop_back();
    NodeRegistry::remove(id_);
}

void Node::add_counts(std::int64_t ticking, std::int64_t listening) {
    if (ticking == 0 && listening == 0) return;
    for (Node* n = this; n != nullptr; n = n->parent_) {
        // The sum is done in signed 64 bits because the deltas may be negative while the counters
        // are unsigned.
        n->ticking_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(n->ticking_) + ticking);
        n->listening_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(n->listening_) + listening);
    }
}

void Node::update_ticking() {
    const bool ticks = ticks_itself(), listens = listens_itself();
    // Only a change against what was last counted gives a delta: the first set_process(false) on a
    // ticking node yields -1, a repeat yields 0.
    const std::int64_t dt = ticks == counted_ ? 0 : (ticks ? 1 : -1);
    const std::int64_t dl = listens == counted_listening_ ? 0 : (listens ? 1 : -1);
    counted_ = ticks;
    counted_listening_ = listens;
    add_counts(dt, dl);
}

void Node::attach(std::unique_ptr<Node> child) {
    if (!child) return;
    if (child->parent_) {
        // Already owned elsewhere: ownership is single, so this is a caller bug; refuse quietly.
        static_cast<void>(child.release());  // its parent still owns it
        return;
    }
    Node& c = *child;
    c.parent_ = this;
    c.parent_2d_ = as_node2d();
    // Must come before the enter and ready passes: a count that changes in those hooks already
    // climbs through parent_, and adding the subtree afterwards would count it twice.
    add_counts(c.ticking_, c.listening_);
    children_.push_back(std::move(child));
    if (tree_) {
        // The whole subtree enters before any of it becomes ready, so ready() finds the
        // descendants already in the tree.
        c.propagate_enter(tree_);
        c.propagate_ready();
    }
}

std::unique_ptr<Node> Node::take_child(Node& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Exit hooks run while the child is still linked, so they can reach its parent, and count
    // changes they make are included in the totals subtracted below.
    if (child.tree_) child.propagate_exit();
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    add_counts(-static_cast<std::int64_t>(owned->ticking_), -static_cast<std::int64_t>(owned->listening_));
    owned->parent_ = nullptr;
    owned->parent_2d_ = nullptr;
    return owned;
}

Node* Node::find_child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::get_node(std::string_view path) const {
    const Node* cur = this;
    while (cur && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" equals "a/b" and a leading slash still starts at this
        // node. A ".." above the root makes cur null, which ends the loop.
        if (part.empty() || part == ".") continue;
        cur = part == ".." ? cur->parent_ : cur->find_child(part);
    }
    return const_cast<Node*>(cur);
}

bool Node::is_descendant_of(const Node& other) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void Node::queue_free() {
    if (queued_free_) return;
    queued_free_ = true;
    // Outside a tree only the flag is set; propagate_enter() hands the node to the tree's queue if
    // it is attached later.
    if (tree_) tree_->queue_free(*this);
}

void Node::add_to_group(std::string group) {
    if (!is_in_group(group)) groups_.push_back(std::move(group));
}

void Node::remove_from_group(std::string_view group) {
    std::erase_if(groups_, [&](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::propagate_enter(SceneTree* tree) {
    tree_ = tree;
    first_tick_ = tree->first_tick_for_new_node();
    on_enter_tree();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_enter(tree);
    if (queued_free_) tree->queue_free(*this);  // marked while outside the tree
}

void Node::propagate_ready() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    if (!ready_done_ && tree_) {
        // Set before the call so that ready() cannot be started again from within itself. It is
        // not reset on exit, so a node moved to another place does not get ready() twice.
        ready_done_ = true;
        guarded([this] { ready(); }, [this] { return "the start-up of " + node_path(*this); });
    }
}

void Node::invalidate_ids() {
    for (auto& c : children_) c->invalidate_ids();
    // Handles stop resolving from here on although the node object still exists.
    NodeRegistry::remove(id_);
}

void Node::propagate_exit() {
    for (std::size_t i = children_.size(); i-- > 0;) children_[i]->propagate_exit();
    guarded([this] { exit_tree(); }, [this] { return "the exit of " + node_path(*this); });
    on_exit_tree();
    // Cleared last, so both exit hooks can still use tree(), though the children have already lost
    // theirs.
    tree_ = nullptr;
}

std::string node_path(const Node& node) {
    std::vector<const Node*> chain;
    for (const Node* n = &node; n != nullptr; n = n->parent()) chain.push_back(n);
    // The tree's own root carries no name worth showing.
    if (node.tree() != nullptr && chain.back() == &node.tree()->root() && chain.size() > 1) chain.pop_back();
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name();
    }
    return path;
}

}  // namespace engine
