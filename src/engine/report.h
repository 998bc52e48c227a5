#pragma once
// Faults the player never sees but a developer needs to know about: a failing update, handler or timed
// step, an asset that does not load. Each distinct fault is written once on standard error, so one
// that repeats every tick gives one line, and the game runs on.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Writes "deephaul: <message>" on standard error the first time this exact message is reported.
void report_once(std::string_view message);

/// Distinct messages reported so far.
std::size_t report_count();

/// Sends reports to `sink` instead of standard error (tests); an empty function restores it. Also
/// forgets which messages were already reported.
void set_report_sink(std::function<void(const std::string&)> sink);

}  // namespace engine
