#pragma once
// Writes one animation clip for a model recipe, in offsets from each joint's rest pose: a turn
// of a few degrees, a shift of a few centimetres. Keys for joints the recipe does not have are
// skipped, so one motion serves several builds of a body plan. When done, every bone the clip
// leaves alone gets a rest key, so cross-fading into this clip also pulls those bones home
// instead of leaving them where the last clip put them.
//
// Loops are sampled from a function of the phase (0 at the start, 1 at the end) with the last
// key an exact copy of the first, so a looping clip runs seamlessly.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/animation/AnimationClip.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class ClipWriter {
public:
    using Curve = std::function<glm::vec3(float phase)>;

    // --- Lifecycle ---------------------------------------------------------------------
    ClipWriter(const ModelRecipe& rig, std::string name, float lengthSeconds, engine::WrapMode mode);

    // --- Keys (time in seconds) -------------------------------------------------------------
    // The rest rotation turned by `eulerDegrees` (applied Z, X, Y in the joint's own axes).
    ClipWriter& Turn(std::string_view path, float time, const glm::vec3& eulerDegrees);
    // The rest position moved by `offset`, in the parent's axes and units.
    ClipWriter& Shift(std::string_view path, float time, const glm::vec3& offset);
    // The rest scale multiplied by `factor`.
    ClipWriter& Grow(std::string_view path, float time, const glm::vec3& factor);
    // One key per time, times[i] taking values[i].
    ClipWriter& Turns(std::string_view path, std::initializer_list<float> times, std::initializer_list<glm::vec3> eulerDegrees);
    ClipWriter& Shifts(std::string_view path, std::initializer_list<float> times, std::initializer_list<glm::vec3> offsets);
    ClipWriter& Grows(std::string_view path, std::initializer_list<float> times, std::initializer_list<glm::vec3> factors);
    // Evenly spaced keys over the whole length; `keys` intervals (at least 2).
    ClipWriter& TurnLoop(std::string_view path, int keys, const Curve& eulerDegrees);
    ClipWriter& ShiftLoop(std::string_view path, int keys, const Curve& offset);
    ClipWriter& GrowLoop(std::string_view path, int keys, const Curve& factor);

    // --- Output ------------------------------------------------------------------------
    std::shared_ptr<const engine::AnimationClip> Done();
    float length() const { return length_; }

    // sin(2π (phase + offset)): one full swing per loop.
    static float Wave(float phase, float offset = 0.0f);

private:
    using KeyAdder = ClipWriter& (ClipWriter::*)(std::string_view, float, const glm::vec3&);

    const ModelRecipe::Joint* JointAt(std::string_view path) const;
    ClipWriter& Keys(KeyAdder add, std::string_view path, std::initializer_list<float> times,
                     std::initializer_list<glm::vec3> values);

    const ModelRecipe& rig_;
    float length_;
    std::shared_ptr<engine::AnimationClip> clip_;
};

}  // namespace velmora
