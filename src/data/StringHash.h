#pragma once
// The 32-bit string hash behind every disguised preference key and several composite keys.
// It runs over UTF-16 code units in pairs with two accumulators, so a key hashes the same on
// every platform and in every build; changing it would orphan every stored entry.

#include <cstdint>
#include <string_view>

namespace velmora {

class StringHash {
public:
    // Lifecycle: stateless; never instantiated.
    StringHash() = delete;

    // Operations.
    // Hash of the code units up to the first U+0000 (which ends the hash). Wraps at 32 bits.
    static std::int32_t Compute(std::u16string_view text);
    // The same hash after converting UTF-8 text to UTF-16 code units; a malformed byte
    // sequence counts as one U+FFFD per bad byte.
    static std::int32_t Compute(std::string_view utf8);
};

}  // namespace velmora
