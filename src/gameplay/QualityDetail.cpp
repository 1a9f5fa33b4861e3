/*
 * Maps a quality level to renderer detail and writes it whenever a level is applied, through a
 * listener that belongs to the engine and is registered program-wide.
 */
#include "gameplay/QualityDetail.h"

#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/graphics/RenderSettings.h"

namespace velmora {

QualityDetail::~QualityDetail() {
    // Another engine's instance may have registered since; clearing the slot unconditionally would
    // cut that one off.
    if (QualityListener::Current() == this) QualityListener::SetCurrent(nullptr);
}

QualityDetail& QualityDetail::Install(engine::Engine& engine) {
    QualityDetail* detail = engine.GetSystem<QualityDetail>();
    if (!detail) detail = &engine.AddSystem(std::make_unique<QualityDetail>(engine));
    // Runs even when the system already existed, so a repeated call makes this engine's instance
    // current again.
    QualityListener::SetCurrent(detail);
    return *detail;
}

engine::DetailSettings QualityDetail::For(Constants::Quality quality) {
    engine::DetailSettings d;  // everything, at full detail
    switch (quality) {
        case Constants::Quality::kQualityMedium:
            d.drawDistance = 900.0f;
            d.lodBias = 0.6f;
            d.scatterDensity = 0.6f;
            d.scatterDistance = 160.0f;
            d.particleBudget = 1500;
            break;
        case Constants::Quality::kQualityLow:
            d.drawDistance = 520.0f;
            d.lodBias = 0.35f;
            d.scatterDensity = 0.3f;
            d.scatterDistance = 80.0f;
            d.particleBudget = 500;
            break;
        default: break;
    }
    return d;
}

void QualityDetail::QualityApplied(Constants::Quality quality) {
    applied_ = quality;
    // Replaces the whole detail, so nothing of the previous level remains.
    engine::RenderSettings::Of(engine_).detail = For(quality);
}

}  // namespace velmora
