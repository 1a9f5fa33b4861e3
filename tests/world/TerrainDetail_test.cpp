// The terrain's simpler chunks for far away: fewer faces, all facing up, the same rim as the
// full-detail chunk, and no crack to the sky where chunks of different detail meet (drawn on
// llvmpipe and read back along the seam).

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "support/DisplayKit.h"
#include "world/scene/TerrainChunkMesher.h"
#include "world/terrain/HeightField.h"

using namespace velmora;

namespace {

constexpr int kChunkCells = 8;

// 2 × 2 chunks of 8 × 8 cells, 4 m each, on hills whose slopes stay under 35 degrees but
// swing enough between grid points that a straight coarse rim would open wide cracks.
HeightField Hills() {
    HeightField field(2 * kChunkCells + 1, 4.0f);
    for (int j = 0; j < field.resolution(); ++j)
        for (int i = 0; i < field.resolution(); ++i)
            field.Set(i, j, 0.9f * std::sin(1.7f * static_cast<float>(i)) * std::cos(2.3f * static_cast<float>(j)) +
                                0.8f * std::cos(0.9f * static_cast<float>(i) + 1.3f * static_cast<float>(j)));
    return field;
}

using Point = std::tuple<float, float, float>;

// The chunk's points lying on its square outline.
std::set<Point> RimPoints(const engine::Mesh& mesh) {
    const engine::Aabb box = mesh.bounds();
    std::set<Point> rim;
    for (const glm::vec3& p : mesh.positions())
        if (p.x == box.min.x || p.x == box.max.x || p.z == box.min.z || p.z == box.max.z) rim.insert({p.x, p.y, p.z});
    return rim;
}

TEST(TerrainDetailTest, CoarserChunksHaveFewerUpwardFacesAndTheFullRim) {
    const HeightField field = Hills();
    const TerrainPaint paint;
    const std::vector<engine::Mesh> full = TerrainChunkMesher::Build(field, paint, kChunkCells, nullptr, 1);
    ASSERT_EQ(full.size(), 4u);
    EXPECT_EQ(full[0].triangleCount(), static_cast<std::size_t>(kChunkCells * kChunkCells * 2));
    std::size_t previous = full[0].triangleCount();
    for (int step : {2, 4, 8}) {
        SCOPED_TRACE(step);
        const std::vector<engine::Mesh> coarse = TerrainChunkMesher::Build(field, paint, kChunkCells, nullptr, step);
        ASSERT_EQ(coarse.size(), full.size());
        for (std::size_t c = 0; c < coarse.size(); ++c) {
            const engine::Mesh& mesh = coarse[c];
            EXPECT_LT(mesh.triangleCount(), previous);
            EXPECT_EQ(RimPoints(mesh), RimPoints(full[c])) << "chunk " << c << ": the rim must be the full-detail rim";
            for (const glm::vec3& n : mesh.normals()) ASSERT_GT(n.y, 0.0f) << "a face turned away from the sky";
            EXPECT_EQ(mesh.bounds().min.x, full[c].bounds().min.x);
            EXPECT_EQ(mesh.bounds().max.z, full[c].bounds().max.z);
        }
        previous = coarse[0].triangleCount();
    }
    EXPECT_TRUE(TerrainChunkMesher::Build(field, paint, kChunkCells, nullptr, 0).empty()) << "no step, no chunks";
}

class TerrainSeamRenderTest : public rendertest::DisplayTest {};

TEST_F(TerrainSeamRenderTest, ChunksOfDifferentDetailMeetWithoutACrack) {
    const HeightField field = Hills();
    const TerrainPaint paint;
    const float seamX = field.origin().x + 4.0f * kChunkCells;  // between chunk 0 (west) and chunk 1 (east)
    const float zMid = field.origin().y + 2.0f * kChunkCells;
    engine::RenderSettings::Of(engine).skyZenith = kZenith;
    engine::RenderSettings::Of(engine).skyHorizon = kHorizon;
    engine::GameObject& sun = engine.CreateObject("Sun");
    sun.AddComponent<engine::Light>(engine::LightType::Directional).shadows = engine::LightShadows::None;
    sun.transform().SetForward(glm::normalize(glm::vec3(0.3f, -1.0f, 0.2f)));

    struct Case {
        const char* name;
        int westStep, eastStep;
        float side;  // the camera stands west (-1) or east (+1) of the seam
    };
    const Case cases[] = {
        {"full beside the coarsest, seen from the full side", 1, 8, -1.0f},
        {"full beside the coarsest, seen from the coarse side", 1, 8, 1.0f},
        {"half beside a quarter, seen from the east", 2, 4, 1.0f},
        {"a quarter beside full, seen from the west", 4, 1, -1.0f},
        {"a quarter beside full, seen from the east", 4, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& camera =
            AddCamera({seamX + c.side * 14.0f, 16.0f, zMid - 10.0f}, {seamX, 0.0f, zMid + 2.0f});
        const engine::Texture sky = Frame();
        engine::Renderer& west = AddMesh("West", TerrainChunkMesher::Build(field, paint, kChunkCells, nullptr, c.westStep)[0],
                                         glm::vec4(1.0f), glm::vec3(0.0f));
        engine::Renderer& east = AddMesh("East", TerrainChunkMesher::Build(field, paint, kChunkCells, nullptr, c.eastStep)[1],
                                         glm::vec4(1.0f), glm::vec3(0.0f));
        const engine::Texture picture = Frame();

        // Along the seam, half way between the full-detail rim and the straight line a rim of
        // only every eighth point would take: where any crack would open.
        const engine::Camera& view = *camera.GetComponent<engine::Camera>();
        int samples = 0, open = 0;
        for (int j = 1; j < 2 * kChunkCells - 1 && j < kChunkCells; ++j)
            for (float t = 0.1f; t < 1.0f; t += 0.2f) {
                const float z = field.origin().y + 4.0f * (static_cast<float>(j) + t);
                const float fine = glm::mix(field.At(kChunkCells, j), field.At(kChunkCells, j + 1), t);
                const float straight = glm::mix(field.At(kChunkCells, 0), field.At(kChunkCells, kChunkCells),
                                                (static_cast<float>(j) + t) / kChunkCells);
                const glm::vec3 v = view.WorldToViewportPoint({seamX, 0.5f * (fine + straight), z});
                const int x = static_cast<int>(v.x * static_cast<float>(picture.width));
                const int y = static_cast<int>((1.0f - v.y) * static_cast<float>(picture.height));
                if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
                ++samples;
                if (rendertest::ColorDistance(glm::vec3(picture.GetPixel(x, y)), glm::vec3(sky.GetPixel(x, y))) < 0.02f)
                    ++open;
            }
        EXPECT_GT(samples, 20) << "the seam should be in view";
        EXPECT_EQ(open, 0) << open << " of " << samples << " points along the seam show the sky";
        engine.Destroy(west.gameObject());
        engine.Destroy(east.gameObject());
        engine.Destroy(camera);
        Frame();
    }
}

}  // namespace
