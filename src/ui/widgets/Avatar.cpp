/*
 * Fills a menu tile and then shows it, skipping the picture or name if its reference is unset.
 * Cloning passes both references through the clone map.
 */
#include "ui/widgets/Avatar.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace velmora {

void Avatar::OnCloned(const engine::CloneMap& map) {
    icon = map.Map(icon);
    iconName = map.Map(iconName);
}

void Avatar::SetItems(const std::string& sprite, const std::string& text) {
    if (engine::ui::Image* image = icon.Get()) image->sprite = sprite;
    if (engine::ui::Text* label = iconName.Get()) label->text = text;
    gameObject().SetActive(true);
}

}  // namespace velmora
