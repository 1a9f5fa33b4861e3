#pragma once
// The splash scene's loader: the game starts here and goes straight to the gameplay scene.

#include "engine/core/Component.h"

namespace velmora {

class Splash : public engine::Cloneable<Splash> {
public:
    void Start() override;
};

}  // namespace velmora
