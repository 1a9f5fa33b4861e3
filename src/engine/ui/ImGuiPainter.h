#pragma once
// Draws the interface into one Dear ImGui draw list (the background list of the frame),
// turning our bottom-left, y-up pixels into ImGui's top-left, y-down ones. Needs a current
// ImGui context inside NewFrame/Render.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/ui/Painter.h"

struct ImDrawList;

namespace engine::ui {

class ImGuiPainter final : public Painter {
public:
    // Texture id (an ImTextureID) of a sprite name; 0 when there is none.
    using SpriteLookup = std::function<std::uintptr_t(std::string_view)>;

    ImGuiPainter(ImDrawList& list, float screenHeight, SpriteLookup sprites = {});

    void FillRect(const Rect& rect, glm::vec4 color, float rounding = 0.0f) override;
    void StrokeRect(const Rect& rect, glm::vec4 color, float thickness) override;
    void FillCircle(glm::vec2 centre, float radius, glm::vec4 color) override;
    void StrokeCircle(glm::vec2 centre, float radius, glm::vec4 color, float thickness) override;
    void FillPie(glm::vec2 centre, float radius, float fromRadians, float toRadians, glm::vec4 color) override;
    void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) override;
    void Sprite(const Rect& rect, std::string_view sprite, glm::vec4 tint, glm::vec2 uvMin = {0, 0},
                glm::vec2 uvMax = {1, 1}) override;
    void Text(const Rect& box, std::string_view text, float pixelSize, bool bold, glm::vec4 color, TextAnchor anchor,
              bool wrap) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;

private:
    ImDrawList& list_;
    float screenHeight_;  // pixels, for flipping y
    SpriteLookup sprites_;
};

}  // namespace engine::ui
