#pragma once
// A shop button that can be greyed out: disabled, its images and label take one tint and the
// button stops reacting; enabled, they get back the colours recorded by Init.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace velmora {

class EnableDisableButton : public engine::Cloneable<EnableDisableButton> {
public:
    EnableDisableButton() = default;

    // --- lifecycle ---
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Records the label's colour and each image's colour; must run before the first Enable.
    void Init();
    void Enable(bool enable);

    // --- set by the scene ---
    glm::vec4 disabledColor{0.45f, 0.45f, 0.45f, 0.6f};  // tint of every image and the label when disabled
    std::vector<engine::Ref<engine::ui::Image>> images;   // the button's images
    engine::Ref<engine::ui::Text> text;                   // the button's label
    engine::Ref<engine::ui::Button> button;               // the clickable part

    // --- recorded by Init ---
    std::vector<glm::vec4> normalColors;  // the images' own colours, in `images` order
    glm::vec4 normalTextColor{1.0f};      // the label's own colour
};

}  // namespace velmora
