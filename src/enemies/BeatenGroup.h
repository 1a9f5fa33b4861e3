#pragma once
// What a boss's or a clan leader's group looks like when the scene starts: one beaten in an
// earlier run is gone, map icon and all; an unbeaten one shows its icon on the mini-map.

namespace engine {
class GameObject;
}  // namespace engine

namespace packages {
class MapItem;
}  // namespace packages

namespace velmora {

class BeatenGroup {
public:
    BeatenGroup() = delete;

    // `icon` and `group` may be null (nothing to show or hide).
    static void Show(bool beaten, packages::MapItem* icon, engine::GameObject* group);
};

}  // namespace velmora
