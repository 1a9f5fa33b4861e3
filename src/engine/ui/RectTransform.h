#pragma once
// Layout of a widget inside its parent widget's rectangle (the canvas at the root), in canvas
// units with y up.
//
// The anchors mark two points of the parent rectangle (fractions 0..1 of its width and
// height); the widget's size is the distance between them plus `sizeDelta`. The anchor
// reference point lies between the anchors at the fraction `pivot`; the widget's pivot point
// sits `anchoredPosition` away from it, and the widget extends from its pivot point by
// `pivot` × size to the left and below.
//
// `anchoredPosition` IS the object's Transform local position x and y: SetLocalPosition (a
// tween, a panel slide) moves the widget, and SetAnchoredPosition moves the Transform (z is
// kept). The Transform's local scale x and y scale the widget and its children about its
// pivot; rotation is ignored. A parent object without a RectTransform is looked through.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Cloneable<RectTransform> {
public:
    RectTransform() = default;
    static constexpr bool kOnePerObject = true;  // an object has one place on its canvas

    // --- operations ---
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // Anchors at one point of the parent, with this pivot, position and size, in one call.
    void Place(glm::vec2 anchor, glm::vec2 pivotFraction, glm::vec2 position, glm::vec2 size);
    // Fills the parent, `inset` canvas units in from every edge.
    void Stretch(float inset = 0.0f);

    // The top-most canvas above (or on) this object; nullptr when the widget is on none.
    Canvas* rootCanvas() const;
    // The rectangle in the root canvas's units from its bottom-left corner, for a screen of
    // `screenSize` pixels. Off any canvas the screen itself (one unit per pixel) is the parent.
    Rect CanvasRect(glm::vec2 screenSize) const;
    // The same in screen pixels.
    Rect ScreenRect(glm::vec2 screenSize) const;
    // For the current screen size (Platform).
    Rect screenRect() const;

    // Where a child lands in its parent's rectangle `parent` (any units): the rule above
    // without scale.
    static Rect PlaceIn(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                        glm::vec2 sizeDelta, glm::vec2 anchoredPosition);

    // A widget's frame in its root canvas: canvas point = origin + scale × local point, local
    // points measured from the widget's pivot point. Lets a walk down a widget tree lay every
    // widget out in one pass.
    struct Placement {
        glm::vec2 origin{0.0f};
        glm::vec2 scale{1.0f};
        Rect local;
        Rect CanvasRect() const;
    };
    // The root canvas's own frame: its bottom-left corner at the origin.
    static Placement RootPlacement(glm::vec2 canvasSize);
    // This widget's frame inside its parent widget's frame.
    Placement PlaceUnder(const Placement& parent) const;
    // This widget's frame, found by walking up to its root canvas.
    Placement Resolve(glm::vec2 screenSize) const;

    // --- settings ---
    glm::vec2 anchorMin{0.5f, 0.5f};  // fraction of the parent's size, from its bottom-left
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};       // fraction of the own size, from the own bottom-left
    glm::vec2 sizeDelta{100.0f, 100.0f};  // canvas units added to the anchors' span

private:
    const RectTransform* parentRect() const;
};

}  // namespace engine::ui
