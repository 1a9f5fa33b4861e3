#pragma once
// A keyframed animation: for each animated transform (named by its path below the animated
// object) a track of local rotation, position and scale keys. Clips are built once and then
// shared read-only between every object that plays them:
//
//   auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, WrapMode::Loop);
//   walk->AddRotationKey("Body/Neck", 0.0f, {-10, 0, 0})
//        .AddRotationKey("Body/Neck", 0.5f, {10, 0, 0})
//        .AddPositionKey("", 0.25f, {0, 0.1f, 0});
//   animation.AddClip(walk);  // std::shared_ptr<const AnimationClip>
//
// Between keys rotations are slerped along the shorter arc (so a turn of more than 180
// degrees needs a key in between), positions and scales are interpolated linearly; before
// the first key and after the last the nearest key holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// What happens when a playing clip reaches its end.
enum class WrapMode {
    Once,          // stops playing; the pose of the last key stays on the transforms
    Loop,          // starts over from the beginning
    PingPong,      // plays backwards to the beginning, then forwards again
    ClampForever,  // keeps playing, holding the pose of the end
};

class AnimationClip {
public:
    struct RotationKey {
        float time;      // seconds from the start of the clip
        glm::quat value; // local rotation
        // The arc from this key to the next, the same every time it is sampled, so it is
        // worked out when the keys change: the next key's rotation on this one's side of the
        // sphere, the angle between them (radians) and its sine. `arc` false: the two are so
        // close (or this is the last key) that they are blended linearly instead.
        glm::quat toNext{1.0f, 0.0f, 0.0f, 0.0f};
        float angle = 0.0f;
        float sinAngle = 0.0f;
        bool arc = false;
    };
    struct VectorKey {
        float time;      // seconds from the start of the clip
        glm::vec3 value; // local position or scale
    };
    // The keys of one animated transform; each list is sorted by time, one key per time.
    struct Track {
        std::string path;  // "" for the animated object itself, else child names joined by '/'
        std::vector<RotationKey> rotations;
        std::vector<VectorKey> positions;
        std::vector<VectorKey> scales;
    };
    // The local pose a track gives at one time; only the parts that have keys are set.
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        bool hasPosition = false;
        bool hasRotation = false;
        bool hasScale = false;
    };

    // Where the last sample of one track found its keys: per key list, the index of the key
    // at or before that time. A guess only (any value is safe): a sample at the same place or
    // one key on, as from one frame to the next, starts there instead of searching the list.
    struct Cursor {
        std::uint32_t position = 0;
        std::uint32_t rotation = 0;
        std::uint32_t scale = 0;
    };

    // --- lifecycle ---
    // A negative `lengthSeconds` means: as long as its last key (see length()).
    explicit AnimationClip(std::string name, float lengthSeconds = -1.0f, WrapMode wrapMode = WrapMode::Once);

    // --- authoring ---
    // Each returns the clip for chaining. A key at a time that already has one replaces it.
    // Keys at a negative or non-finite time, and non-finite values, are refused with a warning.
    AnimationClip& SetLength(float seconds);  // a negative length goes back to "last key"
    AnimationClip& SetWrapMode(WrapMode mode);
    // Euler angles in degrees, applied Z, X, Y like Transform's.
    AnimationClip& AddRotationKey(std::string_view path, float time, const glm::vec3& eulerDegrees);
    AnimationClip& AddRotationKey(std::string_view path, float time, const glm::quat& rotation);
    AnimationClip& AddPositionKey(std::string_view path, float time, const glm::vec3& localPosition);
    AnimationClip& AddScaleKey(std::string_view path, float time, const glm::vec3& localScale);

    // --- reading ---
    const std::string& name() const { return name_; }
    // Seconds: the length set, or the time of the last key when none was set.
    float length() const;
    WrapMode wrapMode() const { return wrapMode_; }
    const std::vector<Track>& tracks() const { return tracks_; }
    const Track* FindTrack(std::string_view path) const;
    // The pose of track `index` at `time` seconds (not wrapped: the caller maps its own time).
    Pose Sample(std::size_t index, float time) const;
    // The same, starting from where `cursor` says and leaving it where the keys were found.
    Pose Sample(std::size_t index, float time, Cursor& cursor) const;

private:
    Track* TrackFor(std::string_view path, float time, const char* what);

    std::string name_;
    float length_;             // seconds; negative: the time of the last key
    float lastKeyTime_ = 0.0f; // seconds
    WrapMode wrapMode_;
    std::vector<Track> tracks_;  // in order of first key added
};

}  // namespace engine
