#pragma once
// How much of the world the renderer draws, per engine (RenderSettings::detail). The game
// sets it from its quality level; a change takes effect in the next frame drawn, nothing is
// rebuilt. The defaults draw everything at full detail.

#include <cstddef>
#include <limits>

namespace engine {

struct DetailSettings {
    // Metres from the camera beyond which nothing is drawn (the camera's far plane still
    // applies). Infinity: only the far plane. When finite the fog is thickened so that it has
    // swallowed all but about 2 % of a surface's colour there, so nothing pops at the edge.
    float drawDistance = std::numeric_limits<float>::infinity();
    // Multiplies the screen size every renderer's level-of-detail choice sees (LodChain):
    // below 1 the simpler meshes come in nearer the camera. > 0.
    float lodBias = 1.0f;
    // Share of the thinnable renderers (grass, Renderer::thinRank >= 0) drawn, 0..1.
    float scatterDensity = 1.0f;
    // Metres beyond which thinnable renderers are not drawn. Infinity: as far as the rest.
    float scatterDistance = std::numeric_limits<float>::infinity();
    // Most particle quads drawn per frame, emitters in registration order (bolts and glows
    // come after and are always drawn).
    std::size_t particleBudget = std::numeric_limits<std::size_t>::max();

    // The fog density per metre that leaves `remaining` of a surface's colour at `drawDistance`;
    // 0 for an infinite draw distance.
    float ClosingFogDensity(float remaining = 0.02f) const;
    // Whether a thinnable renderer of rank `thinRank` is drawn at this density (non-thinnable,
    // rank < 0, always are).
    bool KeepsRank(float thinRank) const { return thinRank < 0.0f || thinRank < scatterDensity; }
};

}  // namespace engine
