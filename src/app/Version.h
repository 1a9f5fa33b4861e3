#pragma once

inline constexpr const char* kVelmoraVersion = "0.1.0";
