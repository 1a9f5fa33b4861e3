/*
 * Stores a square grid of heights centred on the world origin and answers height, normal and slope
 * at any point by blending grid samples.
 */
#include "world/terrain/HeightField.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// At least 2 samples a side, so one whole cell exists. With 5 samples and cell size 2 the origin
// is -4 and the grid spans -4 to 4.
HeightField::HeightField(int resolution, float cellSize)
    : resolution_(std::max(2, resolution)),
      cellSize_(cellSize),
      origin_(-0.5f * cellSize * static_cast<float>(std::max(2, resolution) - 1)),
      heights_(static_cast<std::size_t>(resolution_) * static_cast<std::size_t>(resolution_), 0.0f) {}

float HeightField::HeightAt(float x, float z) const {
    // Points off the grid take the height of the nearest edge.
    const float fx = std::clamp((x - origin_.x) / cellSize_, 0.0f, static_cast<float>(resolution_ - 1));
    const float fz = std::clamp((z - origin_.y) / cellSize_, 0.0f, static_cast<float>(resolution_ - 1));
    // Stops one short so that i + 1 exists: at the far edge of 5 samples fx is 4, i is 3 and tx is
    // 1.
    const int i = std::min(static_cast<int>(fx), resolution_ - 2);
    const int j = std::min(static_cast<int>(fz), resolution_ - 2);
    const float tx = fx - static_cast<float>(i);
    const float tz = fz - static_cast<float>(j);
    const float a = At(i, j) + (At(i + 1, j) - At(i, j)) * tx;
    const float b = At(i, j + 1) + (At(i + 1, j + 1) - At(i, j + 1)) * tx;
    return a + (b - a) * tz;
}

// Uses height differences across two cells; flat ground gives (0, 1, 0).
glm::vec3 HeightField::NormalAt(float x, float z) const {
    const float d = cellSize_;
    const float hl = HeightAt(x - d, z), hr = HeightAt(x + d, z);
    const float hd = HeightAt(x, z - d), hu = HeightAt(x, z + d);
    return glm::normalize(glm::vec3(hl - hr, 2.0f * d, hd - hu));
}

float HeightField::SlopeAt(float x, float z) const {
    const glm::vec3 n = NormalAt(x, z);
    // Rounding could push n.y past 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(n.y, -1.0f, 1.0f)));
}

float HeightField::minHeight() const {
    return heights_.empty() ? 0.0f : *std::min_element(heights_.begin(), heights_.end());
}

float HeightField::maxHeight() const {
    return heights_.empty() ? 0.0f : *std::max_element(heights_.begin(), heights_.end());
}

bool HeightField::Contains(float x, float z) const {
    return x >= origin_.x && z >= origin_.y && x <= origin_.x + size() && z <= origin_.y + size();
}

}  // namespace velmora
