#pragma once
// The game's interface look and the few builders every screen is made of: laid-out groups,
// labels, boxes and captioned buttons, in canvas units (a 1920 x 1080 reference screen).

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Text.h"

namespace engine {
class Engine;
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace velmora {

namespace interface_kit {

// --- looks ---
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kSoftWhite{0.9f, 0.92f, 0.95f, 1.0f};
inline const glm::vec4 kGold{1.0f, 0.85f, 0.35f, 1.0f};
inline const glm::vec4 kButtonColor{0.16f, 0.3f, 0.45f, 0.92f};
inline const glm::vec4 kHoldButtonColor{0.2f, 0.42f, 0.3f, 0.85f};
inline const glm::vec4 kPowerButtonColor{0.45f, 0.22f, 0.5f, 0.9f};
inline const glm::vec4 kBoxColor{0.08f, 0.1f, 0.14f, 0.95f};
inline const glm::vec4 kTileColor{0.14f, 0.17f, 0.22f, 1.0f};

// Anchors (fractions of the parent) used by the layout.
inline const glm::vec2 kTopLeft{0.0f, 1.0f};
inline const glm::vec2 kTopRight{1.0f, 1.0f};
inline const glm::vec2 kTop{0.5f, 1.0f};
inline const glm::vec2 kBottomLeft{0.0f, 0.0f};
inline const glm::vec2 kBottomRight{1.0f, 0.0f};
inline const glm::vec2 kBottom{0.5f, 0.0f};
inline const glm::vec2 kCentre{0.5f, 0.5f};


// A group laid out in its parent.
engine::GameObject& Node(engine::Engine& engine, const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                         glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// A group filling its parent, `inset` units in from each edge.
engine::GameObject& FillNode(engine::Engine& engine, const std::string& name, engine::GameObject* parent,
                             float inset = 0.0f);
engine::ui::Text& AddText(engine::GameObject& object, const std::string& text, float fontSize,
                          engine::ui::TextAnchor alignment, glm::vec4 color, bool bold);
engine::ui::Text& Label(engine::Engine& engine, const std::string& name, engine::GameObject* parent,
                        const std::string& text, float fontSize, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                        glm::vec2 size, engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleLeft,
                        glm::vec4 color = kSoftWhite, bool bold = false);
// A label that fills its parent.
engine::ui::Text& FillLabel(engine::Engine& engine, const std::string& name, engine::GameObject* parent,
                            const std::string& text, float fontSize,
                            engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter,
                            glm::vec4 color = kWhite, bool bold = false);
engine::ui::Image& Box(engine::Engine& engine, const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                       glm::vec2 pivot, glm::vec2 position, glm::vec2 size, glm::vec4 color);
// A button: an image to press and a centred caption "<name>Label".
engine::ui::Button& MakeButton(engine::Engine& engine, const std::string& name, engine::GameObject* parent,
                               const std::string& caption, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                               glm::vec2 size, glm::vec4 color = kButtonColor, float fontSize = 30.0f);

}  // namespace interface_kit

}  // namespace velmora
