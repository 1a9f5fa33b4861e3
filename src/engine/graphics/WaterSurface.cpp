/*
 * Builds the flat water grid and keeps its tint moving. Waking either adds a renderer with that
 * grid or adapts the one already there, and keeps the material to tint in material_. Updates then
 * write a colour worked out from game time alone, so nothing builds up between frames.
 */
#include "engine/graphics/WaterSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/graphics/Renderer.h"

namespace engine {

Mesh WaterSurface::Plane(glm::vec2 size, int cells) {
    cells = std::max(1, cells);
    const glm::vec2 half = glm::abs(size) * 0.5f;
    Mesh::Data d;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const glm::vec2 t(static_cast<float>(x) / static_cast<float>(cells), static_cast<float>(z) / static_cast<float>(cells));
            d.positions.emplace_back(-half.x + t.x * 2.0f * half.x, 0.0f, -half.y + t.y * 2.0f * half.y);
            d.normals.emplace_back(0.0f, 1.0f, 0.0f);
            d.uvs.push_back(t);
        }
    // Vertices per row, one more than squares. With cells = 1 the corners a, b, c, dd are 0, 1, 3,
    // 2 and the triangles 0, 3, 1 and 0, 2, 3.
    const auto w = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            const std::uint32_t a = z * w + x, b = a + 1, c = a + w + 1, dd = a + w;
            for (std::uint32_t i : {a, c, b, a, dd, c}) d.indices.push_back(i);
        }
    Mesh m("Water");
    m.Set(std::move(d));
    return m;
}

void WaterSurface::Awake() {
    const auto newMaterial = [] {
        auto m = std::make_shared<Material>();
        m->name = "Water";
        return m;
    };
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) {
        material_ = newMaterial();
        renderer = &gameObject().AddComponent<Renderer>(std::make_shared<const Mesh>(Plane(size, cells)),
                                                        std::vector<std::shared_ptr<Material>>{material_});
    } else {
        material_ = renderer->material(0);
        if (!material_) {
            material_ = newMaterial();
            // Slot 0 can be set only once it exists; a renderer without materials gets a whole new
            // list.
            if (renderer->materialCount() == 0) renderer->SetMaterials({material_});
            else renderer->SetMaterial(0, material_);
        }
        // A mesh already set is kept, and size and cells then have no effect.
        if (!renderer->mesh()) renderer->SetMesh(std::make_shared<const Mesh>(Plane(size, cells)));
    }
    material_->transparent = true;
    // Water takes shadows on itself but throws none.
    renderer->castShadows = false;
    material_->baseColor = TintAt(engine().time().time);
}

glm::vec4 WaterSurface::TintAt(double seconds) const {
    // Written negated so that a NaN period holds still too.
    if (!(period > 0.0f)) return shallowColor;
    const double phase = std::fmod(seconds / static_cast<double>(period), 1.0);
    // With period 6: shallow at 0 s, halfway at 1.5 s, deep at 3 s, shallow again at 6 s.
    const float t = 0.5f - 0.5f * static_cast<float>(std::cos(phase * 6.283185307179586));
    return glm::mix(shallowColor, deepColor, t);
}

void WaterSurface::Update() {
    if (material_) material_->baseColor = TintAt(engine().time().time);
}

}  // namespace engine
