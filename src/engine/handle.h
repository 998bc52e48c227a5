#pragma once
// Generation-checked node ids and the weak Handle<T> built on them.
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class Node;

/// Names one node for as long as it lives; a slot index plus the generation of that slot.
/// A freed node's id never names another node (the slot's generation moves on).
struct NodeId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no node

    friend constexpr bool operator==(const NodeId&, const NodeId&) = default;
    constexpr bool is_null() const { return generation == 0; }
    /// Packs the id into one integer (Box2D user data carries it this way).
    constexpr uint64_t packed() const { return (uint64_t(generation) << 32) | index; }
    static constexpr NodeId unpack(uint64_t v) { return {uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }
};

/// The one table from ids to live nodes. Nodes register themselves; nobody else writes it.
class NodeRegistry {
  public:
    /// The live node of this id, or null once it is gone (or for a null id).
    static Node* find(NodeId id);
    static std::size_t live_count();

  private:
    friend class Node;
    static NodeId add(Node* node);
    static void remove(NodeId id);
};

/// A weak reference to a node: get() is null once the node is gone.
template <class T>
class Handle {
  public:
    Handle() = default;
    /// Only Node::handle<T>() and converting handles make non-empty handles, so the type is known.
    explicit Handle(NodeId id) : id_(id) {}
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : id_(other.id()) {}

    T* get() const { return static_cast<T*>(NodeRegistry::find(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool is_valid() const { return get() != nullptr; }
    NodeId id() const { return id_; }
    void reset() { id_ = {}; }

    template <class U>
    friend bool operator==(const Handle& a, const Handle<U>& b) {
        return a.id() == b.id();
    }

  private:
    NodeId id_{};
};

}  // namespace engine

template <>
struct std::hash<engine::NodeId> {
    std::size_t operator()(const engine::NodeId& id) const noexcept {
        return std::hash<uint64_t>{}(id.packed());
    }
};
