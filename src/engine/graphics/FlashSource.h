#pragma once
// Something that lights the whole sky up for a moment and may draw a bolt while it does (the
// game's lightning). A source adds itself to RenderSettings when enabled and leaves when
// disabled; the renderer uses the brightest flash of those that are on (FlashOn) and draws
// the bolt of every one that is flashing.

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class FlashSource {
public:
    virtual ~FlashSource() = default;
    // Counts this frame: enabled and on an active object.
    virtual bool FlashOn() const = 0;
    virtual float flashIntensity() const = 0;  // 0 when no flash is on; 1 is a normal flash
    virtual bool isFlashing() const = 0;       // a bolt is to be drawn
    // The bolt, world positions from the cloud down to the ground, and a number that changes
    // with every new bolt (it picks the bolt's jagged shape).
    virtual glm::vec3 boltStart() const = 0;
    virtual glm::vec3 boltEnd() const = 0;
    virtual std::uint64_t boltSeed() const = 0;
};

}  // namespace engine
