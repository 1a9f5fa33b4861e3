#include "engine/graphics/LodChain.h"

#include <algorithm>
#include <cmath>

namespace engine {

int LodChain::Pick(float screenHeight, int current) const {
    const int count = static_cast<int>(levels.size());
    if (count == 0 || std::isnan(screenHeight)) return 0;
    // Without hysteresis: the finest level whose threshold the size still reaches.
    int plain = 0;
    while (plain < count && screenHeight < levels[static_cast<std::size_t>(plain)].screenHeight) ++plain;
    if (current < 0 || current > count || plain == current) return plain;
    const float h = std::max(0.0f, hysteresis);
    // Coarser: the size must have fallen h below every threshold crossed; finer: risen h above.
    int level = current;
    if (plain > current) {
        while (level < plain && screenHeight < levels[static_cast<std::size_t>(level)].screenHeight * (1.0f - h)) ++level;
    } else {
        while (level > plain && screenHeight >= levels[static_cast<std::size_t>(level - 1)].screenHeight * (1.0f + h)) --level;
    }
    return level;
}

float LodChain::ScreenHeight(float radius, float distance, float tanHalfFov) {
    if (!(tanHalfFov > 0.0f)) return 0.0f;
    if (!(distance > radius)) return 1.0f;  // the camera is inside or touching it
    return std::min(1.0f, radius / (distance * tanHalfFov));
}

}  // namespace engine
