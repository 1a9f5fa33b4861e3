#pragma once
// Text from outside the program (script words, widget names, file paths, option values) as a
// message shows it. A terminal would obey control bytes in it (escape sequences can recolour
// or rewrite the screen), and a runaway line would bury the message, so:
// - bytes that do not print are written as \xNN: C0 controls (tab and newline too), DEL, the
//   C1 controls U+0080..U+009F (CSI among them) and every byte that is not part of valid UTF-8;
// - the result is cut, at a character's start, once it would pass `longest` bytes, and "..."
//   marks the cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

constexpr std::size_t kLongestQuote = 32;  // bytes of a quoted word or name in a message
constexpr std::size_t kLongestPath = 200;  // bytes of a file path or an option's message

// `text` made safe to print, without quotes.
std::string Printable(std::string_view text, std::size_t longest = kLongestQuote);
// Printable(text, longest) between double quotes.
std::string Quoted(std::string_view text, std::size_t longest = kLongestQuote);

}  // namespace velmora
