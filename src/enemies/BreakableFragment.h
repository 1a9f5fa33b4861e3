#pragma once
// A loose piece (of a crate, a stone pile) that goes once no camera sees it any more: its
// object is destroyed the first frame its renderer is out of every camera's view. A piece
// whose component is disabled is kept (a pile still lying whole).

#include "engine/core/Component.h"

namespace velmora {

class BreakableFragment : public engine::Cloneable<BreakableFragment> {
public:
    void OnBecameInvisible() override;
};

}  // namespace velmora
