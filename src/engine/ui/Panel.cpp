/*
 * Toggles the object's own active flag, while isShown also needs active ancestors and an enabled
 * component.
 */
#include "engine/ui/Panel.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void Panel::Show() { gameObject().SetActive(true); }
void Panel::Hide() { gameObject().SetActive(false); }
bool Panel::isShown() const { return gameObject().activeInHierarchy() && enabled(); }

}  // namespace engine::ui
