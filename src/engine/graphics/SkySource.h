#pragma once
// Something that sets the sun, the ambient light and the sky for the renderer in place of the
// directional light and the defaults (the game's day clock). A source adds itself to
// RenderSettings when enabled and leaves when disabled; the earliest added one that is on
// (SkyOn) is used.

#include <glm/glm.hpp>

namespace engine {

// The sky of one frame as a source sees it.
struct SkyLook {
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the main light shines (need not be unit length)
    float lightIntensity = 1.0f;                  // scales the directional light's colour
    glm::vec3 ambient{0.5f};
    glm::vec3 zenith{0.25f, 0.45f, 0.85f};        // sky colour straight up
    glm::vec3 horizon{0.7f, 0.82f, 0.95f};        // sky colour at the horizon
    glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};     // towards the drawn sun disc
    float sunBrightness = 1.0f;                   // of the drawn disc; 0: none
};

class SkySource {
public:
    virtual ~SkySource() = default;
    // Counts this frame: enabled and on an active object (a source on an object destroyed
    // this frame is still listed until the frame ends).
    virtual bool SkyOn() const = 0;
    virtual SkyLook Look() const = 0;
};

}  // namespace engine
