#pragma once
// An icon on the mini-map for its object (a boss, a family member, a wise guide). The map
// views (MapCanvas) place every drawn item; the MiniMap registry lists them.
//
// An item is drawn while it is shown (Show/Hide), its component enabled and its object
// active. DestroyItem(true) removes it at once: it leaves the map's list in that call and the
// component is destroyed at the end of the frame. DestroyItem(false) first fades the icon out
// over `removeFadeSeconds`, then does the same.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace packages {

class MiniMap;

class MapItem : public engine::Cloneable<MapItem> {
public:
    enum class Effect : std::uint8_t {
        None,
        Pulse,  // the icon's size beats
        Fade,   // the icon's opacity beats
    };

    MapItem() = default;
    // A copy takes the settings and starts shown and listed; no subscribers.
    MapItem(const MapItem&) = default;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // --- operations ---
    void Show() { shown_ = true; }
    void Hide() { shown_ = false; }
    void DestroyItem(bool immediate);
    void RemoveNow() { DestroyItem(true); }
    void Remove() { DestroyItem(false); }
    // The player tapped the icon: raises onClick when the item is interactable and drawn.
    void Click();

    // --- state ---
    bool isShown() const { return shown_; }
    bool isRemoving() const { return removing_; }  // fading out
    bool isRemoved() const { return removed_; }    // gone from the map
    bool isDrawn() const { return shown_ && !removed_ && isActiveAndEnabled(); }
    glm::vec3 worldPosition() const;
    // Multipliers of size and opacity from the effect and the removal fade, at this moment.
    float EffectScale() const;
    float EffectAlpha() const;

    // --- settings ---
    std::string graphic;         // the icon's frame template; "" for the plain icon
    std::string icon;            // the icon image
    float size = 20.0f;          // map pixels while the object is inside the map's view
    glm::vec4 color{1.0f};       // tint, with opacity
    bool interactable = false;   // the icon answers taps (onClick)
    bool keepInBounds = true;    // outside the view the icon sits at the map's border
    float borderOffset = 0.01f;  // gap kept between such an icon and the border, as a fraction of the map
    float sizeOffScreen = 10.0f; // map pixels while kept at the border
    Effect effect = Effect::None;
    float effectSpeed = 1.0f;       // beats per second of the effect
    float removeFadeSeconds = 0.5f; // fade of DestroyItem(false)

    engine::Event<> onClick;

private:
    friend class MiniMap;
    void Unlist();

    bool shown_ = true;
    engine::RunState<bool> removing_{false};
    engine::RunState<bool> removed_{false};
    engine::RunState<float> effectTime_{0.0f};  // game seconds since the item woke
    engine::RunState<float> fadeLeft_{0.0f};    // seconds of the removal fade still to go
    engine::RunState<bool> listed_{false};      // in the MiniMap's list
    engine::RunState<std::size_t> slot_{0};
};

}  // namespace packages
