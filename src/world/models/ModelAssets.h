#pragma once
// The shared meshes, clips and materials of one model kit, in engine asset caches keyed by
// name: a model built forty times draws with one set of meshes. Entries nothing else holds
// are dropped by Engine::UnloadUnusedAssets and made again, identically, on next use, since
// each is made from the kit's seed and its own name only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/AssetCache.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "world/models/MeshBuilder.h"

namespace velmora {

class ModelAssets {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    explicit ModelAssets(std::uint64_t seed);
    ModelAssets(const ModelAssets&) = delete;
    ModelAssets& operator=(const ModelAssets&) = delete;

    // --- Operations --------------------------------------------------------------------
    // The mesh named `key`; when absent, `build` fills a builder seeded for that key.
    std::shared_ptr<const engine::Mesh> Mesh(const std::string& key, const std::function<void(MeshBuilder&)>& build);
    std::shared_ptr<const engine::AnimationClip> Clip(const std::string& key,
                                                      const std::function<std::shared_ptr<const engine::AnimationClip>()>& make);
    // A material of one colour; `emissive` light and `transparent` blending as given. The
    // same key always hands back the same shared material.
    std::shared_ptr<engine::Material> Material(const std::string& key, const glm::vec4& color,
                                               const glm::vec3& emissive = glm::vec3(0.0f), bool transparent = false);
    std::shared_ptr<engine::Material> FindMaterial(const std::string& key) const { return materials_.Find(key); }
    // A seed for anything drawn under `key` (splitmix64 of the kit's seed and the key's hash).
    std::uint64_t SeedFor(const std::string& key) const;

    // --- Reading -----------------------------------------------------------------------
    std::uint64_t seed() const { return seed_; }
    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t clipCount() const { return clips_.size(); }
    std::size_t materialCount() const { return materials_.size(); }

private:
    std::uint64_t seed_;
    engine::AssetCache<const engine::Mesh> meshes_;
    engine::AssetCache<const engine::AnimationClip> clips_;
    engine::AssetCache<engine::Material> materials_;
};

}  // namespace velmora
