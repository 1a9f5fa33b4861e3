#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/epsilon.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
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

namespace {
// Counts the changes its object is told about.
class ChangeCounter : public Component {
public:
    void Awake() override { WatchObject(); }
    void OnObjectChanged() override { ++changes; }
    int changes = 0;
};

// A chain root/a/b/c with a change counter on each.
struct Chain {
    GameObject* objects[4];
    ChangeCounter* counters[4];
    Transform& operator[](int i) const { return objects[i]->transform(); }
};
Chain MakeChain(Engine& engine) {
    Chain chain{};
    const char* names[] = {"root", "a", "b", "c"};
    for (int i = 0; i < 4; ++i) {
        chain.objects[i] = &engine.CreateObject(names[i], i > 0 ? chain.objects[i - 1] : nullptr);
        chain.objects[i]->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        chain.counters[i] = &chain.objects[i]->AddComponent<ChangeCounter>();
    }
    return chain;
}
}  // namespace

TEST_F(TransformTest, SetLocalPoseChangesOnlyWhenSomethingDiffers) {
    GameObject& o = engine.CreateObject("o");
    auto& counter = o.AddComponent<ChangeCounter>();
    // Half turns: unit quaternions to the last bit, so "the same" is exactly the same.
    const glm::vec3 p(1, 2, 3);
    const glm::quat q(0, 0, 1, 0);  // about Y
    const glm::quat flip(0, 1, 0, 0);  // about X
    const glm::vec3 s(2, 2, 2);
    o.transform().SetLocalPose(p, q, s);
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
        bool changes;
    };
    const Case cases[] = {
        {"the same pose", p, q, s, false},
        {"a new position", {4, 5, 6}, q, s, true},
        {"a new rotation", {4, 5, 6}, flip, s, true},
        {"a new scale", {4, 5, 6}, flip, {1, 3, 1}, true},
        {"the same again", {4, 5, 6}, flip, {1, 3, 1}, false},
        {"all three", {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned version = o.transform().version();
        const int changes = counter.changes;
        EXPECT_EQ(o.transform().SetLocalPose(c.position, c.rotation, c.scale), c.changes);
        EXPECT_EQ(o.transform().version() != version, c.changes);
        EXPECT_EQ(counter.changes - changes, c.changes ? 1 : 0);  // one change however much moved
        EXPECT_EQ(o.transform().localPosition(), c.position);
        ExpectSameRotation(o.transform().localRotation(), c.rotation);
        EXPECT_EQ(o.transform().localScale(), c.scale);
        ExpectNear(o.transform().position(), c.position);
        ExpectNear(o.transform().lossyScale(), c.scale);
    }
    // An unnormalised rotation is stored normalised, as SetLocalRotation stores it.
    o.transform().SetLocalPose({0, 0, 0}, glm::quat(2, 0, 0, 0), {1, 1, 1});
    EXPECT_FLOAT_EQ(glm::length(o.transform().localRotation()), 1.0f);
}

// Bones posed together: every transform at or below a changed one gets a new version and
// one change report, however many of its ancestors changed too; the rest keep theirs.
TEST_F(TransformTest, SetLocalPosesChangesEachSubtreeOnce) {
    struct Case {
        const char* what;
        bool move[4];      // which of root, a, b, c get a new local position
        bool listed[4];    // which are in the list (the others not written at all)
        int changes[4];    // reports each one gets
    };
    const Case cases[] = {
        {"a parent and its grandchild", {false, true, false, true}, {true, true, true, true}, {0, 1, 1, 1}},
        {"the leaf alone", {false, false, false, true}, {true, true, true, true}, {0, 0, 0, 1}},
        {"everything", {true, true, true, true}, {true, true, true, true}, {1, 1, 1, 1}},
        {"a listed parent that holds still", {false, false, false, true}, {false, true, false, true}, {0, 0, 0, 1}},
        {"the middle, listed child first", {false, false, true, true}, {false, false, true, true}, {0, 0, 1, 1}},
        {"nothing", {false, false, false, false}, {true, true, true, true}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain chain = MakeChain(engine);
        unsigned versions[4];
        std::vector<Transform::LocalPose> poses;
        for (int i = 3; i >= 0; --i) {  // children first: the order must not matter
            versions[i] = chain[i].version();
            chain.counters[i]->changes = 0;
            if (!c.listed[i]) continue;
            const glm::vec3 p = c.move[i] ? glm::vec3(1.0f, 1.0f, 0.0f) : chain[i].localPosition();
            poses.push_back({&chain[i], p, chain[i].localRotation(), chain[i].localScale()});
        }
        Transform::SetLocalPoses(poses);
        float x = 0.0f;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(chain.objects[i]->name());
            EXPECT_EQ(chain.counters[i]->changes, c.changes[i]);
            EXPECT_EQ(chain[i].version() != versions[i], c.changes[i] > 0);
            x += c.move[i] ? 1.0f : 0.0f;
            ExpectNear(chain[i].position(), {x, static_cast<float>(i + 1), 0.0f});
        }
        // Nothing is left marked as written: the next call changes the leaf on its own.
        const unsigned leaf = chain[3].version();
        const glm::vec3 further = chain[3].localPosition() + glm::vec3(0.0f, 0.0f, 5.0f);
        const Transform::LocalPose again{&chain[3], further, glm::quat(1, 0, 0, 0), glm::vec3(1.0f)};
        Transform::SetLocalPoses(std::span<const Transform::LocalPose>(&again, 1));
        EXPECT_NE(chain[3].version(), leaf);
        ExpectNear(chain[3].position(), {x, 4.0f, 5.0f});
        engine.Clear();
    }
}

TEST_F(TransformTest, AVersionFollowsEveryAncestorMove) {
    // Whatever was written or read below, a move above gives the descendants new versions.
    Chain chain = MakeChain(engine);
    for (int written = 1; written < 4; ++written) {
        SCOPED_TRACE(written);
        chain[written].SetLocalPose({0.0f, 2.0f, 0.0f}, glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
        const unsigned leaf = chain[3].version();  // recorded without reading the world pose
        chain[0].SetPositionAndRotation({1.0f * written, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        EXPECT_NE(chain[3].version(), leaf);
        const unsigned read = chain[3].version();
        (void)chain[3].position();
        chain[0].SetRotation(Transform::EulerToQuat({0.0f, 10.0f * written, 0.0f}));
        EXPECT_NE(chain[3].version(), read);
    }
}

TEST_F(TransformTest, SetPositionAndRotationIsOneChangeWithTheSamePose) {
    // Under a turned, scaled and moved parent both setters give the same local pose as
    // setting position, then rotation, and tell the watchers once.
    GameObject& parent = engine.CreateObject("parent");
    parent.transform().SetLocalPose({3, -1, 2}, Transform::EulerToQuat({10, 40, -20}), {2, 1, 0.5f});
    GameObject& both = engine.CreateObject("both", &parent);
    GameObject& apart = engine.CreateObject("apart", &parent);
    auto& counter = both.AddComponent<ChangeCounter>();
    const glm::vec3 p(5, 6, -7);
    const glm::quat q = Transform::EulerToQuat({0, 200, 15});
    both.transform().SetPositionAndRotation(p, q);
    apart.transform().SetPosition(p);
    apart.transform().SetRotation(q);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(both.transform().localPosition(), apart.transform().localPosition());
    EXPECT_EQ(both.transform().localRotation(), apart.transform().localRotation());
    ExpectNear(both.transform().position(), p);
    ExpectSameRotation(both.transform().rotation(), q);

    GameObject& root = engine.CreateObject("root");
    root.transform().SetPositionAndRotation(p, q);
    EXPECT_EQ(root.transform().localPosition(), p);
    ExpectSameRotation(root.transform().localRotation(), q);
}

// The world matrix is the parent's times translation × rotation × scale, and a box or point
// moved by it must land where the same glm product puts it, to the last bit (signed zeros
// too): cached world boxes are compared against boxes made from these matrices.
TEST_F(TransformTest, WorldMatrixIsTheGlmProductToTheLastBit) {
    struct Pose {
        const char* what;
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec3 scale;
    };
    const Pose poses[] = {
        {"at rest", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved and turned", {12.34f, -5.6f, 7.89f}, {33.3f, 171.0f, -61.0f}, {1, 1, 1}},
        {"scaled unevenly", {-0.001f, 1e4f, 3.3f}, {5, 10, 15}, {0.37f, 2.9f, 0.11f}},
        {"mirrored", {7, 7, 7}, {-20, 200, 95}, {-1.7f, 1, -2}},
        {"flattened", {1, 2, 3}, {90, 0, 45}, {1, 0, 1}},
        {"negative zero position", {-0.0f, 0.0f, -0.0f}, {0, 180, 0}, {1, 1, 1}},
    };
    // From the pose as stored (the rotation normalised).
    const auto local = [](const Transform& t) {
        glm::mat4 m = glm::mat4_cast(t.localRotation());
        m[0] *= t.localScale().x;
        m[1] *= t.localScale().y;
        m[2] *= t.localScale().z;
        m[3] = glm::vec4(t.localPosition(), 1.0f);
        return m;
    };
    for (const Pose& top : poses)
        for (const Pose& bottom : poses) {
            SCOPED_TRACE(std::string(top.what) + " over " + bottom.what);
            GameObject& root = engine.CreateObject("root");
            GameObject& middle = engine.CreateObject("middle", &root);
            GameObject& leaf = engine.CreateObject("leaf", &middle);
            root.transform().SetLocalPose(top.position, Transform::EulerToQuat(top.euler), top.scale);
            middle.transform().SetLocalPose(bottom.position, Transform::EulerToQuat(bottom.euler), bottom.scale);
            leaf.transform().SetLocalPose(top.position, Transform::EulerToQuat(bottom.euler), bottom.scale);
            const glm::mat4 rootWorld = local(root.transform());
            const glm::mat4 middleWorld = rootWorld * local(middle.transform());
            const glm::mat4 want[3] = {rootWorld, middleWorld, middleWorld * local(leaf.transform())};
            const glm::mat4* got[3] = {&root.transform().localToWorldMatrix(), &middle.transform().localToWorldMatrix(),
                                       &leaf.transform().localToWorldMatrix()};
            for (int level = 0; level < 3; ++level) {
                EXPECT_EQ(std::memcmp(got[level], &want[level], sizeof(glm::mat4)), 0) << "level " << level;
                EXPECT_EQ(*got[level], want[level]) << "level " << level;
            }
            engine.Clear();
        }
}
