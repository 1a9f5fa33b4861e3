/*
 * Writes one animation clip for a rig, taking poses as changes from each joint's rest pose and
 * storing the combined result as keys. Turn, Shift and Grow write single keys, the plural forms
 * feed lists to them through Keys, and the Loop forms sample a curve over the clip. All of them
 * look the joint up with JointAt and write nothing when it gives none, so a clip can name joints
 * that a rig lacks. Done completes the clip and must be the last call.
 */
#include "world/models/ClipWriter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"

namespace velmora {

ClipWriter::ClipWriter(const ModelRecipe& rig, std::string name, float lengthSeconds, engine::WrapMode mode)
    : rig_(rig), length_(lengthSeconds), clip_(std::make_shared<engine::AnimationClip>(std::move(name), lengthSeconds, mode)) {}

const ModelRecipe::Joint* ClipWriter::JointAt(std::string_view path) const {
    if (path.empty()) return nullptr;  // the root belongs to the game (heights, scale)
    const int index = rig_.Find(path);
    // Index 0 is the root, so it is refused here even when asked for by its path.
    return index > 0 ? &rig_.joint(index) : nullptr;
}

ClipWriter& ClipWriter::Turn(std::string_view path, float time, const glm::vec3& eulerDegrees) {
    // With the rest rotation on the left, the turn happens about the joint's own rest axes; zero
    // angles give the rest pose.
    if (const auto* j = JointAt(path)) clip_->AddRotationKey(path, time, j->rotation * engine::Transform::EulerToQuat(eulerDegrees));
    return *this;
}

ClipWriter& ClipWriter::Shift(std::string_view path, float time, const glm::vec3& offset) {
    if (const auto* j = JointAt(path)) clip_->AddPositionKey(path, time, j->position + offset);
    return *this;
}

ClipWriter& ClipWriter::Grow(std::string_view path, float time, const glm::vec3& factor) {
    // A factor of 1 keeps the rest scale, and each axis is multiplied separately.
    if (const auto* j = JointAt(path)) clip_->AddScaleKey(path, time, j->scale * factor);
    return *this;
}

ClipWriter& ClipWriter::Keys(KeyAdder add, std::string_view path, std::initializer_list<float> times,
                             std::initializer_list<glm::vec3> values) {
    // A time without a value (or a value without a time) is dropped rather than read past the end.
    auto value = values.begin();
    // `add` is the single-key method to call for each pair: three times with two values write two
    // keys.
    for (auto time = times.begin(); time != times.end() && value != values.end(); ++time, ++value) (this->*add)(path, *time, *value);
    return *this;
}

ClipWriter& ClipWriter::Turns(std::string_view path, std::initializer_list<float> times,
                              std::initializer_list<glm::vec3> eulerDegrees) {
    return Keys(&ClipWriter::Turn, path, times, eulerDegrees);
}

ClipWriter& ClipWriter::Shifts(std::string_view path, std::initializer_list<float> times, std::initializer_list<glm::vec3> offsets) {
    return Keys(&ClipWriter::Shift, path, times, offsets);
}

ClipWriter& ClipWriter::Grows(std::string_view path, std::initializer_list<float> times, std::initializer_list<glm::vec3> factors) {
    return Keys(&ClipWriter::Grow, path, times, factors);
}

// Samples the curve at `keys` evenly spaced phases from 0 up to, but not including, 1, then closes
// the loop with one more key. With 4 keys over 2 seconds they fall at 0, 0.5, 1 and 1.5, and the
// closing key at 2.
ClipWriter& ClipWriter::TurnLoop(std::string_view path, int keys, const Curve& eulerDegrees) {
    const auto* j = JointAt(path);
    if (!j) return *this;
    keys = std::max(2, keys);
    const glm::quat first = j->rotation * engine::Transform::EulerToQuat(eulerDegrees(0.0f));
    for (int k = 0; k < keys; ++k) {
        const float phase = static_cast<float>(k) / static_cast<float>(keys);
        clip_->AddRotationKey(path, phase * length_, j->rotation * engine::Transform::EulerToQuat(eulerDegrees(phase)));
    }
    // Repeats the first rotation instead of sampling phase 1, so the loop joins without a jump
    // even if the curve does not return to its start.
    clip_->AddRotationKey(path, length_, first);
    return *this;
}

ClipWriter& ClipWriter::ShiftLoop(std::string_view path, int keys, const Curve& offset) {
    const auto* j = JointAt(path);
    if (!j) return *this;
    keys = std::max(2, keys);
    for (int k = 0; k < keys; ++k) {
        const float phase = static_cast<float>(k) / static_cast<float>(keys);
        clip_->AddPositionKey(path, phase * length_, j->position + offset(phase));
    }
    // The closing key again uses phase 0, so the last position equals the first.
    clip_->AddPositionKey(path, length_, j->position + offset(0.0f));
    return *this;
}

ClipWriter& ClipWriter::GrowLoop(std::string_view path, int keys, const Curve& factor) {
    const auto* j = JointAt(path);
    if (!j) return *this;
    keys = std::max(2, keys);
    for (int k = 0; k < keys; ++k) {
        const float phase = static_cast<float>(k) / static_cast<float>(keys);
        clip_->AddScaleKey(path, phase * length_, j->scale * factor(phase));
    }
    clip_->AddScaleKey(path, length_, j->scale * factor(0.0f));
    return *this;
}

std::shared_ptr<const engine::AnimationClip> ClipWriter::Done() {
    // Gives every keyed joint at least a rest key for rotation and position, so each clip states a
    // pose even for joints it does not move. The count starts at 1 to leave the root out.
    for (std::size_t i = 1; i < rig_.joints().size(); ++i) {
        const ModelRecipe::Joint& j = rig_.joints()[i];
        if (!j.keyed) continue;
        const engine::AnimationClip::Track* track = clip_->FindTrack(j.path);
        if (!track || track->rotations.empty()) clip_->AddRotationKey(j.path, 0.0f, j.rotation);
        if (!track || track->positions.empty()) clip_->AddPositionKey(j.path, 0.0f, j.position);
        // Rest scale is written only for joints marked for it.
        if (j.keyedScale && (!track || track->scales.empty())) clip_->AddScaleKey(j.path, 0.0f, j.scale);
    }
    // Set after the last key, so the clip has the requested length whatever times were keyed.
    clip_->SetLength(length_);
    // Moves the clip out and leaves the writer without one, so no key may be added afterwards.
    return std::move(clip_);
}

// One full sine cycle per unit of phase: 0.25 gives 1, and an offset of 0.5 gives the opposite
// swing, as for alternating legs. Whole phases match, so it suits the Loop forms.
float ClipWriter::Wave(float phase, float offset) { return std::sin(6.28318530718f * (phase + offset)); }

}  // namespace velmora
