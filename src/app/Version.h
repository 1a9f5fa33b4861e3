/*
 * Holds the program's version text as a single compile-time constant.
 */
#pragma once

namespace velmora {

inline constexpr const char* kVelmoraVersion = "0.1.0";

}  // namespace velmora
