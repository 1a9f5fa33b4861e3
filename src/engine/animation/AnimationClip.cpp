/*
 * Builds keyframe tracks and reads poses out of them. Adding a key checks its value and time,
 * finds or creates the track for its path and puts the key in by time; a rotation key also has the
 * arcs of its track measured again. Sampling finds the two keys around a time, starting from a
 * cursor that a caller may keep between calls, and mixes them. The search relies on lists sorted
 * by time with one key per time, which insertion keeps.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Transform.h"

namespace engine {

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return std::isfinite(q.w) && Finite(glm::vec3(q.x, q.y, q.z)); }

// Inserts or replaces the key at `key.time`, keeping the list sorted.
template <class Key> void PutKey(std::vector<Key>& keys, const Key& key) {
    // Finds the first key not earlier than the new one. With keys at 0, 0.5 and 1, a key at 0.5
    // replaces the second, and one at 0.7 goes in before the third.
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time) *it = key;
    else keys.insert(it, key);
}

// The two keys around `time` and how far between them it lies (0..1). `hint` is where the
// last search ended (see Cursor); it is tried, then the key after it, before a binary search.
template <class Key>
std::pair<const Key*, const Key*> Around(const std::vector<Key>& keys, float time, float& f, std::uint32_t& hint) {
    // `keys` must not be empty; Sample checks that before it gets here. Outside the keys both
    // pointers name the same key and f stays 0, so a caller can tell a held key by a == b.
    f = 0.0f;
    if (!(time > keys.front().time)) return {&keys.front(), &keys.front()};  // not a number holds the first
    if (time >= keys.back().time) return {&keys.back(), &keys.back()};
    // front < time < back: exactly one i has keys[i].time <= time < keys[i + 1].time.
    const auto between = [&](std::size_t i) {
        return i + 1 < keys.size() && keys[i].time <= time && time < keys[i + 1].time;
    };
    // The hint may be stale or past the end: `between` checks the bounds as well as the times, so
    // a wrong hint only costs the binary search.
    std::size_t i = hint;
    // upper_bound gives the first key later than `time`, so the one before it starts the interval.
    // With keys at 0, 0.5 and 1, time 0.6 finds index 2 and gives i = 1.
    if (!between(i)) {
        if (between(i + 1)) ++i;
        else
            i = static_cast<std::size_t>(std::upper_bound(keys.begin(), keys.end(), time,
                                                          [](float t, const Key& k) { return t < k.time; }) -
                                         keys.begin()) - 1;
    }
    hint = static_cast<std::uint32_t>(i);
    const Key& prev = keys[i];
    const Key& next = keys[i + 1];
    const float span = next.time - prev.time;
    // For time 0.6 between keys at 0.5 and 1 this is 0.1 / 0.5 = 0.2.
    f = span > 0.0f ? (time - prev.time) / span : 0.0f;
    return {&prev, &next};
}

// Works out each key's arc to the next (see RotationKey), the same way a slerp between the two
// does, so that sampling gives the very same rotation.
void MeasureArcs(std::vector<AnimationClip::RotationKey>& keys) {
    // The whole list is measured again, because a new key changes the arc of the key before it as
    // well as its own.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        AnimationClip::RotationKey& k = keys[i];
        k.arc = false;
        if (i + 1 == keys.size()) continue;
        k.toNext = keys[i + 1].value;
        float cosTheta = glm::dot(k.value, k.toNext);
        // q and -q are the same rotation. A negative dot product means the stored signs would lead
        // the long way round, so the next key is flipped for this arc only; its own value stays as
        // it is.
        if (cosTheta < 0.0f) {
            k.toNext = -k.toNext;
            cosTheta = -cosTheta;
        }
        // SlerpToNext divides by the sine of this angle, which goes to 0 as the keys come
        // together, so such pairs keep `arc` false.
        if (cosTheta > 1.0f - glm::epsilon<float>()) continue;  // nearly the same: linear
        k.angle = glm::acos(cosTheta);
        k.sinAngle = glm::sin(k.angle);
        k.arc = true;
    }
}

// The rotation a fraction `f` of the way from key `a` to the next key `b`, along the shorter arc.
glm::quat SlerpToNext(const AnimationClip::RotationKey& a, const AnimationClip::RotationKey& b, float f) {
    if (!a.arc) return glm::slerp(a.value, b.value, f);
    // The two weights are 1 and 0 at f = 0, and 0 and 1 at f = 1. For keys a 90 degree turn apart
    // the angle is 45 degrees (quaternions carry half the turn), and at f = 0.5 each weight is sin
    // 22.5 / sin 45, about 0.54.
    return (glm::sin((1.0f - f) * a.angle) * a.value + glm::sin(f * a.angle) * a.toNext) / a.sinAngle;
}

// For a held key a and b are the same and f is 0, so the mix returns that key's value.
glm::vec3 SampleVector(const std::vector<AnimationClip::VectorKey>& keys, float time, std::uint32_t& hint) {
    float f = 0.0f;
    auto [a, b] = Around(keys, time, f, hint);
    return glm::mix(a->value, b->value, f);
}

}  // namespace

// A length that is not finite is stored as -1, which length() reads as the time of the last key.
AnimationClip::AnimationClip(std::string name, float lengthSeconds, WrapMode wrapMode)
    : name_(std::move(name)), length_(std::isfinite(lengthSeconds) ? lengthSeconds : -1.0f), wrapMode_(wrapMode) {}

AnimationClip& AnimationClip::SetLength(float seconds) {
    // Unlike the constructor, this keeps the earlier length when given a bad one.
    if (!std::isfinite(seconds)) {
        spdlog::warn("Clip '{}': length {} is not a number; it stays {}", name_, seconds, length());
        return *this;
    }
    length_ = seconds;
    return *this;
}

// A state copies the wrap mode when it is constructed, so a later change here does not reach
// states that already exist.
AnimationClip& AnimationClip::SetWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    return *this;
}

// A length of 0 counts as set. A set length is not stretched to cover the keys: with 1 set and the
// last key at 2, the result is 1.
float AnimationClip::length() const { return length_ >= 0.0f ? length_ : lastKeyTime_; }

// Returns null for a refused time, and the caller then drops the key. The pointer leads into
// tracks_ and holds only until another track is added.
AnimationClip::Track* AnimationClip::TrackFor(std::string_view path, float time, const char* what) {
    if (!std::isfinite(time) || time < 0.0f) {
        spdlog::warn("Clip '{}': {} key for '{}' at time {} refused; key times are seconds from 0", name_, what,
                     path, time);
        return nullptr;
    }
    // Comes after the time check, so a refused key cannot lengthen the clip.
    lastKeyTime_ = std::max(lastKeyTime_, time);
    for (Track& t : tracks_)
        if (t.path == path) return &t;
    tracks_.push_back(Track{std::string(path), {}, {}, {}});
    return &tracks_.back();
}

AnimationClip& AnimationClip::AddRotationKey(std::string_view path, float time, const glm::vec3& eulerDegrees) {
    if (!Finite(eulerDegrees)) {
        spdlog::warn("Clip '{}': rotation key for '{}' at {} s has angles that are not numbers; refused", name_,
                     path, time);
        return *this;
    }
    // The quaternion overload checks the time, normalises and measures the arcs.
    return AddRotationKey(path, time, Transform::EulerToQuat(eulerDegrees));
}

AnimationClip& AnimationClip::AddRotationKey(std::string_view path, float time, const glm::quat& rotation) {
    // A quaternion of almost no length has no direction to normalise.
    if (!Finite(rotation) || glm::length(rotation) < 1e-6f) {
        spdlog::warn("Clip '{}': rotation key for '{}' at {} s is not a rotation; refused", name_, path, time);
        return *this;
    }
    if (Track* t = TrackFor(path, time, "rotation")) {
        // MeasureArcs takes the dot product of two keys as the cosine of their angle, which holds
        // only for unit quaternions.
        PutKey(t->rotations, RotationKey{time, glm::normalize(rotation)});
        MeasureArcs(t->rotations);
    }
    return *this;
}

AnimationClip& AnimationClip::AddPositionKey(std::string_view path, float time, const glm::vec3& localPosition) {
    if (!Finite(localPosition)) {
        spdlog::warn("Clip '{}': position key for '{}' at {} s is not a number; refused", name_, path, time);
        return *this;
    }
    if (Track* t = TrackFor(path, time, "position")) PutKey(t->positions, VectorKey{time, localPosition});
    return *this;
}

AnimationClip& AnimationClip::AddScaleKey(std::string_view path, float time, const glm::vec3& localScale) {
    if (!Finite(localScale)) {
        spdlog::warn("Clip '{}': scale key for '{}' at {} s is not a number; refused", name_, path, time);
        return *this;
    }
    if (Track* t = TrackFor(path, time, "scale")) PutKey(t->scales, VectorKey{time, localScale});
    return *this;
}

const AnimationClip::Track* AnimationClip::FindTrack(std::string_view path) const {
    for (const Track& t : tracks_)
        if (t.path == path) return &t;
    return nullptr;
}

// Starts from a fresh cursor, so the pose is the same as with a kept one; only the search may take
// longer.
AnimationClip::Pose AnimationClip::Sample(std::size_t index, float time) const {
    Cursor cursor;
    return Sample(index, time, cursor);
}

AnimationClip::Pose AnimationClip::Sample(std::size_t index, float time, Cursor& cursor) const {
    Pose pose;
    // An index past the tracks gives a pose with its three `has` flags false, as does a track
    // without keys.
    if (index >= tracks_.size()) return pose;
    const Track& track = tracks_[index];
    if (!track.positions.empty()) {
        pose.position = SampleVector(track.positions, time, cursor.position);
        pose.hasPosition = true;
    }
    if (!track.rotations.empty()) {
        float f = 0.0f;
        auto [a, b] = Around(track.rotations, time, f, cursor.rotation);
        // A held key is returned as stored; a blended one is normalised again to remove rounding
        // error.
        pose.rotation = a == b ? a->value : glm::normalize(SlerpToNext(*a, *b, f));
        pose.hasRotation = true;
    }
    if (!track.scales.empty()) {
        pose.scale = SampleVector(track.scales, time, cursor.scale);
        pose.hasScale = true;
    }
    return pose;
}

}  // namespace engine
