#pragma once

#include <cstdint>
#include <cstring>

#include <glm/mat4x4.hpp>

// Four floats worked on at once (the compiler's vector types, SSE on our targets). Each
// operation is the same single-precision one the scalar code does, lane by lane, so a caller
// that keeps the scalar order of operations gets the same bits.
namespace engine::lanes {

using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

// Loads and stores go through memcpy: the sources (glm columns, plain arrays) promise no
// 16-byte alignment.
inline F4 Load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline I4 Load(const std::int32_t* p) {
    I4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline F4 Column(const glm::mat4& m, int index) { return Load(&m[index][0]); }
inline void Store(glm::vec4& to, F4 v) { std::memcpy(&to, &v, sizeof v); }

inline F4 Splat(float v) { return F4{v, v, v, v}; }
// Clears the sign bits, as std::fabs does.
inline F4 Abs(F4 v) {
    const I4 magnitude{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    return reinterpret_cast<F4>(reinterpret_cast<I4>(v) & magnitude);
}
// Lanes where `whereMax` is all ones take `max`, the others `min`.
inline F4 Pick(I4 whereMax, F4 max, F4 min) {
    return reinterpret_cast<F4>((reinterpret_cast<I4>(max) & whereMax) | (reinterpret_cast<I4>(min) & ~whereMax));
}
inline bool Any(I4 mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }

}  // namespace engine::lanes
