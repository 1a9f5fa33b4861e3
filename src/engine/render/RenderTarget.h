#pragma once
// An offscreen framebuffer (8-bit RGBA colour, 24-bit depth) the scene is drawn into when it
// is rendered at a size other than the window's, then stretched onto the window.

#include <epoxy/gl.h>

namespace engine {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // --- lifecycle ---
    // Makes the target `width` × `height` pixels (kept when it already is); false when GL
    // refuses the framebuffer, leaving no target.
    bool Resize(int width, int height);
    void Release();

    // --- operations ---
    void Bind() const;  // as the draw framebuffer, with a viewport over all of it
    // Stretches the colour onto the framebuffer `destination` (0: the window) at 0,0..w,h.
    void BlitTo(GLuint destination, int width, int height) const;

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint framebuffer() const { return framebuffer_; }
    bool isValid() const { return framebuffer_ != 0; }

private:
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;  // renderbuffer
    GLuint depth_ = 0;  // renderbuffer
    int width_ = 0;     // pixels
    int height_ = 0;
};

}  // namespace engine
