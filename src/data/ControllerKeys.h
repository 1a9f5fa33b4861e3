#pragma once
// What Controller's two source files share: arithmetic on stored numbers and the scheme of
// numbered keys. Internal to Controller.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/OrvPlayerPrefs.h"
#include "data/StringHash.h"

namespace velmora {

namespace controller_keys {

// Stored numbers wrap at 32 bits like the values they were written from.
inline std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t Subtract(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// base + dec(hash(base)) + dec(n) + dec(n)
inline std::string NumberedKey(std::string_view base, std::int32_t number) {
    const std::string n = OrvPlayerPrefs::DecimalText(number);
    return std::string(base) + OrvPlayerPrefs::DecimalText(StringHash::Compute(base)) + n + n;
}

}  // namespace controller_keys

}  // namespace velmora
