#pragma once
// A sheet of water on its object: a flat grid mesh (size × size metres, centred on the
// object, facing up) drawn transparent, whose tint drifts between two colours over time.
// When it wakes it gives its object a mesh renderer if it has none; an existing renderer's
// first material becomes the water material (made transparent).

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace engine {

class WaterSurface : public Cloneable<WaterSurface> {
public:
    WaterSurface() = default;
    // A copy takes the settings; it finds or makes its renderer when it wakes.
    WaterSurface(const WaterSurface&) = default;

    void Awake() override;
    void Update() override;

    // A flat grid of `cells` × `cells` squares over `size` metres, centred on the origin,
    // normals up, winding counter-clockwise seen from above; `cells` below 1 counts as 1.
    static Mesh Plane(glm::vec2 size, int cells);
    // The tint at `seconds` of game time.
    glm::vec4 TintAt(double seconds) const;

    const std::shared_ptr<Material>& material() const { return material_; }

    // --- settings (read when it wakes, except the colours and period) ---
    glm::vec2 size{200.0f, 200.0f};               // metres
    int cells = 8;                                // per side
    glm::vec4 shallowColor{0.2f, 0.55f, 0.65f, 0.65f};
    glm::vec4 deepColor{0.1f, 0.32f, 0.5f, 0.75f};
    float period = 6.0f;                          // seconds per drift there and back; <= 0 holds still

private:
    RunState<std::shared_ptr<Material>> material_;
};

}  // namespace engine
