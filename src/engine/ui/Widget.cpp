/*
 * Looks up the layout component on the widget's own object; the non-const accessor adds one when
 * the lookup finds none.
 */
#include "engine/ui/Widget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform& Widget::rectTransform() {
    if (RectTransform* r = GetComponent<RectTransform>()) return *r;
    return gameObject().AddComponent<RectTransform>();
}

const RectTransform* Widget::rectTransformIfAny() const { return GetComponent<RectTransform>(); }

}  // namespace engine::ui
