/*
 * Reads the framebuffer back as a top-down RGBA image and stores such an image as a PNG. Capture
 * yields the pixels, NextFreePath proposes an unused path and SavePng writes there by way of a
 * temporary file. They share no state, and only Capture needs the GL context.
 */
#include "engine/render/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

Texture Screenshot::Capture(int width, int height) {
    Texture image;
    if (width < 1 || height < 1) return image;
    image.name = "Screenshot";
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    std::vector<std::uint8_t> bottomUp(image.pixels.size());
    // The row copies below count on rows without padding; the setting stays in the context
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL reads from the bottom row up.
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    // With a height of 3, row 0 comes from GL's row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    // The window's alpha means nothing on screen; a PNG viewer would show it as holes.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

bool Screenshot::SavePng(const Texture& image, const std::string& path, std::string* error) {
    if (!image.IsValid()) {
        if (error) *error = "the screenshot is empty; nothing written to " + path;
        return false;
    }
    if (path.empty()) {
        if (error) *error = "no file name given for the screenshot";
        return false;
    }
    const std::string temporary = path + ".part";
    const int ok = stbi_write_png(temporary.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
    // A failed write may leave a partial file behind, so it is removed before the error is
    // reported.
    if (!ok) {
        std::remove(temporary.c_str());
        if (error) *error = "could not write " + path + " (is the folder there and writable?)";
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Read before std::remove, which may overwrite errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        if (error) *error = "could not write " + path + ": " + reason;
        return false;
    }
    return true;
}

std::filesystem::path Screenshot::NextFreePath(const std::filesystem::path& folder, std::string_view stem) {
    std::error_code ec;
    for (unsigned long n = 1;; ++n) {
        std::filesystem::path candidate = folder / (std::string(stem) + "-" + std::to_string(n) + ".png");
        // A missing folder counts as "not found" rather than as an error, so it yields the first
        // name.
        if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
        // A folder that cannot be read: the first name, and the write will say why it failed.
        if (ec) return folder / (std::string(stem) + "-1.png");
    }
}

}  // namespace engine
