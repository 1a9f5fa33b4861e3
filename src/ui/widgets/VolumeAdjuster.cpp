/*
 * Applies the stored effects volume once, and does nothing on an object without an AudioSource.
 */
#include "ui/widgets/VolumeAdjuster.h"

#include "data/Controller.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace velmora {

void VolumeAdjuster::Start() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->SetVolume(Controller::GetSFXValue());
}

}  // namespace velmora
