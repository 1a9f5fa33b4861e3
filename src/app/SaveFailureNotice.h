#pragma once
// A strip across the top of the screen, over every scene and overlay, shown while the stored
// settings cannot write: the player learns that progress is not being saved, and why (SQLite's
// own words), instead of finding it lost the next time. It hides again once the writes go
// through. It takes no presses.
//
// Object names, for scripts: "SaveFailureNotice" (the root, its own canvas, kept over scene
// loads), "SaveFailureStrip" (shown while failing) with the label "SaveFailureText".

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace velmora {

class SaveFailureNotice : public engine::Cloneable<SaveFailureNotice> {
public:
    static constexpr int kSortOrder = 30001;  // above the ad overlay (30000), the top-most game canvas
    static constexpr const char* kLead = "Progress cannot be saved";

    SaveFailureNotice() = default;

    // Builds the notice as a root object that survives scene loads, hidden.
    static SaveFailureNotice& Create(engine::Engine& engine);

    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

    // What the strip says for a failure: kLead, SQLite's reason and the count of unsaved changes.
    static std::string Message(const std::string& reason, std::size_t unsavedChanges);

private:
    engine::Ref<engine::GameObject> strip_;
    engine::Ref<engine::ui::Text> text_;
};

}  // namespace velmora
