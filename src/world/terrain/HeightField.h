#pragma once
// A square grid of ground heights in world units, centred on the origin. Sample (i, j) lies at
// x = origin.x + i * cellSize, z = origin.y + j * cellSize.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace velmora {

class HeightField {
public:
    HeightField() = default;
    HeightField(int resolution, float cellSize);

    int resolution() const { return resolution_; }  // samples per side
    float cellSize() const { return cellSize_; }     // world units between samples
    float size() const { return cellSize_ * static_cast<float>(resolution_ - 1); }  // world units per side
    glm::vec2 origin() const { return origin_; }     // world (x, z) of sample (0, 0)

    float At(int i, int j) const { return heights_[Index(i, j)]; }
    void Set(int i, int j, float h) { heights_[Index(i, j)] = h; }
    const std::vector<float>& heights() const { return heights_; }  // row j major: index j * resolution + i

    // Bilinear height under world (x, z); outside the grid the edge value.
    float HeightAt(float x, float z) const;
    // Unit surface normal under world (x, z), from central differences.
    glm::vec3 NormalAt(float x, float z) const;
    // Slope in degrees from horizontal under world (x, z).
    float SlopeAt(float x, float z) const;
    float minHeight() const;
    float maxHeight() const;
    bool Contains(float x, float z) const;

private:
    std::size_t Index(int i, int j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(resolution_) + static_cast<std::size_t>(i);
    }

    int resolution_ = 0;
    float cellSize_ = 1.0f;
    glm::vec2 origin_{0.0f};
    std::vector<float> heights_;
};

}  // namespace velmora
