// The GPU copies of meshes: one upload per mesh and version, whatever order the draws ask in,
// and nothing kept of a mesh once trimmed (a window supplies the GL context).

#include <gtest/gtest.h>

#include "engine/render/GpuMeshCache.h"
#include "support/DisplayKit.h"

namespace {

class GpuMeshCacheTest : public rendertest::DisplayTest {};

TEST_F(GpuMeshCacheTest, EachMeshIsUploadedOncePerVersionHoweverTheLookupsInterleave) {
    engine::GpuMeshCache cache;
    auto a = std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(1.0f)));
    auto b = std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(2.0f)));
    std::shared_ptr<const engine::Mesh> ca = a, cb = b;

    // Runs of the same mesh, then the two alternating: each keeps its own copy.
    const engine::GpuMesh* ga = cache.Get(ca, 1);
    const engine::GpuMesh* gb = cache.Get(cb, 1);
    ASSERT_NE(ga, nullptr);
    ASSERT_NE(gb, nullptr);
    EXPECT_NE(ga, gb);
    const char* order = "aabbabba";
    for (const char* c = order; *c; ++c) EXPECT_EQ(cache.Get(*c == 'a' ? ca : cb, 2), *c == 'a' ? ga : gb) << *c;
    EXPECT_EQ(cache.uploads(), 2u);
    EXPECT_EQ(cache.size(), 2u);

    // A changed mesh is uploaded again the next time it is asked for, even straight after
    // the same mesh was found.
    a->SetColors(std::vector<glm::vec4>(a->vertexCount(), glm::vec4(0.5f)));
    EXPECT_EQ(cache.Get(ca, 3), ga);
    EXPECT_EQ(cache.uploads(), 3u);
    EXPECT_EQ(cache.Get(ca, 3), ga);
    EXPECT_EQ(cache.uploads(), 3u);

    // Trimmed away (idle too long), the last mesh found comes back as a fresh upload.
    cache.Trim(1000, 10);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_NE(cache.Get(ca, 1001), nullptr);
    EXPECT_EQ(cache.uploads(), 4u);
    cache.Clear();
    EXPECT_NE(cache.Get(ca, 1002), nullptr);
    EXPECT_EQ(cache.uploads(), 5u);

    // Nothing to copy: no entry.
    EXPECT_EQ(cache.Get(nullptr, 1003), nullptr);
    EXPECT_EQ(cache.Get(std::make_shared<const engine::Mesh>(), 1003), nullptr);
    EXPECT_EQ(cache.size(), 1u);
}

}  // namespace
