// The script reader on any bytes: it must accept or refuse without a fault, a refusal must say
// which line and what is wrong in one short printable line, and what it accepts must be in range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "engine/input/Input.h"

namespace {

// A broken promise stops the run with the condition and its line.
#define REQUIRE(condition)                                                                  \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = velmora::Script::Parse(text, &error);
    if (!script) {
        REQUIRE(error.starts_with("line "));
        // The line number, a word or two and at most a few cut quotes.
        REQUIRE(error.size() < 400);
        for (const char c : error) REQUIRE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        return 0;
    }
    REQUIRE(error.empty());
    using Kind = velmora::ScriptCommand::Kind;
    for (const velmora::ScriptCommand& cmd : script->commands()) {
        REQUIRE(cmd.line >= 1);
        switch (cmd.kind) {
            case Kind::Wait: REQUIRE(cmd.frames >= 0 && cmd.frames <= 86400LL * 60); break;
            case Kind::Joystick: REQUIRE(std::abs(cmd.x) <= 1.0f && std::abs(cmd.y) <= 1.0f); break;
            case Kind::Key: REQUIRE(engine::KeyFromName(cmd.name) != engine::Key::None); break;
            case Kind::Press:
            case Kind::Release:
            case Kind::Click:
            case Kind::Screenshot: REQUIRE(!cmd.name.empty()); break;
            default: break;
        }
    }
    return 0;
}
