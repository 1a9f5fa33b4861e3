#pragma once
// Breaks a text into lines and places each line in its box by the anchor. Font-agnostic:
// the caller measures widths, so the same layout runs under ImGui and in headless tests.

#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Painter.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class TextLayout {
public:
    struct Line {
        std::string_view text;  // a piece of the laid-out text
        glm::vec2 topLeft{0.0f};  // pixels, y up: the line's left end at its top
        float width = 0.0f;
    };
    // Width in pixels of a piece of text at the layout's size.
    using Measure = std::function<float(std::string_view)>;

    TextLayout() = delete;

    // "\n" always breaks; with `wrap`, lines also break at blanks to stay within the box
    // width (a single word wider than the box keeps a line of its own). Lines are
    // `lineHeight` apart.
    static std::vector<Line> Lay(std::string_view text, const Rect& box, float lineHeight, TextAnchor anchor,
                                 bool wrap, const Measure& measure);
};

}  // namespace engine::ui
