/*
 * Switches a button between its recorded colours and one grey tint, along with whether it reacts.
 * Init must run while the original colours are still showing, since Enable overwrites them.
 */
#include "ui/widgets/EnableDisableButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace velmora {

void EnableDisableButton::OnCloned(const engine::CloneMap& map) {
    for (auto& image : images) image = map.Map(image);
    text = map.Map(text);
    button = map.Map(button);
}

void EnableDisableButton::Init() {
    if (engine::ui::Text* label = text.Get()) normalTextColor = label->color;
    normalColors.clear();
    // An unset image still gets an entry, so that normalColors keeps the same indexes as images.
    for (const auto& image : images) normalColors.push_back(image ? image->color : glm::vec4(1.0f));
}

void EnableDisableButton::Enable(bool enable) {
    for (std::size_t i = 0; i < images.size(); ++i) {
        engine::ui::Image* image = images[i].Get();
        if (!image) continue;
        if (!enable) image->color = disabledColor;
        else if (i < normalColors.size()) image->color = normalColors[i];
    }
    if (engine::ui::Text* label = text.Get()) label->color = enable ? normalTextColor : disabledColor;
    if (engine::ui::Button* b = button.Get()) b->interactable = enable;
}

}  // namespace velmora
