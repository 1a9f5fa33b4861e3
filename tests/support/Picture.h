#pragma once
// PNG files the game wrote, read back for tests, and the colour counts that tell a picture
// from a blank one.

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows from the top
};

inline std::optional<Picture> LoadPicture(const std::filesystem::path& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return std::nullopt;
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

// Pixels per colour, quantised to 32 levels a channel.
inline std::map<int, int> ColourHistogram(const Picture& p) {
    std::map<int, int> counts;
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        ++counts[(p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3)];
    return counts;
}

// Distinct colours that cover at least 0.2 % of the picture each.
inline int ColourCount(const Picture& p) {
    const auto counts = ColourHistogram(p);
    const int floor = std::max(1, static_cast<int>(p.rgb.size() / 3 / 500));
    return static_cast<int>(std::count_if(counts.begin(), counts.end(), [&](const auto& c) { return c.second >= floor; }));
}

// The share of the picture taken by its most common colour.
inline double LargestColourShare(const Picture& p) {
    int most = 0;
    for (const auto& [colour, n] : ColourHistogram(p)) most = std::max(most, n);
    return p.rgb.empty() ? 1.0 : static_cast<double>(most) / static_cast<double>(p.rgb.size() / 3);
}
