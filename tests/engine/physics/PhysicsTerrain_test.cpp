#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

class PhysicsTerrain : public PhysicsTest {
protected:
    // A terrain object at `origin` with heights from `height(x, z)` at the samples.
    GameObject& Terrain(const glm::vec3& origin, int width, int length, float cell,
                        const std::function<float(int, int)>& height) {
        std::vector<float> heights;
        for (int z = 0; z < length; ++z)
            for (int x = 0; x < width; ++x) heights.push_back(height(x, z));
        GameObject& o = engine.CreateObject("terrain");
        o.SetTag("Terrain");
        o.transform().SetPosition(origin);
        o.AddComponent<TerrainCollider>(width, length, std::move(heights), cell);
        return o;
    }
};

// The rest height shows where the surface really is: a wrong centring of Bullet's field (its
// origin is the middle of its box) shows up as an offset in y, or in x and z on a field that
// is not flat.
TEST_F(PhysicsTerrain, DroppedBodyComesToRestOnTheSurface) {
    struct Case {
        const char* name;
        glm::vec3 origin;
        float cell;
        std::function<float(int, int)> height;
        glm::vec3 drop;    // world x, z of the drop (y ignored)
        float surface;     // world height of the surface there
    };
    // A tilted field, lowest -4, with a flat block of height 9 at samples x 20..24, z 30..34.
    auto plateau = [](int x, int z) {
        if (x >= 20 && x <= 24 && z >= 30 && z <= 34) return 9.0f;
        return -4.0f + 0.1f * static_cast<float>(x) + 0.05f * static_cast<float>(z);
    };
    const std::vector<Case> cases = {
        {"flat at zero", {0, 0, 0}, 1.0f, [](int, int) { return 0.0f; }, {10, 0, 10}, 0.0f},
        {"flat, raised", {0, 0, 0}, 1.0f, [](int, int) { return 5.0f; }, {10, 0, 10}, 5.0f},
        {"plateau", {0, 0, 0}, 2.0f, plateau, {44, 0, 64}, 9.0f},
        {"plateau, moved object", {-30, 3, 12}, 2.0f, plateau, {14, 0, 76}, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Clear();
        Terrain(c.origin, 64, 64, c.cell, c.height);
        GameObject& box = DynamicBox("box", {c.drop.x, c.surface + 3.0f, c.drop.z});
        Steps(200);
        EXPECT_NEAR(box.transform().position().y, c.surface + 0.5f, 0.05f);
        EXPECT_NEAR(box.transform().position().x, c.drop.x, 0.1f);  // a landing on triangles slides a little
        EXPECT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping()) << "came to rest";
    }
}

TEST_F(PhysicsTerrain, RayDownHitsTheSampledSurface) {
    // A plane through the samples: every triangle lies on it, so the hit height is exact.
    auto plane = [](float x, float z) { return -2.0f + 0.25f * x - 0.125f * z; };
    GameObject& terrain = Terrain({5.0f, 1.0f, -5.0f}, 33, 17, 0.5f, [&](int x, int z) {
        return plane(0.5f * static_cast<float>(x), 0.5f * static_cast<float>(z));
    });
    const glm::vec3 up = glm::normalize(glm::vec3(-0.25f, 1.0f, 0.125f));
    for (const glm::vec2 local : {glm::vec2(0.1f, 0.1f), glm::vec2(7.3f, 2.9f), glm::vec2(15.9f, 7.9f)}) {
        SCOPED_TRACE(local.x);
        const glm::vec3 from(5.0f + local.x, 50.0f, -5.0f + local.y);
        auto hit = world().Raycast(from, {0.0f, -1.0f, 0.0f});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, terrain.GetComponent<TerrainCollider>());
        EXPECT_NEAR(hit->point.y, 1.0f + plane(local.x, local.y), 1e-3f);
        EXPECT_NEAR(hit->distance, from.y - hit->point.y, 1e-3f);
        EXPECT_NEAR(glm::dot(hit->normal, up), 1.0f, 1e-4f);
    }
    EXPECT_FALSE(world().Raycast({4.0f, 50.0f, 0.0f}, {0.0f, -1.0f, 0.0f})) << "just off the grid";
}

TEST_F(PhysicsTerrain, BadGridIsRefusedAndTheOldOneStays) {
    GameObject& terrain = Terrain({0, 0, 0}, 4, 4, 1.0f, [](int, int) { return 2.0f; });
    auto& collider = *terrain.GetComponent<TerrainCollider>();
    struct Case {
        const char* name;
        int width, length;
        std::vector<float> heights;
        float cell;
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"one column", 1, 4, std::vector<float>(4, 0.0f), 1.0f},
        {"too few heights", 3, 3, std::vector<float>(8, 0.0f), 1.0f},
        {"not a number", 2, 2, {0.0f, nan, 0.0f, 0.0f}, 1.0f},
        {"zero cell", 2, 2, std::vector<float>(4, 0.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(collider.SetHeights(c.width, c.length, c.heights, c.cell));
        EXPECT_EQ(collider.width(), 4);
        auto hit = world().Raycast({1.5f, 10.0f, 1.5f}, {0.0f, -1.0f, 0.0f});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, 2.0f, 1e-4f);
    }
    // A good grid replaces it at once.
    EXPECT_TRUE(collider.SetHeights(2, 2, {-1.0f, -1.0f, -1.0f, -1.0f}, 3.0f));
    auto hit = world().Raycast({1.5f, 10.0f, 1.5f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, -1.0f, 1e-4f);
}

}  // namespace
