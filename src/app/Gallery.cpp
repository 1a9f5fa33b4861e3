/*
 * Shows the catalogue's models one at a time on a turntable with their clips playing, or saves one
 * picture of each to a folder. Run opens the window, makes the engine and the model kit, and calls
 * BuildStage once before anything else, because Show and PlayClip use the camera, disc and labels
 * made there. Show swaps the model and starts its first clip through PlayClip; Step then turns the
 * table and moves on to the next clip or model when the hold time is up. The object pointers refer
 * into Run's engine and are valid only while it lives.
 */
#include "app/Gallery.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/graphics/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Random.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/window/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "world/models/MeshBuilder.h"
#include "world/models/ModelKit.h"
#include "world/models/Palette.h"

namespace velmora {

namespace {

constexpr double kFrame = 1.0 / 60.0;     // seconds per frame of the picture run
constexpr float kTurnSpeed = 30.0f;       // turntable, degrees per second
constexpr float kMinimumHold = 2.5f;      // seconds a looping clip stays on
constexpr float kRestAfterOnce = 0.6f;    // seconds a clip played once holds its last pose
constexpr float kScreenshotYaw = -35.0f;  // a three-quarter view from the front right

engine::ui::Text& Label(engine::Engine& engine, engine::GameObject& canvas, const char* name, float y, float size, bool bold) {
    engine::GameObject& o = engine.CreateObject(name, &canvas);
    // The box is 1.3 times the font size high, 83.2 for the title's 64, which leaves room above
    // and below the letters.
    o.AddComponent<engine::ui::RectTransform>().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {1800.0f, size * 1.3f});
    auto& text = o.AddComponent<engine::ui::Text>();
    text.fontSize = size;
    text.bold = bold;
    text.alignment = engine::ui::TextAnchor::MiddleCenter;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    return text;
}

}  // namespace

Gallery::Gallery(Options options) : options_(std::move(options)) {}

Gallery::~Gallery() = default;

void Gallery::BuildStage(engine::Engine& engine) {
    auto& settings = engine::RenderSettings::Of(engine);
    settings.skyZenith = {0.16f, 0.3f, 0.55f};
    settings.skyHorizon = {0.62f, 0.72f, 0.82f};

    engine::GameObject& sunObject = engine.CreateObject("Sun");
    auto& sun = sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
    sunObject.transform().SetForward(glm::normalize(glm::vec3(-0.5f, -1.0f, 0.6f)));
    sun.intensity = 1.0f;
    sun.shadows = engine::LightShadows::Soft;

    // The turntable: a wide stone disc whose top is the floor at y = 0.
    MeshBuilder disc(seed_);
    disc.SetColor(Palette::Hex(0x5a6068)).SetJitter(0.04f);
    // The radius is 1, so the x and z scale that Show sets is the disc's radius in the world.
    disc.Cylinder({0, -0.3f, 0}, 0.3f, 1.0f, 1.0f, 32);
    disc.SetColor(Palette::Hex(0xc8b27a)).SetJitter(0.0f);
    // A slightly wider ring whose top is at -0.31 + 0.25 = -0.06, so it shows as a rim just below
    // the floor.
    disc.Cylinder({0, -0.31f, 0}, 0.25f, 1.03f, 1.03f, 32, false);
    auto material = std::make_shared<engine::Material>();
    disc_ = &engine.CreateObject("Turntable");
    disc_->AddComponent<engine::Renderer>(disc.BuildShared("Gallery.Turntable"), std::vector<std::shared_ptr<engine::Material>>{material});
    // Models hang from this bare object, which Step turns. The disc is a separate object, so the
    // uneven scale Show gives it never stretches the model.
    turntable_ = &engine.CreateObject("Spinner");

    camera_ = &engine.CreateObject("Main Camera");
    camera_->SetTag("MainCamera");
    camera_->AddComponent<engine::Camera>();

    engine::GameObject& canvas = engine.CreateObject("GalleryCanvas");
    canvas.AddComponent<engine::ui::Canvas>().sortOrder = 0;
    title_ = &Label(engine, canvas, "ModelName", -30.0f, 64.0f, true);
    caption_ = &Label(engine, canvas, "ClipName", -120.0f, 40.0f, false);
}

void Gallery::Show(engine::Engine& engine, int index) {
    // Any index wraps round: -1 gives the last model and kModelCount gives the first. The second
    // modulo is needed because % keeps the sign of a negative number.
    index_ = ((index % kModelCount) + kModelCount) % kModelCount;
    if (model_) engine.DestroyImmediate(*model_);
    const auto id = static_cast<ModelId>(index_);
    const ModelCatalog::Entry* entry = ModelCatalog::Find(id);
    ModelKit::Options build;
    build.parent = turntable_;
    model_ = &kit_->Build(engine, id, build);
    // PlayClip alone chooses what plays, so the component must not start a clip by itself.
    if (auto* animation = model_->GetComponent<engine::Animation>()) animation->playAutomatically = false;

    // Frame the model from its rest bounds: the disc a little wider than its footprint, the
    // camera far enough back for the whole model with the turntable turning under it.
    // Wings at rest spread far wider than the clips carry them: the body decides, unless the
    // whole is much larger (a flyer's wings, a tree's crown).
    const engine::Aabb whole = kit_->RestBounds(id);
    const engine::Aabb body = kit_->RestBounds(id, true);
    // With body extents of length 1, a whole of 1.5 frames the body (1 >= 0.9), while a whole of 2
    // frames everything (1 < 1.2).
    const engine::Aabb& box = glm::length(body.extents()) >= 0.6f * glm::length(whole.extents()) ? body : whole;
    // The floor of 0.1 keeps the camera distance and the clip planes above zero for a model with
    // empty bounds.
    const float radius = std::max({glm::length(box.extents()), 0.6f * glm::length(whole.extents()), 0.1f});
    // Measured from the turning axis and not from the box's centre: a model from x = -0.5 to 2
    // gives at least 2, and so a disc of radius 2.5 or more.
    const float footprint = std::max({std::abs(box.min.x), std::abs(box.max.x), std::abs(box.min.z), std::abs(box.max.z), 0.2f});
    // The disc's top is at its own y = 0, so the vertical scale changes only its depth and the
    // floor stays at 0.
    disc_->transform().SetLocalScale(glm::vec3(footprint * 1.25f, std::min(radius, footprint) * 0.5f,
                                                                        footprint * 1.25f));
    // Only the height of the centre is kept. The camera aims at the turning axis, so an off-centre
    // model circles the middle of the picture.
    const glm::vec3 target = box.center() * glm::vec3(0.0f, 1.0f, 0.0f);
    camera_->transform().SetPosition(target + glm::normalize(glm::vec3(0.0f, 0.42f, 1.0f)) * radius * 2.7f);
    camera_->transform().LookAt(target);
    // Both planes scale with the model, so tiny and huge ones get the same depth ratio of 400,
    // with the target 2.7 radii away.
    camera_->GetComponent<engine::Camera>()->SetClipPlanes(radius * 0.05f, radius * 20.0f);
    title_->text = entry ? entry->displayName : "?";
    ++modelsShown_;
    PlayClip(0);
}

// Returns false when the model has no clip of that number, which Step takes as the sign to show
// the next model. The hold time is set even then, so a model without clips still stays for
// kMinimumHold.
bool Gallery::PlayClip(int clip) {
    auto* animation = model_ ? model_->GetComponent<engine::Animation>() : nullptr;
    clipTime_ = 0.0f;
    if (!animation || clip >= animation->GetClipCount()) {
        clip_ = 0;
        holdTime_ = HoldTime();
        caption_->text = animation ? "" : "(no clips)";
        return false;
    }
    // Must be set before HoldTime, which reads clip_.
    clip_ = clip;
    holdTime_ = HoldTime();
    const std::string& name = animation->ClipNameAt(clip);
    // The first clip starts at once, as a new model has no earlier pose to blend from; later clips
    // fade in from the one before.
    animation->CrossFade(name, clip == 0 ? 0.0f : 0.25f);
    ++clipsShown_;
    caption_->text = "clip " + std::to_string(clip) + " of " + std::to_string(animation->GetClipCount()) + ": " + name;
    return true;
}

float Gallery::HoldTime() const {
    auto* animation = model_ ? model_->GetComponent<engine::Animation>() : nullptr;
    if (!animation || clip_ >= animation->GetClipCount()) return kMinimumHold;
    const auto clip = animation->ClipAt(clip_);
    // The lower limit keeps the division below finite for a clip of zero length.
    const float length = std::max(clip->length(), 0.05f);
    if (clip->wrapMode() == engine::WrapMode::Once || clip->wrapMode() == engine::WrapMode::ClampForever)
        return length + kRestAfterOnce;
    // Loops are held for whole cycles so none is cut off midway: a 1 s clip runs 3 times for 3 s,
    // and a 4 s clip runs once.
    return length * std::ceil(kMinimumHold / length);
}

void Gallery::Step(engine::Engine& engine, float dt) {
    // Wrapping at 360 keeps the float small, so the small steps don't lose precision in a long
    // run. A full turn takes 12 s.
    angle_ = std::fmod(angle_ + kTurnSpeed * dt, 360.0f);
    turntable_->transform().SetLocalEulerAngles({0.0f, angle_, 0.0f});
    auto& input = engine::Input::Of(engine);
    if (input.GetKeyDown(engine::Key::Escape)) engine.RequestQuit();
    if (input.GetKeyDown(engine::Key::Right) || input.GetGamepadButtonDown(engine::GamepadButton::RightShoulder)) {
        Show(engine, index_ + 1);
        // Show has just reset the clip timer, so this frame's dt must not be added to it.
        return;
    }
    if (input.GetKeyDown(engine::Key::Left) || input.GetGamepadButtonDown(engine::GamepadButton::LeftShoulder)) {
        Show(engine, index_ - 1);
        return;
    }
    clipTime_ += dt;
    if (clipTime_ < holdTime_) return;
    // After the last clip comes the next model, and after the last model the first again, so the
    // show runs until it is stopped.
    if (!PlayClip(clip_ + 1)) Show(engine, index_ + 1);
}

int Gallery::SaveAll(engine::Engine& engine, engine::Window& window, engine::ManualClock& clock) {
    std::error_code ec;
    const std::filesystem::path dir(options_.screenshot);
    std::filesystem::create_directories(dir, ec);
    // An existing folder is fine, and pictures of the same name in it are written over.
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "velmora: cannot make the folder %s for the gallery pictures: %s\n", dir.c_str(),
                     ec ? ec.message().c_str() : "a file of that name is in the way");
        return 1;
    }
    int written = 0;
    for (int i = 0; i < kModelCount; ++i) {
        Show(engine, i);
        // Step is not called in this mode, so the yaw stays as set through all the frames below.
        turntable_->transform().SetLocalEulerAngles({0.0f, kScreenshotYaw, 0.0f});
        // A few frames so effects have particles, then the first clip part way through.
        for (int f = 0; f < 20; ++f) {
            clock.Advance(kFrame);
            window.PollEvents(engine);
            engine.Frame();
        }
        if (auto* animation = model_->GetComponent<engine::Animation>(); animation && animation->GetClipCount() > 0) {
            engine::AnimationState* state = animation->StateAt(0);
            // Play comes first, then the jump to 30 percent of the clip. Sample applies that pose
            // at once, because no further engine frame runs before the drawing.
            animation->Play(state->name());
            state->SetNormalizedTime(0.3f);
            animation->Sample();
        }
        window.BeginFrame();
        window.DrawScene(engine);
        window.DrawInterface(engine);
        const std::string path = (dir / (std::string(ModelCatalog::Find(static_cast<ModelId>(i))->key) + ".png")).string();
        std::string why;
        // The picture is taken before Present, while the drawn frame is still there to be read.
        // The failure path presents too, so each BeginFrame is matched.
        if (!window.SaveScreenshot(path, &why)) {
            std::fprintf(stderr, "velmora: could not save %s: %s\n", path.c_str(), why.c_str());
            window.Present();
            return 1;
        }
        window.Present();
        ++written;
        // Closing early keeps the pictures saved so far and still returns 0; the printed count
        // tells how many there are.
        if (engine.quitRequested()) break;
    }
    std::printf("velmora: wrote %d gallery pictures to %s\n", written, dir.c_str());
    return 0;
}

// Returns 0 when done, 1 when the folder or a picture could not be written, and 2 when there is no
// display or the window does not open.
int Gallery::Run() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::fprintf(stderr, "velmora: the gallery needs a display (DISPLAY is not set)\n");
        return 2;
    }
    // Without --seed the gallery uses 1 and not the clock, so repeated runs start from the same
    // seed. Set before BuildStage and the kit, which both read seed_.
    seed_ = options_.seed.value_or(1);
    engine::Random::SetShared(seed_);
    engine::AudioSystem::SetDefaultMode(engine::AudioMode::Silent);
    engine::Window window;
    engine::WindowOptions windowOptions;
    windowOptions.title = "Velmora gallery";
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    windowOptions.fullscreen = options_.fullscreen;
    const std::string error = window.Open(windowOptions);
    if (!error.empty()) {
        std::fprintf(stderr, "velmora: cannot open the window: %s\n", error.c_str());
        return 2;
    }
    const bool pictures = !options_.screenshot.empty();
    // With pictures, --seconds has no effect; SaveAll sets its own number of frames.
    const bool timed = pictures || options_.seconds >= 0;  // steps exact frames on a manual clock
    engine::SteadyClock steady;
    engine::ManualClock manual;
    // The cast gives both branches the common base type, so the reference binds to the chosen
    // clock without a copy.
    const engine::Clock& clock = timed ? static_cast<const engine::Clock&>(manual) : steady;
    int code = 0;
    {
        // The inner block ends the engine while the window, the clocks and kit_ still exist.
        engine::Engine engine(clock);
        kit_ = std::make_unique<ModelKit>(seed_);
        BuildStage(engine);
        if (pictures) {
            code = SaveAll(engine, window, manual);
        } else {
            Show(engine, 0);
            while (!engine.quitRequested()) {
                if (timed) {
                    // Sixty steps of 1/60 can add up to slightly less than 1, and without the
                    // small margin that would cost one extra frame.
                    if (engine.time().realtimeSinceStartup + 1e-9 >= options_.seconds) break;
                    manual.Advance(kFrame);
                }
                window.PollEvents(engine);
                engine.Frame();
                // Runs after Frame, so it uses that frame's deltaTime, and the new angle or model
                // is in the picture drawn next.
                Step(engine, engine.time().deltaTime);
                window.BeginFrame();
                window.DrawScene(engine);
                window.DrawInterface(engine);
                window.Present();
            }
        }
        if (timed && !pictures)
            std::printf("velmora: the gallery showed %d models and %d clips in %.1f s\n", modelsShown_, clipsShown_,
                        engine.time().realtimeSinceStartup);
        // Dropped before Clear removes the objects, so the member never points at a destroyed
        // model.
        model_ = nullptr;
        engine.Clear();
    }
    kit_.reset();
    return code;
}

}  // namespace velmora
