#pragma once
// Signal: synchronous notices to any number of connected functions.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/node.h"

namespace engine {

namespace detail {
/// The part of a signal a Connection can reach after the signal itself has gone.
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void disconnect(uint64_t slot) = 0;
    virtual bool is_connected(uint64_t slot) const = 0;
};
}  // namespace detail

/// One connection of a signal; ends by disconnect() or when the signal or the receiver is gone.
/// Dropping a Connection does not disconnect (use ScopedConnection for that).
class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, uint64_t slot) : core_(std::move(core)), slot_(slot) {}
    void disconnect() {
        if (auto c = core_.lock()) c->disconnect(slot_);
        core_.reset();
    }
    bool connected() const {
        auto c = core_.lock();
        return c && c->is_connected(slot_);
    }

  private:
    std::weak_ptr<detail::SignalCore> core_;
    uint64_t slot_ = 0;
};

/// Disconnects when it goes out of scope.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&&) = default;
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.disconnect();
            c_ = std::move(o.c_);
        }
        return *this;
    }
    ~ScopedConnection() { c_.disconnect(); }
    bool connected() const { return c_.connected(); }

  private:
    Connection c_;
};

/// A notice with arguments. emit() calls every live connection in the order of connecting; a connection
/// made during an emit is first called by the next emit, one ended during an emit is not called again.
template <class... Args>
class Signal {
  public:
    using Function = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection connect(Function fn) { return core_->add(std::move(fn), NodeId{}); }
    /// Ends by itself when the receiver node is gone.
    Connection connect(Node& receiver, Function fn) { return core_->add(std::move(fn), receiver.id()); }

    void emit(Args... args) const {
        std::shared_ptr<Core> keep = core_;  // a slot may destroy the signal's owner
        keep->emit(args...);
    }
    void operator()(Args... args) const { emit(args...); }

    std::size_t connection_count() const { return core_->live_count(); }
    void disconnect_all() { core_->clear(); }

  private:
    struct Slot {
        uint64_t id;
        Function fn;
        NodeId receiver;  // null: no receiver
        bool alive;
    };
    struct Core final : detail::SignalCore {
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t next_id = 1;
        int emitting = 0;

        Connection add(Function fn, NodeId receiver) {
            const uint64_t id = next_id++;
            slots.push_back(std::make_shared<Slot>(Slot{id, std::move(fn), receiver, true}));
            return Connection(self, id);
        }
        std::weak_ptr<detail::SignalCore> self;

        bool receiver_gone(const Slot& s) const {
            return !s.receiver.is_null() && !NodeRegistry::find(s.receiver);
        }
        void emit(Args&... args) {
            ++emitting;
            const std::size_t n = slots.size();
            for (std::size_t i = 0; i < n && i < slots.size(); ++i) {
                // Hold the slot: the vector may grow or be compacted while the function runs.
                std::shared_ptr<Slot> s = slots[i];
                if (!s->alive) continue;
                if (receiver_gone(*s)) {
                    s->alive = false;
                    continue;
                }
                s->fn(args...);
            }
            --emitting;
            compact();
        }
        void compact() {
            if (emitting > 0) return;
            std::erase_if(slots,
                          [&](const std::shared_ptr<Slot>& s) { return !s->alive || receiver_gone(*s); });
        }
        void disconnect(uint64_t id) override {
            for (auto& s : slots)
                if (s->id == id) s->alive = false;
            compact();
        }
        bool is_connected(uint64_t id) const override {
            for (const auto& s : slots)
                if (s->id == id) return s->alive && !receiver_gone(*s);
            return false;
        }
        std::size_t live_count() const {
            std::size_t n = 0;
            for (const auto& s : slots) n += (s->alive && !receiver_gone(*s)) ? 1 : 0;
            return n;
        }
        void clear() {
            for (auto& s : slots) s->alive = false;
            compact();
        }
    };

    static std::shared_ptr<Core> make_core() {
        auto c = std::make_shared<Core>();
        c->self = c;
        return c;
    }

    std::shared_ptr<Core> core_ = make_core();
};

}  // namespace engine
