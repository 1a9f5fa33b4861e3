#pragma once
// A loose piece (of a crate, a stone) that goes once no camera sees it any more: the first
// frame its renderer is out of every camera's view, the piece is destroyed. It sits on the
// object carrying the renderer; `fragment` names the piece when that is an object above it.
// A disabled component keeps its piece (a prop still lying where it was placed).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class BreakableFragment : public engine::Cloneable<BreakableFragment> {
public:
    void OnBecameInvisible() override;
    void OnCloned(const engine::CloneMap& map) override;

    engine::Ref<engine::GameObject> fragment;  // the piece to destroy; unset: this object
};

}  // namespace velmora
