/*
 * Converts between float colours and the bytes of an image. The fields are public and can drift
 * apart, so GetPixel and SetPixel check IsValid on each call before computing the same byte
 * offset. Only a write that lands inside the image raises the version.
 */
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

namespace engine {

namespace {
std::uint8_t ToByte(float c) {
    // Not-a-number would slip through the clamp, so non-finite input becomes 0, infinity included.
    // 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(c) ? c : 0.0f, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture Texture::Solid(int width, int height, const glm::vec4& color, std::string name) {
    Texture t;
    t.name = std::move(name);
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        spdlog::warn("Texture '{}': size {}x{} is outside 1..{}; made an empty image", t.name, width, height, kMaxSize);
        return t;
    }
    t.width = width;
    t.height = height;
    t.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t i = 0; i < t.pixels.size(); ++i) t.pixels[i] = rgba[i % 4];
    return t;
}

bool Texture::IsValid() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
    // In an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
    // Stored colours come back rounded: 0.5 was kept as 128 and reads as about 0.502.
    return glm::vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const glm::vec4& color) {
    if (!IsValid() || x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
    pixels[i] = ToByte(color.r);
    pixels[i + 1] = ToByte(color.g);
    pixels[i + 2] = ToByte(color.b);
    pixels[i + 3] = ToByte(color.a);
    ++version;
}

}  // namespace engine
