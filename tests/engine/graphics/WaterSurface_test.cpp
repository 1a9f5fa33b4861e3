// The water sheet: its mesh, its renderer and material, and its drifting tint.

#include <gtest/gtest.h>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/WaterSurface.h"
#include "support/EngineFixture.h"

namespace {

using engine::WaterSurface;

class RenderWaterTest : public EngineFixture {};

// Cell counts apply per side and each cell is two triangles, so 2 cells give 2 * 2 * 2 = 8 and 3
// give 18. Zero cells must still yield one cell with 2 triangles, not an empty mesh.
TEST_F(RenderWaterTest, PlaneIsAnUpFacingGridCentredOnTheObject) {
    struct Case {
        glm::vec2 size;
        int cells;
        std::size_t triangles;
    };
    for (const Case& c : {Case{{10.0f, 4.0f}, 2, 8}, Case{{1.0f, 1.0f}, 0, 2}, Case{{6.0f, 6.0f}, 3, 18}}) {
        SCOPED_TRACE(c.cells);
        const engine::Mesh m = WaterSurface::Plane(c.size, c.cells);
        EXPECT_EQ(m.triangleCount(), c.triangles);
        // The sheet lies in the xz plane, so size.y becomes the extent along z: a size of (10, 4)
        // spans x from -5 to 5 and z from -2 to 2.
        EXPECT_EQ(m.bounds().min, glm::vec3(-c.size.x / 2, 0.0f, -c.size.y / 2));
        EXPECT_EQ(m.bounds().max, glm::vec3(c.size.x / 2, 0.0f, c.size.y / 2));
        const auto& p = m.positions();
        const auto& i = m.indices();
        // The cross product of two edges taken in index order points up only for counter-clockwise
        // winding. The strict comparison also rejects triangles with no area.
        for (std::size_t t = 0; t < i.size(); t += 3)
            ASSERT_GT(glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]).y, 0.0f) << "counter-clockwise from above";
    }
}

// No frame runs here, so the renderer, mesh and material must all be in place when AddComponent
// returns.
TEST_F(RenderWaterTest, WakingGivesATransparentRendererThatCastsNoShadow) {
    engine::GameObject& lake = engine.CreateObject("Lake");
    WaterSurface& water = lake.AddComponent<WaterSurface>();
    auto* renderer = lake.GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh(), nullptr);
    EXPECT_EQ(renderer->material(0), water.material());
    EXPECT_TRUE(water.material()->transparent);
    EXPECT_FALSE(renderer->castShadows);

    // An object that already has a renderer keeps it; its material turns into water.
    engine::GameObject& pond = engine.CreateObject("Pond");
    auto own = std::make_shared<engine::Material>();
    auto mesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(glm::vec3(1.0f)));
    engine::Renderer& kept = pond.AddComponent<engine::Renderer>(mesh, std::vector<std::shared_ptr<engine::Material>>{own});
    WaterSurface& pondWater = pond.AddComponent<WaterSurface>();
    EXPECT_EQ(pond.GetComponents<engine::Renderer>().size(), 1u);
    EXPECT_EQ(kept.mesh(), mesh);
    EXPECT_EQ(pondWater.material(), own);
    EXPECT_TRUE(own->transparent);
}

TEST_F(RenderWaterTest, TheTintDriftsBetweenItsColoursOnGameTime) {
    engine::GameObject& lake = engine.CreateObject("Lake");
    WaterSurface& water = lake.AddComponent<WaterSurface>();
    water.period = 2.0f;
    Frame();
    const glm::vec4 start = water.material()->baseColor;
    // With a period of 2, one second is the half-way point. The first reading came a frame after
    // the start, hence a tolerance rather than equality.
    Run(1.0);  // half a period: all the way to the deep colour
    const glm::vec4 half = water.material()->baseColor;
    EXPECT_LT(glm::length(half - water.deepColor), 0.05f);
    EXPECT_LT(glm::length(start - water.shallowColor), 0.05f);
    engine.time().timeScale = 0.0f;
    Run(0.5);
    EXPECT_EQ(water.material()->baseColor, half) << "a paused game holds the water";
    // A period of zero must give the plain shallow colour at whatever time is asked for.
    water.period = 0.0f;
    EXPECT_EQ(water.TintAt(123.4), water.shallowColor);
}

}  // namespace
