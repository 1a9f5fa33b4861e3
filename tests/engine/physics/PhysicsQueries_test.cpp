#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

class PhysicsQueries : public PhysicsTest {
protected:
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Collider* c : colliders) names.push_back(c->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const RaycastHit& h : hits) names.push_back(h.collider->gameObject().name());
        return names;
    }
};

// Around a unit sphere at the origin: what its shape reaches, not what its box reaches.
TEST_F(PhysicsQueries, OverlapSphereReturnsExactlyTheShapesReachingIn) {
    const int enemy = Layers::NameToLayer("Enemy");
    StaticBox("inside", {0.2f, 0.0f, 0.0f}, glm::vec3(0.5f));
    GameObject& touching = engine.CreateObject("touching");
    touching.transform().SetPosition({0.0f, 1.49f, 0.0f});
    touching.AddComponent<SphereCollider>(0.5f);
    // A cube turned 45° about y: its box reaches into the sphere, its faces stay 0.4 m away.
    GameObject& turned = StaticBox("turned", {1.7f, 0.0f, 1.7f}, glm::vec3(2.0f));
    turned.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    StaticBox("far", {5.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    GameObject& zone = StaticBox("zone", {0.0f, 0.0f, -1.0f}, glm::vec3(1.0f));
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject& foe = DynamicBox("foe", {-1.2f, 0.0f, 0.0f});
    foe.SetLayer(enemy);
    foe.GetComponent<Rigidbody>()->SetUseGravity(false);

    const Bounds box = turned.GetComponent<BoxCollider>()->bounds();
    ASSERT_TRUE(box.Intersects({glm::vec3(0.0f), glm::vec3(1.0f)})) << "the case needs a box that reaches in";

    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggers triggers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"everything", kAllLayers, QueryTriggers::Ignore, {"foe", "inside", "touching"}},
        {"with triggers", kAllLayers, QueryTriggers::Collide, {"foe", "inside", "touching", "zone"}},
        {"enemies only", Layers::GetMask({"Enemy"}), QueryTriggers::Collide, {"foe"}},
        {"no enemies", ~Layers::GetMask({"Enemy"}), QueryTriggers::Ignore, {"inside", "touching"}},
        {"nothing", 0, QueryTriggers::Collide, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(world().OverlapSphere(glm::vec3(0.0f), 1.0f, c.mask, c.triggers)), c.expected);
    }
    // Moved by code: seen once synchronised (as after a step).
    turned.transform().SetPosition({1.3f, 0.0f, 1.3f});
    world().SyncTransforms();
    EXPECT_EQ(Names(world().OverlapSphere(glm::vec3(0.0f), 1.0f)),
              (std::vector<std::string>{"foe", "inside", "touching", "turned"}));
    EXPECT_TRUE(world().OverlapSphere(glm::vec3(0.0f), -1.0f).empty()) << "a negative radius finds nothing";
}

TEST_F(PhysicsQueries, RaysSkipTriggersAndFilterByLayer) {
    // Along +x from the origin: a trigger, an "Ignore Raycast" box, an enemy, a plain box.
    GameObject& zone = StaticBox("zone", {2.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    StaticBox("ignored", {4.0f, 0.0f, 0.0f}, glm::vec3(1.0f)).SetLayer(Layers::kIgnoreRaycast);
    StaticBox("enemy", {6.0f, 0.0f, 0.0f}, glm::vec3(1.0f)).SetLayer(Layers::NameToLayer("Enemy"));
    StaticBox("wall", {8.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggers triggers;
        std::vector<std::string> all;  // nearest first; the first is Raycast's answer
    };
    const std::vector<Case> cases = {
        {"defaults", kDefaultRaycastLayers, QueryTriggers::Ignore, {"enemy", "wall"}},
        {"every layer", kAllLayers, QueryTriggers::Ignore, {"ignored", "enemy", "wall"}},
        {"triggers too", kDefaultRaycastLayers, QueryTriggers::Collide, {"zone", "enemy", "wall"}},
        {"default layer", Layers::GetMask({"Default"}), QueryTriggers::Ignore, {"wall"}},
        {"nothing", 0, QueryTriggers::Collide, {}},
    };
    const float nearFace[] = {1.5f, 3.5f, 5.5f, 7.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto all = world().RaycastAll(glm::vec3(0.0f), {1.0f, 0.0f, 0.0f},
                                            std::numeric_limits<float>::infinity(), c.mask, c.triggers);
        EXPECT_EQ(Names(all), c.all);
        auto hit = world().Raycast(glm::vec3(0.0f), {2.0f, 0.0f, 0.0f}, std::numeric_limits<float>::infinity(), c.mask,
                                   c.triggers);
        ASSERT_EQ(hit.has_value(), !c.all.empty());
        if (!hit) continue;
        EXPECT_EQ(hit->collider->gameObject().name(), c.all.front());
        const float x = hit->collider->transform().position().x - 0.5f;
        EXPECT_TRUE(std::find(std::begin(nearFace), std::end(nearFace), x) != std::end(nearFace));
        EXPECT_NEAR(hit->distance, x, 1e-3f);
        EXPECT_NEAR(hit->point.x, x, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    }
}

TEST_F(PhysicsQueries, RayLengthOriginAndBadInput) {
    StaticBox("near", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    StaticBox("far", {600.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    const glm::vec3 x(1.0f, 0.0f, 0.0f);
    auto fromInside = world().Raycast(glm::vec3(0.0f), x);
    ASSERT_TRUE(fromInside) << "a ray from inside a box goes out through it and on";
    EXPECT_EQ(fromInside->collider->gameObject().name(), "far");
    EXPECT_NEAR(fromInside->distance, 599.0f, 0.05f);
    EXPECT_FALSE(world().Raycast(glm::vec3(0.0f), x, 500.0f)) << "too short";
    EXPECT_TRUE(world().Raycast(glm::vec3(0.0f), x, 600.0f));
    EXPECT_FALSE(world().Raycast(glm::vec3(0.0f), glm::vec3(0.0f)));
    EXPECT_FALSE(world().Raycast(glm::vec3(std::nanf("")), x));
    EXPECT_FALSE(world().Raycast(glm::vec3(0.0f), x, -1.0f));
    EXPECT_TRUE(world().RaycastAll(glm::vec3(0.0f), glm::vec3(0.0f)).empty());
}

// Boxes are met exactly where their faces are, turned and scaled: the point, the face's normal
// and the distance, from every side; rays alongside or short of them miss. The nearest of two
// boxes on one ray wins whichever was made first, and RaycastAll lists each box once.
TEST_F(PhysicsQueries, RaysMeetTurnedAndScaledBoxesOnTheirFaces) {
    // A 2 x 1 x 4 m box at (10, 0, 0), turned 30° about y, its object scaled by 2 on x.
    GameObject& turned = StaticBox("turned", {10.0f, 0.0f, 0.0f}, glm::vec3(1.0f, 1.0f, 4.0f));
    turned.transform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    turned.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    world().SyncTransforms();
    const glm::quat q = turned.transform().rotation();
    const glm::vec3 centre(10.0f, 0.0f, 0.0f), halfSize(1.0f, 0.5f, 2.0f);
    struct Case {
        const char* name;
        glm::vec3 local;  // the face point aimed at, in the box's unturned frame (scaled)
        glm::vec3 face;   // its outward normal there, same frame
    };
    const Case cases[] = {
        {"top", {0.3f, halfSize.y, -0.5f}, {0, 1, 0}},
        {"bottom", {-0.2f, -halfSize.y, 1.0f}, {0, -1, 0}},
        {"the long side", {halfSize.x, 0.1f, 1.2f}, {1, 0, 0}},
        {"the far end", {0.4f, -0.2f, -halfSize.z}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 point = centre + q * c.local;
        const glm::vec3 normal = q * c.face;
        const glm::vec3 dir = glm::normalize(-normal + q * glm::vec3(0.1f, 0.05f, -0.1f));  // a slanted approach
        const glm::vec3 origin = point - dir * 7.0f;
        auto hit = world().Raycast(origin, dir, 20.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name(), "turned");
        EXPECT_LT(glm::length(hit->point - point), 0.02f);
        EXPECT_NEAR(hit->distance, 7.0f, 0.02f);
        EXPECT_GT(glm::dot(hit->normal, normal), 0.999f);
        EXPECT_FALSE(world().Raycast(origin, dir, 6.9f)) << "short of the face";
    }
    // Alongside the top face, just above it: nothing.
    EXPECT_FALSE(world().Raycast(centre + q * glm::vec3(-5.0f, halfSize.y + 0.05f, 0.0f), q * glm::vec3(1, 0, 0), 20.0f));
    // A nearer box made later still wins; each box is listed once, nearest first.
    StaticBox("nearer", {4.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    auto first = world().Raycast({0.0f, 0.1f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider->gameObject().name(), "nearer");
    EXPECT_NEAR(first->distance, 3.5f, 1e-3f);
    EXPECT_EQ(Names(world().RaycastAll({0.0f, 0.1f, 0.0f}, {1.0f, 0.0f, 0.0f})),
              (std::vector<std::string>{"nearer", "turned"}));
}

TEST_F(PhysicsQueries, MeshColliderIsHitAndBadMeshesAreRefused) {
    GameObject& ramp = engine.CreateObject("ramp");
    ramp.transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& mesh = ramp.AddComponent<MeshCollider>(
        std::vector<glm::vec3>{{-2, 0, -2}, {2, 0, -2}, {2, 2, 2}, {-2, 2, 2}}, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    auto hit = world().Raycast({0.5f, 10.0f, 1.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mesh);
    EXPECT_NEAR(hit->point.y, 1.0f + 1.5f, 1e-4f);  // the ramp rises 2 m over 4 m of z

    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}));           // not whole triangles
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));  // past the vertices
    EXPECT_EQ(mesh.triangleCount(), 2u);
    EXPECT_TRUE(world().Raycast({0.5f, 10.0f, 1.0f}, {0.0f, -1.0f, 0.0f}));

    // A body lands on it.
    GameObject& box = DynamicBox("box", {0.0f, 4.0f, -1.5f});
    box.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation |
                                                  RigidbodyConstraints::FreezePositionX |
                                                  RigidbodyConstraints::FreezePositionZ);
    Steps(100);
    EXPECT_GT(box.transform().position().y, 1.0f + 0.25f) << "rests on the ramp, not on its way down";
    EXPECT_LT(box.transform().position().y, 1.0f + 1.5f);
}

TEST_F(PhysicsQueries, BoundsFollowShapePoseAndScale) {
    struct Case {
        const char* name;
        std::function<Collider&(GameObject&)> add;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
        Bounds expected;
    };
    const glm::quat none(1, 0, 0, 0);
    const glm::quat quarterY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const std::vector<Case> cases = {
        {"box turned", [](GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(glm::vec3(2, 1, 1)); },
         {1, 2, 3}, quarterY, glm::vec3(1), {{1, 2, 3}, {0.5f, 0.5f, 1.0f}}},
        {"box centre and scale",
         [](GameObject& o) -> Collider& {
             auto& b = o.AddComponent<BoxCollider>(glm::vec3(1));
             b.SetCenter({0, 1, 0});
             return b;
         },
         {0, 0, 0}, none, {2, 3, 1}, {{0, 3, 0}, {1.0f, 1.5f, 0.5f}}},
        {"sphere scaled", [](GameObject& o) -> Collider& { return o.AddComponent<SphereCollider>(1.0f); }, {0, 0, 0},
         none, {1, 2, -1}, {{0, 0, 0}, {2, 2, 2}}},
        {"capsule along x", [](GameObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(0.5f, 3.0f, Axis::X); },
         {0, 1, 0}, none, glm::vec3(1), {{0, 1, 0}, {1.5f, 0.5f, 0.5f}}},
        {"terrain",
         [](GameObject& o) -> Collider& {
             return o.AddComponent<TerrainCollider>(3, 3, std::vector<float>{0, 0, 0, -1, 4, 0, 0, 0, 0}, 2.0f);
         },
         {10, 0, 0}, none, glm::vec3(1), {{12, 1.5f, 2}, {2, 2.5f, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = engine.CreateObject(c.name);
        o.transform().SetPositionAndRotation(c.position, c.rotation);
        o.transform().SetLocalScale(c.scale);
        const Bounds b = c.add(o).bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.center[axis], c.expected.center[axis], 1e-4f) << axis;
            EXPECT_NEAR(b.extents[axis], c.expected.extents[axis], 1e-4f) << axis;
        }
        // The built shape agrees: a ray down the middle meets the top of the bounds.
        if (std::string(c.name) == "terrain") continue;
        auto hit = world().Raycast(b.center + glm::vec3(0, 50, 0), {0, -1, 0}, 100.0f, kAllLayers);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, b.max().y, 1e-3f);
        engine.DestroyImmediate(o);
    }
}

}  // namespace

// Static colliders that have stood still for a while still follow every change code makes:
// a move of their own, a move of a parent, a layer change, a move while disabled.
TEST_F(PhysicsQueries, StaticCollidersFollowChangesLongAfterTheyWereBuilt) {
    GameObject& parent = engine.CreateObject("parent");
    GameObject& moved = StaticBox("moved", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    GameObject& child = StaticBox("child", {0.0f, 0.0f, 10.0f}, glm::vec3(1.0f));
    child.transform().SetParent(&parent.transform());
    GameObject& relayered = StaticBox("relayered", {0.0f, 0.0f, 15.0f}, glm::vec3(1.0f));
    GameObject& sleeper = StaticBox("sleeper", {0.0f, 0.0f, 20.0f}, glm::vec3(1.0f));
    Steps(30);

    moved.transform().SetPosition({5.0f, 0.0f, 5.0f});
    parent.transform().SetPosition({5.0f, 0.0f, 0.0f});
    relayered.SetLayer(Layers::kIgnoreRaycast);
    sleeper.GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(1);
    sleeper.transform().SetPosition({5.0f, 0.0f, 20.0f});
    sleeper.GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);

    struct Case {
        float z;           // a ray along +x at this depth, from x = -3
        const char* hit;   // what it meets first with the default layers; "" for nothing
    };
    const Case cases[] = {{5.0f, "moved"}, {10.0f, "child"}, {15.0f, ""}, {20.0f, "sleeper"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        const auto hit = world().Raycast({-3.0f, 0.0f, c.z}, {1.0f, 0.0f, 0.0f}, 20.0f);
        ASSERT_EQ(hit.has_value(), *c.hit != '\0');
        if (!hit) continue;
        EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);  // the near face of a unit box at x = 5
    }
    EXPECT_TRUE(world().Raycast({-3.0f, 0.0f, 15.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, kAllLayers).has_value());
}

// Rays find colliders wherever the broadphase keeps them: the fixed ones settle into its tree
// of things at rest a few steps after they are made, a body in flight stays in the tree of
// things that move. Straight down (the slope probes' ray) and along x; nearest first.
TEST_F(PhysicsQueries, RaysMeetCollidersAtRestAndInFlight) {
    std::vector<float> heights(16 * 16);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) heights[z * 16 + x] = 0.25f * static_cast<float>(x);  // rises along +x
    engine.CreateObject("terrain").AddComponent<TerrainCollider>(16, 16, std::move(heights), 1.0f);
    GameObject& rock = engine.CreateObject("rock");
    rock.transform().SetPosition({4.0f, 3.0f, 4.0f});
    rock.AddComponent<SphereCollider>(0.5f);
    GameObject& ball = engine.CreateObject("ball");
    ball.transform().SetPosition({10.0f, 40.0f, 4.0f});
    ball.AddComponent<Rigidbody>().SetUseGravity(false);
    ball.AddComponent<SphereCollider>(0.5f);
    Steps(10);
    ball.GetComponent<Rigidbody>()->SetVelocity({0.0f, -1.0f, 0.0f});  // in flight from here on
    Steps(10);
    const float ballY = ball.transform().position().y;
    ASSERT_LT(ballY, 39.9f);

    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        std::vector<std::string> all;  // nearest first
        float firstY;                  // height of the nearest hit
    };
    const std::vector<Case> cases = {
        {"down onto the field", {8.0f, 20.0f, 8.0f}, {0, -1, 0}, {"terrain"}, 2.0f},
        {"down onto the rock", {4.0f, 20.0f, 4.0f}, {0, -1, 0}, {"rock", "terrain"}, 3.5f},
        {"down onto the ball", {10.0f, 60.0f, 4.0f}, {0, -1, 0}, {"ball", "terrain"}, ballY + 0.5f},
        {"along x: rock", {-5.0f, 3.0f, 4.0f}, {1, 0, 0}, {"rock", "terrain"}, 3.0f},
        {"along x: ball", {-5.0f, ballY, 4.0f}, {1, 0, 0}, {"ball"}, ballY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(world().RaycastAll(c.origin, c.direction, 100.0f)), c.all);
        const auto hit = world().Raycast(c.origin, c.direction, 100.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name(), c.all.front());
        EXPECT_NEAR(hit->point.y, c.firstY, 1e-3f);
    }
}

// A scene's worth of fixed colliders arriving at once (the broadphase's tree at rest is tuned
// after such a batch): every one of them is still met by a ray straight down, none by a ray
// beside it, and a body dropped on one of them after the tuning lands on it.
TEST_F(PhysicsQueries, ALargeBatchOfFixedCollidersIsFoundAfterItSettles) {
    constexpr int kSide = 18;  // posts on a grid 3 m apart, each 1 m wide and as high as its number
    for (int i = 0; i < kSide * kSide; ++i) {
        const float height = 1.0f + static_cast<float>(i % 7);
        StaticBox("post" + std::to_string(i), {3.0f * (i % kSide), 0.5f * height, 3.0f * (i / kSide)},
                  {1.0f, height, 1.0f});
    }
    Steps(5);  // settled into the tree at rest
    GameObject& box = DynamicBox("box", {3.0f * 5, 12.0f, 3.0f * 7});
    box.AddComponent<ContactRecorder>(&log);
    Steps(5);  // after the tuning, and again with a body in flight
    for (int i = 0; i < kSide * kSide; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 top(3.0f * (i % kSide), 1.0f + static_cast<float>(i % 7), 3.0f * (i / kSide));
        const auto hit = world().Raycast(top + glm::vec3(0.2f, 20.0f, -0.3f), {0, -1, 0}, 30.0f);
        ASSERT_TRUE(hit);
        if (i == 7 * kSide + 5 && hit->collider->gameObject().name() == "box") continue;  // the body above
        EXPECT_EQ(hit->collider->gameObject().name(), "post" + std::to_string(i));
        EXPECT_NEAR(hit->point.y, top.y, 1e-4f);
        EXPECT_FALSE(world().Raycast(top + glm::vec3(1.5f, 20.0f, 1.5f), {0, -1, 0}, 40.0f)) << "between posts";
    }
    Steps(100);
    EXPECT_EQ(Count("box enter post131"), 1);
    const float postTop = 1.0f + static_cast<float>((7 * kSide + 5) % 7);
    EXPECT_NEAR(box.transform().position().y, postTop + 0.5f, 0.05f);
}

// The world's rays give exactly what Bullet's own ray test gives (our walk of the broadphase
// stands in for Bullet's): the same collider, the same distance to the bit, and among colliders
// met at the very same distance (the twin rocks here) the one Bullet meets first. Fixed colliders
// settled into the tree at rest and newly made ones in the tree of moving things, together.
TEST_F(PhysicsQueries, RaysAnswerAsBulletsOwnRayTestDoes) {
    std::vector<float> heights(12 * 12);
    for (int i = 0; i < 12 * 12; ++i) heights[i] = 0.3f * static_cast<float>((i * 7) % 5);
    engine.CreateObject("terrain").AddComponent<TerrainCollider>(12, 12, std::move(heights), 2.0f);
    auto rock = [&](const std::string& name, const glm::vec3& at, float radius) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>(radius);
    };
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at(2.0f + 1.7f * static_cast<float>(i), 2.0f, 3.0f + 1.3f * static_cast<float>(i % 5));
        rock("settled" + std::to_string(i), at, 0.8f);
        rock("settled twin" + std::to_string(i), at, 0.8f);
    }
    Steps(5);
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 at(4.0f + 2.9f * static_cast<float>(i), 3.0f, 12.0f);
        rock("new" + std::to_string(i), at, 1.0f);
        rock("new twin" + std::to_string(i), at, 1.0f);
    }
    world().SyncTransforms();

    int hits = 0;
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const float x = 1.0f + 0.37f * static_cast<float>(i), z = 2.0f + 0.23f * static_cast<float>(i);
        const bool down = i % 3 != 0;
        const glm::vec3 origin = down ? glm::vec3(x, 15.0f, z) : glm::vec3(-2.0f, 2.0f + 0.02f * i, z);
        const glm::vec3 dir = down ? glm::vec3(0.0f, -1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.1f);
        const float length = 40.0f;
        const btVector3 from(origin.x, origin.y, origin.z);
        const glm::vec3 end = origin + glm::normalize(dir) * length;  // where Raycast's ray ends
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback bullet(from, to);
        world().bullet().rayTest(from, to, bullet);
        const auto ours = world().Raycast(origin, dir, length);
        ASSERT_EQ(ours.has_value(), bullet.hasHit());
        if (!ours) continue;
        ++hits;
        EXPECT_EQ(ours->collider, static_cast<Collider*>(bullet.m_collisionObject->getUserPointer()));
        EXPECT_EQ(ours->distance, bullet.m_closestHitFraction * length);
    }
    EXPECT_GT(hits, 50);
}

// A ray looks no further into the tree at rest than its nearest hit so far, which is only sound
// while each leaf there holds its object. Balls are knocked away by boxes in one step, some
// asleep in the tree at rest, some awake (and still) in the moving tree: each is now ahead of
// its leaf, whose box was set before the knock. A thin plate made after the step lies between
// where each ball was and where it is, and rays from beyond meet the plate (a lone box, in the
// moving tree) and the ball's old leaf in whichever order the trees give: they must still find
// the ball, as Bullet's own ray test does.
TEST_F(PhysicsQueries, RaysFindBodiesAStepAheadOfTheirLeaves) {
    constexpr int kBalls = 6, kAsleep = 2;  // the first ones sleep
    std::vector<GameObject*> balls, knockers;
    auto ball = [&](int i) {
        GameObject& o = engine.CreateObject((i < kAsleep ? "asleep " : "awake ") + std::to_string(i));
        o.transform().SetPosition({0.0f, 1.0f, 5.0f * static_cast<float>(i)});
        o.AddComponent<Rigidbody>().SetUseGravity(false);
        o.AddComponent<SphereCollider>(0.5f);
        balls.push_back(&o);
    };
    for (int i = 0; i < kAsleep; ++i) ball(i);
    Steps(1);
    for (GameObject* o : balls) o->GetComponent<Rigidbody>()->Sleep();
    Steps(3);  // the sleepers settled into the tree at rest
    for (int i = 0; i < kBalls; ++i) {
        knockers.push_back(&DynamicBox("knocker " + std::to_string(i), {-1.01f, 1.0f, 5.0f * static_cast<float>(i)}));
        knockers.back()->GetComponent<Rigidbody>()->SetUseGravity(false);
    }
    for (int i = kAsleep; i < kBalls; ++i) ball(i);  // after their knockers, in the moving tree
    for (GameObject* k : knockers) k->GetComponent<Rigidbody>()->SetVelocity({60.0f, 0.0f, 0.0f});
    Steps(1);
    for (int i = 0; i < kBalls; ++i) ASSERT_EQ(balls[i]->GetComponent<Rigidbody>()->IsSleeping(), false);
    for (GameObject* ball : balls) {
        const glm::vec3 at = ball->transform().position();
        ASSERT_GT(at.x, 0.4f) << ball->name();  // knocked further than its leaf's margins in the one step
        StaticBox("plate", at + glm::vec3(0.25f, 0.0f, 0.0f), {0.05f, 0.8f, 0.8f});
    }

    struct Offset {
        float y, z;
    };
    const Offset offsets[] = {{0.0f, 0.0f}, {-0.2f, 0.2f}, {0.2f, -0.2f}, {0.3f, 0.25f}, {-0.25f, -0.1f}};
    for (int i = 0; i < kBalls; ++i)
        for (const Offset& o : offsets) {
            SCOPED_TRACE(balls[i]->name());
            SCOPED_TRACE(o.y);
            SCOPED_TRACE(o.z);
            const glm::vec3 origin(10.0f, 1.0f + o.y, 5.0f * static_cast<float>(i) + o.z), dir(-1.0f, 0.0f, 0.0f);
            const float length = 20.0f;
            const auto ours = world().Raycast(origin, dir, length);  // attaches the plates first
            const glm::vec3 end = origin + dir * length;
            const btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback bullet(from, to);
            world().bullet().rayTest(from, to, bullet);
            ASSERT_TRUE(ours);
            ASSERT_TRUE(bullet.hasHit());
            EXPECT_EQ(ours->collider->gameObject().name(), balls[i]->name());
            EXPECT_EQ(ours->distance, bullet.m_closestHitFraction * length);  // where Bullet meets the ball
        }
}

// Found in the tree at rest once a nearer hit is known: whatever lies before that hit, however
// little before. Balls settled at rest, and under the top of each a thin plate made later (a
// lone box, met first, in the moving tree) from a few millimetres to half a metre down; rays
// straight down must find the ball, and of twin balls the one Bullet meets first.
TEST_F(PhysicsQueries, RaysFindWhatLiesJustBeforeTheirNearestHit) {
    const float gaps[] = {0.003f, 0.02f, 0.06f, 0.15f, 0.5f};  // from each ball's top down to its plate
    std::vector<glm::vec3> tops;
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 top(3.0f * static_cast<float>(i), 1.0f + 0.37f * static_cast<float>(i % 3), 0.7f * static_cast<float>(i % 4));
        for (const char* twin : {"ball ", "ball twin "}) {
            GameObject& o = engine.CreateObject(twin + std::to_string(i));
            o.transform().SetPosition(top - glm::vec3(0.0f, 1.0f, 0.0f));
            o.AddComponent<SphereCollider>(1.0f);
        }
        tops.push_back(top);
    }
    Steps(5);  // all in the tree at rest
    for (int i = 0; i < 10; ++i)
        StaticBox("plate " + std::to_string(i), tops[i] - glm::vec3(0.0f, gaps[i % 5] + 0.01f, 0.0f), {1.0f, 0.02f, 1.0f});

    for (int i = 0; i < 10; ++i)
        for (const glm::vec2 off : {glm::vec2(0.0f), glm::vec2(0.02f, -0.03f), glm::vec2(-0.01f, 0.01f)}) {
            SCOPED_TRACE(i);
            SCOPED_TRACE(off.x);
            const glm::vec3 origin(tops[i].x + off.x, tops[i].y + 5.0f, tops[i].z + off.y);
            const float length = 12.0f;
            const auto ours = world().Raycast(origin, {0, -1, 0}, length);  // attaches the plates first
            const btVector3 from(origin.x, origin.y, origin.z), to(origin.x, origin.y - length, origin.z);
            btCollisionWorld::ClosestRayResultCallback bullet(from, to);
            world().bullet().rayTest(from, to, bullet);
            ASSERT_TRUE(ours);
            ASSERT_TRUE(bullet.hasHit());
            EXPECT_EQ(ours->collider->gameObject().name().rfind("ball", 0), 0u);
            EXPECT_EQ(ours->collider, static_cast<Collider*>(bullet.m_collisionObject->getUserPointer()));
            EXPECT_EQ(ours->distance, bullet.m_closestHitFraction * length);
        }
}
