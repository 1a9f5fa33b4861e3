#pragma once
// The GPU copies of material textures, keyed by the Texture and its version, like
// GpuMeshCache. Textures are uploaded with mipmaps and repeating. For meshes the rows are
// flipped so that v = 0 is the bottom of the image; the interface's ImGui drawing wants them
// as stored (v = 0 at the top).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

namespace engine {

struct Texture;

class GpuTextureCache {
public:
    explicit GpuTextureCache(bool flipRows = true) : flipRows_(flipRows) {}
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // --- operations ---
    // The GL texture name for `texture`; 0 for null or invalid images (drawn untextured).
    GLuint Get(const std::shared_ptr<Texture>& texture, std::int64_t frame);
    void Trim(std::int64_t frame, std::int64_t idleFrames = 300);
    void Clear();

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        unsigned version = 0;
        std::int64_t lastUsed = 0;
        GLuint name = 0;
    };
    void Upload(const Texture& texture, GLuint name) const;

    std::unordered_map<const Texture*, Entry> entries_;
    bool flipRows_;  // v = 0 at the bottom row
};

}  // namespace engine
