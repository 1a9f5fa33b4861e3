/*
 * Turns draw distance into fog density: 0.02 remaining at 100 metres gives 3.912 / 100, about
 * 0.039 per metre.
 */
#include "engine/graphics/DetailSettings.h"

#include <cmath>

namespace engine {

float DetailSettings::ClosingFogDensity(float remaining) const {
    if (!std::isfinite(drawDistance) || !(drawDistance > 0.0f) || !(remaining > 0.0f) || !(remaining < 1.0f))
        return 0.0f;
    // exp(-density × distance) = remaining
    return -std::log(remaining) / drawDistance;
}

}  // namespace engine
