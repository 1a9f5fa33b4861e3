#pragma once
// Plays keyframed clips on an object and the transforms below it. The component holds an
// ordered list of named clips (the game plays them by name and by position in the list) and
// one AnimationState per clip.
//
// Playing:
// - Play(name) stops every other state and gives this one the full weight. A state that is
//   already playing goes on from its current time; a stopped one starts at time 0.
// - CrossFade(name, seconds) fades this state's weight linearly to 1 and every other playing
//   state's to 0 over `seconds`; the others stop once faded out. Like Play, a playing state
//   keeps its time and a stopped one starts at 0.
// - A Once state that reaches its end is applied at its last key and then stops (weight 0,
//   time 0); the transforms keep that last pose. Loop wraps, PingPong turns, ClampForever
//   holds its end pose and keeps playing.
// - Stopping never moves a transform: a transform no playing clip touches keeps its pose.
//
// Blending: for every animated property of a transform, the playing states that have keys for
// it are blended by weight (rotations by slerp, positions and scales linearly). When their
// weights add up to less than 1 the rest is taken from the pose the transform had when this
// component first bound it, so a clip fading in over an untouched joint eases in.
//
// States advance in the AnimationSystem, after Update and before LateUpdate, by game time ×
// speed: nothing moves while the time scale is 0. A state played (or a fade begun) during a
// frame starts moving with the next frame, so the frame that plays a clip shows its first pose. Sample() applies the current pose at once,
// paused or not; a sequence that plays a clip in real time sets the state's normalised time
// and calls it.
//
// Track paths are resolved to transforms below this object on first use and cached; a cached
// transform that was destroyed or moved out from under this object is looked up again by its
// path the next time it is needed. A copy made from a template binds to its own hierarchy.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Seeable.h"
#include "engine/core/Transform.h"

namespace engine {

enum class AnimationCullingType {
    AlwaysAnimate,     // poses applied every frame
    BasedOnRenderers,  // time runs on, but poses are applied only while something seeable below is seen
};

class Animation : public Cloneable<Animation> {
public:
    static constexpr float kDefaultFadeLength = 0.3f;  // seconds

    // --- lifecycle ---
    Animation() = default;
    // Copies clips, states and settings; bindings are made afresh against the copy's hierarchy.
    Animation(const Animation&) = default;
    void Awake() override { onObject_ = true; }
    void Start() override;  // plays the default clip when playAutomatically is set and nothing plays yet
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap&) override;

    // --- clips ---
    // Appends a clip under `name` (the clip's own name when empty). A name already present
    // keeps its position and gets the new clip with a fresh state. A null clip is refused.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // Clip and name at a position in the list; null and "" outside it.
    std::shared_ptr<const AnimationClip> ClipAt(int index) const;
    const std::string& ClipNameAt(int index) const;
    bool HasClip(std::string_view name) const { return Find(name) != nullptr; }

    // --- states ---
    AnimationState* State(std::string_view name) { return Find(name); }
    const AnimationState* State(std::string_view name) const { return Find(name); }
    AnimationState* StateAt(int index);
    // The named state. For an unknown name: a warning and a detached placeholder that
    // nothing plays, so a misspelt clip name costs nothing but the warning.
    AnimationState& operator[](std::string_view name);

    // --- playing ---
    // Each returns false (with a warning) when there is no clip of that name.
    bool Play();  // the default clip
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = kDefaultFadeLength);
    void Stop();  // every state
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;  // any state
    // Applies the pose of every playing state now, without advancing time.
    void Sample();
    // Drops every cached binding, rest pose and the list of what is seen below; they are made
    // again on next use.
    void Rebind();

    // Advances fades and times by `deltaSeconds` of game time, applies the pose and stops the
    // Once states that ended. Called by the AnimationSystem once per frame.
    void Advance(float deltaSeconds);

    // --- fields ---
    bool playAutomatically = true;  // Start plays the default clip unless a clip was played before
    std::string defaultClip;        // name of the clip Play() and Start play; "" means the first one
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

private:
    // A transform driven by at least one track, found by its path below this object.
    struct Target {
        std::string path;
        Ref<Transform> transform;  // empty until resolved, or once gone
        glm::vec3 restPosition{0.0f};  // local pose when bound: fills weights that add up to less than 1
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
        bool warned = false;  // the missing path was reported
    };
    // Weighted sums for one target while a pose is blended.
    struct Blend {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        float scaleWeight = 0.0f;
        Transform* transform = nullptr;  // valid during one Apply
        bool looked = false;             // transform has been resolved in this Apply
    };

    AnimationState* Find(std::string_view name);
    const AnimationState* Find(std::string_view name) const;
    AnimationState* DefaultState();
    void Begin(AnimationState& state);  // a stopped state starts from 0
    static void Halt(AnimationState& state);
    void Bind(AnimationState& state);
    Transform* Resolve(Target& target);
    void Apply();
    // Apply's two ways to the poses it writes: one state with a clip holds all the weight
    // there is, or the states are blended target by target.
    void PoseAlone(AnimationState& state);
    void PoseBlended();
    bool Seen();  // BasedOnRenderers: something seeable below is seen, or nothing below is seeable
    std::string gameObjectName() const;  // for messages
    std::int64_t CurrentFrame() const;   // the engine's frame count; -1 off an object

    std::deque<AnimationState> states_;  // list order; a deque so references stay valid on AddClip
    RunState<std::vector<Target>> targets_;
    RunState<std::vector<Blend>> blends_;  // scratch, one per target
    RunState<std::vector<Transform::LocalPose>> poses_;  // scratch: what Apply writes
    RunState<AnimationState> missing_{AnimationState("", nullptr)};  // what operator[] hands out for an unknown name
    // What can be seen in this object's hierarchy (its renderers), for BasedOnRenderers: found
    // on first use, and again after Rebind or once one of them is gone.
    struct SeenBy {
        Ref<Component> component;
        const Seeable* seeable = nullptr;  // the same component; read only while it lives
    };
    RunState<std::vector<SeenBy>> seenBy_;
    RunState<bool> seenGathered_{false};
    // Lifetime::EndedLives() when every one of seenBy_ was last found alive; while it holds,
    // they are asked only whether they are seen. kNotChecked: not since they were gathered.
    static constexpr std::uint64_t kNotChecked = ~std::uint64_t{0};
    RunState<std::uint64_t> seenAllAlive_{kNotChecked};
    // Known to sit on an object (woken, enabled or cloned onto one): before that there is no
    // transform to bind, e.g. while clips are added to a component not yet attached.
    RunState<bool> onObject_{false};
};

}  // namespace engine
