#pragma once
// A full-screen "Loading..." overlay over the scene's interface. At most one is on screen.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}

namespace velmora {

class OrvLoadingPanel : public engine::Cloneable<OrvLoadingPanel> {
public:
    static constexpr const char* kTemplateName = "OrvLoadingPanel";

    OrvLoadingPanel() = default;

    // --- operations ---
    // Puts a copy of the overlay template under the scene's first canvas, unless one is shown.
    // Without a canvas nothing is shown (logged).
    static void Show(engine::Engine& engine);
    // Removes the overlay, if one is shown.
    static void Hide();
    // The overlay template: a full-screen backdrop with a centred "Loading..." label, inactive
    // and kept over scene loads so that copies can be made of it.
    static engine::GameObject& Template(engine::Engine& engine);

    static engine::Ref<OrvLoadingPanel> panelInstance;  // the overlay on screen, or empty
};

}  // namespace velmora
