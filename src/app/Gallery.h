#pragma once
// `velmora --gallery`: every model of the content kit on a turntable, playing its clips in
// turn, with its name and the clip's name on screen. Left and Right (or a gamepad's shoulder
// buttons) step through the models, Escape quits. With `--screenshot DIR` it writes one PNG
// per model into DIR ("<model key>.png", a three-quarter view of its first clip part way
// through) and exits; the pictures are made on a manual clock, so the same seed gives the
// same pictures. With `--seconds S` the turntable runs S seconds of simulated time, then
// prints what it showed and exits.

#include <cstdint>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
class GameObject;
class ManualClock;
class Window;
namespace ui {
class Text;
}
}  // namespace engine

namespace velmora {

class ModelKit;

class Gallery {
public:
    explicit Gallery(Options options);
    ~Gallery();

    // The process exit code: 0 when done, 1 when a picture could not be written, 2 without a display.
    int Run();

private:
    void BuildStage(engine::Engine& engine);
    // Puts model `index` (wrapped into range) on the turntable, frames it and starts its first clip.
    void Show(engine::Engine& engine, int index);
    // Plays clip `clip` of the shown model; false when it has no such clip.
    bool PlayClip(int clip);
    // Seconds the shown clip stays on: loops play until at least 2.5 s have passed, a clip
    // played once gets a moment of rest after its end.
    float HoldTime() const;
    void Step(engine::Engine& engine, float dt);
    int SaveAll(engine::Engine& engine, engine::Window& window, engine::ManualClock& clock);

    Options options_;
    std::uint64_t seed_ = 1;
    std::unique_ptr<ModelKit> kit_;
    engine::GameObject* disc_ = nullptr;       // the stone disc under the model; owned by the engine
    engine::GameObject* turntable_ = nullptr;  // turns the shown model; owned by the engine
    engine::GameObject* camera_ = nullptr;
    engine::GameObject* model_ = nullptr;
    engine::ui::Text* title_ = nullptr;
    engine::ui::Text* caption_ = nullptr;
    int index_ = 0;           // the shown model, a ModelId
    int clip_ = 0;            // the shown clip, by position
    float clipTime_ = 0.0f;   // seconds the shown clip has been on
    float holdTime_ = 0.0f;   // HoldTime() of the shown clip, worked out when it starts
    float angle_ = 0.0f;      // turntable yaw, degrees
    int modelsShown_ = 0;     // models put on the turntable so far
    int clipsShown_ = 0;      // clips started so far
};

}  // namespace velmora
