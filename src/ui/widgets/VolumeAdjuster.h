#pragma once
// Sets the audio source on its object to the stored effects volume when it starts (it does
// not follow later changes).

#include "engine/core/Component.h"

namespace velmora {

class VolumeAdjuster : public engine::Cloneable<VolumeAdjuster> {
public:
    VolumeAdjuster() = default;

    // --- lifecycle ---
    void Start() override;
};

}  // namespace velmora
