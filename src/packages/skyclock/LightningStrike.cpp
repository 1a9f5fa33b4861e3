/*
 * Runs a flash and a queue of thunders from one strike call. Strike resets the flash age and
 * queues a countdown, Update moves both on by game time, and flashIntensity works out the
 * brightness from the age whenever it is asked. There is one flash at a time, but overlapping
 * strikes keep separate countdowns.
 */
#include "packages/skyclock/LightningStrike.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/graphics/RenderSettings.h"

namespace packages {

using namespace engine;

void LightningStrike::OnEnable() { RenderSettings::Of(engine()).Register(*this); }

void LightningStrike::OnDisable() {
    // GetSystem can return null, in which case there is nothing to unregister from.
    if (auto* settings = engine().GetSystem<RenderSettings>()) settings->Unregister(*this);
}

namespace {
// The flash over its duration (time 0..1 → brightness 0..1): a bright stroke, a dip, a
// second, weaker return stroke, then darkness.
constexpr glm::vec2 kFlash[] = {{0.0f, 0.0f}, {0.07f, 1.0f}, {0.25f, 0.2f}, {0.4f, 0.75f}, {1.0f, 0.0f}};
}  // namespace

void LightningStrike::Strike(float intensity) {
    // Zero passes: such a strike is dark but still counts, places a bolt and thunders.
    if (!std::isfinite(intensity) || intensity < 0.0f) {
        spdlog::warn("LightningStrike on '{}': intensity {} must be 0 or more; no strike", gameObject().name(), intensity);
        return;
    }
    ++strikeCount_;
    flashAge_ = 0.0f;
    flashPeak_ = intensity;
    glm::vec2 offset(0.0f);
    if (radius > 0.0f) offset = Random::Shared().InsideUnitCircle() * radius;
    boltEnd_ = transform().position() + glm::vec3(offset.x, 0.0f, offset.y);
    boltStart_ = boltEnd_ + glm::vec3(0.0f, boltHeight, 0.0f);
    // Without a delay the thunder sounds inside this call, after the flash and bolt are set, so
    // subscribers already see the new strike.
    if (thunderDelay > 0.0f) thunderDue_.push_back(thunderDelay);
    else onThunder.Raise();
}

void LightningStrike::Update() {
    const float dt = engine().time().deltaTime;
    // A negative age means no strike yet and must stay negative, or a flash would start by itself.
    if (flashAge_ >= 0.0f) flashAge_ += dt;
    if (thunderDue_.empty()) return;
    int due = 0;
    for (float& t : thunderDue_) {
        t -= dt;
        if (t <= 0.0f) ++due;
    }
    // Finished countdowns leave the list before any event is raised, so a subscriber that calls
    // Strike can add to the list without disturbing a loop over it.
    std::erase_if(thunderDue_, [](float t) { return t <= 0.0f; });
    for (int i = 0; i < due; ++i) onThunder.Raise();
}

float LightningStrike::flashIntensity() const {
    if (!isFlashing() || flashDuration <= 0.0f) return 0.0f;
    const float u = flashAge_ / flashDuration;
    for (std::size_t i = 1; i < std::size(kFlash); ++i) {
        // Finds the first key at or past u and blends from the key before it. At u = 0.16, halfway
        // between 0.07 and 0.25, the brightness is 0.6 of the peak.
        if (u > kFlash[i].x) continue;
        const glm::vec2 a = kFlash[i - 1], b = kFlash[i];
        return flashPeak_ * (a.y + (b.y - a.y) * (u - a.x) / (b.x - a.x));
    }
    return 0.0f;
}

}  // namespace packages
