/*
 * Rasters the font files into ImGui's atlas and later picks the raster that suits a text size.
 * Load fills a static list along with the atlas it belongs to, Pick searches that list, and Clear
 * empties it. The font pointers are owned by the atlas, so the list must not outlive it.
 */
#include "engine/ui/Fonts.h"

#include <cmath>
#include <cstdio>

#include <imgui.h>
#include <spdlog/spdlog.h>

namespace engine::ui {

std::vector<Fonts::Entry> Fonts::loaded_;
ImFontAtlas* Fonts::atlas_ = nullptr;

namespace {
bool Readable(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
}  // namespace

bool Fonts::Load(ImGuiIO& io, float scale) {
    if (!std::isfinite(scale) || scale <= 0.0f) {
        spdlog::warn("Fonts: scale {} is not a positive number; using 1", scale);
        scale = 1.0f;
    }
    loaded_.clear();
    atlas_ = io.Fonts;
    bool complete = true;
    for (const bool bold : {false, true}) {
        const char* path = bold ? kBoldPath : kRegularPath;
        if (!Readable(path)) {
            spdlog::warn("Fonts: cannot read {} (package fonts-dejavu-core); ImGui's own font is used instead", path);
            complete = false;
            continue;
        }
        for (float size : kSizes) {
            ImFontConfig config;
            config.OversampleH = 2;
            config.OversampleV = 1;
            if (ImFont* font = io.Fonts->AddFontFromFileTTF(path, size * scale, &config))
                loaded_.push_back({size * scale, bold, font});
        }
    }
    // With no file loaded the list stays empty, so Pick returns nullptr and callers fall back to
    // ImGui's font.
    if (loaded_.empty()) {
        io.Fonts->AddFontDefault();
        return false;
    }
    // The first regular raster of at least 22 × scale pixels becomes the default, 33 at scale 1.5.
    for (const Entry& e : loaded_)
        if (!e.bold && e.pixels >= kSizes[1] * scale) {
            io.FontDefault = e.font;
            break;
        }
    return complete;
}

void Fonts::Clear() {
    loaded_.clear();
    atlas_ = nullptr;
}

ImFont* Fonts::Pick(float pixelSize, bool bold) {
    // A different atlas means the stored pointers belong to another context.
    if (loaded_.empty() || !ImGui::GetCurrentContext() || ImGui::GetIO().Fonts != atlas_) return nullptr;
    const Entry* best = nullptr;
    for (const Entry& e : loaded_) {
        if (e.bold != bold) continue;
        // The smallest raster at least as big; else the biggest there is.
        if (e.pixels >= pixelSize) {
            // For 30 pixels at scale 1 the best goes 14, 22, 34 and stays there; for 100 it ends
            // at 80.
            if (!best || best->pixels < pixelSize || e.pixels < best->pixels) best = &e;
        } else if (!best || (best->pixels < pixelSize && e.pixels > best->pixels)) {
            best = &e;
        }
    }
    if (!best && bold) return Pick(pixelSize, false);  // no bold file: regular will do
    return best ? best->font : nullptr;
}

}  // namespace engine::ui
