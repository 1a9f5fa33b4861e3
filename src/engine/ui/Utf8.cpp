/*
 * Treats text as raw bytes and finds code-point boundaries by telling lead bytes from continuation
 * bytes. Only IsValid decodes and checks whole sequences; the counting, cutting and deleting
 * operations look at the byte class alone, so their results match real code points only for text
 * that would pass IsValid.
 */
#include "engine/ui/Utf8.h"

#include <cstdint>

namespace engine::ui {

namespace {

bool Continuation(unsigned char c) { return (c & 0xC0u) == 0x80u; }

// Bytes in the sequence that starts with `lead`; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80u) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms, which is why
    // IsValid needs no range test for two bytes.
    if (lead >= 0xC2u && lead <= 0xDFu) return 2;
    if (lead >= 0xE0u && lead <= 0xEFu) return 3;
    if (lead >= 0xF0u && lead <= 0xF4u) return 4;
    return 0;
}

}  // namespace

bool Utf8::IsValid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = SequenceLength(lead);
        if (n == 0 || i + n > text.size()) return false;
        // The shift leaves the lead's payload bits: for n = 3 the mask is 0x0F, so 0xE2 0x82 0xAC
        // starts at 2 and grows to 0x20AC.
        std::uint32_t cp = n == 1 ? lead : (lead & (0x7Fu >> n));
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (!Continuation(c)) return false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if ((n == 3 && cp < 0x800u) || (n == 4 && (cp < 0x10000u || cp > 0x10FFFFu))) return false;  // overlong, too big
        if (cp >= 0xD800u && cp <= 0xDFFFu) return false;  // UTF-16 surrogates
        i += n;
    }
    return true;
}

std::size_t Utf8::Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if (!Continuation(static_cast<unsigned char>(c))) ++count;
    return count;
}

std::string_view Utf8::Prefix(std::string_view text, std::size_t maxCodePoints) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Continuation(static_cast<unsigned char>(text[i]))) continue;
        // Cutting at the next lead byte keeps the last code point's continuation bytes.
        if (seen == maxCodePoints) return text.substr(0, i);
        ++seen;
    }
    return text;
}

void Utf8::PopBack(std::string& text) {
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if (!Continuation(c)) return;
    }
}

std::string Utf8::WithoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20u && u != 0x7Fu) out.push_back(c);
    }
    return out;
}

}  // namespace engine::ui
