/*
 * Applies one chosen colour scheme at start; a negative index also leaves the renderers untouched.
 */
#include "enemies/EnemyClanMatIndex.h"

#include <cstddef>

namespace velmora {

void EnemyClanMatIndex::Start() {
    if (matIndex < 0 || matIndex >= static_cast<int>(mats.size())) return;
    const MaterialCollection& m = mats[static_cast<std::size_t>(matIndex)];
    myRenderer.Wear(m);
}

}  // namespace velmora
