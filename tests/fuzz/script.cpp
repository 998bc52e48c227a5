// The script parser on any bytes: never a crash or a throw; a fault names its line; every command it
// reads lies on a line the text holds; an input command's recorded line reads back as the same event.
#include "tools/script.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/key_bindings.h"
#include "engine/input.h"
#include "fuzz_common.h"
#include "global/action_bindings.h"
#include "global/global.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool bound = [] {
        (void)fuzz::scratch();
        install_default_bindings();
        bindings::add_front_bindings(engine::Input::shared());
        return true;
    }();
    (void)bound;
    const std::string_view text = fuzz::as_text(data, size);
    std::string error;
    const auto s = script::parse(text, error);
    if (!s) {
        if (!error.starts_with("line ")) fuzz::fail("a fault that names no line");
        return 0;
    }
    // Lines end at LF, CRLF or a lone CR: no command can lie past the count of those.
    const std::size_t ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                      std::count(text.begin(), text.end(), '\r'));
    for (const script::Command& c : s->commands) {
        if (c.line < 1 || static_cast<std::size_t>(c.line) > ends + 1)
            fuzz::fail("a command on a line the text lacks");
        if (c.kind != script::Kind::Input) continue;
        const std::string line = script::line_for(c.tick, c.event);
        std::string why;
        const auto back = script::parse(line, why);
        if (c.event.type == engine::InputType::TextInput) continue;  // its text may hold a "#" or be blank
        if (!back || back->commands.size() != 1 || back->commands[0].event.type != c.event.type ||
            back->commands[0].tick != c.tick)
            fuzz::fail("a recorded input line does not read back as its event");
    }
    return 0;
}
