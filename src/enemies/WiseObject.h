#pragma once
// A wise guide: a cat sitting somewhere on the island that tells the horse a tip when touched
// (the horse's "WiseCat" trigger), hides a few seconds later and comes back, with its map icon,
// a couple of minutes after. Every guide tells the next tip of one stored counter, so guides
// visited one after another tell the tips in turn, across runs.
//
// Scene set-up: the object carries the guide's trigger collider (tagged "WiseCat") and this
// component; its visible part (`visual`, carrying a WiseRenderer) is hidden and shown. The
// map icon is a MapItem this component adds to its own object and removes again.
//
// Scheduled calls: "GotInvisible", "Reset".

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace packages {
class MapItem;
}

namespace velmora {

class WiseObject : public engine::Cloneable<WiseObject> {
public:
    static constexpr float kTipSeconds = 5.0f;  // how long a tip shows

    // --- lifecycle ---
    void Start() override;

    // --- called by the horse's contact ---
    void PresentTip();

    // --- scheduled by PresentTip ---
    void GotInvisible();  // hides the guide and its icon
    void Reset();         // back, ready to tell the next tip

    // --- readable ---
    bool IsShown() const;  // the visible part is active
    packages::MapItem* MapItemOf() const { return mapItem.Get(); }

    // --- settings, set by the scene ---
    std::vector<std::string> messages;      // the tips; none: the guide says nothing
    float disappearTimeInSeconds = 5.0f;    // from the tip to hiding
    float reappearTimeInSeconds = 120.0f;   // from the tip to coming back
    std::string graphicTemplate;            // the icon's frame on the map
    std::string icon;                       // the icon image on the map
    engine::Ref<engine::GameObject> visual; // the guide's visible part; unset: nothing hides

    // --- run-time ---
    bool hasPresentedTip = false;           // told a tip and not yet back
    engine::Ref<packages::MapItem> mapItem; // its icon while it has one

private:
    void CreateMiniMapItem();
    void DestroyMiniMapItem();
};

}  // namespace velmora
