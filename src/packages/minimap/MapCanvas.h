#pragma once
// A view of the mini-map: the small corner map or the full-screen map. It is centred on its
// tracked target (the horse) and shows `worldSize / zoom` world units across its width,
// north (+Z) up. Place() says where and how big each item's icon goes; the interface layer
// draws it there.
//
// Map points run 0..1 across the view from its bottom-left corner; (0.5, 0.5) is the centre.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace packages {

class MapItem;

class MapCanvas : public engine::Cloneable<MapCanvas> {
public:
    struct Placement {
        glm::vec2 position{0.5f};  // map point of the icon's centre
        float size = 0.0f;         // map pixels
        float alpha = 1.0f;        // opacity, 0..1
        bool inView = false;       // the object itself is inside the view
        bool drawn = false;        // the icon is drawn at all
    };

    MapCanvas() = default;
    // A copy takes the settings and the target (re-pointed when the target was copied along).
    MapCanvas(const MapCanvas&) = default;
    void OnCloned(const engine::CloneMap& map) override;

    void Awake() override;
    void OnDestroy() override;

    // --- operations ---
    void SetFullScreen(bool on) { fullScreen = on; }
    void ToggleFullScreen() { fullScreen = !fullScreen; }
    float zoom() const { return zoom_; }
    // Clamped into minZoom..maxZoom; a zoom that is not a positive number is refused with a message.
    bool SetZoom(float zoom);
    void SetTarget(engine::Transform* goal) {
        target = goal ? engine::Ref<engine::Transform>(goal) : engine::Ref<engine::Transform>();
    }

    // --- placing ---
    glm::vec3 centre() const;  // the target's position, or fixedCentre without one
    glm::vec2 WorldToMap(const glm::vec3& world) const;
    glm::vec3 MapToWorld(const glm::vec2& mapPoint) const;  // on the centre's height
    Placement Place(const MapItem& item) const;

    // --- settings ---
    bool fullScreen = false;
    engine::Ref<engine::Transform> target;               // what the view follows
    glm::vec3 fixedCentre{0.0f};         // centre when there is no target
    float worldSize = 200.0f;            // world units across the view's width at zoom 1
    glm::vec2 pixelSize{220.0f, 220.0f}; // the view's size on screen
    bool rotateWithTarget = false;       // turn the map so the target's heading points up
    float minZoom = 0.25f;
    float maxZoom = 8.0f;

private:
    glm::vec2 span() const;  // world units across (x) and up (y) the view

    float zoom_ = 1.0f;
};

}  // namespace packages
