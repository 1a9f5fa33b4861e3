/*
 * Hands out meshes, clips and materials by key from three caches, running the caller's recipe on a
 * miss. Each mesh gets a fresh builder with its own seed, so the order of requests does not affect
 * its jitter.
 */
#include "world/models/ModelAssets.h"

#include "engine/core/Random.h"

namespace velmora {

ModelAssets::ModelAssets(std::uint64_t seed) : seed_(seed) {}

std::uint64_t ModelAssets::SeedFor(const std::string& key) const { return engine::Random::Derive(seed_, key); }

std::shared_ptr<const engine::Mesh> ModelAssets::Mesh(const std::string& key,
                                                      const std::function<void(MeshBuilder&)>& build) {
    return meshes_.Get(key, [&] {
        MeshBuilder builder(SeedFor(key));
        build(builder);
        return builder.BuildShared(key);
    });
}

std::shared_ptr<const engine::AnimationClip> ModelAssets::Clip(
    const std::string& key, const std::function<std::shared_ptr<const engine::AnimationClip>()>& make) {
    return clips_.Get(key, make);
}

std::shared_ptr<engine::Material> ModelAssets::Material(const std::string& key, const glm::vec4& color,
                                                        const glm::vec3& emissive, bool transparent) {
    // Colour, emissive and transparency count only when the key is made; a later call with other
    // values gets the cached material as it is.
    return materials_.Get(key, [&] {
        auto m = std::make_shared<engine::Material>();
        m->name = key;
        m->baseColor = color;
        m->emissiveColor = emissive;
        m->transparent = transparent;
        return m;
    });
}

}  // namespace velmora
