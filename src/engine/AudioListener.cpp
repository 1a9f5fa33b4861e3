/*
 * Adds the listener to the AudioSystem on enable and, if that system still exists, removes it on
 * disable.
 */
#include "engine/AudioListener.h"

#include "engine/AudioSystem.h"
#include "engine/Engine.h"

namespace engine {

void AudioListener::OnEnable() { AudioSystem::Of(engine()).Add(*this); }

void AudioListener::OnDisable() {
    if (AudioSystem* system = engine().GetSystem<AudioSystem>()) system->Remove(*this);
}

}  // namespace engine
