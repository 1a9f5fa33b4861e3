#pragma once
// Named layers (0..31) of scene objects, masks over them, and which layers collide. The engine
// names only its own (Default, TransparentFX, Ignore Raycast); the game names the rest at start-up.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Names a free or existing slot; returns false for an index outside 0..31.
    static bool SetName(int layer, std::string name);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static LayerMask Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }

    // The collision matrix; symmetric, everything collides by default.
    static void SetCollision(int a, int b, bool collide);
    static bool Collide(int a, int b);
    static LayerMask CollisionMask(int layer);
    static void ResetToDefaults();  // the engine's names only, everything colliding
};

}  // namespace engine
