#pragma once
// The avatar edit screen: a preview horse dressed in one of the colour schemes, a button per
// scheme, and the preview's clip playing on real time. The chosen scheme is stored (the avatar
// material index), and the gameplay horse wears it in the next run.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "world/models/MaterialCollection.h"
#include "world/models/RendererCollection.h"

namespace engine {
class Animation;
}

namespace velmora {

class EditPanel : public engine::Cloneable<EditPanel> {
public:
    EditPanel() = default;

    // --- lifecycle ---
    void Start() override;  // dresses the preview in the stored scheme
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // The preview wears mats[index] as the horse does: body renderer ← body, wings; wings
    // renderer ← wings, body. False, with a warning and nothing changed, outside the table.
    bool SetMaterial(int index);
    // SetMaterial, then the choice is stored; an index outside the table stores nothing.
    void MatButtonPressed(int index);
    // Plays avatarAnimName on real time (it moves while the game is paused); logs "onComplete"
    // when the clip ends.
    void StartAnimation();
    void StopAnimation();

    // --- set by the scene ---
    std::vector<MaterialCollection> mats;  // the colour schemes, by stored index
    RendererCollection avatarRenderer;     // the preview horse's two skin renderers
    engine::Ref<engine::Animation> avatarAnimation;
    std::string avatarAnimName;

    // --- state ---
    int shownIndex = -1;  // the scheme the preview wears; -1 before any

private:
    engine::SequenceHandle playing_ = 0;  // the real-time clip; 0 when none
};

}  // namespace velmora
