#include "world/models/ModelAssets.h"

ModelAssets::ModelAssets(std::uint64_t seed) : seed_(seed) {}

std::uint64_t ModelAssets::SeedFor(const std::string& key) const {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    std::uint64_t z = seed_ + 0x9e3779b97f4a7c15ull * (hash | 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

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
    return materials_.Get(key, [&] {
        auto m = std::make_shared<engine::Material>();
        m->name = key;
        m->baseColor = color;
        m->emissiveColor = emissive;
        m->transparent = transparent;
        return m;
    });
}
