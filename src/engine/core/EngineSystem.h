#pragma once
// A subsystem of the engine (physics, animation, audio, visibility, input) that hooks into
// the frame loop at fixed points. Engine::Frame runs the phases in the order below; within a
// phase the systems run by their SystemOrder, lowest first, and systems of equal order in the
// order they were added. So the order does not depend on which system a scene happens to use
// first.
//
//   phase (hook)        systems, in order
//   BeginFrame          Input -> MiniMap -> Interface
//   FixedStep           PhysicsWorld
//   AfterUpdate         AnimationSystem -> TweenSystem
//   LateFrame           VisibilitySystem -> AudioSystem -> ParticleSystem
//   BeforeSceneChange   Interface

namespace engine {

class Engine;

// Where a system runs within each phase of the frame (lower runs first). One table for the
// whole engine, so the frame's order reads in one place.
enum class SystemOrder : int {
    Input = 100,        // BeginFrame: applies the frame's queued events
    MiniMap = 200,      // BeginFrame: compacts the map's item list
    Interface = 300,    // BeginFrame: routes the pointer, so after Input; BeforeSceneChange
    Physics = 400,      // FixedStep
    Animation = 500,    // AfterUpdate: clips pose the animated transforms
    Tweens = 600,       // AfterUpdate: tweens move objects, then their completion calls run
    Visibility = 700,   // LateFrame: renderers seen or unseen, after everything has moved
    Audio = 800,        // LateFrame: the listener follows its object, loopback renders
    Particles = 900,    // LateFrame: emitters simulate around the main camera
    Default = 1000,     // systems without a place of their own (registries, tests' systems)
};

class EngineSystem {
public:
    explicit EngineSystem(SystemOrder order = SystemOrder::Default) : order_(order) {}
    virtual ~EngineSystem() = default;
    SystemOrder order() const { return order_; }

    // Start of a frame, before anything else (input is read here).
    virtual void BeginFrame(Engine&) {}
    // One physics step, after the components' FixedUpdate.
    virtual void FixedStep(Engine&, float /*stepSeconds*/) {}
    // After Update, scheduled calls and sequences (animation advances here).
    virtual void AfterUpdate(Engine&) {}
    // After LateUpdate: everything has moved (visibility, the audio listener).
    virtual void LateFrame(Engine&) {}
    // The scene is about to change; all non-surviving objects are about to go.
    virtual void BeforeSceneChange(Engine&) {}

private:
    SystemOrder order_;
};

}  // namespace engine
