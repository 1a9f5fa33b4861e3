/*
 * Applies a stored beaten flag to a group's scene objects, handling the map icon before the group
 * is switched off.
 */
#include "enemies/BeatenGroup.h"

#include "engine/core/GameObject.h"
#include "packages/minimap/MapItem.h"

namespace velmora {

void BeatenGroup::Show(bool beaten, packages::MapItem* icon, engine::GameObject* group) {
    if (beaten) {
        if (icon) icon->DestroyItem(true);
        if (group) group->SetActive(false);
    } else if (icon) {
        icon->SetEnabled(true);
    }
}

}  // namespace velmora
