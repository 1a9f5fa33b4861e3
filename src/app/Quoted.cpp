#include "app/Quoted.h"

#include <algorithm>

namespace velmora {

namespace {

// Length of the valid UTF-8 sequence that starts `text`, or 0 when it does not start one.
std::size_t SequenceLength(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;       // no overlong forms
        if (lead == 0xED) high = 0x9F;      // no UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;      // nothing past U+10FFFF
    }
    if (length == 0 || text.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((at(i) & 0xC0) != 0x80) return 0;
    return length;
}

bool Prints(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return lead >= 0x20 && lead != 0x7F;
    // U+0080..U+009F are encoded as C2 80..C2 9F.
    return !(lead == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0);
}

}  // namespace

std::string Printable(std::string_view text, std::size_t longest) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        std::string piece;
        if (length > 0 && Prints(text.substr(0, length))) {
            piece = text.substr(0, length);
        } else {
            // One byte at a time: a broken sequence's next byte may start a good one.
            for (std::size_t i = 0; i < std::max<std::size_t>(length, 1); ++i) {
                const auto byte = static_cast<unsigned char>(text[i]);
                piece += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            }
        }
        if (out.size() + piece.size() > longest) return out + "...";
        out += piece;
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return out;
}

std::string Quoted(std::string_view text, std::size_t longest) { return '"' + Printable(text, longest) + '"'; }

}  // namespace velmora
