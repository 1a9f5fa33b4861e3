/*
 * Looks up the piece only when view is lost; a null reference falls back to this object.
 */
#include "enemies/BreakableFragment.h"

#include "engine/core/Engine.h"

namespace velmora {

void BreakableFragment::OnBecameInvisible() {
    engine::GameObject* piece = fragment.Get();
    engine().Destroy(piece ? *piece : gameObject());
}

void BreakableFragment::OnCloned(const engine::CloneMap& map) { fragment = map.Map(fragment); }

}  // namespace velmora
