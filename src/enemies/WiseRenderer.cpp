/*
 * Remaps the guide reference through the clone map when the marker is copied.
 */
#include "enemies/WiseRenderer.h"

#include "enemies/WiseObject.h"
#include "engine/core/Engine.h"

namespace velmora {

void WiseRenderer::OnCloned(const engine::CloneMap& map) { parentObject = map.Map(parentObject); }

}  // namespace velmora
