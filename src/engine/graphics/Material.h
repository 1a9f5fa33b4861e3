#pragma once
// How a surface looks: a base colour, an optional texture, a glow and transparency. Shared
// between renderers through std::shared_ptr<Material>; changing a shared material changes
// every renderer that uses it (which is how skins are swapped).

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/graphics/Texture.h"

namespace engine {

struct Material {
    std::string name;
    glm::vec4 baseColor{1.0f};               // linear 0..1; alpha is the opacity when transparent
    std::shared_ptr<Texture> texture;        // multiplied with baseColor; none: plain colour
    std::string textureName;                 // asset name the texture is loaded from; "" for none
    glm::vec3 emissiveColor{0.0f};           // light the surface gives off, added after lighting
    bool transparent = false;                // blended with baseColor.a instead of drawn opaque

    float alpha() const { return baseColor.a; }
    bool hasTexture() const { return texture != nullptr; }
};

}  // namespace engine
