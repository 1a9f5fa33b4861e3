#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/EngineFixture.h"

using namespace engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Rotations are equal when they turn the axes the same way.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    ExpectNear(a * glm::vec3(1, 0, 0), b * glm::vec3(1, 0, 0));
    ExpectNear(a * glm::vec3(0, 1, 0), b * glm::vec3(0, 1, 0));
}
}  // namespace

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    GameObject& parent = engine.CreateObject("parent");
    GameObject& child = engine.CreateObject("child", &parent);
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z (forward) to +X; scale 2 doubles the offset.
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(parent.transform().right(), {0, 0, -1});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent.transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent.transform().TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    GameObject& a = engine.CreateObject("a");
    GameObject& b = engine.CreateObject("b");
    GameObject& c = engine.CreateObject("c");
    a.transform().SetPosition({5, 0, 0});
    a.transform().SetEulerAngles({0, 45, 0});
    c.transform().SetPosition({1, 2, 3});
    c.transform().SetParent(&a.transform(), true);
    ExpectNear(c.transform().position(), {1, 2, 3});
    EXPECT_EQ(&c.transform().parent()->gameObject(), &a);
    c.transform().SetParent(&b.transform(), false);
    ExpectNear(c.transform().position(), c.transform().localPosition());
    // A cycle is refused: b cannot go under its own child.
    b.transform().SetParent(&c.transform());
    EXPECT_EQ(b.transform().parent(), nullptr);
    EXPECT_EQ(&c.transform().parent()->gameObject(), &b);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}, {350, 5, 180}, {89, 120, 0}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = Transform::EulerToQuat(e);
        ExpectSameRotation(Transform::EulerToQuat(Transform::QuatToEuler(q)), q);
    }
    // Yaw first about world up, then pitch: pitch 90 looks straight down.
    ExpectNear(Transform::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST_F(TransformTest, LookAtRotateAndRotateAround) {
    GameObject& o = engine.CreateObject("o");
    o.transform().SetPosition({0, 0, 0});
    o.transform().LookAt({0, 0, -10});
    ExpectNear(o.transform().forward(), {0, 0, -1});
    ExpectNear(o.transform().up(), {0, 1, 0});
    o.transform().LookAt({3, 4, 0});
    ExpectNear(o.transform().forward(), glm::normalize(glm::vec3(3, 4, 0)));

    GameObject& p = engine.CreateObject("p");
    p.transform().Rotate(glm::vec3(0, 1, 0), 90.0f);
    ExpectNear(p.transform().forward(), {1, 0, 0});
    p.transform().SetPosition({1, 0, 0});
    p.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
    ExpectNear(p.transform().position(), {0, 0, -1});
    ExpectNear(p.transform().forward(), {0, 0, -1});
}

TEST_F(TransformTest, FindByPathAndVersionFollowsAncestors) {
    GameObject& root = engine.CreateObject("root");
    GameObject& body = engine.CreateObject("Body", &root);
    GameObject& head = engine.CreateObject("Head", &body);
    EXPECT_EQ(root.transform().Find("Body/Head"), &head.transform());
    EXPECT_EQ(root.transform().Find("Body/Tail"), nullptr);
    const unsigned v = head.transform().version();
    root.transform().SetPosition({1, 0, 0});
    EXPECT_NE(head.transform().version(), v);
    ExpectNear(head.transform().position(), {1, 0, 0});
}

TEST_F(TransformTest, RefsToTransformsEmptyWithTheirObject) {
    GameObject& o = engine.CreateObject("o");
    Ref<Transform> t(o.transform());
    EXPECT_EQ(t.Get(), &o.transform());
    engine.Destroy(o);
    Frame();
    EXPECT_EQ(t.Get(), nullptr);
}
