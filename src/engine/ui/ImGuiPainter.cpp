/*
 * Translates the Painter calls into ImGui draw list commands. Shapes that are empty, not finite or
 * fully transparent are dropped before they reach the list, and every y is subtracted from the
 * screen height to turn y-up into y-down. Sprites without a texture become plain rectangles, and
 * text goes through Fonts for the font and TextLayout for the lines.
 */
#include "engine/ui/ImGuiPainter.h"

#include <cfloat>
#include <cmath>

#include <imgui.h>

#include "engine/ui/Fonts.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

namespace {

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Drawable(const Rect& r) { return Finite(r.min) && Finite(r.size) && r.size.x > 0.0f && r.size.y > 0.0f; }

// Clamps first, because a colour multiplied by tints can leave 0..1 and would not fit a byte per
// channel.
ImU32 Pack(glm::vec4 c) {
    const glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(k.r, k.g, k.b, k.a));
}

}  // namespace

ImGuiPainter::ImGuiPainter(ImDrawList& list, float screenHeight, SpriteLookup sprites)
    : list_(list), screenHeight_(screenHeight), sprites_(std::move(sprites)) {}

void ImGuiPainter::FillRect(const Rect& r, glm::vec4 color, float rounding) {
    if (!Drawable(r) || color.a <= 0.0f) return;
    // Flipping swaps the edges: on a 1080 high screen a rectangle from y 100 to 150 has its ImGui
    // top at 930 and its bottom at 980, so max().y supplies the upper corner.
    list_.AddRectFilled({r.min.x, screenHeight_ - r.max().y}, {r.max().x, screenHeight_ - r.min.y}, Pack(color),
                        std::isfinite(rounding) ? std::max(rounding, 0.0f) : 0.0f);
}

void ImGuiPainter::StrokeRect(const Rect& r, glm::vec4 color, float thickness) {
    if (!Drawable(r) || color.a <= 0.0f) return;
    list_.AddRect({r.min.x, screenHeight_ - r.max().y}, {r.max().x, screenHeight_ - r.min.y}, Pack(color), 0.0f, 0,
                  thickness);
}

void ImGuiPainter::FillCircle(glm::vec2 c, float radius, glm::vec4 color) {
    // Written as !(radius > 0) so that a NaN radius is rejected too.
    if (!Finite(c) || !(radius > 0.0f) || !std::isfinite(radius) || color.a <= 0.0f) return;
    list_.AddCircleFilled({c.x, screenHeight_ - c.y}, radius, Pack(color), 0);
}

void ImGuiPainter::StrokeCircle(glm::vec2 c, float radius, glm::vec4 color, float thickness) {
    if (!Finite(c) || !(radius > 0.0f) || !std::isfinite(radius) || color.a <= 0.0f) return;
    list_.AddCircle({c.x, screenHeight_ - c.y}, radius, Pack(color), 0, thickness);
}

void ImGuiPainter::FillPie(glm::vec2 c, float radius, float from, float to, glm::vec4 color) {
    if (!Finite(c) || !(radius > 0.0f) || !std::isfinite(radius) || !(to > from) || color.a <= 0.0f) return;
    // Y flips, so our counter-clockwise angles run clockwise in ImGui: negate them. Pieces
    // stay below a half turn so each is convex.
    const float kStep = 3.0f;  // radians, under pi
    // A full circle, 0 to 6.28, becomes the pieces 0..3, 3..6 and 6..6.28. Each starts at the
    // centre, and PathFillConvex empties the path for the next one.
    for (float a = from; a < to; a += kStep) {
        const float b = std::min(a + kStep, to);
        list_.PathLineTo({c.x, screenHeight_ - c.y});
        list_.PathArcTo({c.x, screenHeight_ - c.y}, radius, -a, -b, 0);
        list_.PathFillConvex(Pack(color));
    }
}

void ImGuiPainter::FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    if (!Finite(a) || !Finite(b) || !Finite(c) || color.a <= 0.0f) return;
    list_.AddTriangleFilled({a.x, screenHeight_ - a.y}, {b.x, screenHeight_ - b.y}, {c.x, screenHeight_ - c.y},
                            Pack(color));
}

void ImGuiPainter::Sprite(const Rect& r, std::string_view sprite, glm::vec4 tint, glm::vec2 uvMin, glm::vec2 uvMax) {
    if (!Drawable(r) || tint.a <= 0.0f) return;
    // The lookup is optional; an empty name, no lookup or an unknown sprite all end as 0, which
    // draws the tint as a solid rectangle.
    const std::uintptr_t texture = !sprite.empty() && sprites_ ? sprites_(sprite) : 0;
    if (texture == 0) {
        FillRect(r, tint);
        return;
    }
    // Our v runs up, a texture's down.
    list_.AddImage(reinterpret_cast<ImTextureID>(texture), {r.min.x, screenHeight_ - r.max().y},
                   {r.max().x, screenHeight_ - r.min.y}, {uvMin.x, 1.0f - uvMax.y}, {uvMax.x, 1.0f - uvMin.y},
                   Pack(tint));
}

void ImGuiPainter::Text(const Rect& box, std::string_view text, float pixelSize, bool bold, glm::vec4 color,
                        TextAnchor anchor, bool wrap) {
    if (text.empty() || !Finite(box.min) || !Finite(box.size) || !(pixelSize > 0.5f) || !std::isfinite(pixelSize) ||
        color.a <= 0.0f)
        return;
    ImFont* font = Fonts::Pick(pixelSize, bold);
    // Pick has nothing to offer before Load or for another atlas; the context's current font
    // serves then.
    if (!font) font = ImGui::GetFont();
    if (!font) return;
    // Measures with the font and size used for drawing, so wrapping and alignment match the glyphs
    // that appear.
    const auto measure = [font, pixelSize](std::string_view piece) {
        return font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, piece.data(), piece.data() + piece.size()).x;
    };
    const ImU32 packed = Pack(color);
    for (const TextLayout::Line& line : TextLayout::Lay(text, box, pixelSize, anchor, wrap, measure)) {
        if (line.text.empty()) continue;
        // The end pointer is passed because a line is a view into the text and has no terminating
        // zero of its own.
        list_.AddText(font, pixelSize, {line.topLeft.x, screenHeight_ - line.topLeft.y}, packed, line.text.data(),
                      line.text.data() + line.text.size());
    }
}

void ImGuiPainter::PushClip(const Rect& r) {
    // The last argument intersects with the clip already in force, so a nested clip can only
    // narrow it. Each push needs its PopClip.
    list_.PushClipRect({r.min.x, screenHeight_ - r.max().y}, {r.max().x, screenHeight_ - r.min.y}, true);
}

void ImGuiPainter::PopClip() { list_.PopClipRect(); }

}  // namespace engine::ui
