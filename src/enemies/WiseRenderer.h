#pragma once
// Marks the visible part of a wise guide and names the guide it belongs to; it does nothing
// itself (the guide hides and shows this part).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class WiseObject;

class WiseRenderer : public engine::Cloneable<WiseRenderer> {
public:
    void OnCloned(const engine::CloneMap& map) override;

    engine::Ref<WiseObject> parentObject;  // the guide
};

}  // namespace velmora
