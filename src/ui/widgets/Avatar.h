#pragma once
// An icon tile of the in-game menu (a found family member, a beaten clan or boss): a picture
// and a name, hidden until something is set on it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace velmora {

class Avatar : public engine::Cloneable<Avatar> {
public:
    Avatar() = default;

    // --- lifecycle ---
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Icon <- sprite (a sprite name), label <- text, and the tile is shown.
    void SetItems(const std::string& sprite, const std::string& text);

    // --- set by the scene ---
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> iconName;
};

}  // namespace velmora
