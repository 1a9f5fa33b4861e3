#pragma once
// What each quality level draws (beside the render scale the store asks for and the sun's
// shadow mode the game controller sets): the draw distance with its closing fog, how soon the
// simpler meshes come in, how much grass and how far, and the particle budget. Installed
// once per engine, it hears every applied quality (QualityListener) and writes the level's
// detail into the renderer's settings, so any toggle takes effect in the next frame.

#include "data/Constants.h"
#include "data/QualityListener.h"
#include "engine/core/EngineSystem.h"
#include "engine/graphics/DetailSettings.h"

namespace engine {
class Engine;
}

namespace velmora {

class QualityDetail final : public engine::EngineSystem, public QualityListener {
public:
    // --- lifecycle ---
    explicit QualityDetail(engine::Engine& engine) : engine_(engine) {}
    ~QualityDetail() override;
    // Adds the system to `engine` (once) and makes it the program's quality listener.
    static QualityDetail& Install(engine::Engine& engine);

    // --- operations ---
    // The detail drawn at `quality`; an unknown value draws as kQualityHigh.
    static engine::DetailSettings For(Constants::Quality quality);
    void QualityApplied(Constants::Quality quality) override;

    // --- reading ---
    Constants::Quality applied() const { return applied_; }  // the level drawn now

private:
    engine::Engine& engine_;
    Constants::Quality applied_ = Constants::Quality::kQualityHigh;
};

}  // namespace velmora
