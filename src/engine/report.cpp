/*
 * Passes each distinct message on once, to the sink if one is set and otherwise to standard error,
 * using one process-wide record of messages seen.
 */
#include "engine/report.h"

#include <cstdio>
#include <set>
#include <utility>

namespace engine {
namespace {

struct Reports {
    // std::less<> allows a lookup by string_view without building a string.
    std::set<std::string, std::less<>> seen;
    std::function<void(const std::string&)> sink;
};

Reports& reports() {
    static Reports r;
    return r;
}

}  // namespace

void report_once(std::string_view message) {
    Reports& r = reports();
    if (r.seen.find(message) != r.seen.end()) return;
    // Recorded before the sink runs, so a sink that reports the same message again returns at
    // once.
    const std::string& text = *r.seen.emplace(message).first;
    if (r.sink) {
        r.sink(text);
        return;
    }
    std::fprintf(stderr, "deephaul: %s\n", text.c_str());
}

std::size_t report_count() {
    return reports().seen.size();
}

void set_report_sink(std::function<void(const std::string&)> sink) {
    Reports& r = reports();
    r.sink = std::move(sink);
    r.seen.clear();
}

}  // namespace engine
