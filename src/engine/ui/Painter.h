#pragma once
// What widgets draw with. Every coordinate is a screen pixel with the origin at the bottom-left
// corner and y up; colours are RGBA floats 0..1. ImGuiPainter draws into Dear ImGui's draw
// lists; tests record the calls instead, so layout and drawing decisions run headless.

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine::ui {

// Where a text block sits in its box.
enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Painter {
public:
    virtual ~Painter() = default;

    virtual void FillRect(const Rect& rect, glm::vec4 color, float rounding = 0.0f) = 0;
    virtual void StrokeRect(const Rect& rect, glm::vec4 color, float thickness) = 0;
    virtual void FillCircle(glm::vec2 centre, float radius, glm::vec4 color) = 0;
    virtual void StrokeCircle(glm::vec2 centre, float radius, glm::vec4 color, float thickness) = 0;
    // A slice of a disc from `fromRadians` to `toRadians`, counter-clockwise from +x.
    virtual void FillPie(glm::vec2 centre, float radius, float fromRadians, float toRadians, glm::vec4 color) = 0;
    virtual void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) = 0;
    // A named picture stretched over `rect`, `uvMin`..`uvMax` of it (v up); a solid `tint`
    // when the name has no texture.
    virtual void Sprite(const Rect& rect, std::string_view sprite, glm::vec4 tint, glm::vec2 uvMin = {0, 0},
                        glm::vec2 uvMax = {1, 1}) = 0;
    // `text` may hold "\n" line breaks; `pixelSize` is the line height in pixels.
    virtual void Text(const Rect& box, std::string_view text, float pixelSize, bool bold, glm::vec4 color,
                      TextAnchor anchor, bool wrap) = 0;
    // Drawing outside the innermost pushed rectangle is cut away.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;
};

// Where a widget is this frame, for laying out and drawing itself.
struct PaintContext {
    Rect rect;                    // the widget's screen rectangle, pixels
    float scale = 1.0f;           // pixels per canvas unit
    glm::vec2 screenSize{0.0f};   // pixels
    double realTime = 0.0;        // seconds since start, real time (blinking carets)
};

}  // namespace engine::ui
