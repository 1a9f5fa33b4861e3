#pragma once
// An axis-aligned rectangle in canvas units or screen pixels; origin bottom-left, y up (the
// same screen space as Input and Camera).

#include <glm/glm.hpp>

namespace engine::ui {

struct Rect {
    glm::vec2 min{0.0f};   // bottom-left corner
    glm::vec2 size{0.0f};  // width and height, never negative

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    // Edges included, so a point on a shared edge hits the top-most of the two neighbours.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    Rect Scaled(float factor) const { return {min * factor, size * factor}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
