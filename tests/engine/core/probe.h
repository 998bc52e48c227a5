#pragma once
// Test nodes that write what happens to them into a shared log.
#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/node2d.h"

namespace probe {

using Log = std::vector<std::string>;

/// A Node2D that logs its ready/process/exit calls and can run a hook in process().
class Probe : public engine::Node2D {
  public:
    Probe(std::string name, Log& log) : Node2D(std::move(name)), log_(log) {}
    ~Probe() override { log_.push_back("~" + name()); }

    std::function<void(Probe&)> on_process;
    std::function<void(Probe&, const engine::InputEvent&)> on_input;

    void ready() override { log_.push_back("ready " + name()); }
    void process(double) override {
        log_.push_back("process " + name());
        if (on_process) on_process(*this);
    }
    void input(const engine::InputEvent& e) override {
        log_.push_back("input " + name());
        if (on_input) on_input(*this, e);
    }
    void exit_tree() override { log_.push_back("exit " + name()); }

  private:
    Log& log_;
};

/// The entries of the log that start with a prefix, in order.
inline Log only(const Log& log, const std::string& prefix) {
    Log out;
    for (const auto& s : log)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

}  // namespace probe
