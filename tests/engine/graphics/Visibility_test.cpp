#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/Camera.h"
#include "engine/math/Frustum.h"
#include "engine/core/Layers.h"
#include "engine/graphics/Mesh.h"
#include "engine/core/Random.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VisibilitySystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Counts the visibility reports its object receives.
class Watcher : public Cloneable<Watcher> {
public:
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
    int visible = 0;
    int invisible = 0;
};

std::shared_ptr<const Mesh> UnitBox() { return std::make_shared<const Mesh>(Mesh::Box(glm::vec3(1.0f))); }

class VisibilityTest : public EngineFixture {
protected:
    Camera* camera = nullptr;
    Renderer* renderer = nullptr;
    Watcher* watcher = nullptr;

    void SetUp() override {
        GameObject& cam = engine.CreateObject("camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        GameObject& box = engine.CreateObject("box");
        box.transform().SetPosition({0.0f, 0.0f, 10.0f});
        renderer = &box.AddComponent<Renderer>(UnitBox());
        watcher = &box.AddComponent<Watcher>();
    }
    void TearDown() override { engine.Clear(); }

    void Turn(float yawDegrees) { camera->transform().SetEulerAngles({0.0f, yawDegrees, 0.0f}); }
    void ExpectReports(int visible, int invisible) {
        EXPECT_EQ(watcher->visible, visible);
        EXPECT_EQ(watcher->invisible, invisible);
    }
};

}  // namespace

TEST(VisibilityFrustum, BoxesInsideAndOutsideAPerspectiveView) {
    // Camera at the origin looking down -Z in eye space, 90° wide and tall, 1..100.
    const glm::mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    const Frustum f(proj);
    struct Case {
        const char* what;
        Aabb box;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"straight ahead", Aabb::FromCenterExtents({0, 0, -10}, {1, 1, 1}), true},
        {"behind", Aabb::FromCenterExtents({0, 0, 10}, {1, 1, 1}), false},
        {"far to the right", Aabb::FromCenterExtents({30, 0, -10}, {1, 1, 1}), false},
        {"poking in from the right", Aabb::FromCenterExtents({10.5f, 0, -10}, {1, 1, 1}), true},
        {"above", Aabb::FromCenterExtents({0, 20, -10}, {1, 1, 1}), false},
        {"across the near plane", Aabb::FromCenterExtents({0, 0, -1}, {0.2f, 0.2f, 0.5f}), true},
        {"between eye and near plane", Aabb::FromCenterExtents({0, 0, -0.5f}, {0.1f, 0.1f, 0.1f}), false},
        {"beyond the far plane", Aabb::FromCenterExtents({0, 0, -150}, {1, 1, 1}), false},
        {"around the whole view", Aabb::FromCenterExtents({0, 0, 0}, {500, 500, 500}), true},
        {"empty box", Aabb{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(f.Intersects(c.box), c.inside) << c.what;
    EXPECT_TRUE(f.Contains({0, 0, -50}));
    EXPECT_FALSE(f.Contains({0, 0, -101}));
    EXPECT_TRUE(Frustum().Intersects(Aabb::FromCenterExtents({1e6f, 0, 0}, {1, 1, 1})));
}

TEST(VisibilityBounds, TransformedBoxHoldsTheTurnedBox) {
    const Aabb unit = Aabb::FromCenterExtents(glm::vec3(0.0f), glm::vec3(0.5f));
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), {10, 0, 0}) *
                        glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), {0, 1, 0}) *
                        glm::scale(glm::mat4(1.0f), {2, 1, 1});
    const Aabb b = unit.Transformed(m);
    // Corners of a 2×1×1 box turned 45° about y reach (1 + 0.5)·cos45 sideways.
    const float reach = 1.5f * std::sqrt(0.5f);
    EXPECT_NEAR(b.min.x, 10 - reach, 1e-5f);
    EXPECT_NEAR(b.max.x, 10 + reach, 1e-5f);
    EXPECT_NEAR(b.max.z, reach, 1e-5f);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-5f);
    EXPECT_TRUE(Aabb{}.Transformed(m).IsEmpty());
}

TEST_F(VisibilityTest, RendererReportsOnceWhenSeenAndOnceWhenLost) {
    EXPECT_FALSE(renderer->isVisible());  // unseen until the first pass
    Frame();
    EXPECT_TRUE(renderer->isVisible());
    ExpectReports(1, 0);
    Frame();
    Frame();
    ExpectReports(1, 0);

    // Turning step by step: lost once the box leaves the 60°-tall, 16:9 view.
    for (float yaw = 0.0f; yaw <= 180.0f; yaw += 15.0f) {
        Turn(yaw);
        Frame();
    }
    EXPECT_FALSE(renderer->isVisible());
    ExpectReports(1, 1);
    Turn(0.0f);
    Frame();
    EXPECT_TRUE(renderer->isVisible());
    ExpectReports(2, 1);
}

TEST_F(VisibilityTest, ADisabledRendererIsNotVisible) {
    Frame();
    renderer->SetEnabled(false);
    Frame();
    EXPECT_FALSE(renderer->isVisible());
    ExpectReports(1, 1);
    Frame();
    ExpectReports(1, 1);
    renderer->SetEnabled(true);
    Frame();
    EXPECT_TRUE(renderer->isVisible());
    ExpectReports(2, 1);

    // A disabled camera sees nothing.
    camera->SetEnabled(false);
    Frame();
    EXPECT_FALSE(renderer->isVisible());
    ExpectReports(2, 2);
}

TEST_F(VisibilityTest, ADeactivatedObjectGoesUnseenSilentlyAndStartsOver) {
    Frame();
    renderer->gameObject().SetActive(false);
    Frame();
    EXPECT_FALSE(renderer->isVisible());
    ExpectReports(1, 0);  // its components are off
    renderer->gameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(renderer->isVisible());
    ExpectReports(2, 0);
}

TEST_F(VisibilityTest, AnyOfTwoCamerasKeepsItVisible) {
    GameObject& second = engine.CreateObject("second camera");
    second.transform().SetPosition({0.0f, 0.0f, 20.0f});
    second.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // looking back at the box
    Camera& other = second.AddComponent<Camera>();
    Frame();
    ExpectReports(1, 0);
    Turn(180.0f);  // the first camera looks away
    Frame();
    EXPECT_TRUE(renderer->isVisible());
    ExpectReports(1, 0);
    other.SetEnabled(false);
    Frame();
    EXPECT_FALSE(renderer->isVisible());
    ExpectReports(1, 1);
}

TEST_F(VisibilityTest, CullingMaskHidesLayersFromACamera) {
    renderer->gameObject().SetLayer(5);
    camera->cullingMask = kAllLayers & ~Layers::Bit(5);
    Frame();
    EXPECT_FALSE(renderer->isVisible());
    renderer->gameObject().SetLayer(0);
    Frame();
    EXPECT_TRUE(renderer->isVisible());
}

TEST_F(VisibilityTest, StillRenderersAreNotRetestedUntilSomethingMoves) {
    // The fixture's box sits in the cell at the origin; this one in the cell behind it.
    GameObject& far = engine.CreateObject("far box");
    far.transform().SetPosition({0.0f, 0.0f, -50.0f});
    Renderer& behind = far.AddComponent<Renderer>(UnitBox());
    auto& visibility = VisibilitySystem::Of(engine);
    Frame();
    EXPECT_EQ(visibility.testsLastFrame(), 2u);  // each cell once: wholly in view, wholly out
    Frame();
    EXPECT_EQ(visibility.testsLastFrame(), 0u);
    EXPECT_FALSE(behind.isVisible());

    behind.transform().SetPosition({0.0f, 0.0f, 30.0f});  // walks into view, into the first cell
    Frame();
    EXPECT_EQ(visibility.testsLastFrame(), 1u);
    EXPECT_TRUE(behind.isVisible());
    Frame();
    EXPECT_EQ(visibility.testsLastFrame(), 0u);
}

TEST_F(VisibilityTest, BoxesShareACellExactlyWhenTheirCentresFloorToIt) {
    // Two boxes come behind the camera, out of view: with the camera still, the pass tests
    // only the cells they came into, each once, so it counts them.
    struct Case {
        const char* what;
        float x1, x2;  // centres along x, metres (cells are 64 m)
        std::size_t cells;
    };
    const Case cases[] = {
        {"either side of zero", -10.0f, 10.0f, 2},
        {"both just below zero", -10.0f, -50.0f, 1},
        {"on a negative boundary", -64.0f, -10.0f, 1},
        {"either side of a negative boundary", -70.0f, -10.0f, 2},
        {"either side of a positive boundary", 63.5f, 64.0f, 2},
        {"far out, either side of a boundary", -6400.5f, -6399.5f, 2},
    };
    auto& visibility = VisibilitySystem::Of(engine);
    const auto mesh = UnitBox();  // made before the pass: a new mesh has every renderer looked at again
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> boxes;
        for (float x : {c.x1, c.x2}) {
            GameObject& o = engine.CreateObject("behind");
            o.transform().SetPosition({x, 0.0f, -30.0f});
            o.AddComponent<Renderer>(mesh);
            boxes.push_back(&o);
        }
        Frame();
        EXPECT_EQ(visibility.testsLastFrame(), c.cells);
        EXPECT_TRUE(renderer->isVisible());
        for (GameObject* o : boxes) engine.Destroy(*o);
        Frame();
    }
}

TEST_F(VisibilityTest, AMoveByTheLeastAmountChangesCellExactlyWhenTheCentreRoundsDownIntoAnother) {
    // Two boxes of a single point share a cell behind the camera; one moves, to a boundary
    // between cells or a float or two either side of it. With the camera still, the pass
    // tests only the cells something happened to, each once: the cell left behind and the
    // new one make two tests, a move within the cell one. A cell holds the centres whose
    // quotient by the cell size rounds down to it, which for 7 m cells is not the same as
    // comparing metres with multiples of 7.
    struct Case {
        const char* what;
        float cellSize;
        float boundary;  // metres along the axis
        bool alongX;     // else along z
    };
    const Case cases[] = {
        {"a positive boundary along x", 64.0f, 64.0f, true},
        {"zero along x", 64.0f, 0.0f, true},
        {"a negative boundary along z", 64.0f, -128.0f, false},
        {"7 m cells along x", 7.0f, 70.0f, true},
        {"7 m cells, a negative boundary along z", 7.0f, -49.0f, false},
        {"7 m cells far out, where the quotient rounds", 7.0f, 7.0f * 1000003.0f, true},
        {"the last cell, which reaches on", 64.0f, 0x1p36f, true},
        {"the first cell, which reaches on", 64.0f, -0x1p36f, true},
    };
    const auto cellOf = [](float metres, float size) { return std::clamp(std::floor(metres / size), -0x1p30f, 0x1p30f); };
    auto& visibility = VisibilitySystem::Of(engine);
    const Aabb point{glm::vec3(0.0f), glm::vec3(0.0f)};
    int crossings = 0, stays = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        visibility.SetCellSize(c.cellSize);
        const float up = std::nextafter(c.boundary, INFINITY), down = std::nextafter(c.boundary, -INFINITY);
        const float tos[] = {c.boundary, up, std::nextafter(up, INFINITY), down, std::nextafter(down, -INFINITY)};
        for (const float from : {c.boundary - c.cellSize * 0.5f, c.boundary + c.cellSize * 0.5f})
            for (const float to : tos) {
                const auto at = [&c](float metres) {
                    return c.alongX ? glm::vec3(metres, 0.0f, -30.0f) : glm::vec3(10.0f, 0.0f, metres);
                };
                GameObject& a = engine.CreateObject("anchor");
                a.transform().SetPosition(at(from));
                a.AddComponent<Renderer>(UnitBox()).SetLocalBounds(point);
                GameObject& m = engine.CreateObject("mover");
                m.transform().SetPosition(at(from));
                m.AddComponent<Renderer>(UnitBox()).SetLocalBounds(point);
                Frame();
                m.transform().SetPosition(at(to));
                Frame();
                const bool same = cellOf(from, c.cellSize) == cellOf(to, c.cellSize);
                EXPECT_EQ(visibility.testsLastFrame(), same ? 1u : 2u) << "from " << from << " to " << to;
                (same ? stays : crossings) += 1;
                engine.Destroy(a);
                engine.Destroy(m);
                Frame();
            }
    }
    EXPECT_GT(stays, 20);  // both ways, or the table proves little
    EXPECT_GT(crossings, 20);
}

TEST_F(VisibilityTest, ABoxChangingShapeInPlaceLeavesItsCellWhenItNoLongerFits) {
    // As above: the anchor and the box share a cell behind the still camera. The box keeps
    // its centre but takes new local bounds; too wide for a cell, or reaching to infinity, it
    // goes to the one-by-one list, whose entries are tested on their own: its old cell and
    // it make two tests.
    struct Case {
        const char* what;
        Aabb local;
        glm::vec3 scale;
        std::size_t tests;
    };
    const Case cases[] = {
        {"the same", Aabb::FromCenterExtents(glm::vec3(0.0f), glm::vec3(1.0f)), glm::vec3(1.0f), 1},
        {"tall, any height fits", Aabb::FromCenterExtents(glm::vec3(0.0f), {1.0f, 5000.0f, 1.0f}), glm::vec3(1.0f), 1},
        {"wider than a cell along x", Aabb::FromCenterExtents(glm::vec3(0.0f), {32.5f, 1.0f, 1.0f}), glm::vec3(1.0f), 2},
        {"a cell wide along z", Aabb::FromCenterExtents(glm::vec3(0.0f), {1.0f, 1.0f, 32.0f}), glm::vec3(1.0f), 1},
        {"wider than a cell along z", Aabb::FromCenterExtents(glm::vec3(0.0f), {1.0f, 1.0f, 32.5f}), glm::vec3(1.0f), 2},
        // The world box's top overflows to infinity while x and z stay finite.
        {"reaching up to infinity", Aabb{{-1.0f, 0.0f, -1.0f}, {1.0f, 3e38f, 1.0f}}, {1.0f, 2.0f, 1.0f}, 2},
    };
    auto& visibility = VisibilitySystem::Of(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& a = engine.CreateObject("anchor");
        a.transform().SetPosition({20.0f, 0.0f, -30.0f});
        a.AddComponent<Renderer>(UnitBox());
        GameObject& m = engine.CreateObject("changing");
        m.transform().SetPosition({30.0f, 0.0f, -30.0f});
        m.transform().SetLocalScale(c.scale);
        Renderer& changing = m.AddComponent<Renderer>(UnitBox());
        Frame();
        changing.SetLocalBounds(c.local);
        Frame();
        EXPECT_EQ(visibility.testsLastFrame(), c.tests);
        EXPECT_FALSE(changing.isVisible());
        engine.Destroy(a);
        engine.Destroy(m);
        Frame();
    }
}

TEST_F(VisibilityTest, ATurnAnswersABlockOfCellsWhollyOutOrInWithOneTest) {
    // Cells are grouped in blocks of 4 x 4 (256 m a side); the fixture's box sits alone in
    // the block at the origin, so each turn tests its cell once, and each block the boxes
    // below fill once if it is wholly out of view or wholly in it.
    struct Case {
        const char* what;
        std::vector<glm::vec3> spots;
        std::size_t tests;
        bool seen;
    };
    const Case cases[] = {
        {"four cells behind the camera", {{10, 0, -30}, {74, 0, -30}, {138, 0, -100}, {202, 0, -200}}, 2, false},
        {"two cells far ahead", {{1, 0, 300}, {65, 0, 300}}, 2, true},
        {"a block with one cell", {{10, 0, -30}, {20, 0, -40}}, 2, false},
        {"two blocks behind", {{10, 0, -30}, {74, 0, -30}, {-10, 0, -30}, {-74, 0, -30}}, 3, false},
    };
    auto& visibility = VisibilitySystem::Of(engine);
    const auto mesh = UnitBox();
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Renderer*> boxes;
        for (const glm::vec3& spot : c.spots) {
            GameObject& o = engine.CreateObject("box");
            o.transform().SetPosition(spot);
            boxes.push_back(&o.AddComponent<Renderer>(mesh));
        }
        Frame();
        Turn(1.0f + static_cast<float>(&c - cases));
        Frame();
        EXPECT_EQ(visibility.testsLastFrame(), c.tests);
        for (Renderer* r : boxes) EXPECT_EQ(r->isVisible(), c.seen);
        EXPECT_TRUE(renderer->isVisible());
        for (Renderer* r : boxes) engine.Destroy(r->gameObject());
        Frame();
    }
}

TEST_F(VisibilityTest, ABlockOfCellsFollowsABoxMovingWithinItsCell) {
    // Two boxes in two cells of one block behind the camera; one rises 300 m within its cell
    // (cells are by x and z) while the camera turns to look up at it: the block's box must
    // have grown with it, or the block would answer for the box from where it was.
    const auto mesh = UnitBox();
    GameObject& a = engine.CreateObject("rising");
    a.transform().SetPosition({10.0f, 0.0f, -30.0f});
    Renderer& rising = a.AddComponent<Renderer>(mesh);
    GameObject& b = engine.CreateObject("staying");
    b.transform().SetPosition({74.0f, 0.0f, -30.0f});
    Renderer& staying = b.AddComponent<Renderer>(mesh);
    GameObject& c = engine.CreateObject("leaving");
    c.transform().SetPosition({20.0f, 0.0f, -40.0f});
    c.AddComponent<Renderer>(mesh);
    Frame();
    Turn(1.0f);
    Frame();
    EXPECT_FALSE(rising.isVisible());
    EXPECT_FALSE(staying.isVisible());
    engine.Destroy(c);  // its cell shrinks and the block is gathered again without it
    Frame();
    Frame();

    a.transform().SetPosition({10.0f, 300.0f, -30.0f});
    camera->transform().SetEulerAngles({-80.0f, 0.0f, 0.0f});  // up, a little ahead
    Frame();
    EXPECT_TRUE(rising.isVisible());
    EXPECT_FALSE(staying.isVisible());
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(VisibilityTest, ACellsBoxGrowsWithABoxMovingWithinIt) {
    // A 10 m box and a small one share the cell at x, z = 64..128. The big one moves within
    // the cell past the cell's box on one side while, in the same frame, a narrow camera
    // turns to look only at where it went: the cell's box must have grown on that side, or
    // the cell would answer "out of view" for it.
    struct Case {
        const char* what;
        glm::vec3 to;      // the big box's new centre
        glm::vec3 eye;     // the camera's new place
        glm::vec3 angles;  // and its Euler angles, degrees
    };
    const glm::vec3 down(90.0f, 0.0f, 0.0f), ahead(0.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {"towards -x", {66, 0, 80}, {63, 12, 80}, down},
        {"towards +x", {124, 0, 80}, {126, 12, 80}, down},
        {"towards -z", {96, 0, 68}, {96, 12, 66}, down},
        {"towards +z", {96, 0, 124}, {96, 12, 126}, down},
        {"up", {96, 40, 96}, {96, 40, 70}, ahead},
        {"down", {96, -40, 96}, {96, -41, 85}, ahead},
    };
    ASSERT_TRUE(camera->SetFieldOfView(10.0f));
    const auto mesh = UnitBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->transform().SetPositionAndRotation(glm::vec3(0.0f), Transform::EulerToQuat({0, 180, 0}));
        GameObject& big = engine.CreateObject("big");
        big.transform().SetPosition({96, 0, 96});
        Renderer& moving = big.AddComponent<Renderer>(mesh);
        moving.SetLocalBounds(Aabb::FromCenterExtents(glm::vec3(0.0f), glm::vec3(5.0f)));
        GameObject& small = engine.CreateObject("small");
        small.transform().SetPosition({70, 0, 110});
        Renderer& staying = small.AddComponent<Renderer>(mesh);
        Frame();
        ASSERT_FALSE(moving.isVisible());

        big.transform().SetPosition(c.to);
        camera->transform().SetPositionAndRotation(c.eye, Transform::EulerToQuat(c.angles));
        Frame();
        EXPECT_TRUE(moving.isVisible());
        EXPECT_FALSE(staying.isVisible());
        engine.Destroy(big);
        engine.Destroy(small);
        Frame();
    }
}

TEST_F(VisibilityTest, ACellsBoxShrinksWhenABoxLeavesIt) {
    // Two boxes share a cell of a block of their own; one goes (destroyed with the frame's
    // end or at once, or moved far off), then a narrow camera looks down at where it was. The cell's box is made again
    // from the box that stayed, so the cell is wholly out of view: one test a cell in use,
    // none for the boxes in them.
    enum class Goes { Destroyed, DestroyedAtOnce, MovedAway };
    struct Case {
        const char* what;
        Goes goes;
        std::size_t tests;  // the cells in use, each tested once
    };
    const Case cases[] = {
        {"destroyed", Goes::Destroyed, 2},
        {"destroyed at once", Goes::DestroyedAtOnce, 2},
        {"moved away", Goes::MovedAway, 3},
    };
    ASSERT_TRUE(camera->SetFieldOfView(10.0f));
    auto& visibility = VisibilitySystem::Of(engine);
    const auto mesh = UnitBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->transform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        GameObject& stays = engine.CreateObject("stays");
        stays.transform().SetPosition({700, 0, 700});
        Renderer& staying = stays.AddComponent<Renderer>(mesh);
        GameObject& goes = engine.CreateObject("goes");
        goes.transform().SetPosition({650, 0, 650});
        goes.AddComponent<Renderer>(mesh);
        Frame();
        switch (c.goes) {
            case Goes::Destroyed: engine.Destroy(goes); break;
            case Goes::DestroyedAtOnce: engine.DestroyImmediate(goes); break;
            case Goes::MovedAway: goes.transform().SetPosition({-2000, 0, -2000}); break;
        }
        Frame();
        camera->transform().SetPositionAndRotation({650, 12, 650}, Transform::EulerToQuat({90, 0, 0}));
        Frame();
        EXPECT_EQ(visibility.testsLastFrame(), c.tests);
        EXPECT_FALSE(staying.isVisible());
        engine.Destroy(stays);
        if (c.goes == Goes::MovedAway) engine.Destroy(goes);
        Frame();
    }
}

TEST_F(VisibilityTest, ACameraMoveTestsCellsBeforeTheRenderersInThem) {
    // Forty boxes ahead, in the fixture box's cell, and forty behind, in the next cell back.
    auto& visibility = VisibilitySystem::Of(engine);
    std::vector<Renderer*> ahead, behind;
    for (int i = 0; i < 40; ++i) {
        const glm::vec2 spot(static_cast<float>(i % 8), static_cast<float>(i / 8) * 0.8f);
        GameObject& a = engine.CreateObject("ahead");
        a.transform().SetPosition({spot.x, 0.0f, 20.0f + spot.y});
        ahead.push_back(&a.AddComponent<Renderer>(UnitBox()));
        GameObject& b = engine.CreateObject("behind");
        b.transform().SetPosition({spot.x, 0.0f, -20.0f - spot.y});
        behind.push_back(&b.AddComponent<Renderer>(UnitBox()));
    }
    Frame();
    Turn(2.0f);
    Frame();
    EXPECT_EQ(visibility.testsLastFrame(), 2u);  // both cells wholly in or out: no renderer tested
    for (Renderer* r : ahead) EXPECT_TRUE(r->isVisible());
    for (Renderer* r : behind) EXPECT_FALSE(r->isVisible());

    // Turned left until the view's right edge (45.75° from its middle) runs through the boxes
    // ahead (0° to 20° right of +z): their cell tests its renderers, the fixture's box too.
    Turn(-30.0f);
    Frame();
    EXPECT_EQ(visibility.testsLastFrame(), 2u + ahead.size() + 1u);
    int seen = 0;
    for (Renderer* r : ahead) seen += r->isVisible() ? 1 : 0;
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, static_cast<int>(ahead.size()));
    EXPECT_TRUE(renderer->isVisible());
}

// Whatever happens to renderers and cameras, the pass agrees with testing every renderer
// against every camera on its own, and reports each change once.
TEST_F(VisibilityTest, AgreesWithTestingEveryRendererOnItsOwn) {
    struct Reports : Cloneable<Reports> {
        void OnBecameVisible() override { fault |= seen; seen = true; }
        void OnBecameInvisible() override { fault |= !seen; seen = false; }
        void OnDisable() override { seen = false; }  // goes unseen silently while off
        bool seen = false;
        bool fault = false;  // two reports the same way in a row
    };
    GameObject& cam2 = engine.CreateObject("second camera");
    cam2.transform().SetPosition({40.0f, 30.0f, -60.0f});
    Camera& second = cam2.AddComponent<Camera>();
    second.cullingMask = Layers::Bit(0) | Layers::Bit(2);
    Random random(11);
    std::vector<Renderer*> all;
    for (int i = 0; i < 600; ++i) {
        GameObject& o = engine.CreateObject("prop");
        const float x = random.Range(-300.0f, 300.0f), z = random.Range(-300.0f, 300.0f);
        o.transform().SetPosition({x, random.Range(-10.0f, 10.0f), z});
        // Every fiftieth box is wider than a cell.
        const float size = i % 50 == 0 ? random.Range(70.0f, 200.0f) : random.Range(0.5f, 8.0f);
        o.transform().SetLocalScale(glm::vec3(size));
        o.SetLayer(random.Range(0, 4));
        all.push_back(&o.AddComponent<Renderer>(UnitBox()));
        o.AddComponent<Reports>();
    }
    // A few children, so a parent's move moves them.
    for (std::size_t i = 0; i < 20; ++i) all[i + 100]->transform().SetParent(&all[i]->transform());

    auto expected = [&](const Renderer& r) {
        if (!r.isActiveAndEnabled()) return false;
        for (const Camera* c : {camera, &second})
            if (c->isActiveAndEnabled() && (c->cullingMask & Layers::Bit(r.gameObject().layer())) != 0 &&
                Frustum(c->viewProjectionMatrix()).Intersects(r.bounds()))
                return true;
        return false;
    };
    auto& visibility = VisibilitySystem::Of(engine);
    for (int frame = 0; frame < 150; ++frame) {
        // Halfway, finer cells: most of the boxes become too wide for one and are tested alone.
        if (frame == 75) visibility.SetCellSize(7.0f);
        if (frame % 3 == 0) {
            const float pitch = random.Range(-20.0f, 20.0f), yaw = random.Range(0.0f, 360.0f);
            camera->transform().SetEulerAngles({pitch, yaw, 0.0f});
        }
        if (frame % 7 == 0) {
            const float x = random.Range(-100.0f, 100.0f), z = random.Range(-100.0f, 100.0f);
            cam2.transform().SetPosition({x, 30.0f, z});
        }
        if (frame % 40 == 20) second.SetEnabled(!second.enabled());
        for (int k = 0; k < 12; ++k) {
            Renderer& r = *all[static_cast<std::size_t>(random.Range(0, static_cast<int>(all.size())))];
            switch (random.Range(0, 6)) {
                case 0: {
                    const float dx = random.Range(-80.0f, 80.0f), dz = random.Range(-80.0f, 80.0f);
                    r.transform().SetPosition(r.transform().position() + glm::vec3(dx, 0.0f, dz));
                    break;
                }
                case 1: r.SetEnabled(!r.enabled()); break;
                case 2: r.gameObject().SetActive(!r.gameObject().activeSelf()); break;
                case 3: r.gameObject().SetLayer(random.Range(0, 4)); break;
                case 4: {
                    const float half = random.Range(0.1f, 40.0f);
                    r.SetLocalBounds(Aabb::FromCenterExtents(glm::vec3(0.0f), glm::vec3(half)));
                    break;
                }
                default: r.ResetLocalBounds(); break;
            }
        }
        // The drawing's query, before the pass has seen this frame's changes: both cameras'
        // frustums whatever their masks, layers 0, 1 and 3.
        const Frustum frustums[2] = {Frustum(camera->viewProjectionMatrix()), Frustum(second.viewProjectionMatrix())};
        const LayerMask mask = Layers::Bit(0) | Layers::Bit(1) | Layers::Bit(3);
        std::map<const Renderer*, std::uint32_t> met;
        int twice = 0;
        visibility.Cull(frustums, mask, [&](Renderer& r, std::uint32_t inside) {
            twice += met.count(&r) != 0 ? 1 : 0;
            met[&r] = inside;
        });
        EXPECT_EQ(twice, 0);
        int wrongCull = 0;
        for (const Renderer* r : all) {
            std::uint32_t want = 0;
            if (r->isActiveAndEnabled() && (mask & Layers::Bit(r->gameObject().layer())) != 0)
                for (std::uint32_t f = 0; f < 2; ++f)
                    if (frustums[f].Intersects(r->bounds())) want |= 1u << f;
            const auto it = met.find(r);
            wrongCull += (it == met.end() ? 0u : it->second) != want ? 1 : 0;
        }
        ASSERT_EQ(wrongCull, 0) << "frame " << frame;

        Frame();
        int wrong = 0;
        for (const Renderer* r : all) wrong += r->isVisible() != expected(*r) ? 1 : 0;
        ASSERT_EQ(wrong, 0) << "frame " << frame;
    }
    visibility.SetCellSize(0.0f);  // refused
    EXPECT_EQ(visibility.cellSize(), 7.0f);
    for (const Renderer* r : all) {
        const Reports* reports = r->gameObject().GetComponent<Reports>();
        EXPECT_FALSE(reports->fault);
        if (r->gameObject().activeInHierarchy()) {
            EXPECT_EQ(reports->seen, r->isVisible());
        }
    }
}

TEST_F(VisibilityTest, BoundsFollowTheMeshAndTheOverride) {
    auto mesh = std::make_shared<Mesh>(Mesh::Box(glm::vec3(1.0f)));
    renderer->SetMesh(mesh);
    renderer->gameObject().transform().SetPosition({0.0f, 0.0f, -5.0f});  // behind the camera
    Frame();
    EXPECT_FALSE(renderer->isVisible());
    // The mesh grows to reach in front of the camera: the bounds follow its new version.
    Mesh::Data grown = mesh->data();
    for (glm::vec3& p : grown.positions) p.z *= 20.0f;
    ASSERT_TRUE(mesh->Set(grown));
    Frame();
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_NEAR(renderer->bounds().max.z, 5.0f, 1e-5f);

    renderer->SetLocalBounds(Aabb::FromCenterExtents(glm::vec3(0.0f), glm::vec3(0.1f)));
    Frame();
    EXPECT_FALSE(renderer->isVisible());
    renderer->ResetLocalBounds();
    Frame();
    EXPECT_TRUE(renderer->isVisible());

    renderer->SetMesh(nullptr);  // nothing to draw: never seen
    Frame();
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(VisibilityTest, MaterialSlots) {
    auto body = std::make_shared<Material>(Material{"body"});
    auto wings = std::make_shared<Material>(Material{"wings"});
    renderer->SetMaterials({body, wings});
    EXPECT_EQ(renderer->material(1), wings);
    EXPECT_EQ(renderer->material(2), nullptr);
    EXPECT_TRUE(renderer->SetMaterial(0, wings));
    EXPECT_FALSE(renderer->SetMaterial(2, body));  // no such slot
    EXPECT_EQ(renderer->materials(), (std::vector<std::shared_ptr<Material>>{wings, wings}));
}

TEST_F(VisibilityTest, CopiedRendererSharesTheMeshAndStartsUnseen) {
    Frame();
    GameObject& copy = engine.Instantiate(renderer->gameObject());
    copy.GetComponent<Watcher>()->visible = 0;  // the copy took the original's count
    Renderer* copied = copy.GetComponent<Renderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->mesh(), renderer->mesh());
    EXPECT_FALSE(copied->isVisible());
    Frame();
    EXPECT_TRUE(copied->isVisible());
    EXPECT_EQ(copy.GetComponent<Watcher>()->visible, 1);
}

TEST_F(VisibilityTest, DestroyingARendererFromAReportIsSafe) {
    struct Destroyer : Cloneable<Destroyer> {
        Ref<GameObject> victim;
        void OnBecameVisible() override {
            if (GameObject* v = victim.Get()) engine().DestroyImmediate(*v);
        }
    };
    GameObject& other = engine.CreateObject("other");
    other.transform().SetPosition({0.0f, 0.0f, 12.0f});
    other.AddComponent<Renderer>(UnitBox());
    renderer->gameObject().AddComponent<Destroyer>().victim = &other;
    Frame();
    Frame();
    EXPECT_EQ(VisibilitySystem::Of(engine).rendererCount(), 1u);
    EXPECT_TRUE(renderer->isVisible());
}

TEST_F(VisibilityTest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::Main(engine), camera);
    GameObject& untagged = engine.CreateObject("untagged");
    untagged.AddComponent<Camera>();
    GameObject& later = engine.CreateObject("later");
    later.SetTag("MainCamera");
    Camera& second = later.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), &second);
    later.SetActive(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
}

TEST_F(VisibilityTest, ScreenPointsRoundTripThroughTheWorld) {
    camera->transform().SetPosition({3.0f, 2.0f, -4.0f});
    camera->transform().SetEulerAngles({20.0f, 35.0f, 0.0f});
    const std::vector<glm::vec3> points = {
        camera->transform().position() + camera->transform().forward() * 10.0f,
        {5.0f, 1.0f, 8.0f}, {-2.0f, 4.0f, 20.0f}, {12.0f, -3.0f, 30.0f},
    };
    for (const glm::vec3& p : points) {
        const glm::vec3 screen = camera->WorldToScreenPoint(p);
        const glm::vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << p.x << "," << p.y << "," << p.z;
        const Camera::Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        // The ray through the point's pixel passes through the point.
        const glm::vec3 toPoint = glm::normalize(p - ray.origin);
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-4f);
    }
}

TEST_F(VisibilityTest, ScreenPointsHaveTheirOriginBottomLeft) {
    // Default pixel size 1280 × 720; the camera at the origin looks along +Z.
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    const float halfHeightAt10 = 10.0f * std::tan(glm::radians(30.0f));
    const std::vector<Case> cases = {
        {{0, 0, 10}, {640, 360, 10}},
        {{0, halfHeightAt10, 10}, {640, 720, 10}},
        {{halfHeightAt10 * 16.0f / 9.0f, 0, 10}, {1280, 360, 10}},
        {{-halfHeightAt10 * 16.0f / 9.0f, -halfHeightAt10, 10}, {0, 0, 10}},
    };
    for (const auto& c : cases) {
        const glm::vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -10}).z, 0.0f);  // behind
    const Camera::Ray centre = camera->ScreenPointToRay({640.0f, 360.0f});
    EXPECT_NEAR(glm::distance(centre.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(centre.origin.z, camera->nearClipPlane(), 1e-5f);

    ASSERT_TRUE(camera->SetPixelSize(400, 400));
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 10}).x, 200.0f, 1e-3f);
}

TEST_F(VisibilityTest, ViewMatrixLooksAlongForwardInOpenGLEyeSpace) {
    camera->transform().SetPosition({1.0f, 2.0f, 3.0f});
    camera->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +X
    const glm::mat4 view = camera->worldToCameraMatrix();
    const glm::vec3 ahead = glm::vec3(view * glm::vec4(6.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_NEAR(glm::distance(ahead, glm::vec3(0, 0, -5)), 0.0f, 1e-5f);
    const glm::vec3 above = glm::vec3(view * glm::vec4(1.0f, 5.0f, 3.0f, 1.0f));
    EXPECT_NEAR(glm::distance(above, glm::vec3(0, 3, 0)), 0.0f, 1e-5f);
    // The camera's right (+X of its transform) is +X on screen.
    const glm::vec3 right = glm::vec3(view * glm::vec4(glm::vec3(1, 2, 3) + camera->transform().right(), 1.0f));
    EXPECT_NEAR(glm::distance(right, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(VisibilityTest, BadCameraSettingsAreRefused) {
    EXPECT_FALSE(camera->SetFieldOfView(0.0f));
    EXPECT_FALSE(camera->SetFieldOfView(180.0f));
    EXPECT_FALSE(camera->SetClipPlanes(0.0f, 10.0f));
    EXPECT_FALSE(camera->SetClipPlanes(5.0f, 5.0f));
    EXPECT_FALSE(camera->SetAspect(-1.0f));
    EXPECT_FALSE(camera->SetPixelSize(0, 100));
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 1000.0f);
    EXPECT_EQ(camera->pixelWidth(), 1280);
}

TEST(VisibilityMesh, InvalidGeometryIsRefusedAndTheOldKept) {
    Mesh mesh = Mesh::Box(glm::vec3(2.0f));
    const unsigned version = mesh.version();
    EXPECT_EQ(mesh.vertexCount(), 24u);
    EXPECT_EQ(mesh.triangleCount(), 12u);
    EXPECT_EQ(mesh.bounds(), Aabb::FromCenterExtents(glm::vec3(0.0f), glm::vec3(1.0f)));

    struct Case {
        const char* what;
        Mesh::Data data;
    };
    const std::vector<Case> bad = {
        {"index out of range", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {}, {0, 1, 3}}},
        {"partial triangle", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {}, {0, 1}}},
        {"too few normals", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}}, {}, {}, {0, 1, 2}}},
        {"too many colours", {{{0, 0, 0}}, {}, {{1, 1, 1, 1}, {1, 1, 1, 1}}, {}, {}}},
        {"uvs for nothing", {{}, {}, {}, {{0, 0}}, {}}},
        {"not a number", {{{0, 0, std::nanf("")}}, {}, {}, {}, {}}},
    };
    for (const auto& c : bad) {
        std::string error;
        EXPECT_FALSE(mesh.Set(c.data, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_FALSE(mesh.SetNormals({{0, 1, 0}}));
    EXPECT_EQ(mesh.vertexCount(), 24u);
    EXPECT_EQ(mesh.version(), version);

    ASSERT_TRUE(mesh.Set({{{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, {}, {}, {}, {0, 2, 1}}));
    EXPECT_GT(mesh.version(), version);
    EXPECT_EQ(mesh.bounds().max, glm::vec3(2, 0, 2));
    mesh.RecalculateNormals();
    // (0,0,2) - 0 crossed with (2,0,0) - 0 points up.
    EXPECT_EQ(mesh.normals()[0], glm::vec3(0, 1, 0));
}

TEST_F(VisibilityTest, CameraFrustumMatchesTheScreenEdges) {
    camera->transform().SetPosition({-3.0f, 1.0f, 2.0f});
    camera->transform().SetEulerAngles({-10.0f, 200.0f, 5.0f});
    const Frustum f = camera->frustum();
    struct Case {
        glm::vec3 viewport;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{0.5f, 0.5f, 50.0f}, true},    {{0.01f, 0.99f, 20.0f}, true},  {{0.99f, 0.01f, 900.0f}, true},
        {{-0.01f, 0.5f, 20.0f}, false}, {{0.5f, 1.01f, 20.0f}, false},  {{0.5f, 0.5f, 0.2f}, false},
        {{0.5f, 0.5f, 1001.0f}, false}, {{0.5f, 0.5f, -5.0f}, false},
    };
    for (const auto& c : cases) {
        const glm::vec3 world = camera->ViewportToWorldPoint(c.viewport);
        EXPECT_EQ(f.Contains(world), c.inside) << c.viewport.x << "," << c.viewport.y << "," << c.viewport.z;
    }
}

TEST(VisibilityTexture, SolidImagesAndPixels) {
    Texture t = Texture::Solid(4, 2, {1.0f, 0.5f, 0.0f, 1.0f}, "orange");
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(t.pixels.size(), 32u);
    EXPECT_NEAR(t.GetPixel(3, 1).g, 128.0f / 255.0f, 1e-6f);
    const unsigned version = t.version;
    t.SetPixel(0, 0, {0.0f, 0.0f, 1.0f, 0.5f});
    EXPECT_GT(t.version, version);
    EXPECT_EQ(t.pixels[2], 255);
    EXPECT_EQ(t.pixels[4], 255);  // the next pixel is untouched
    t.SetPixel(4, 0, glm::vec4(0.0f));  // outside: ignored
    EXPECT_EQ(t.GetPixel(-1, 0), glm::vec4(0.0f));
    EXPECT_FALSE(Texture::Solid(0, 5, glm::vec4(1.0f)).IsValid());
    EXPECT_FALSE(Texture::Solid(Texture::kMaxSize + 1, 1, glm::vec4(1.0f)).IsValid());
}
