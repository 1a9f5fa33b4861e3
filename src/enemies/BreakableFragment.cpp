#include "enemies/BreakableFragment.h"

#include "engine/core/Engine.h"

namespace velmora {

void BreakableFragment::OnBecameInvisible() { engine().Destroy(gameObject()); }

}  // namespace velmora
