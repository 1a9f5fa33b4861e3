// Boxes on height fields. Our own box against field contacts must give what Bullet's triangle
// tests give: every case is played twice, once on the terrain and once on a mesh of exactly
// the same triangles (a box on a mesh still goes through Bullet's own tests), and the two
// outcomes are compared.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/physics/HeightfieldShape.h"

using namespace engine;

namespace {

using Heights = std::function<float(int, int)>;

constexpr int kSamples = 24;  // per side of every test field
constexpr float kPi = 3.14159265f;

// Small uneven heights, the same on every run.
float Bumps(int x, int z) {
    const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(z) * 19349663u;
    return 0.15f * static_cast<float>(h % 1000u) / 1000.0f;
}

// A plane rising along +X at `degrees`, over cells of 1 m.
Heights Slope(float degrees) {
    const float rise = std::tan(degrees * kPi / 180.0f);
    return [rise](int x, int) { return rise * static_cast<float>(x); };
}

class GroundContact : public PhysicsTest {
protected:
    // The field at the origin, 1 m cells: a terrain collider, or a mesh of its triangles split
    // the way the terrain splits them (from (x+1, z) to (x, z+1)).
    GameObject& Ground(bool asMesh, const Heights& height) {
        std::vector<float> heights;
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x) heights.push_back(height(x, z));
        GameObject& o = engine.CreateObject("terrain");
        if (!asMesh) {
            o.AddComponent<TerrainCollider>(kSamples, kSamples, std::move(heights), 1.0f);
            return o;
        }
        std::vector<glm::vec3> vertices;
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x)
                vertices.emplace_back(static_cast<float>(x), heights[z * kSamples + x], static_cast<float>(z));
        std::vector<std::uint32_t> indices;
        for (int z = 0; z + 1 < kSamples; ++z)
            for (int x = 0; x + 1 < kSamples; ++x) {
                const auto at = [](int i, int j) { return static_cast<std::uint32_t>(j * kSamples + i); };
                indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
                indices.insert(indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
            }
        o.AddComponent<MeshCollider>(std::move(vertices), std::move(indices));
        return o;
    }

    // A dynamic box the way the game's creatures are: rotation frozen unless `turns`. Turned
    // by `yawDegrees` about the vertical, then tipped by `tiltDegrees` about the world's X.
    GameObject& Box(const glm::vec3& at, const glm::vec3& size, float yawDegrees = 0.0f, bool turns = false,
                    float tiltDegrees = 0.0f) {
        GameObject& box = DynamicBox("box", at, size);
        box.transform().SetRotation(glm::angleAxis(tiltDegrees * kPi / 180.0f, glm::vec3(1, 0, 0)) *
                                    glm::angleAxis(yawDegrees * kPi / 180.0f, glm::vec3(0, 1, 0)));
        if (!turns) box.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
        return box;
    }

    struct Outcome {
        glm::vec3 position{0.0f};
        float lowest = 0.0f, highest = 0.0f;  // the box's height over the watched last steps
    };
    // Runs `steps` steps and watches the height over the last `watch` of them.
    Outcome Run(GameObject& box, int steps, int watch) {
        Outcome o;
        o.lowest = 1e9f;
        o.highest = -1e9f;
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            if (i < steps - watch) continue;
            const float y = box.transform().position().y;
            o.lowest = std::min(o.lowest, y);
            o.highest = std::max(o.highest, y);
        }
        o.position = box.transform().position();
        return o;
    }
};

TEST_F(GroundContact, BoxComesToRestWhereTheTrianglesPutItAndStays) {
    struct Case {
        const char* name;
        Heights height;
        glm::vec3 drop;
        glm::vec3 size;
        float yaw = 0.0f;
        bool turns = false;
        float rest = NAN;      // expected centre height where it is known exactly
        float spread = 0.03f;  // metres the two may part across the ground
        float tilt = 0.0f;     // degrees about X at the drop
    };
    auto spike = [](int x, int z) { return x == 12 && z == 12 ? 0.4f : 0.0f; };
    const std::vector<Case> cases = {
        {"flat", [](int, int) { return 2.0f; }, {10.3f, 4.0f, 10.6f}, glm::vec3(1.0f), 0.0f, false, 2.5f},
        // Bullet's triangle tests tip a turning box a little as it lands; it ends up a few
        // centimetres aside.
        {"flat, turning box", [](int, int) { return 2.0f; }, {10.3f, 4.0f, 10.6f}, glm::vec3(1.0f), 0.0f, true, 2.5f,
         0.15f},
        {"flat, from high up", [](int, int) { return 2.0f; }, {10.3f, 30.0f, 10.6f}, glm::vec3(1.0f), 0.0f, false, 2.5f},
        // Lands on an edge and falls back onto a face; how far it rolls on the way depends on
        // its first touch, and the two part by decimetres.
        {"flat, tipped turning box", [](int, int) { return 2.0f; }, {10.3f, 4.0f, 10.6f}, glm::vec3(1.0f), 30.0f, true,
         2.5f, 1.0f, 35.0f},
        {"gentle slope", Slope(8.0f), {10.3f, 4.0f, 10.6f}, glm::vec3(1.0f)},
        {"gentle slope, turned 45 degrees", Slope(8.0f), {10.3f, 4.0f, 10.6f}, glm::vec3(1.0f), 45.0f},
        {"bumps", Bumps, {9.7f, 2.0f, 12.2f}, glm::vec3(1.2f, 0.8f, 1.6f)},
        {"bumps, turned 45 degrees", Bumps, {9.7f, 2.0f, 12.2f}, glm::vec3(1.2f, 0.8f, 1.6f), 45.0f},
        {"one raised sample under a wide box", spike, {12.0f, 2.0f, 12.0f}, glm::vec3(3.0f, 1.0f, 3.0f), 0.0f, false,
         0.9f},
        {"half over the edge", [](int, int) { return 1.0f; }, {0.0f, 3.0f, 8.5f}, glm::vec3(1.0f), 0.0f, false, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome result[2];
        for (bool asMesh : {false, true}) {
            SCOPED_TRACE(asMesh ? "on the mesh" : "on the terrain");
            engine.Clear();
            Ground(asMesh, c.height);
            GameObject& box = Box(c.drop, c.size, c.yaw, c.turns, c.tilt);
            result[asMesh] = Run(box, 300, 100);
            EXPECT_LT(result[asMesh].highest - result[asMesh].lowest, 1e-3f) << "no sinking, no jitter";
            if (!std::isnan(c.rest)) {
                EXPECT_NEAR(result[asMesh].position.y, c.rest, 5e-3f);
            }
        }
        EXPECT_NEAR(result[0].position.y, result[1].position.y, 5e-3f);
        EXPECT_NEAR(result[0].position.x, result[1].position.x, c.spread);
        EXPECT_NEAR(result[0].position.z, result[1].position.z, c.spread);
    }
}

// The combined friction of a box on the ground is 0.6: a frozen box holds on slopes below
// atan 0.6 (31 degrees); on steeper ones it slides as the friction law says, and about as far
// as on Bullet's triangles.
TEST_F(GroundContact, BoxSlidesOnlyWhereTheSlopeBeatsFriction) {
    struct Case {
        float degrees;
        bool slides;
    };
    for (const Case& c : {Case{10.0f, false}, Case{25.0f, false}, Case{40.0f, true}, Case{55.0f, true}}) {
        SCOPED_TRACE(c.degrees);
        float travelled[2] = {0.0f, 0.0f};
        for (bool asMesh : {false, true}) {
            SCOPED_TRACE(asMesh ? "on the mesh" : "on the terrain");
            engine.Clear();
            const float rise = std::tan(c.degrees * kPi / 180.0f);
            Ground(asMesh, Slope(c.degrees));
            // Its uphill bottom edge 1 cm over the slope.
            const float x = 16.0f;
            GameObject& box = Box({x, rise * (x + 0.5f) + 0.51f, 8.5f}, glm::vec3(1.0f));
            Steps(10);
            const glm::vec3 start = box.transform().position();
            Steps(40);
            travelled[asMesh] = glm::length(box.transform().position() - start);
        }
        if (c.slides) {
            // From rest at about the first step: a = g (sin - 0.6 cos), watched from 0.2 s to 1 s.
            const float angle = c.degrees * kPi / 180.0f;
            const float a = 9.81f * (std::sin(angle) - 0.6f * std::cos(angle));
            const float expected = 0.5f * a * (1.0f * 1.0f - 0.2f * 0.2f);
            EXPECT_NEAR(travelled[0], expected, 0.1f * expected);
            EXPECT_NEAR(travelled[1], travelled[0], 0.15f * travelled[0]);
        } else {
            EXPECT_LT(travelled[0], 0.05f);  // the solver lets a held box creep a little,
            EXPECT_NEAR(travelled[0], travelled[1], 0.01f);  // on Bullet's triangles as well
        }
    }
}

// Creatures walk by setting their level speed every step and leave the vertical to the
// contacts: pushed into a slope a box climbs it, or stays at the foot of one too steep for
// its friction (past atan(1 / 0.6), 59 degrees), as on Bullet's triangles. Over the 5 to 7 m
// climbed it gets a few decimetres further: Bullet's triangle contacts lose a little more to
// friction (a sliding box shows it too).
TEST_F(GroundContact, BoxPushedUphillClimbsAsOnTheTriangles) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{20.0f, true}, Case{35.0f, true}, Case{50.0f, true}, Case{65.0f, false}}) {
        const float degrees = c.degrees;
        SCOPED_TRACE(degrees);
        glm::vec3 end[2];
        for (bool asMesh : {false, true}) {
            SCOPED_TRACE(asMesh ? "on the mesh" : "on the terrain");
            engine.Clear();
            const float rise = std::tan(degrees * kPi / 180.0f);
            // Level at first, then the slope from x = 6 on.
            Ground(asMesh, [rise](int x, int) { return rise * static_cast<float>(std::max(0, x - 6)); });
            GameObject& box = Box({3.0f, 0.51f, 8.5f}, glm::vec3(1.2f, 1.0f, 2.0f));
            auto& body = *box.GetComponent<Rigidbody>();
            for (int i = 0; i < 100; ++i) {
                body.SetVelocity({4.0f, body.velocity().y, 0.0f});
                Steps(1);
            }
            end[asMesh] = box.transform().position();
        }
        EXPECT_NEAR(end[0].x, end[1].x, 0.4f);
        EXPECT_NEAR(end[0].y, end[1].y, 0.5f);
        EXPECT_NEAR(end[0].z, 8.5f, 0.05f) << "straight on";
        if (c.climbs) EXPECT_GT(end[0].y, 2.0f);
        else EXPECT_LT(end[0].x, 5.6f) << "held at the foot, the front against the slope";
    }
}

// A creature running over level ground stays on it. (Bullet's triangle tests catch a sliding
// box on the triangles' inner edges and lift it by up to a decimetre at 5 m/s.)
TEST_F(GroundContact, BoxRunAcrossLevelGroundStaysOnIt) {
    for (float speed : {2.0f, 5.0f, 8.0f}) {
        SCOPED_TRACE(speed);
        engine.Clear();
        Ground(false, [](int, int) { return 7.0f; });
        GameObject& box = Box({3.0f, 7.52f, 3.5f}, glm::vec3(0.8f, 1.0f, 1.6f), 30.0f);
        auto& body = *box.GetComponent<Rigidbody>();
        const int steps = static_cast<int>(std::min(150.0f, 750.0f / speed));  // stays on the field
        glm::vec3 start(0.0f);
        Outcome o;
        o.lowest = 1e9f;
        o.highest = -1e9f;
        for (int i = 0; i < steps; ++i) {
            const glm::vec3 ahead = box.transform().forward() * speed;
            body.SetVelocity({ahead.x, body.velocity().y, ahead.z});
            Steps(1);
            if (i == 9) start = box.transform().position();
            if (i < 10) continue;
            o.lowest = std::min(o.lowest, box.transform().position().y);
            o.highest = std::max(o.highest, box.transform().position().y);
        }
        EXPECT_NEAR(o.lowest, 7.5f, 2e-3f);
        EXPECT_NEAR(o.highest, 7.5f, 2e-3f);
        // Each step friction takes up to 0.6 g dt of the speed set, the rest carries it on.
        const float run = glm::length(box.transform().position() - start);
        const float expected = (speed - 0.6f * 9.81f * 0.02f) * 0.02f * static_cast<float>(steps - 10);
        EXPECT_NEAR(run, expected, 0.02f * expected);
    }
}

// Bullet hands a pair over in the order the two objects joined the world: the terrain first
// when both come in together, the box first when the terrain comes later. Either way the box
// lands once, with the normal up out of the ground, and rests on it.
TEST_F(GroundContact, EitherOrderLandsAndReportsTheTouch) {
    for (bool terrainFirst : {true, false}) {
        SCOPED_TRACE(terrainFirst ? "terrain first" : "box first");
        engine.Clear();
        log.clear();
        if (terrainFirst) Ground(false, [](int, int) { return 1.0f; });
        GameObject& box = Box({8.3f, 3.0f, 8.6f}, glm::vec3(1.0f));
        auto& recorder = box.AddComponent<ContactRecorder>(&log);
        if (!terrainFirst) {
            Steps(1);
            Ground(false, [](int, int) { return 1.0f; });
        }
        Steps(150);
        EXPECT_NEAR(box.transform().position().y, 1.5f, 5e-3f);
        EXPECT_EQ(Count("box enter terrain"), 1);
        EXPECT_EQ(Count("box exit terrain"), 0);
        EXPECT_NEAR(recorder.last.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(recorder.last.point.y, 1.0f, 0.02f);
    }
}

// Off the grid there is no ground: a box beside an edge (its bounds still reach over the
// field's) or far under the field falls on, as it does past Bullet's triangles.
TEST_F(GroundContact, NoGroundBesideTheFieldOrUnderIt) {
    struct Case {
        const char* name;
        glm::vec3 at;
    };
    const std::vector<Case> cases = {
        {"beside the near edge", {-0.53f, 1.2f, 8.0f}},
        {"beside the far edge", {23.53f, 1.2f, 8.0f}},
        {"under the field", {8.0f, -3.0f, 8.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool asMesh : {false, true}) {
            SCOPED_TRACE(asMesh ? "on the mesh" : "on the terrain");
            engine.Clear();
            log.clear();
            // One deep sample in a corner, so the field's bounds reach down past the box below.
            Ground(asMesh, [](int x, int z) { return x == 0 && z == 0 ? -10.0f : 1.0f; });
            GameObject& box = Box(c.at, glm::vec3(1.0f));
            box.AddComponent<ContactRecorder>(&log);
            Steps(40);
            EXPECT_LT(box.transform().position().y, c.at.y - 2.0f) << "fell on";
            EXPECT_TRUE(log.empty()) << log.front();
        }
    }
}

// A body of two boxes is a compound; each box meets the terrain on its own.
TEST_F(GroundContact, CompoundOfBoxesRestsOnBothBoxes) {
    float rest[2] = {0.0f, 0.0f};
    int touches[2] = {0, 0};
    for (bool asMesh : {false, true}) {
        SCOPED_TRACE(asMesh ? "on the mesh" : "on the terrain");
        engine.Clear();
        log.clear();
        Ground(asMesh, Slope(6.0f));
        GameObject& body = engine.CreateObject("body");
        body.transform().SetPosition({10.0f, 4.0f, 9.0f});
        body.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
        body.AddComponent<ContactRecorder>(&log);
        for (float dx : {-1.5f, 1.5f}) {
            GameObject& part = engine.CreateObject("part", &body);
            part.transform().SetLocalPosition({dx, 0.0f, 0.0f});
            part.AddComponent<BoxCollider>(glm::vec3(1.0f));
        }
        Outcome o = Run(body, 300, 100);
        EXPECT_LT(o.highest - o.lowest, 1e-3f);
        rest[asMesh] = o.position.y;
        touches[asMesh] = Count("body enter terrain");
    }
    EXPECT_NEAR(rest[0], rest[1], 5e-3f);
    EXPECT_GE(touches[0], 1);
    EXPECT_EQ(touches[0], touches[1]);
    // Held up by the higher box: its bottom on the slope at x = 12 (plus the half box below
    // the centre).
    EXPECT_NEAR(rest[0], std::tan(6.0f * kPi / 180.0f) * 12.0f + 0.5f, 0.02f);
}

// Our contacts read the field's samples themselves: the triangle under any point must be the
// one Bullet walks, however the field is split, scaled and centred.
TEST(HeightfieldSurface, TriangleUnderAPointIsBulletsTriangle) {
    struct Found : btTriangleCallback {
        std::vector<btVector3> corners;  // three per triangle
        void processTriangle(btVector3* t, int, int) override { corners.insert(corners.end(), t, t + 3); }
    };
    enum class Split { Plain, Diamond, Zigzag };
    auto grid = std::make_shared<TerrainCollider::Grid>();
    grid->width = 7;
    grid->length = 5;
    for (int i = 0; i < grid->width * grid->length; ++i)
        grid->heights.push_back(3.0f + Bumps(i % 7, i / 7) * 20.0f - static_cast<float>(i % 3));
    grid->minHeight = *std::min_element(grid->heights.begin(), grid->heights.end());
    grid->maxHeight = *std::max_element(grid->heights.begin(), grid->heights.end());
    for (Split split : {Split::Plain, Split::Diamond, Split::Zigzag}) {
        SCOPED_TRACE(static_cast<int>(split));
        HeightfieldShape shape(grid);
        shape.setUseDiamondSubdivision(split == Split::Diamond);
        shape.setUseZigzagSubdivision(split == Split::Zigzag);
        shape.setLocalScaling(btVector3(0.5f, 2.0f, 0.75f));
        const HeightfieldShape::Surface surface = shape.surface();
        Found found;
        shape.processAllTriangles(&found, btVector3(-100, -100, -100), btVector3(100, 100, 100));
        ASSERT_EQ(found.corners.size(), 3u * 2u * 6u * 4u);
        int checked = 0;
        for (float x = -1.49f; x < 1.5f; x += 0.13f)
            for (float z = -1.49f; z < 1.5f; z += 0.11f) {
                btVector3 vertex, normal;
                ASSERT_TRUE(surface.TriangleUnder(x, z, vertex, normal));
                const float ours = vertex.y() - (normal.x() * (x - vertex.x()) + normal.z() * (z - vertex.z())) / normal.y();
                // Bullet's triangle under (x, z): the one whose xz shadow holds the point.
                for (std::size_t t = 0; t < found.corners.size(); t += 3) {
                    const btVector3 &a = found.corners[t], &b = found.corners[t + 1], &c = found.corners[t + 2];
                    const float d = (b.z() - c.z()) * (a.x() - c.x()) + (c.x() - b.x()) * (a.z() - c.z());
                    const float wa = ((b.z() - c.z()) * (x - c.x()) + (c.x() - b.x()) * (z - c.z())) / d;
                    const float wb = ((c.z() - a.z()) * (x - c.x()) + (a.x() - c.x()) * (z - c.z())) / d;
                    const float wc = 1.0f - wa - wb;
                    if (wa < 1e-4f || wb < 1e-4f || wc < 1e-4f) continue;  // outside, or on an edge
                    EXPECT_NEAR(ours, wa * a.y() + wb * b.y() + wc * c.y(), 1e-4f) << x << ", " << z;
                    btVector3 n = (b - a).cross(c - a).normalized();
                    if (n.y() < 0.0f) n = -n;
                    EXPECT_NEAR(n.dot(normal), 1.0f, 1e-5f);
                    ++checked;
                }
            }
        EXPECT_GT(checked, 400);
        btVector3 vertex, normal;
        EXPECT_FALSE(surface.TriangleUnder(1.51f, 0.0f, vertex, normal)) << "past the edge";
        EXPECT_FALSE(surface.TriangleUnder(0.0f, -1.51f, vertex, normal)) << "past the edge";
    }
}

// The ground contact skips a top corner the samples alone tell is clear of the ground: whatever
// the field's slope, a point so told is further than the clearance from the plane of the
// triangle under it, and points on or below the surface, or off the grid, are never clear.
TEST(HeightfieldSurface, PointToldClearIsFurtherThanTheClearanceFromItsTriangle) {
    struct Field {
        const char* name;
        Heights height;
        btVector3 scale;
    };
    const Field fields[] = {
        {"level", [](int, int) { return 2.0f; }, btVector3(1, 1, 1)},
        {"bumps", [](int x, int z) { return Bumps(x, z) * 4.0f; }, btVector3(0.5f, 2.0f, 0.75f)},
        {"steep ramp", Slope(80.0f), btVector3(1, 1, 1)},
        {"spikes", [](int x, int z) { return (x + z) % 3 == 0 ? 6.0f : 0.0f; }, btVector3(0.5f, 1.0f, 0.5f)},
    };
    constexpr btScalar kClearance = 0.1f;
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        auto grid = std::make_shared<TerrainCollider::Grid>();
        grid->width = grid->length = 6;
        for (int z = 0; z < 6; ++z)
            for (int x = 0; x < 6; ++x) grid->heights.push_back(f.height(x, z));
        grid->minHeight = *std::min_element(grid->heights.begin(), grid->heights.end());
        grid->maxHeight = *std::max_element(grid->heights.begin(), grid->heights.end());
        HeightfieldShape shape(grid);
        shape.setLocalScaling(f.scale);
        const HeightfieldShape::Surface surface = shape.surface();
        const btScalar halfX = 2.5f * f.scale.x(), halfZ = 2.5f * f.scale.z();
        int clear = 0, near = 0;  // told clear; clear by four times the clearance yet not told so
        for (btScalar x = -halfX + 0.01f; x < halfX; x += 0.09f * f.scale.x())
            for (btScalar z = -halfZ + 0.01f; z < halfZ; z += 0.07f * f.scale.z()) {
                btVector3 vertex, normal;
                ASSERT_TRUE(surface.TriangleUnder(x, z, vertex, normal));
                const btScalar below = vertex.y() - (normal.x() * (x - vertex.x()) + normal.z() * (z - vertex.z())) / normal.y();
                for (btScalar up : {-0.5f, 0.0f, 0.1f, 0.2f, 0.5f, 1.0f, 1.5f, 1.7f, 8.0f}) {
                    const btVector3 point(x, below + up, z);
                    const btScalar distance = (point - vertex).dot(normal);
                    if (!surface.ClearlyAbove(point, kClearance)) {
                        if (distance > 4.0f * kClearance) ++near;
                        continue;
                    }
                    ++clear;
                    EXPECT_GT(distance, kClearance) << x << ", " << z << " up " << up;
                }
            }
        EXPECT_GT(clear, 0);
        if (std::string(f.name) == "level") {
            EXPECT_EQ(near, 0) << "on level ground the samples tell exactly";
        }
        EXPECT_FALSE(surface.ClearlyAbove(btVector3(halfX + 0.01f, 100.0f, 0.0f), kClearance)) << "past the edge";
        EXPECT_FALSE(surface.ClearlyAbove(btVector3(0.0f, NAN, 0.0f), kClearance)) << "not a number";
    }
}

}  // namespace
