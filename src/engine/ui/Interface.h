#pragma once
// The interface system: lays out every widget tree, routes the pointer and typed text to the
// widgets, tells the game which input the interface took, and draws it all.
//
// Each frame (BeginFrame, right after Input has read the frame's events):
//   1. layout: every widget on an active root Canvas gets its screen rectangle (OnLayout);
//   2. pointers: the mouse's left button and every finger. A press goes to the top-most
//      widget that stops the pointer at that point — canvases by sort order, then hierarchy
//      order with later siblings on top — and from there to the nearest Selectable at or
//      above it. Drags go to that Selectable; a release over the same Selectable is a click.
//      A press on any pointer-stopping widget is consumed, even when nothing reacts to it (a
//      backdrop panel, a button that is not interactable); a press on nothing ends the edit
//      of a focused field and is left to the game;
//   3. hover and pressed tints; typed text into the focused field.
// Inactive objects and disabled widgets take no part. Everything works without an ImGui
// context; ImGui is used for drawing only.
//
// The game asks pointerOverUi() and IsPointerConsumed(id) before starting a camera drag or
// a world tap. A consumed pointer stays consumed from its press until the frame of its
// release.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/Painter.h"
#include "engine/ui/Rect.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class InputField;
class Selectable;
class Slider;
class Widget;

class Interface final : public EngineSystem {
public:
    static constexpr int kMousePointer = -1;   // pointer id of the mouse (fingers are >= 0)
    static constexpr int kScriptPointer = -2;  // pointer id of Click, DragSlider and Type

    struct VisibleText {
        std::string objectName;
        std::string text;
    };

    explicit Interface(Engine& engine);
    ~Interface() override;
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    // The engine's interface, added on first use (after Input, which is added first if needed).
    static Interface& Of(Engine& engine);

    void BeginFrame(Engine&) override;
    void BeforeSceneChange(Engine&) override;

    // --- what the interface took ---
    // The mouse is over a pointer-stopping widget (once the mouse has moved or pressed at
    // all), or some pointer is held on one.
    bool pointerOverUi() const { return overUi_; }
    // The press of `pointerId` (a finger id, or kMousePointer) began on the interface.
    bool IsPointerConsumed(int pointerId) const;
    bool ConsumedPointer(int pointerId) const { return IsPointerConsumed(pointerId); }
    // The top-most widget stopping the pointer at `screenPoint`; nullptr over the world.
    Widget* Raycast(glm::vec2 screenPoint) const;
    // A field is being typed into, or was as this frame began (the key that ended the edit is
    // the field's too): keys belong to it, not to the game.
    bool keyboardCaptured() const;

    // --- text entry ---
    // Queues typed text (UTF-8, from the window's text events) for the next frame; it goes to
    // the focused field, or nowhere.
    void InjectText(std::string_view utf8);
    InputField* focusedField() const { return focused_.Get(); }
    // Ends the edit of the focused field, then focuses `field` (nullptr: none).
    void Focus(InputField* field);

    // --- scripts and tests: the same routing as a real pointer, at once ---
    // Presses and releases at the centre of the object's rectangle. True when that reached
    // the object's Selectable (its own or the nearest above) and it reacted: false when the
    // object is hidden, covered, not interactable or has nothing to click.
    bool Click(GameObject& object);
    bool Click(std::string_view objectName);
    // Presses the slider's bar at the fraction `normalized` (clamped to 0..1) of its length
    // and releases there: the slider takes exactly that fraction of its range. False when the
    // press did not reach the slider or it is not interactable.
    bool DragSlider(Slider& slider, float normalized);
    bool DragSlider(std::string_view objectName, float normalized);
    // Clicks the field, types `text` in place of what it held, and ends the edit (onEndEdit).
    // False when the click did not focus the field.
    bool Type(InputField& field, std::string_view text);
    bool Type(std::string_view objectName, std::string_view text);
    // Every active Text's text (and every active InputField's text) in draw order.
    std::vector<VisibleText> VisibleTexts() const;
    // A widget object by name, also when hidden: an active one first, else the first made.
    GameObject* FindWidget(std::string_view objectName) const;
    template <class T> T* Find(std::string_view objectName) const;

    // --- drawing ---
    // Draws everything with Dear ImGui for a screen of the given pixels; call between
    // ImGui::NewFrame and ImGui::Render. Without an ImGui context it reports once and draws
    // nothing.
    void Draw(int screenWidth, int screenHeight);
    // Draws everything into `painter`: the overlays (Overlays) first, then the canvases.
    void Paint(Painter& painter, glm::vec2 screenSize) const;
    // Widgets of active root canvases in draw order.
    std::vector<Widget*> WidgetsInDrawOrder() const;
    // Root canvases that are active, in draw order.
    std::vector<Canvas*> RootCanvases() const;
    // The screen the layout uses: Platform's screen size.
    glm::vec2 screenSize() const;
    // Canvases add themselves when they wake and leave when destroyed.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // --- settings ---
    // Texture (ImTextureID) of a sprite name for drawing; 0 or unset: sprites draw as their
    // solid colour. The renderer fills this in.
    std::function<std::uintptr_t(std::string_view)> spriteTextures;

private:
    // A widget with where it is this frame.
    struct Laid {
        Widget* widget;
        Rect rect;    // screen pixels
        float scale;  // pixels per canvas unit
    };
    struct Pointer {
        int id = 0;
        Ref<Widget> pressed;        // the widget the press landed on
        Ref<Selectable> handler;    // the Selectable it went to; empty when none reacts
        glm::vec2 pressPosition{0.0f};
        glm::vec2 position{0.0f};
        bool consumed = false;      // the press landed on the interface
        bool released = false;      // released this frame; forgotten next frame
        bool heard = false;         // the handler heard the press go down and not yet end
    };

    // Every active widget of the active root canvases in draw order, laid out for `screen`
    // in one walk down the trees.
    std::vector<Laid> LayOut(glm::vec2 screen) const;
    static Widget* RaycastIn(const std::vector<Laid>& laid, glm::vec2 point);
    void Paint(Painter& painter, glm::vec2 screen, const std::vector<Laid>& laid) const;
    Pointer* FindPointer(int id);
    const Pointer* FindPointer(int id) const;
    Selectable* HandlerFor(Widget* hit) const;
    void PointerDown(int id, glm::vec2 position, std::optional<float> normalized = std::nullopt);
    void PointerMove(int id, glm::vec2 position, std::optional<float> normalized = std::nullopt);
    // The Selectable that took the click, or nullptr.
    Selectable* PointerUp(int id, glm::vec2 position, std::optional<float> normalized = std::nullopt);
    void PointerCancel(int id);
    // Ends the held presses whose handler stopped taking input (hidden, disabled).
    void LosePresses();
    void Forget(int id);
    // Hands this frame's mouse and touches to the widgets; true when any handler was called
    // (the interface may have changed).
    bool RoutePointers();
    void ApplyHover(const std::vector<Laid>& laid);
    void ApplyText();
    // Lays every widget out (OnLayout) and returns the layout it used.
    std::vector<Laid> Layout();
    Selectable* ClickTarget(GameObject& object) const;

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;  // in waking order
    std::vector<Pointer> pointers_;
    std::uint64_t pointerEvents_ = 0;  // pointer handlers run so far (down, move, up, cancel)
    Ref<Selectable> hovered_;       // under the mouse
    Ref<InputField> focused_;
    std::vector<std::string> pendingText_;  // typed since the last frame
    bool overUi_ = false;
    bool mouseSeen_ = false;  // the mouse has moved or pressed once: it takes part in hovering
    bool reportedNoContext_ = false;
    bool capturedAtFrameStart_ = false;  // a field had the keyboard when this frame began
};

}  // namespace engine::ui

#include "engine/core/GameObject.h"

namespace engine::ui {

template <class T> T* Interface::Find(std::string_view objectName) const {
    GameObject* object = FindWidget(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace engine::ui
