// Vertex clustering for the far-away stand-ins: fewer faces as the cells grow, the outline
// kept within a cell, faces still facing out, colours carried over, and the triangle budget.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/MeshSimplifier.h"

namespace {

// A unit sphere of `rings` × `segments` flat-shaded quads (each corner its own vertex, as the
// game's art is built), wound counter-clockwise seen from outside, all one colour.
engine::Mesh Sphere(int rings, int segments, glm::vec4 color) {
    engine::Mesh::Data d;
    auto at = [&](int r, int s) {
        // Ring 0 is the pole at +Y and the last ring the one at -Y, where all segments meet in one
        // point.
        const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        const float phi = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        const glm::vec3 n = glm::cross(b - a, c - a);
        // Normalizing a cross product of zero length would give NaN normals. Each pole quad loses
        // one of its two triangles this way, so 12 by 24 gives 576 - 48 = 528 faces.
        if (glm::length(n) < 1e-6f) return;  // the poles, where sin(pi) is not quite 0 in floats
        for (const glm::vec3& p : {a, b, c}) {
            // Taken before the position is pushed, so the size is the index of the vertex about to
            // be added.
            d.indices.push_back(static_cast<std::uint32_t>(d.positions.size()));
            d.positions.push_back(p);
            d.normals.push_back(glm::normalize(n));
            d.colors.push_back(color);
        }
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Both halves share the diagonal from (r, s + 1) to (r + 1, s) and must wind the same
            // way, since the normal comes from the corner order.
            face(at(r, s), at(r, s + 1), at(r + 1, s));
            face(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    engine::Mesh mesh("Sphere");
    mesh.Set(std::move(d));
    return mesh;
}

TEST(MeshSimplifierTest, LargerCellsKeepFewerFacesAndTheShape) {
    const glm::vec4 moss(0.3f, 0.6f, 0.2f, 1.0f);
    const engine::Mesh sphere = Sphere(12, 24, moss);
    ASSERT_GT(sphere.triangleCount(), 500u);
    // Normals point outwards from the centre.
    for (std::size_t v = 0; v < sphere.vertexCount(); v += 3)
        ASSERT_GT(glm::dot(sphere.normals()[v], sphere.positions()[v]), 0.0f);
    struct Case {
        float cell;
        std::size_t atMost, atLeast;
    };
    // The smallest cell is far below the spacing of the corners, so nothing merges and all 528
    // faces must remain. The other two allow at most 422 and 132.
    const Case cases[] = {{0.001f, sphere.triangleCount(), sphere.triangleCount()},
                          {0.3f, sphere.triangleCount() * 4 / 5, 100},
                          {0.7f, sphere.triangleCount() / 4, 4}};
    // One more than the full count, so the first case can keep every face and still pass the
    // strict comparison below.
    std::size_t previous = sphere.triangleCount() + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const engine::Mesh simpler = engine::MeshSimplifier::Cluster(sphere, c.cell);
        EXPECT_LE(simpler.triangleCount(), c.atMost);
        EXPECT_GE(simpler.triangleCount(), c.atLeast);
        EXPECT_LT(simpler.triangleCount(), previous);
        previous = simpler.triangleCount();
        EXPECT_EQ(simpler.name(), "Sphere");
        for (std::size_t v = 0; v < simpler.vertexCount(); ++v) {
            const glm::vec3 p = simpler.positions()[v];
            ASSERT_LE(glm::length(p), 1.0f + 1e-4f) << "merged corners stay inside the outline";
            // The diagonal of a cube is about 1.73 times its side, hence 1.8 with a little room:
            // for a cell of 0.3 no corner may come nearer the centre than 0.46.
            ASSERT_GE(glm::length(p), 1.0f - c.cell * 1.8f) << "and within about a cell of it";
            ASSERT_NEAR(glm::length(simpler.normals()[v]), 1.0f, 1e-4f);
            ASSERT_LT(glm::distance(simpler.colors()[v], moss), 1e-5f);
        }
        // Flat shaded and facing out: each face's normal agrees with its centre's direction.
        for (std::size_t t = 0; t + 2 < simpler.indices().size(); t += 3) {
            // Corners are read straight from t to t + 2, not through the indices, which relies on
            // each face having its own three vertices in order.
            const glm::vec3 centre = (simpler.positions()[t] + simpler.positions()[t + 1] + simpler.positions()[t + 2]) / 3.0f;
            ASSERT_GT(glm::dot(simpler.normals()[t], centre), 0.0f) << "a face turned inside out";
        }
    }
}

TEST(MeshSimplifierTest, NothingToMergeOrNoUsableCellGivesTheMeshBack) {
    const engine::Mesh sphere = Sphere(6, 8, glm::vec4(1.0f));
    // NaN needs its own case because it compares false with everything, so a test for cell <= 0
    // alone would let it through.
    for (float cell : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(engine::MeshSimplifier::Cluster(sphere, cell).triangleCount(), sphere.triangleCount());
    }
    EXPECT_EQ(engine::MeshSimplifier::Cluster(engine::Mesh("Empty"), 1.0f).triangleCount(), 0u);
    // With every corner in the same cell each face shrinks to a point and is dropped. This also
    // needs a grid with no cell boundary through the sphere's centre, which would split it into
    // eight parts.
    EXPECT_EQ(engine::MeshSimplifier::Cluster(sphere, 100.0f).triangleCount(), 0u) << "one cell swallows it all";
}

TEST(MeshSimplifierTest, ClusterToKeepsWithinTheBudget) {
    const engine::Mesh sphere = Sphere(12, 24, glm::vec4(1.0f));
    for (std::size_t budget : {std::size_t{300}, std::size_t{100}, std::size_t{30}}) {
        SCOPED_TRACE(budget);
        const engine::Mesh simpler = engine::MeshSimplifier::ClusterTo(sphere, budget);
        EXPECT_LE(simpler.triangleCount(), budget);
        // Without a lower bound an empty mesh would pass. The division is whole, so a budget of 30
        // asks for more than 7 faces.
        EXPECT_GT(simpler.triangleCount(), budget / 4) << "the finest clustering within the budget";
    }
    // A budget above the 528 faces leaves nothing to reduce.
    EXPECT_EQ(engine::MeshSimplifier::ClusterTo(sphere, 100000).triangleCount(), sphere.triangleCount());
}

}  // namespace
