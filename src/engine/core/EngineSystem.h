#pragma once
// A subsystem of the engine (physics, animation, audio, visibility, input) that hooks into
// the frame loop at fixed points. Systems run in the order they were added.

namespace engine {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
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
};

}  // namespace engine
