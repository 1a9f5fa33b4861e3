#pragma once
// Everything the world decides from its seed before a single scene object exists: the
// island's ground, the playable square, the home base, the horse's start, the cave halls and
// where every tree, rock and grass patch stands. Pure data, so two layouts of one seed can be
// compared field by field; the builder turns it into scene objects.
//
// A layout is held by shared pointer and never copied: its ground queries read its own grid.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "world/scene/GroundGrid.h"
#include "world/scene/HomeBaseLayout.h"
#include "world/scene/ScatterItem.h"
#include "world/scene/WorldSettings.h"
#include "world/terrain/TerrainGenerator.h"

namespace velmora {

// The square the horse may roam, named as the horse's limits are.
struct PlayableBounds {
    float xDownLimit = 0.0f, xUpLimit = 0.0f;
    float zDownLimit = 0.0f, zUpLimit = 0.0f;

    bool Contains(float x, float z) const { return x >= xDownLimit && x <= xUpLimit && z >= zDownLimit && z <= zUpLimit; }
};

// A rock hall at the foot of a cliff; its doorway is the cave zone the horse passes through.
struct CaveSite {
    glm::vec3 entrance{0.0f};  // on the ground in the middle of the doorway
    float yaw = 0.0f;          // degrees; the hall runs from the doorway along this heading, into the hill
    float floor = 0.0f;        // lowest ground inside the hall
    float roof = 0.0f;         // height of the roof's underside
    float halfWidth = 12.0f;   // inner half width of the hall
    float depth = 34.0f;       // doorway to back wall

    // Heights in the cave's own space (0 = the doorway's ground), shared by the hall's rock
    // and its colliders: the walls' foot, a little under the lowest floor, and the roof.
    float WallBottom() const { return floor - entrance.y - 4.0f; }
    float RoofHeight() const { return roof - entrance.y; }
};

class WorldLayout {
public:
    static std::shared_ptr<const WorldLayout> Make(std::uint64_t seed, const WorldSettings& settings = {});
    WorldLayout(const WorldLayout&) = delete;
    WorldLayout& operator=(const WorldLayout&) = delete;

    // --- Ground ------------------------------------------------------------------------
    float GroundHeight(float x, float z) const { return ground_.HeightAt(x, z); }
    // Where something standing or swimming at (x, z) rests: the ground, or the water on top of it.
    float SurfaceHeight(float x, float z) const;
    glm::vec3 GroundNormal(float x, float z) const { return ground_.NormalAt(x, z); }
    float SlopeAt(float x, float z) const { return ground_.SlopeAt(x, z); }
    bool IsUnderWater(float x, float z) const { return GroundHeight(x, z) < seaLevel(); }
    float seaLevel() const { return terrain_.settings.seaLevel; }
    const GroundGrid& ground() const { return ground_; }
    const WorldTerrain& terrain() const { return terrain_; }

    // --- What gameplay needs ----------------------------------------------------------
    const PlayableBounds& bounds() const { return bounds_; }
    glm::vec3 homePosition() const { return homeBase_.centre; }
    const HomeBaseLayout& homeBase() const { return homeBase_; }
    // The horse's start: in its own pen at the base, on dry level ground.
    const Spot& startPoint() const { return homeBase_.playerHome; }
    const std::vector<CaveSite>& caves() const { return caves_; }
    const std::vector<ScatterItem>& scatter() const { return scatter_; }
    std::size_t Count(ScatterKind kind) const;

    std::uint64_t seed() const { return seed_; }
    const WorldSettings& settings() const { return settings_; }

private:
    WorldLayout() = default;
    void PlanCaves();
    std::vector<glm::vec3> CaveCandidates() const;

    std::uint64_t seed_ = 0;
    WorldSettings settings_;
    WorldTerrain terrain_;
    GroundGrid ground_;
    PlayableBounds bounds_;
    HomeBaseLayout homeBase_;
    std::vector<CaveSite> caves_;
    std::vector<ScatterItem> scatter_;
};

}  // namespace velmora
