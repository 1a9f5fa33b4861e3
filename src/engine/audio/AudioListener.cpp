/*
 * Keeps this listener registered with the audio system while enabled; disabling looks the system
 * up without creating it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::OnEnable() { AudioSystem::Of(engine()).Add(*this); }

void AudioListener::OnDisable() {
    if (AudioSystem* system = engine().GetSystem<AudioSystem>()) system->Remove(*this);
}

}  // namespace engine
