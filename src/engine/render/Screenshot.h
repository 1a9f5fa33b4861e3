#pragma once
// Reading the finished frame back and writing it as a PNG (stb_image_write). The image is an
// engine Texture: 8-bit RGBA, rows from the top.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/graphics/Texture.h"

namespace engine {

class Screenshot {
public:
    Screenshot() = delete;

    // The `width` × `height` pixels at the origin of the current read framebuffer; an empty
    // image for sizes below 1. Needs the GL context.
    static Texture Capture(int width, int height);
    // Writes `image` to `path` through a temporary file beside it, so a failed write leaves an
    // existing file as it was. False with the reason in *error.
    static bool SavePng(const Texture& image, const std::string& path, std::string* error = nullptr);
    // `folder`/`stem`-N.png for the smallest N >= 1 not yet taken, so screenshots of earlier
    // runs are never overwritten.
    static std::filesystem::path NextFreePath(const std::filesystem::path& folder, std::string_view stem = "screenshot");
};

}  // namespace engine
