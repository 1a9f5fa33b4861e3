#pragma once
// Glides its object between where it stands at start and `pointB` (local positions) and back,
// for ever, each glide lasting half a second of game time.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace velmora {

class BackAndForth : public engine::Cloneable<BackAndForth> {
public:
    static constexpr float kGlideSeconds = 0.5f;

    BackAndForth() = default;

    // --- lifecycle ---
    void Start() override;

    // --- set by the scene ---
    glm::vec3 pointB{0.0f};  // local position of the far end

private:
    engine::Sequence Glide();
};

}  // namespace velmora
