#pragma once
// Something a camera can see, as components that depend on being seen ask it (an animation
// that poses its joints only while seen). The graphics layer's Renderer is one; keeping the
// question here lets those components do without the graphics layer.

namespace engine {

class Seeable {
public:
    virtual ~Seeable() = default;
    // Seen by at least one enabled camera at the last visibility pass.
    virtual bool isVisible() const = 0;
};

}  // namespace engine
