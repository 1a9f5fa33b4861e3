#pragma once
// The few UTF-8 operations text entry needs. Lengths count code points, not bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

class Utf8 {
public:
    Utf8() = delete;

    // Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values
    // above U+10FFFF.
    static bool IsValid(std::string_view text);
    static std::size_t Length(std::string_view text);
    // The first `maxCodePoints` code points.
    static std::string_view Prefix(std::string_view text, std::size_t maxCodePoints);
    // Removes the last code point; nothing happens to an empty string.
    static void PopBack(std::string& text);
    // Without control characters (below U+0020 and U+007F): typed text is one line.
    static std::string WithoutControls(std::string_view text);
};

}  // namespace engine::ui
