#pragma once
// Dresses a clan horse in one of the horse's colour schemes when it starts: the body
// renderer's first two slots become the scheme's body and wings, the wings renderer's its
// wings and body (the rest of the model follows through its MaterialMirror). An index at or
// beyond the schemes leaves the creature as it is.

#include <vector>

#include "engine/core/Component.h"
#include "world/models/MaterialCollection.h"
#include "world/models/RendererCollection.h"

namespace velmora {

class EnemyClanMatIndex : public engine::Cloneable<EnemyClanMatIndex> {
public:
    // --- lifecycle ---
    void Start() override;

    // --- settings, set by the scene ---
    int matIndex = 0;             // the scheme the clan wears
    RendererCollection myRenderer;
    // The colour schemes, the same list the skin editor offers (the content kit's skins).
    std::vector<MaterialCollection> mats;
};

}  // namespace velmora
