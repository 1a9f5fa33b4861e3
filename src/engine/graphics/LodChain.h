#pragma once
// The simpler stand-ins of one mesh, for renderers far from the camera. Level 0 is the
// renderer's own mesh; level i (i >= 1) is drawn while the renderer's box covers less than
// levels[i-1].screenHeight of the picture's height, so the thresholds fall from level to
// level. Shared by every renderer of a kind; each renderer keeps the level it drew last, and
// a level changes only once the screen size has passed its threshold by `hysteresis`
// (a share of the threshold), so a renderer sitting at a threshold does not flicker.

#include <memory>
#include <vector>

#include "engine/graphics/Mesh.h"

namespace engine {

struct LodChain {
    struct Level {
        std::shared_ptr<const Mesh> mesh;  // what is drawn at this level
        float screenHeight = 0.0f;         // share of the picture's height (0..1) below which this level starts
    };

    std::vector<Level> levels;   // levels 1, 2, ...; thresholds falling
    float hysteresis = 0.15f;    // share of a threshold the screen size must pass it by to switch

    // The level (0 = the renderer's own mesh .. levels.size()) for a box covering
    // `screenHeight` of the picture, given the level drawn last (`current`, < 0 for none yet).
    int Pick(float screenHeight, int current) const;
    // Share of the picture's height covered by a sphere of `radius` at `distance`, seen with a
    // vertical field of view whose half-angle has tangent `tanHalfFov`.
    static float ScreenHeight(float radius, float distance, float tanHalfFov);
};

}  // namespace engine
