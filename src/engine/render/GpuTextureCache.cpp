/*
 * Keeps one GL texture per Texture, found by address. Get uploads when its entry is new or out of
 * date and stamps it with the frame, which Trim later compares to drop idle entries. Entries hold
 * weak references, so the cache never keeps a Texture alive. GL names are deleted by hand before
 * their entries go, which needs the GL context current, also on destruction.
 */
#include "engine/render/GpuTextureCache.h"

#include <cstring>
#include <vector>

#include "engine/graphics/Texture.h"

namespace engine {

GpuTextureCache::~GpuTextureCache() { Clear(); }

GLuint GpuTextureCache::Get(const std::shared_ptr<Texture>& texture, std::int64_t frame) {
    if (!texture || !texture->IsValid()) return 0;
    Entry& e = entries_[texture.get()];
    // A new Texture may reuse a freed one's address with an equal version; comparing ownership
    // both ways exposes it.
    const bool stale = !e.name || e.version != texture->version || e.texture.owner_before(texture) ||
                       texture.owner_before(e.texture);
    if (stale) {
        if (!e.name) glGenTextures(1, &e.name);
        Upload(*texture, e.name);
        e.texture = texture;
        e.version = texture->version;
    }
    e.lastUsed = frame;
    return e.name;
}

void GpuTextureCache::Upload(const Texture& texture, GLuint name) const {
    const std::size_t row = static_cast<std::size_t>(texture.width) * 4u;
    std::vector<std::uint8_t> flipped;
    // Row y lands at height - 1 - y: with height 4, row 0 goes to row 3. The pixels must hold
    // height rows of width * 4 bytes.
    if (flipRows_) {
        flipped.resize(texture.pixels.size());
        for (int y = 0; y < texture.height; ++y)
            std::memcpy(flipped.data() + static_cast<std::size_t>(texture.height - 1 - y) * row,
                        texture.pixels.data() + static_cast<std::size_t>(y) * row, row);
    }
    const std::uint8_t* pixels = flipRows_ ? flipped.data() : texture.pixels.data();
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Builds the smaller levels from the level just uploaded, so it has to follow glTexImage2D.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GpuTextureCache::Trim(std::int64_t frame, std::int64_t idleFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With idleFrames 300, an entry last used at frame 100 survives frame 400 and goes at 401.
        if (it->second.texture.expired() || frame - it->second.lastUsed > idleFrames) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuTextureCache::Clear() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.name);
    entries_.clear();
}

}  // namespace engine
