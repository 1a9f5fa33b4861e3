#include "world/models/PartDetail.h"

#include <algorithm>

#include "engine/graphics/MeshSimplifier.h"

namespace velmora {

std::shared_ptr<const engine::LodChain> PartDetail::Simpler(const engine::Mesh& mesh) {
    if (mesh.triangleCount() <= kMinTriangles) return nullptr;
    struct Step {
        float cells;         // clustering cubes across the part's largest side
        float screenHeight;  // share of the picture's height below which the step is drawn
    };
    // A creature's body at full detail and the usual field of view: the first step from about
    // 12 m, the second from about 35 m; smaller parts switch nearer, as they look smaller. One
    // clustering per step (not a search for a triangle budget): the kit makes hundreds of parts.
    constexpr Step kSteps[] = {{6.0f, 0.06f}, {3.0f, 0.02f}};
    const glm::vec3 size = mesh.bounds().max - mesh.bounds().min;
    const float largest = std::max({size.x, size.y, size.z});
    auto chain = std::make_shared<engine::LodChain>();
    std::size_t last = mesh.triangleCount();
    for (const Step& step : kSteps) {
        engine::Mesh simpler = engine::MeshSimplifier::Cluster(mesh, largest / step.cells);
        if (simpler.triangleCount() == 0 || simpler.triangleCount() >= last) continue;
        last = simpler.triangleCount();
        chain->levels.push_back({std::make_shared<const engine::Mesh>(std::move(simpler)), step.screenHeight});
    }
    if (chain->levels.empty()) return nullptr;
    return chain;
}

}  // namespace velmora
