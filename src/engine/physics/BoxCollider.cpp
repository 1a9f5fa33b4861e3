#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/BulletMath.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
constexpr float kMinHalfExtent = 1e-4f;   // metres: a flat box is still a (thin) box
constexpr float kDefaultMargin = 0.04f;  // Bullet's usual rounding of box corners, metres
}  // namespace

void BoxCollider::SetSize(const glm::vec3& size) {
    if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f) || !std::isfinite(size.x + size.y + size.z)) {
        spdlog::warn("BoxCollider: size ({}, {}, {}) needs finite edges >= 0; kept", size.x, size.y, size.z);
        return;
    }
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet rounds a box's corners by its margin; keep that small against small boxes.
    box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

Bounds BoxCollider::ShapeBounds(const glm::vec3& scale) const { return {glm::vec3(0.0f), size_ * scale * 0.5f}; }

}  // namespace engine
