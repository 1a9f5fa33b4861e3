#pragma once
// Where the game is heard from: the audio system places the listener at this object's
// position and orientation every frame, after everything has moved. Put one on the main
// camera's object. With several active, the one enabled first is used (and a warning logged);
// with none, the listener stays at the origin facing +Z.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Cloneable<AudioListener> {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
