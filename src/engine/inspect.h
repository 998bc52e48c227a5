#pragma once
// Objects that can show their own fields by name, for state dumps and debugging tools.
#include <nlohmann/json.hpp>

namespace engine {

/// A node mixes this in to list the fields that tell its state ("speed", "memsp", ...), each under its
/// own name, in a fixed order.
class Inspectable {
  public:
    virtual ~Inspectable() = default;
    virtual void inspect(nlohmann::ordered_json& fields) const = 0;
};

}  // namespace engine
