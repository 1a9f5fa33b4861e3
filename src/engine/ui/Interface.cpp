/*
 * Lays out the canvas trees, routes mouse, touches and text to their widgets, and paints them.
 * BeginFrame sets the order: layout, pointers, hover, text, then tints. All stages share one flat
 * list of widgets with pixel rectangles in draw order; painting walks it forwards, hit testing
 * backwards. Presses live in pointers_ from press until the frame after release. Handlers may
 * destroy widgets or change that vector, so targets are held as Ref and looked up again after a
 * call. Scripted clicks and drags take the same press and release path as real ones.
 */
#include "engine/ui/Interface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <imgui.h>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImGuiPainter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Overlays.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// Marks where the upward searches stop; a nested canvas does not stop them.
bool IsRootCanvasObject(const GameObject& object) {
    const Canvas* c = object.GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

}  // namespace

Interface::Interface(Engine& engine) : EngineSystem(SystemOrder::Interface), engine_(engine) {}

Interface::~Interface() = default;

Interface& Interface::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<Interface>()) return *existing;
    Input::Of(engine);  // input must be read before it is routed
    return engine.AddSystem(std::make_unique<Interface>(engine));
}

glm::vec2 Interface::screenSize() const {
    const Platform& p = Platform::Get();
    return {static_cast<float>(p.screenWidth), static_cast<float>(p.screenHeight)};
}

// --- the widget trees ---------------------------------------------------------------------

void Interface::Register(Canvas& canvas) {
    // Drops entries whose canvas is gone. The remaining order is the order of registration, which
    // decides ties in RootCanvases.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (const Ref<Canvas>& c : canvases_)
        if (c.Get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void Interface::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> Interface::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_)
        if (Canvas* c = ref.Get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Stable, so canvases with equal sortOrder keep their registration order instead of changing
    // places between frames.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

namespace {

// Depth-first walk over one canvas: an object's widgets come before those of its children, so
// children are drawn on top and are hit first.
struct Walker {
    using Laid = std::vector<std::pair<Widget*, Rect>>;
    Laid& out;
    float scale;
    // Sharing one buffer works because an object's widgets are copied to `out` before the walk
    // goes down and overwrites it.
    std::vector<Widget*> widgets{};  // one object's, reused down the walk

    // `frame` is the object's parent's frame, or the canvas's own for the root.
    void Walk(const GameObject& object, const RectTransform::Placement& parentFrame, bool root) {
        // Returning here hides the whole subtree, not just this object.
        if (!object.activeSelf() || object.isDestroyed()) return;
        RectTransform::Placement frame = parentFrame;
        // The root keeps the canvas's frame even if it has a RectTransform; an object without one
        // passes its parent's frame on unchanged.
        if (!root)
            if (const RectTransform* rt = object.GetComponent<RectTransform>()) frame = rt->PlaceUnder(parentFrame);
        const Rect rect = frame.CanvasRect().Scaled(scale);
        object.GetComponents(widgets);
        for (Widget* w : widgets)
            if (w->enabled()) out.push_back({w, rect});
        for (const GameObject* child : object.children()) Walk(*child, frame, false);
    }
};

}  // namespace

// Const and free of callbacks, so it can be repeated whenever a handler may have moved something.
// Layout is the variant that also creates missing RectTransforms and calls OnLayout.
std::vector<Interface::Laid> Interface::LayOut(glm::vec2 screen) const {
    std::vector<Laid> laid;
    Walker::Laid found;
    for (const Canvas* canvas : RootCanvases()) {
        found.clear();
        const float scale = canvas->ScaleFactor(screen);
        Walker{found, scale}.Walk(canvas->gameObject(), RectTransform::RootPlacement(canvas->CanvasSize(screen)), true);
        for (const auto& [widget, rect] : found) laid.push_back({widget, rect, scale});
    }
    return laid;
}

std::vector<Widget*> Interface::WidgetsInDrawOrder() const {
    std::vector<Widget*> widgets;
    for (const Laid& l : LayOut(screenSize())) widgets.push_back(l.widget);
    return widgets;
}

std::vector<Interface::Laid> Interface::Layout() {
    const glm::vec2 screen = screenSize();
    std::vector<Laid> laid = LayOut(screen);
    // A widget made without a layout gets the default one before it is placed.
    bool added = false;
    for (const Laid& l : laid) {
        if (l.widget->rectTransformIfAny()) continue;
        l.widget->rectTransform();
        added = true;
    }
    // The rectangles found above were computed without the new RectTransforms, so they are worked
    // out once more before OnLayout sees them.
    if (added) laid = LayOut(screen);
    const double now = engine_.time().realtimeSinceStartup;
    for (const Laid& l : laid) l.widget->OnLayout({l.rect, l.scale, screen, now});
    return laid;
}

Widget* Interface::RaycastIn(const std::vector<Laid>& laid, glm::vec2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    // Last drawn is topmost, so the search runs backwards. Widgets with raycastTarget off let the
    // point through to what lies beneath.
    for (auto it = laid.rbegin(); it != laid.rend(); ++it)
        if (it->widget->raycastTarget && it->widget->HitTest(point, it->rect)) return it->widget;
    return nullptr;
}

Widget* Interface::Raycast(glm::vec2 point) const { return RaycastIn(LayOut(screenSize()), point); }

// Finds who answers for a hit widget: the widget itself if it is a Selectable, else the nearest
// active one on its object or above. A press on a label under a button thus reaches the button.
Selectable* Interface::HandlerFor(Widget* hit) const {
    if (!hit) return nullptr;
    if (auto* own = ComponentCast<Selectable>(hit)) return own;
    for (GameObject* o = &hit->gameObject(); o; o = o->parent()) {
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
        if (IsRootCanvasObject(*o)) break;
    }
    return nullptr;
}

// --- pointers -----------------------------------------------------------------------------

Interface::Pointer* Interface::FindPointer(int id) {
    // The result points into the vector and is invalid once a pointer is added or removed, so it
    // must not be kept across a handler call.
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const Interface::Pointer* Interface::FindPointer(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool Interface::IsPointerConsumed(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    // Stays true in the frame of the release, because the record is only erased by the next
    // RoutePointers.
    return p && p->consumed;
}

void Interface::Forget(int id) {
    std::erase_if(pointers_, [id](const Pointer& p) { return p.id == id; });
}

namespace {
PointerEvent MakeEvent(Selectable& s, int id, glm::vec2 position, glm::vec2 pressPosition, glm::vec2 screen,
                       std::optional<float> normalized) {
    return {id, position, pressPosition, s.rectTransform().ScreenRect(screen), normalized};
}
}  // namespace

void Interface::PointerDown(int id, glm::vec2 position, std::optional<float> normalized) {
    // RoutePointers compares this counter before and after to learn whether anything was routed.
    ++pointerEvents_;
    // A second press with the same id means the release was missed. The old press is cancelled so
    // its target hears the end, then forgotten so that the id stays unique.
    if (FindPointer(id)) {
        PointerCancel(id);
        Forget(id);
    }
    Widget* hit = Raycast(position);
    Ref<Selectable> handler(HandlerFor(hit));
    // A press anywhere but on the field being edited ends that edit.
    if (InputField* field = focused_.Get(); field && static_cast<Selectable*>(field) != handler.Get()) Focus(nullptr);

    // Recorded even when nothing was hit, so the press keeps its meaning: moving onto a button
    // later does not press it.
    pointers_.push_back({id, Ref<Widget>(hit), handler, position, position, hit != nullptr, false, false});
    Selectable* s = handler.Get();
    if (!s || !s->IsInteractable()) return;
    s->pressed_ = true;
    // Set before the handler runs, since the handler may add pointers and back() would then be
    // another one. `heard` records that an OnPointerUp is owed.
    pointers_.back().heard = true;
    s->OnPointerDown(MakeEvent(*s, id, position, position, screenSize(), normalized));
}

void Interface::PointerMove(int id, glm::vec2 position, std::optional<float> normalized) {
    ++pointerEvents_;
    Pointer* p = FindPointer(id);
    if (!p || p->released) return;
    p->position = position;
    const glm::vec2 pressPosition = p->pressPosition;
    Selectable* s = p->handler.Get();
    if (!s || !p->heard || !s->IsInteractable()) return;
    // The pressed look goes when the pointer slides off and returns when it comes back, while
    // OnDrag continues either way; a slider can be dragged from outside its rectangle.
    s->pressed_ = HandlerFor(Raycast(position)) == s;
    s->OnDrag(MakeEvent(*s, id, position, pressPosition, screenSize(), normalized));
}

// Returns the Selectable that was clicked, or nullptr if the release made no click.
Selectable* Interface::PointerUp(int id, glm::vec2 position, std::optional<float> normalized) {
    ++pointerEvents_;
    Pointer* p = FindPointer(id);
    if (!p || p->released) return nullptr;
    p->position = position;
    p->released = true;
    // Taken and cleared in one step, so that the press cannot be ended a second time by a handler
    // or by LosePresses.
    const bool heard = std::exchange(p->heard, false);
    const glm::vec2 pressPosition = p->pressPosition;
    const Ref<Selectable> handler = p->handler;  // `p` may move while handlers run
    Selectable* s = handler.Get();
    if (!s) return nullptr;
    s->pressed_ = false;
    // A target that was not interactable at the press never heard it, so it gets neither the
    // release nor a click.
    if (!heard || !s->IsInteractable()) return nullptr;
    const glm::vec2 screen = screenSize();
    s->OnPointerUp(MakeEvent(*s, id, position, pressPosition, screen, normalized));
    // OnPointerUp may have destroyed or disabled the target, or covered it with something else. It
    // is fetched again and the point is tested against a fresh layout before the click.
    s = handler.Get();
    if (!s || !s->IsInteractable() || HandlerFor(Raycast(position)) != s) return nullptr;
    s->OnPointerClick(MakeEvent(*s, id, position, pressPosition, screen, normalized));
    return s;
}

// Ends a press without a click and without a new position: the event carries the last known one.
void Interface::PointerCancel(int id) {
    ++pointerEvents_;
    Pointer* p = FindPointer(id);
    if (!p || p->released) return;
    p->released = true;
    const bool heard = std::exchange(p->heard, false);
    const Ref<Selectable> handler = p->handler;  // `p` may move while the handler runs
    Selectable* s = handler.Get();
    if (!s) return;
    s->pressed_ = false;
    // A hold button hears that the press is over; nothing is clicked.
    if (heard && s->IsInteractable())
        s->OnPointerUp(MakeEvent(*s, id, p->position, p->pressPosition, screenSize(), std::nullopt));
}

void Interface::LosePresses() {
    // Goes by index and reads the size each round, because OnPointerUp may grow the vector and
    // invalidate iterators.
    for (std::size_t i = 0; i < pointers_.size(); ++i) {
        Pointer& p = pointers_[i];
        Selectable* s = p.handler.Get();
        if (!p.heard || !s || s->IsInteractable()) continue;
        // Its target stopped taking input under the press (a panel opened over it, it was
        // disabled or made non-interactable): the real release will not reach it, so a hold
        // button hears the end of the press now. The press stays the interface's until it is
        // let go, and nothing is clicked.
        ++pointerEvents_;
        p.heard = false;
        s->pressed_ = false;
        const PointerEvent event = MakeEvent(*s, p.id, p.position, p.pressPosition, screenSize(), std::nullopt);
        s->OnPointerUp(event);  // may add or remove pointers: `p` is not used after this
    }
}

bool Interface::RoutePointers() {
    const std::uint64_t eventsBefore = pointerEvents_;
    // Presses released last frame were kept until now for IsPointerConsumed and the over-interface
    // state.
    std::erase_if(pointers_, [](const Pointer& p) { return p.released; });
    LosePresses();
    const Input& input = Input::Of(engine_);
    if (input.releasedAll()) {
        // Focus went away with presses held: the releases that follow are not the player's.
        std::vector<int> held;
        // The ids are collected first, since PointerCancel runs handlers that may change
        // pointers_.
        for (const Pointer& p : pointers_)
            if (!p.released) held.push_back(p.id);
        for (const int id : held) PointerCancel(id);
    }

    const glm::vec2 mouse = input.mousePosition();
    const bool down = input.GetMouseButtonDown(MouseButton::Left);
    const bool up = input.GetMouseButtonUp(MouseButton::Left);
    const bool held = input.GetMouseButton(MouseButton::Left);
    // A known press is ended before a new one starts. Without one, a press and release inside a
    // single frame (down and up, not held) becomes PointerDown then PointerUp, so a quick click is
    // not lost.
    if (FindPointer(kMousePointer) && up) {
        // Released, and maybe pressed again within the same frame.
        PointerUp(kMousePointer, mouse);
        if (down && held) PointerDown(kMousePointer, mouse);
    } else if (down) {
        PointerDown(kMousePointer, mouse);
        if (up && !held) PointerUp(kMousePointer, mouse);
    } else if (held) {
        // A resting mouse sends no move, so it causes no OnDrag and no second layout.
        if (const Pointer* p = FindPointer(kMousePointer); p && p->position != mouse) PointerMove(kMousePointer, mouse);
    }

    const std::vector<Touch> touches = input.touches();  // a handler may inject more
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
            case TouchPhase::Moved: PointerMove(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: PointerUp(t.fingerId, t.position); break;
            case TouchPhase::Canceled: PointerCancel(t.fingerId); break;
        }
    }
    // Fingers gone without an end (input released everything): no click for them.
    for (Pointer& p : pointers_) {
        // Negative ids are not fingers and would not be found among the touches.
        if (p.id < 0 || p.released) continue;
        const bool present = std::any_of(touches.begin(), touches.end(), [&p](const Touch& t) { return t.fingerId == p.id; });
        if (!present) PointerCancel(p.id);
    }
    // True tells BeginFrame that its layout may be out of date.
    return pointerEvents_ != eventsBefore;
}

void Interface::ApplyHover(const std::vector<Laid>& laid) {
    const Input& input = Input::Of(engine_);
    const glm::vec2 mouse = input.mousePosition();
    // Until the mouse shows up it is no pointer at all (a phone, or a window never entered).
    mouseSeen_ = mouseSeen_ || mouse != glm::vec2(0.0f) || input.GetMouseButton(MouseButton::Left) ||
                 input.GetMouseButtonUp(MouseButton::Left);
    Widget* hit = mouseSeen_ ? RaycastIn(laid, mouse) : nullptr;
    Selectable* now = HandlerFor(hit);
    // Only the previous target needs clearing, since one Selectable at most is hovered.
    if (Selectable* before = hovered_.Get(); before && before != now) before->hovered_ = false;
    hovered_.Reset(now);
    // A non-interactable target is still remembered as hovered_ but not highlighted; the flag is
    // renewed every frame, so it lights up once it becomes interactable.
    if (now) now->hovered_ = now->IsInteractable();

    overUi_ = hit != nullptr;
    // A press that began on a widget counts as over the interface even after it was dragged off.
    for (const Pointer& p : pointers_)
        if (p.consumed) overUi_ = true;
}

// --- text ---------------------------------------------------------------------------------

void Interface::InjectText(std::string_view utf8) {
    if (!Utf8::IsValid(utf8)) {
        spdlog::warn("Interface: typed text is not valid UTF-8; dropped");
        return;
    }
    // Queued rather than inserted at once; ApplyText delivers it at its place in the frame.
    if (!utf8.empty()) pendingText_.emplace_back(utf8);
}

bool Interface::keyboardCaptured() const {
    const InputField* f = focused_.Get();
    // The first part covers the frame in which Enter or Escape ends the edit, so the game does not
    // act on that key as well.
    return capturedAtFrameStart_ || (f && f->isFocused());
}

void Interface::Focus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) {
        // A field already being edited is left alone, so a second click on it does not select
        // everything again.
        if (field && !field->isFocused() && field->IsInteractable()) field->BeginEdit();
        return;
    }
    // Cleared before EndEdit, so an onEndEdit handler that calls Focus(nullptr) finds nothing left
    // to end.
    focused_.Reset();
    if (old) old->EndEdit();
    // A field that is not interactable gets no focus, yet the previous edit has ended.
    if (field && field->IsInteractable()) {
        focused_.Reset(field);
        field->BeginEdit();
    }
}

void Interface::ApplyText() {
    std::vector<std::string> typed;
    // Emptied even when no field is focused, so stray typing does not turn up in the next field.
    // Text injected by a handler waits for the next frame.
    typed.swap(pendingText_);
    InputField* field = focused_.Get();
    if (!field) return;
    if (!field->IsInteractable() || !field->isFocused()) {
        Focus(nullptr);
        return;
    }
    const Ref<InputField> ref(field);  // a change handler may remove the field
    for (const std::string& t : typed)
        if (InputField* f = ref.Get(); f && f->isFocused()) f->Insert(t);
    const Input& input = Input::Of(engine_);
    // Applied after the typed text: "ab" and Backspace in the same frame leave "a".
    if (InputField* f = ref.Get(); f && f->isFocused() && input.GetKeyDown(Key::Backspace)) f->Backspace();
    if (InputField* f = ref.Get(); f && f->isFocused()) {
        if (input.GetKeyDown(Key::Escape)) {
            // Focus(nullptr) would end the edit with the changed text, so the focus is dropped by
            // hand and CancelEdit restores the text before it ends the edit.
            focused_.Reset();
            f->CancelEdit();
        } else if (input.GetKeyDown(Key::Enter)) {
            Focus(nullptr);
        }
    }
}

// --- the frame ----------------------------------------------------------------------------

void Interface::BeginFrame(Engine&) {
    // A field that had the keyboard as the frame began keeps this frame's keys, also the
    // Enter or Escape that ends its edit.
    const InputField* f = focused_.Get();
    capturedAtFrameStart_ = f && f->isFocused();
    // Must come first: it creates missing RectTransforms and calls OnLayout before any input is
    // tested against the widgets.
    std::vector<Laid> laid = Layout();
    if (RoutePointers()) laid = LayOut(screenSize());  // a handler may have changed the interface
    ApplyHover(laid);
    ApplyText();
    // Last, so that this frame's presses, hover and interactable changes already show in the
    // tints.
    for (const Laid& l : laid)
        if (const auto* s = ComponentCast<const Selectable>(l.widget)) s->ApplyStateTint();
}

void Interface::BeforeSceneChange(Engine&) {
    // Presses are dropped without OnPointerUp or a click, and queued text does not carry over into
    // the next scene.
    pointers_.clear();
    hovered_.Reset();
    pendingText_.clear();
}

// --- scripts and tests --------------------------------------------------------------------

Selectable* Interface::ClickTarget(GameObject& object) const {
    for (GameObject* o = &object; o; o = o->parent()) {
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
        if (IsRootCanvasObject(*o)) break;
    }
    return nullptr;
}

bool Interface::Click(GameObject& object) {
    if (!object.activeInHierarchy()) {
        spdlog::debug("Interface: '{}' is hidden; not clicked", object.name());
        return false;
    }
    // Comes before the RectTransform lookup, because Layout may be what creates it.
    Layout();
    Selectable* wanted = ClickTarget(object);
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!wanted || !rt) {
        spdlog::warn("Interface: '{}' has nothing to click", object.name());
        return false;
    }
    // The press goes to the middle of the object, so a widget covering that point takes it and the
    // click reports false, as it would for a player.
    const glm::vec2 centre = rt->ScreenRect(screenSize()).center();
    Forget(kScriptPointer);
    PointerDown(kScriptPointer, centre);
    const Selectable* clicked = PointerUp(kScriptPointer, centre);
    Forget(kScriptPointer);
    // Only addresses are compared, since the click handler may have destroyed the object.
    return clicked && clicked == wanted;
}

bool Interface::Click(std::string_view objectName) {
    if (GameObject* o = FindWidget(objectName)) return Click(*o);
    spdlog::warn("Interface: no widget named '{}' to click", objectName);
    return false;
}

bool Interface::DragSlider(Slider& slider, float normalized) {
    if (!std::isfinite(normalized)) {
        spdlog::warn("Interface: slider '{}' cannot be dragged to {}", slider.gameObject().name(), normalized);
        return false;
    }
    if (!slider.isActiveAndEnabled()) return false;
    Layout();
    const float n = std::clamp(normalized, 0.0f, 1.0f);
    // The point satisfies the hit test, while n travels along in the event, so the value need not
    // be derived back from a pixel position.
    const glm::vec2 point = slider.PointAt(n, slider.rectTransform().ScreenRect(screenSize()));
    Forget(kScriptPointer);
    PointerDown(kScriptPointer, point, n);
    const Pointer* p = FindPointer(kScriptPointer);
    // Checked after the press, whose handlers may have removed the pointer or made the slider
    // non-interactable.
    const bool reached = p && p->handler.Get() == &slider && slider.IsInteractable();
    // A press that landed on something else is let go without a click.
    if (reached) PointerUp(kScriptPointer, point, n);
    else PointerCancel(kScriptPointer);
    Forget(kScriptPointer);
    return reached;
}

bool Interface::DragSlider(std::string_view objectName, float normalized) {
    if (Slider* s = Find<Slider>(objectName)) return DragSlider(*s, normalized);
    spdlog::warn("Interface: no slider named '{}'", objectName);
    return false;
}

bool Interface::Type(InputField& field, std::string_view text) {
    Click(field.gameObject());
    // The focus decides, not the result of Click: a covered or non-interactable field is not
    // focused and nothing is typed.
    if (!field.isFocused()) return false;
    const Ref<InputField> ref(&field);
    bool typed = true;
    if (text.empty()) field.Backspace();  // everything is selected: this clears it
    else typed = field.Insert(text);
    // Ends the edit as Enter would, raising onEndEdit, unless a handler has already ended it or
    // removed the field.
    if (ref.Get() && field.isFocused()) Focus(nullptr);
    return typed;
}

bool Interface::Type(std::string_view objectName, std::string_view text) {
    if (InputField* f = Find<InputField>(objectName)) return Type(*f, text);
    spdlog::warn("Interface: no input field named '{}'", objectName);
    return false;
}

std::vector<Interface::VisibleText> Interface::VisibleTexts() const {
    std::vector<VisibleText> out;
    for (const Widget* w : WidgetsInDrawOrder()) {
        // Empty texts are listed too, and an input field reports its own text, not its
        // placeholder.
        if (const auto* t = dynamic_cast<const Text*>(w)) out.push_back({t->gameObject().name(), t->text});
        else if (const auto* f = dynamic_cast<const InputField*>(w)) out.push_back({f->gameObject().name(), f->text()});
    }
    return out;
}

GameObject* Interface::FindWidget(std::string_view objectName) const {
    GameObject* inactive = nullptr;
    for (const auto& o : engine_.objects()) {
        if (o->isDestroyed() || o->name() != objectName) continue;
        if (!o->GetComponent<RectTransform>() && !o->GetComponent<Widget>()) continue;
        // An active object wins over hidden ones of the same name. The first hidden one is the
        // fallback, which lets Click tell a hidden widget from one that does not exist.
        if (o->activeInHierarchy()) return o.get();
        if (!inactive) inactive = o.get();
    }
    return inactive;
}

// --- drawing ------------------------------------------------------------------------------

void Interface::Draw(int screenWidth, int screenHeight) {
    if (!ImGui::GetCurrentContext()) {
        // Warns once only, as Draw may be called every frame.
        if (!reportedNoContext_) spdlog::warn("Interface: Draw called without an ImGui context; nothing drawn");
        reportedNoContext_ = true;
        return;
    }
    if (screenWidth <= 0 || screenHeight <= 0) return;
    const glm::vec2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    // Laid out for the size passed in, after anything that moved since BeginFrame. LayOut rather
    // than Layout, so drawing calls no OnLayout.
    const std::vector<Laid> laid = LayOut(screen);
    for (const Laid& l : laid)
        if (const auto* s = ComponentCast<const Selectable>(l.widget)) s->ApplyStateTint();
    ImGuiPainter painter(*ImGui::GetBackgroundDrawList(), screen.y, spriteTextures);
    Paint(painter, screen, laid);
}

void Interface::Paint(Painter& painter, glm::vec2 screen) const { Paint(painter, screen, LayOut(screen)); }

void Interface::Paint(Painter& painter, glm::vec2 screen, const std::vector<Laid>& laid) const {
    // Overlays are painted before the widgets and so lie beneath them; they receive the widgets in
    // draw order.
    if (const auto* overlays = engine_.GetSystem<Overlays>()) {
        std::vector<const Widget*> widgets;
        widgets.reserve(laid.size());
        for (const Laid& l : laid) widgets.push_back(l.widget);
        overlays->PaintAll(painter, screen, widgets);
    }
    const double now = engine_.time().realtimeSinceStartup;
    for (const Laid& l : laid) l.widget->Paint(painter, {l.rect, l.scale, screen, now});
}

}  // namespace engine::ui
