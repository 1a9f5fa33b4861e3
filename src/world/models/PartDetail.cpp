#include "world/models/PartDetail.h"

#include <algorithm>

#include "engine/graphics/MeshSimplifier.h"

namespace velmora {

std::shared_ptr<const engine::LodChain> PartDetail::Simpler(const engine::Mesh& mesh) {
    if (mesh.triangleCount() <= kMinTriangles) return nullptr;
    struct Step {
        float share;         // of the part's triangles
        float screenHeight;  // share of the picture's height below which the step is drawn
    };
    // A creature's body at full detail and the usual field of view: the first step from about
    // 12 m, the second from about 35 m; smaller parts switch nearer, as they look smaller.
    constexpr Step kSteps[] = {{0.4f, 0.06f}, {0.15f, 0.02f}};
    auto chain = std::make_shared<engine::LodChain>();
    std::size_t last = mesh.triangleCount();
    for (const Step& step : kSteps) {
        const auto budget = static_cast<std::size_t>(static_cast<float>(mesh.triangleCount()) * step.share);
        engine::Mesh simpler = engine::MeshSimplifier::ClusterTo(mesh, std::max<std::size_t>(budget, 4));
        if (simpler.triangleCount() == 0 || simpler.triangleCount() >= last) continue;
        last = simpler.triangleCount();
        chain->levels.push_back({std::make_shared<const engine::Mesh>(std::move(simpler)), step.screenHeight});
    }
    if (chain->levels.empty()) return nullptr;
    return chain;
}

}  // namespace velmora
