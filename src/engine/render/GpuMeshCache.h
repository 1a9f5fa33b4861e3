#pragma once
// The GPU copies of the meshes being drawn, keyed by the Mesh and its version: a mesh whose
// geometry changed is uploaded again the next time it is drawn, and copies of meshes that
// were freed or not drawn for a while are released. Needs the GL context for every call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GpuMesh.h"

namespace engine {

class Mesh;

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // --- operations ---
    // The up-to-date GPU copy of `mesh`, uploading it first when it is new or changed;
    // nullptr for a null or empty mesh.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh, std::int64_t frame);
    // Releases copies whose mesh is gone or that were not used for `idleFrames` frames.
    void Trim(std::int64_t frame, std::int64_t idleFrames = 300);
    void Clear();

    std::size_t size() const { return entries_.size(); }
    std::size_t uploads() const { return uploads_; }  // uploads since creation, re-uploads included

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;  // tells a freed mesh from a new one at the same address
        unsigned version = 0;
        std::int64_t lastUsed = 0;
        std::unique_ptr<GpuMesh> gpu;
    };

    std::unordered_map<const Mesh*, Entry> entries_;
    Entry* last_ = nullptr;            // the entry Get found last; null after a Trim or Clear
    const Mesh* lastMesh_ = nullptr;   // its key
    std::size_t uploads_ = 0;
};

}  // namespace engine
