// What the detail settings change in a drawn frame: each renderer of one instanced batch picks
// its own level of detail by its distance, lowering the bias brings the simpler meshes nearer
// at once, thinnable renderers are thinned by rank and distance, and a short draw distance
// leaves far renderers out behind a closing fog.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/Fog.h"
#include "engine/graphics/LodChain.h"
#include "support/DisplayKit.h"

namespace {

using rendertest::ColorDistance;
using rendertest::MeanColor;

// A four-faced stand-in for the 12-triangle box.
engine::Mesh Tetrahedron() {
    engine::Mesh::Data d;
    d.positions = {{-1, -1, -1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, -1}};
    d.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    engine::Mesh mesh("Tetrahedron");
    mesh.Set(std::move(d));
    mesh.RecalculateNormals();
    return mesh;
}

class DetailRenderTest : public rendertest::DisplayTest {
protected:
    static constexpr int kBoxes = 8;

    // Boxes of 2 m in a row straight ahead, 10, 20, ... 80 m away, seen from 6 m up so each
    // shows above the one before; one mesh, one material and one chain: one instanced batch
    // per level.
    void Row() {
        AddCamera({0.0f, 6.0f, 0.0f}, {0.0f, 1.0f, -40.0f});
        auto chain = std::make_shared<engine::LodChain>();
        chain->levels.push_back({std::make_shared<const engine::Mesh>(Tetrahedron()), 0.045f});
        const auto box = std::make_shared<const engine::Mesh>(engine::Mesh::Box(glm::vec3(2.0f)));
        auto material = std::make_shared<engine::Material>();
        material->baseColor = kBoxColor;
        for (int i = 0; i < kBoxes; ++i) {
            engine::GameObject& o = engine.CreateObject("Box");
            o.transform().SetPosition({0.0f, 1.0f, -10.0f * static_cast<float>(i + 1)});
            auto& r = o.AddComponent<engine::Renderer>(box, std::vector<std::shared_ptr<engine::Material>>{material});
            r.lods = chain;
            r.castShadows = false;
            row.push_back(&r);
        }
    }
    int Simplified() const {
        int n = 0;
        for (const engine::Renderer* r : row) n += r->lodLevel() == 1;
        return n;
    }
    engine::DetailSettings& detail() { return engine::RenderSettings::Of(engine).detail; }
    const engine::RenderStats& stats() { return window.renderer().stats(); }

    std::vector<engine::Renderer*> row;
};

TEST_F(DetailRenderTest, EachInstanceOfABatchPicksItsLevelByDistance) {
    Row();
    struct Case {
        const char* name;
        float lodBias;
        int simplified;  // of the 8 boxes, the farthest ones
    };
    // A box's bounding sphere (radius 1.73 m) at d metres covers 1.73 / (d × tan 30°) = 3 / d
    // of the picture: under the 4.5 % threshold beyond 67 m at bias 1, beyond 33 m at 0.5.
    // Back at bias 1 the box at 60 m stays simple: 5 % is within the hysteresis (15 %) of 4.5 %.
    const Case cases[] = {{"full detail", 1.0f, 2}, {"half the bias", 0.5f, 5}, {"back to full detail", 1.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detail().lodBias = c.lodBias;
        Frame();
        EXPECT_EQ(Simplified(), c.simplified);
        EXPECT_EQ(stats().simplified, c.simplified);
        EXPECT_EQ(stats().triangles, (kBoxes - c.simplified) * 12 + c.simplified * 4)
            << "the near boxes draw the full mesh, the far ones the stand-in";
        for (int i = 1; i < kBoxes; ++i)
            EXPECT_GE(row[static_cast<std::size_t>(i)]->lodLevel(), row[static_cast<std::size_t>(i - 1)]->lodLevel())
                << "farther is never finer";
    }
}

TEST_F(DetailRenderTest, ThinnableRenderersGoByRankAndDistance) {
    Row();
    for (int i = 0; i < kBoxes; ++i) row[static_cast<std::size_t>(i)]->thinRank = static_cast<float>(i % 4) / 4.0f;
    struct Case {
        const char* name;
        float density, distance;
        int thinned;
    };
    const Case cases[] = {
        {"all of it", 1.0f, 1000.0f, 0},
        {"half the ranks", 0.5f, 1000.0f, 4},
        {"none", 0.0f, 1000.0f, 8},
        {"all ranks within 35 m", 1.0f, 35.0f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detail().scatterDensity = c.density;
        detail().scatterDistance = c.distance;
        Frame();
        EXPECT_EQ(stats().thinned, c.thinned);
        EXPECT_EQ(stats().visible, kBoxes - c.thinned);
    }
}

TEST_F(DetailRenderTest, AShortDrawDistanceLeavesFarRenderersOutBehindTheFog) {
    Row();
    engine::GameObject& fogObject = engine.CreateObject("Haze");
    fogObject.AddComponent<engine::Fog>(glm::vec3(0.8f, 0.8f, 0.8f), 0.001f);
    Frame();
    EXPECT_EQ(stats().visible, kBoxes);

    detail().drawDistance = 45.0f;
    const engine::Texture image = Frame();
    EXPECT_EQ(stats().visible, 4) << "the boxes at 10 to 40 m (and not beyond 45 m)";
    // The box at 40 m is nearly swallowed by the fog: about 3 % of its own colour is left.
    const glm::vec3 v = engine::Camera::Main(engine)->WorldToViewportPoint({0.0f, 1.5f, -39.0f});
    const glm::vec3 far = MeanColor(image, v.x - 0.005f, 1.0f - v.y - 0.005f, v.x + 0.005f, 1.0f - v.y + 0.005f);
    EXPECT_LT(ColorDistance(far, glm::vec3(0.8f)), 0.08f) << far.r << " " << far.g << " " << far.b;
}

}  // namespace
