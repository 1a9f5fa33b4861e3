#pragma once
// The interface's fonts in Dear ImGui's atlas: DejaVu Sans regular and bold, each rastered
// at a few sizes. Text is drawn with the raster size nearest above the wanted pixel size
// (scaled down slightly) so it stays sharp at every canvas scale.

#include <array>
#include <vector>

struct ImFont;
struct ImFontAtlas;
struct ImGuiIO;

namespace engine::ui {

class Fonts {
public:
    Fonts() = delete;

    // Raster sizes in pixels before `scale`.
    static constexpr std::array<float, 5> kSizes{14.0f, 22.0f, 34.0f, 52.0f, 80.0f};
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Adds the fonts to io.Fonts (call once, after creating the ImGui context and before the
    // first frame) and makes the regular middle size the default. `scale` multiplies every
    // raster size (HiDPI). A missing font file is reported and ImGui's built-in font stands
    // in; false then.
    static bool Load(ImGuiIO& io, float scale);
    // The font to draw `pixelSize` text with; nullptr before Load, or for another atlas than
    // the current context's (then ImGui's current font serves).
    static ImFont* Pick(float pixelSize, bool bold);
    // Forgets the loaded fonts; call before destroying the ImGui context they belong to.
    static void Clear();

private:
    struct Entry {
        float pixels;
        bool bold;
        ImFont* font;
    };
    static std::vector<Entry> loaded_;
    static ImFontAtlas* atlas_;  // the atlas `loaded_` belongs to
};

}  // namespace engine::ui
