/*
 * Copies the stored effects volume to this object's audio source at start.
 */
#include "ui/VolumeAdjuster.h"

#include "data/Controller.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"

void VolumeAdjuster::Start() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->SetVolume(Controller::GetSFXValue());
}
