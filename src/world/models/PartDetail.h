#pragma once
// The simpler stand-ins of a model's part meshes (a creature's legs, head, body; the horse's
// wings), for copies far from the camera: clustered copies of the part (engine
// MeshSimplifier) in an engine LodChain, so parts pick their level by screen size with the
// same hysteresis as the scenery, and a quality level's detail bias moves the distances alike.
// Parts too small to lose anything keep their one mesh.

#include <cstddef>
#include <memory>

#include "engine/graphics/LodChain.h"
#include "engine/graphics/Mesh.h"

namespace velmora {

class PartDetail {
public:
    // Parts with at most this many triangles draw their own mesh at every distance.
    static constexpr std::size_t kMinTriangles = 24;

    // The chain for `mesh`: clustered into cubes a sixth of its largest side once the part
    // covers less than 6 % of the picture's height, a third below 2 %. Null when the part is
    // too small or clustering saves nothing.
    static std::shared_ptr<const engine::LodChain> Simpler(const engine::Mesh& mesh);
};

}  // namespace velmora
