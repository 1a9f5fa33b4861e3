#include "engine/render/GpuMeshCache.h"

#include "engine/graphics/Mesh.h"

namespace engine {

const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh, std::int64_t frame) {
    if (!mesh || mesh->triangleCount() == 0) return nullptr;
    // Renderers drawn one after another often share a mesh (a patch of grass): the last entry
    // found is tried before the table.
    if (mesh.get() != lastMesh_ || !last_) {
        last_ = &entries_[mesh.get()];
        lastMesh_ = mesh.get();
    }
    Entry& e = *last_;
    const bool stale = !e.gpu || e.version != mesh->version() || e.mesh.owner_before(mesh) || mesh.owner_before(e.mesh);
    if (stale) {
        if (!e.gpu) e.gpu = std::make_unique<GpuMesh>();
        e.gpu->Upload(*mesh);
        e.mesh = mesh;
        e.version = mesh->version();
        ++uploads_;
    }
    e.lastUsed = frame;
    return e.gpu.get();
}

void GpuMeshCache::Trim(std::int64_t frame, std::int64_t idleFrames) {
    last_ = nullptr;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired() || frame - it->second.lastUsed > idleFrames) it = entries_.erase(it);
        else ++it;
    }
}

void GpuMeshCache::Clear() {
    last_ = nullptr;
    entries_.clear();
}

}  // namespace engine
