/*
 * Start launches one endless sequence that moves the object a step per frame and swaps the two
 * ends after each glide.
 */
#include "ui/widgets/BackAndForth.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace velmora {

void BackAndForth::Start() { StartSequence(Glide()); }

engine::Sequence BackAndForth::Glide() {
    const glm::vec3 pointA = transform().localPosition();
    glm::vec3 from = pointA;
    glm::vec3 to = pointB;
    for (;;) {
        float t = 0.0f;
        while (t < 1.0f) {
            // The cap stops a long frame overshooting: 0.2 s frames give t = 0.4, 0.8, 1.0.
            t = std::min(1.0f, t + engine().time().deltaTime / kGlideSeconds);
            transform().SetLocalPosition(from + (to - from) * t);
            co_await engine::NextFrame();
        }
        std::swap(from, to);
    }
}

}  // namespace velmora
