#include "engine/math/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::Aabb;
using engine::Frustum;

// The test written out plane by plane, the far and near corner picked by the normal's signs:
// what Intersects and Classify must answer, to the last bit.
Frustum::Containment Reference(const Frustum& f, const Aabb& box) {
    if (box.IsEmpty()) return Frustum::Containment::Outside;
    bool crossing = false;
    for (int side = Frustum::Left; side <= Frustum::Far; ++side) {
        const glm::vec4& p = f.plane(static_cast<Frustum::Side>(side));
        const glm::vec3 far(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                            p.z >= 0.0f ? box.max.z : box.min.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return Frustum::Containment::Outside;
        const glm::vec3 near(p.x >= 0.0f ? box.min.x : box.max.x, p.y >= 0.0f ? box.min.y : box.max.y,
                             p.z >= 0.0f ? box.min.z : box.max.z);
        if (p.x * near.x + p.y * near.y + p.z * near.z + p.w < 0.0f) crossing = true;
    }
    return crossing ? Frustum::Containment::Crossing : Frustum::Containment::Inside;
}

const char* Name(Frustum::Containment c) {
    switch (c) {
        case Frustum::Containment::Outside: return "outside";
        case Frustum::Containment::Crossing: return "crossing";
        case Frustum::Containment::Inside: return "inside";
    }
    return "?";
}

// Views of several kinds: perspective turned every way (normals with components of both
// signs), an orthographic one looking straight down (components exactly 0 and -0), a shadow
// map's kind of box, and the default frustum that holds everything.
std::vector<Frustum> Views() {
    std::vector<Frustum> views;
    const glm::mat4 perspective = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f);
    for (float yaw = 0.0f; yaw < 360.0f; yaw += 45.0f)
        for (float pitch : {-60.0f, 0.0f, 35.0f}) {
            glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(pitch), {1, 0, 0});
            view = glm::rotate(view, glm::radians(yaw), {0, 1, 0});
            view = glm::translate(view, {-3.0f, -20.0f, 7.0f});
            views.emplace_back(perspective * view);
        }
    const glm::mat4 down = glm::lookAt(glm::vec3(0, 100, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    views.emplace_back(glm::ortho(-50.0f, 50.0f, -50.0f, 50.0f, 1.0f, 200.0f) * down);
    views.emplace_back(glm::ortho(-8.0f, 8.0f, -8.0f, 8.0f, -30.0f, 30.0f));
    views.emplace_back();
    return views;
}

// Boxes all over, of every size, and the awkward ones: a point, flat boxes, boxes whose face
// lies exactly on a plane, boxes reaching to infinity or holding NaN.
std::vector<Aabb> Boxes() {
    std::vector<Aabb> boxes;
    std::mt19937 engine(7);
    const auto range = [&engine](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(engine() >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 3000; ++i) {
        const glm::vec3 c(range(-400.0f, 400.0f), range(-100.0f, 200.0f), range(-400.0f, 400.0f));
        const float size = i % 10 == 0 ? range(50.0f, 600.0f) : range(0.0f, 6.0f);
        const glm::vec3 e(size * range(0.0f, 1.0f), size * range(0.0f, 1.0f), size * range(0.0f, 1.0f));
        boxes.push_back(Aabb::FromCenterExtents(c, e));
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    boxes.push_back(Aabb{{0, 0, -10}, {0, 0, -10}});                  // a point
    boxes.push_back(Aabb{{-50, 0, -50}, {50, 0, 50}});                // flat
    boxes.push_back(Aabb{{-50, -1, 0}, {50, 1, 0}});                  // flat the other way
    boxes.push_back(Aabb{{-1, -1, -1}, {1, 1, 1}});                   // the orthographic box
    boxes.push_back(Aabb{{8, -1, -1}, {9, 1, 1}});                    // touching its side
    boxes.push_back(Aabb{{-1, -1, 30}, {1, 1, 31}});                  // touching its near end
    boxes.push_back(Aabb{{-inf, -inf, -inf}, {inf, inf, inf}});       // everything
    boxes.push_back(Aabb{{0, 0, 0}, {inf, 1, 1}});                    // half a line to infinity
    boxes.push_back(Aabb{{nan, 0, 0}, {1, 1, 1}});                    // not a number
    boxes.push_back(Aabb{{-0.0f, -0.0f, -0.0f}, {0.0f, 0.0f, 0.0f}}); // signed zeros
    boxes.push_back(Aabb{});                                          // empty
    return boxes;
}

// Points lying on a view's planes as nearly as floats allow: whether each is in or out turns
// on the last bit of the sum, so a test summing in another order answers some differently.
std::vector<Aabb> OnThePlanes(const Frustum& f) {
    std::vector<Aabb> boxes;
    std::mt19937 engine(3);
    const auto range = [&engine](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(engine() >> 8) / static_cast<float>(1u << 24);
    };
    for (int side = Frustum::Left; side <= Frustum::Far; ++side) {
        const glm::vec4& p = f.plane(static_cast<Frustum::Side>(side));
        for (int i = 0; i < 400; ++i) {
            const glm::vec3 q(range(-300.0f, 300.0f), range(-300.0f, 300.0f), range(-300.0f, 300.0f));
            const glm::vec3 on = q - (glm::dot(glm::vec3(p), q) + p.w) * glm::vec3(p);
            boxes.push_back(Aabb{on, on});
        }
    }
    return boxes;
}

TEST(Frustum, EveryPlaneAtOnceAnswersAsThePlanesOneByOne) {
    const std::vector<Frustum> views = Views();
    int wrong = 0;
    int seen[3] = {0, 0, 0};
    for (std::size_t v = 0; v < views.size(); ++v) {
        std::vector<Aabb> boxes = Boxes();
        for (const Aabb& b : OnThePlanes(views[v])) boxes.push_back(b);
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const Frustum::Containment want = Reference(views[v], boxes[b]);
            const Frustum::Containment got = views[v].Classify(boxes[b]);
            const bool meets = views[v].Intersects(boxes[b]);
            ++seen[static_cast<int>(want)];
            if (got != want || meets != (want != Frustum::Containment::Outside)) {
                if (++wrong <= 5)
                    ADD_FAILURE() << "view " << v << " box " << b << ": classified " << Name(got) << ", intersects "
                                  << meets << ", want " << Name(want);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The cases cover every answer, or the comparison proves little.
    EXPECT_GT(seen[0], 1000);
    EXPECT_GT(seen[1], 100);
    EXPECT_GT(seen[2], 1000);
}

TEST(Frustum, ABoxOnAPlaneIsInsideAndOneJustBehindItIsOut) {
    // Orthographic box -1..1 on x and y, depth 1..10 along -z: the planes are exact.
    const Frustum f(glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f));
    struct Case {
        const char* what;
        Aabb box;
        Frustum::Containment want;
    };
    const float behind = std::nextafter(1.0f, 2.0f);
    const Case cases[] = {
        {"face on the right plane, outside it", Aabb{{1, 0, -5}, {2, 0.5f, -4}}, Frustum::Containment::Crossing},
        {"just right of the right plane", Aabb{{behind, 0, -5}, {2, 0.5f, -4}}, Frustum::Containment::Outside},
        {"face on the left plane, inside", Aabb{{-1, 0, -5}, {0, 0.5f, -4}}, Frustum::Containment::Inside},
        {"on the near plane", Aabb{{0, 0, -1}, {0, 0, -1}}, Frustum::Containment::Inside},
        {"through the far plane", Aabb{{0, 0, -12}, {0.5f, 0.5f, -9}}, Frustum::Containment::Crossing},
        {"wholly in", Aabb{{-0.5f, -0.5f, -6}, {0.5f, 0.5f, -2}}, Frustum::Containment::Inside},
        {"around it all", Aabb{{-5, -5, -50}, {5, 5, 50}}, Frustum::Containment::Crossing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Name(f.Classify(c.box)), Name(c.want)) << c.what;
        EXPECT_EQ(f.Intersects(c.box), c.want != Frustum::Containment::Outside) << c.what;
    }
}

}  // namespace
