/*
 * Turns anchors, pivot and size into rectangles. Resolve recurses up through the parent widgets to
 * the root canvas; on the way back PlaceUnder builds each frame from its parent's, so scales
 * multiply down the chain. CanvasRect reads the finished frame as a rectangle, and ScreenRect
 * multiplies that by the canvas's scale factor. No result is kept, so every query walks the chain
 * again.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform().localPosition()); }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    transform().SetLocalPosition({position.x, position.y, transform().localPosition().z});
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 pivotFraction, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    pivot = pivotFraction;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // Negative because it is added to the anchors' span: an inset of 10 in a 200-wide parent gives
    // 200 - 20 = 180, and with the default centre pivot the left edge lands at 10.
    sizeDelta = glm::vec2(-2.0f * inset);
    SetAnchoredPosition({0.0f, 0.0f});
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Does not stop at the first canvas found: a later hit is further up and replaces it, so the
    // outermost wins.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::PlaceIn(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                            glm::vec2 sizeDelta, glm::vec2 anchoredPosition) {
    const glm::vec2 lowAnchor = parent.min + anchorMin * parent.size;
    const glm::vec2 highAnchor = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (highAnchor - lowAnchor) + sizeDelta;
    // With a parent 200 wide starting at 0, both anchors and the pivot at 0.5, position 10 and
    // sizeDelta 100, the pivot point is 110 and the rectangle runs from 60 to 160.
    const glm::vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    return {pivotPoint - size * pivot, size};
}

const RectTransform* RectTransform::parentRect() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (const auto* r = o->GetComponent<RectTransform>()) return r;
    return nullptr;
}

RectTransform::Placement RectTransform::RootPlacement(glm::vec2 canvasSize) {
    return {glm::vec2(0.0f), glm::vec2(1.0f), {glm::vec2(0.0f), canvasSize}};
}

RectTransform::Placement RectTransform::PlaceUnder(const Placement& parent) const {
    const Rect inParent = PlaceIn(parent.local, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition());
    // Taken from the unclamped size, so crossed anchors still leave the pivot point where PlaceIn
    // put it.
    const glm::vec2 pivotPoint = inParent.min + inParent.size * pivot;
    const glm::vec2 ownScale(transform().localScale());
    const glm::vec2 size = glm::max(inParent.size, glm::vec2(0.0f));  // anchors crossed over: nothing left
    // The local rectangle is measured from the pivot point, which is why scaling leaves that point
    // in place.
    return {parent.origin + parent.scale * pivotPoint, parent.scale * ownScale, {-size * pivot, size}};
}

RectTransform::Placement RectTransform::Resolve(glm::vec2 screenSize) const {
    const Canvas* canvas = GetComponent<Canvas>();
    // Only a root canvas ends the walk; a nested one is laid out like an ordinary widget.
    if (canvas && canvas->isRootCanvas()) return RootPlacement(canvas->CanvasSize(screenSize));
    if (const RectTransform* p = parentRect()) return PlaceUnder(p->Resolve(screenSize));
    return PlaceUnder(RootPlacement(screenSize));
}

Rect RectTransform::Placement::CanvasRect() const {
    const glm::vec2 a = origin + scale * local.min;
    const glm::vec2 b = origin + scale * local.max();
    // A mirrored widget (negative scale) still covers a proper rectangle.
    const glm::vec2 low = glm::min(a, b);
    const glm::vec2 high = glm::max(a, b);
    return {low, high - low};
}

Rect RectTransform::CanvasRect(glm::vec2 screenSize) const { return Resolve(screenSize).CanvasRect(); }

Rect RectTransform::ScreenRect(glm::vec2 screenSize) const {
    const Canvas* canvas = rootCanvas();
    return CanvasRect(screenSize).Scaled(canvas ? canvas->ScaleFactor(screenSize) : 1.0f);
}

Rect RectTransform::screenRect() const {
    const Platform& platform = Platform::Get();
    return ScreenRect({static_cast<float>(platform.screenWidth), static_cast<float>(platform.screenHeight)});
}

}  // namespace engine::ui
