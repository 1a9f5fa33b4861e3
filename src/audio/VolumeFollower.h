#pragma once
// One component's following of the sound manager's effects volume (the volume contract in
// SoundManager.h): Follow subscribes the component's HandleAdjustVolume once, owned by the
// component, so it also ends when the component is destroyed; Stop ends it sooner. A copy
// follows nothing.

#include <functional>

#include "audio/SoundManager.h"
#include "engine/core/Ref.h"

namespace velmora {

class VolumeFollower {
public:
    VolumeFollower() = default;
    VolumeFollower(const VolumeFollower&) {}
    VolumeFollower& operator=(const VolumeFollower&) { return *this; }
    ~VolumeFollower() { Stop(); }

    // Does nothing without a sound manager or while already following.
    void Follow(SoundManager* sounds, const void* owner, std::function<void(float)> handler) {
        if (!sounds || id_ != 0) return;
        source_.Reset(sounds);
        id_ = sounds->AdjustVolume.Subscribe(std::move(handler), owner);
    }
    void Stop() {
        if (SoundManager* sounds = source_.Get(); sounds && id_ != 0) sounds->AdjustVolume.Unsubscribe(id_);
        id_ = 0;
        source_.Reset();
    }
    bool following() const { return id_ != 0; }

private:
    engine::Ref<SoundManager> source_;  // whose AdjustVolume we follow
    engine::SubscriptionId id_ = 0;     // 0: not following
};

}  // namespace velmora
