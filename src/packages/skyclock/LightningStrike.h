#pragma once
// Lightning with thunder. A strike flashes the sky (flashIntensity, read by the renderer,
// flickers over `flashDuration` seconds and is back to 0 after it) and, `thunderDelay`
// seconds later, raises onThunder, which the game hooks to play its thunder clip. Both run on
// game time, so a paused game holds the flash and the thunder.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/graphics/FlashSource.h"

namespace packages {

class LightningStrike : public engine::Cloneable<LightningStrike>, public engine::FlashSource {
public:
    LightningStrike() = default;
    // A copy takes the settings; no strike in progress, no subscribers.
    LightningStrike(const LightningStrike&) = default;

    void Update() override;
    void OnEnable() override;   // flashes the renderer's sky while enabled (RenderSettings)
    void OnDisable() override;

    // --- operations ---
    // One strike with a flash peaking at `intensity` (1 is a normal strike). A new strike
    // restarts the flash; every strike gets its own thunder.
    void Strike(float intensity = 1.0f);
    // The strong strike the weather asks for: Strike(intenseIntensity).
    void IntenseStrike() { Strike(intenseIntensity); }

    // --- state ---
    float flashIntensity() const override;  // 0 when no flash is on
    bool isFlashing() const override { return flashAge_ >= 0.0f && flashAge_ < flashDuration; }
    int strikeCount() const { return strikeCount_; }
    // Where the last bolt ran, world positions: from the cloud down to the ground.
    glm::vec3 boltStart() const override { return boltStart_; }
    glm::vec3 boltEnd() const override { return boltEnd_; }
    // For the renderer: every strike draws a new bolt shape.
    bool FlashOn() const override { return isActiveAndEnabled(); }
    std::uint64_t boltSeed() const override { return static_cast<std::uint64_t>(strikeCount_); }

    // --- settings ---
    float flashDuration = 0.3f;    // seconds from the strike to the end of its flash
    float thunderDelay = 0.0f;     // seconds between the flash and its thunder
    float intenseIntensity = 2.0f; // peak flash of IntenseStrike
    float radius = 0.0f;           // strikes land within this many metres of the object (uniform in the disc)
    float boltHeight = 120.0f;     // metres from the ground point up to the cloud
    float thunderVolume = 1.0f;    // 0..1, for whoever plays the thunder

    engine::Event<> onThunder;

private:
    engine::RunState<float> flashAge_{-1.0f};  // seconds since the last strike; < 0 before the first
    engine::RunState<float> flashPeak_{0.0f};
    engine::RunState<int> strikeCount_{0};
    engine::RunState<std::vector<float>> thunderDue_;  // seconds until each pending thunder
    engine::RunState<glm::vec3> boltStart_{glm::vec3(0.0f)};
    engine::RunState<glm::vec3> boltEnd_{glm::vec3(0.0f)};
};

}  // namespace packages
