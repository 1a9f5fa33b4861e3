#include "enemies/EnemyClanMatIndex.h"

#include <cstddef>

namespace velmora {

void EnemyClanMatIndex::Start() {
    if (matIndex < 0 || matIndex >= static_cast<int>(mats.size())) return;
    const MaterialCollection& m = mats[static_cast<std::size_t>(matIndex)];
    if (engine::Renderer* body = myRenderer.mainRenderer.Get()) {
        body->SetMaterial(0, m.bodyMat);
        body->SetMaterial(1, m.wingsMat);
    }
    if (engine::Renderer* wings = myRenderer.wingsRenderer.Get()) {
        wings->SetMaterial(0, m.wingsMat);
        wings->SetMaterial(1, m.bodyMat);
    }
}

}  // namespace velmora
