#include "player/CameraMove.h"

#include "engine/core/Ref.h"
#include "engine/animation/Tweens.h"
#include "player/SmoothFollow.h"

namespace velmora {

void CameraMove::Start() {
    isAnimDone = false;
    // The glides belong to the object; a Ref keeps a removed component from being called.
    engine::Ref<CameraMove> self(this);
    auto done = [self] {
        if (CameraMove* me = self.Get()) me->MovementComplete();
    };
    engine::Tweens::MoveLocal(gameObject(), targetPos, 1.0f, engine::Ease::Linear, done);
    engine::Tweens::RotateLocal(gameObject(), targetAngles, 1.0f, engine::Ease::Linear, done);
}

void CameraMove::MovementComplete() {
    isAnimDone = true;
    if (auto* follow = GetComponent<SmoothFollow>()) follow->SetEnabled(true);
}

}  // namespace velmora
