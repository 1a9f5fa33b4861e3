#pragma once
// An image in memory, 8 bits per channel, red-green-blue-alpha, rows from the top. The
// renderer uploads it to the GPU; `version` tells it when the pixels changed.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Texture {
    std::string name;
    int width = 0;                     // pixels
    int height = 0;                    // pixels
    std::vector<std::uint8_t> pixels;  // width × height × 4 bytes, row after row
    unsigned version = 0;              // bump after changing pixels so the upload is redone

    static constexpr int kMaxSize = 16384;  // pixels per side; larger requests are refused

    // A width × height image of one colour (components 0..1); an empty image (and a message)
    // for sizes below 1 or above kMaxSize.
    static Texture Solid(int width, int height, const glm::vec4& color, std::string name = {});

    // Pixels hold exactly width × height × 4 bytes and both sizes are positive.
    bool IsValid() const;
    // The colour at (x, y) with components 0..1; transparent black outside the image.
    glm::vec4 GetPixel(int x, int y) const;
    // Ignored outside the image; bumps `version`.
    void SetPixel(int x, int y, const glm::vec4& color);
};

}  // namespace engine
