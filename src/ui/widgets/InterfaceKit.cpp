/*
 * Builds interface objects in layers, each builder adding one thing to what a simpler one made.
 * Node and FillNode create a named object and place its RectTransform, AddText and Box put a text
 * or an image on such an object, and MakeButton stacks a button and a caption on a Box. The
 * functions keep no state: they return a reference to the new object or component, through which
 * the caller makes further changes.
 */
#include "ui/widgets/InterfaceKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

namespace interface_kit {

using engine::GameObject;
using engine::ui::TextAnchor;
using glm::vec2;
using glm::vec4;

GameObject& Node(engine::Engine& engine, const std::string& name, GameObject* parent, vec2 anchor, vec2 pivot,
                 vec2 position, vec2 size) {
    GameObject& object = engine.CreateObject(name, parent);
    object.AddComponent<engine::ui::RectTransform>().Place(anchor, pivot, position, size);
    return object;
}

GameObject& FillNode(engine::Engine& engine, const std::string& name, GameObject* parent, float inset) {
    GameObject& object = engine.CreateObject(name, parent);
    object.AddComponent<engine::ui::RectTransform>().Stretch(inset);
    return object;
}

engine::ui::Text& AddText(GameObject& object, const std::string& text, float fontSize, TextAnchor alignment,
                          vec4 color, bool bold) {
    auto& label = object.AddComponent<engine::ui::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = color;
    label.bold = bold;
    return label;
}

engine::ui::Text& Label(engine::Engine& engine, const std::string& name, GameObject* parent,
                        const std::string& text, float fontSize, vec2 anchor, vec2 pivot, vec2 position, vec2 size,
                        TextAnchor alignment, vec4 color, bool bold) {
    return AddText(Node(engine, name, parent, anchor, pivot, position, size), text, fontSize, alignment, color, bold);
}

engine::ui::Text& FillLabel(engine::Engine& engine, const std::string& name, GameObject* parent,
                            const std::string& text, float fontSize, TextAnchor alignment, vec4 color, bool bold) {
    // The fixed inset of 6 units keeps text off the parent's edges: in a 260 x 80 button the
    // caption gets 248 x 68.
    return AddText(FillNode(engine, name, parent, 6.0f), text, fontSize, alignment, color, bold);
}

engine::ui::Image& Box(engine::Engine& engine, const std::string& name, GameObject* parent, vec2 anchor,
                       vec2 pivot, vec2 position, vec2 size, vec4 color) {
    GameObject& object = Node(engine, name, parent, anchor, pivot, position, size);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = color;
    return image;
}

engine::ui::Button& MakeButton(engine::Engine& engine, const std::string& name, GameObject* parent,
                               const std::string& caption, vec2 anchor, vec2 pivot, vec2 position, vec2 size,
                               vec4 color, float fontSize) {
    engine::ui::Image& image = Box(engine, name, parent, anchor, pivot, position, size, color);
    // The button goes on the same object as the Box image, so code holding the button can recolour
    // it through GetComponent, as MenuTabs does.
    auto& button = image.gameObject().AddComponent<engine::ui::Button>();
    // The caption is a child of the button's object and so moves and hides with it. An empty
    // caption creates no child at all.
    if (!caption.empty()) FillLabel(engine, name + "Label", &image.gameObject(), caption, fontSize, TextAnchor::MiddleCenter);
    return button;
}

}  // namespace interface_kit

}  // namespace velmora
