#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

class PhysicsContacts : public PhysicsTest {};

TEST_F(PhysicsContacts, EnterAndExitArriveOncePerTouchOnBothSides) {
    GameObject& ground = StaticBox("ground");
    ground.SetTag("Terrain");
    ground.AddComponent<ContactRecorder>(&log);
    GameObject& box = DynamicBox("box", {0.0f, 2.0f, 0.0f});
    auto& recorder = box.AddComponent<ContactRecorder>(&log);

    Steps(150);  // falls, lands, rests (and falls asleep) for about two seconds
    EXPECT_EQ(Count("box enter ground"), 1);
    EXPECT_EQ(Count("ground enter box"), 1);
    EXPECT_EQ(Count("box exit ground"), 0);
    EXPECT_EQ(recorder.lastTag, "Terrain");
    EXPECT_EQ(recorder.last.gameObject.Get(), &ground);
    EXPECT_NEAR(recorder.last.normal.y, 1.0f, 1e-3f);  // from the ground towards the box
    EXPECT_NEAR(recorder.last.point.y, 0.0f, 0.05f);

    box.transform().SetPosition({0.0f, 10.0f, 0.0f});  // lifted off by code
    Steps(1);
    EXPECT_EQ(Count("box exit ground"), 1);
    EXPECT_EQ(Count("ground exit box"), 1);
    Steps(100);  // lands again
    EXPECT_EQ(Count("box enter ground"), 2);
    EXPECT_EQ(Count("box exit ground"), 1);
}

// Keeps its body moving along the ground at one speed, as a walking character does.
class Driver : public Cloneable<Driver> {
public:
    explicit Driver(glm::vec3 velocity) : velocity_(velocity) {}
    void FixedUpdate() override {
        if (auto* rb = gameObject().GetComponent<Rigidbody>())
            rb->SetVelocity({velocity_.x, rb->velocity().y, velocity_.z});
    }

private:
    glm::vec3 velocity_;
};

// Sliding over the ground is one touch: the few micrometres a resting contact opens and closes
// from step to step do not end it and begin it again.
TEST_F(PhysicsContacts, BodySlidingAlongTheGroundStaysInOneTouch) {
    struct Case {
        const char* shape;
        float speed;
    };
    for (const Case& c : {Case{"capsule", 1.0f}, Case{"capsule", 8.0f}, Case{"box", 3.0f}, Case{"sphere", 5.0f}}) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.speed));
        engine.Clear();
        log.clear();
        GameObject& ground = StaticBox("ground", {0.0f, -0.5f, 0.0f}, {2000.0f, 1.0f, 2000.0f});
        ground.AddComponent<ContactRecorder>(&log);
        GameObject& mover = engine.CreateObject("mover");
        mover.transform().SetPosition({0.0f, 0.6f, 0.0f});
        auto& rb = mover.AddComponent<Rigidbody>();
        rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
        if (std::string(c.shape) == "capsule") mover.AddComponent<CapsuleCollider>(0.3f, 1.2f, Axis::Z);
        else if (std::string(c.shape) == "box") mover.AddComponent<BoxCollider>(glm::vec3(0.6f));
        else mover.AddComponent<SphereCollider>(0.3f);
        mover.AddComponent<ContactRecorder>(&log);
        mover.AddComponent<Driver>(glm::vec3(0.0f, 0.0f, c.speed));

        Steps(400);
        EXPECT_GT(mover.transform().position().z, 7.0f * c.speed);  // it did travel
        EXPECT_EQ(Count("mover enter ground"), 1);
        EXPECT_EQ(Count("mover exit ground"), 0);
        EXPECT_EQ(Count("ground exit mover"), 0);

        mover.transform().SetPosition({0.0f, 0.6f + 0.05f, mover.transform().position().z});  // a hop
        Steps(1);
        EXPECT_EQ(Count("mover exit ground"), 1);
    }
}

// Both objects hear about a shape on a child of the body: the child and the body's object.
TEST_F(PhysicsContacts, ChildColliderReportsToItsObjectAndItsBodysObject) {
    GameObject& ground = StaticBox("ground");
    auto& groundRecorder = ground.AddComponent<ContactRecorder>(&log);
    GameObject& body = engine.CreateObject("body");
    body.transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& rb = body.AddComponent<Rigidbody>();
    body.AddComponent<ContactRecorder>(&log);
    GameObject& foot = engine.CreateObject("foot", &body);
    foot.transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    auto& footCollider = foot.AddComponent<BoxCollider>(glm::vec3(1.0f));
    foot.AddComponent<ContactRecorder>(&log);

    Steps(100);
    EXPECT_EQ(footCollider.attachedRigidbody(), &rb);
    EXPECT_EQ(Count("foot enter ground"), 1);
    EXPECT_EQ(Count("body enter ground"), 1);
    EXPECT_EQ(Count("ground enter foot"), 1);
    EXPECT_EQ(groundRecorder.last.gameObject.Get(), &body);  // the body's object, not the child
    EXPECT_EQ(groundRecorder.last.collider.Get(), &footCollider);
    // The shape, not the object origin, rests on the ground: the body hangs 1 m above its foot.
    EXPECT_NEAR(body.transform().position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsContacts, RelativeSpeedIsTheImpactSpeed) {
    for (float height : {1.0f, 5.0f, 20.0f}) {
        SCOPED_TRACE(height);
        engine.Clear();
        log.clear();
        StaticBox("ground");
        GameObject& box = DynamicBox("box", {0.0f, height + 0.5f, 0.0f});
        auto& recorder = box.AddComponent<ContactRecorder>(&log);
        Steps(150);
        ASSERT_EQ(Count("box enter ground"), 1);
        const float impact = std::sqrt(2.0f * 9.81f * height);
        EXPECT_NEAR(recorder.last.relativeSpeed, impact, 0.05f * impact + 0.25f);
    }
}

TEST_F(PhysicsContacts, TriggerReportsEnterStayExitAndNeedsABody) {
    GameObject& zone = StaticBox("zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    zone.AddComponent<ContactRecorder>(&log);
    // A static collider inside a static trigger: nothing to report.
    StaticBox("rock", {0.5f, 0.6f, 0.6f}, glm::vec3(0.5f));  // above the ball's path
    GameObject& ball = engine.CreateObject("ball");
    ball.transform().SetPosition({-5.0f, 0.0f, 0.0f});
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    ball.AddComponent<SphereCollider>(0.25f);
    ball.AddComponent<ContactRecorder>(&log);
    rb.SetVelocity({5.0f, 0.0f, 0.0f});  // through the zone in about 0.5 s

    Steps(100);
    EXPECT_EQ(Count("ball trigger-enter zone"), 1);
    EXPECT_EQ(Count("zone trigger-enter ball"), 1);
    EXPECT_EQ(Count("ball trigger-exit zone"), 1);
    EXPECT_EQ(Count("zone trigger-exit ball"), 1);
    EXPECT_GE(Count("zone trigger-stay ball"), 10);
    EXPECT_EQ(Count("zone trigger-enter rock"), 0);
    EXPECT_EQ(Count("ball enter zone"), 0);  // a trigger does not collide
    EXPECT_GT(ball.transform().position().x, 3.0f);

    // A kinematic body moved through it by code triggers too.
    log.clear();
    GameObject& mover = engine.CreateObject("mover");
    mover.transform().SetPosition({0.0f, 5.0f, 0.0f});
    mover.AddComponent<Rigidbody>().SetKinematic(true);
    mover.AddComponent<SphereCollider>(0.25f);
    Steps(2);
    mover.transform().SetPosition({0.0f, 0.0f, 0.0f});
    Steps(2);
    mover.transform().SetPosition({0.0f, 5.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(Count("zone trigger-enter mover"), 1);
    EXPECT_EQ(Count("zone trigger-exit mover"), 1);
}

// A sphere and a box in a trigger pair touch exactly while the sphere reaches the box (its
// corners and edges rounded by Bullet's margin of 4 cm, which decides nothing at these gaps),
// whichever of the two is the trigger and whichever Bullet sees first; deep overlaps count,
// the sphere's centre inside the box too. The box rides on a kinematic body, the sphere is
// static; 5 cm either side of touching.
TEST_F(PhysicsContacts, SphereAndBoxTriggerTouchWhileTheyOverlap) {
    const float root2 = std::sqrt(2.0f), root3 = std::sqrt(3.0f);
    struct Case {
        const char* name;
        glm::vec3 boxCenter;
        float boxSize;     // edge of the cube, metres
        float boxYaw;      // degrees about the vertical
        bool boxIsTrigger; // otherwise the sphere is
        bool sphereFirst;  // made (and so paired) before the box
        bool touches;
    };
    // The sphere: radius 1 at the origin. The unit cube's nearest feature at 1 + gap from it.
    auto along = [](glm::vec3 dir, float distance) { return glm::normalize(dir) * distance; };
    const std::vector<Case> cases = {
        {"face, apart", {1.55f, 0.0f, 0.0f}, 1.0f, 0.0f, false, true, false},
        {"face, in", {1.45f, 0.0f, 0.0f}, 1.0f, 0.0f, false, true, true},
        {"face, in, box first", {1.45f, 0.0f, 0.0f}, 1.0f, 0.0f, false, false, true},
        {"face, apart, box first", {1.55f, 0.0f, 0.0f}, 1.0f, 0.0f, false, false, false},
        {"face, in, box is the trigger", {0.0f, -1.45f, 0.0f}, 1.0f, 0.0f, true, true, true},
        {"face, apart, box is the trigger, box first", {0.0f, -1.55f, 0.0f}, 1.0f, 0.0f, true, false, false},
        {"edge, apart", along({1, 1, 0}, 1.05f + 0.5f * root2), 1.0f, 0.0f, false, true, false},
        {"edge, in", along({1, 1, 0}, 0.95f + 0.5f * root2), 1.0f, 0.0f, false, false, true},
        {"corner, apart", along({1, 1, 1}, 1.05f + 0.5f * root3), 1.0f, 0.0f, false, true, false},
        {"corner, in", along({1, 1, 1}, 0.95f + 0.5f * root3), 1.0f, 0.0f, true, false, true},
        {"turned edge, apart", {1.05f + 0.5f * root2, 0.0f, 0.0f}, 1.0f, 45.0f, false, false, false},
        {"turned edge, in", {0.95f + 0.5f * root2, 0.0f, 0.0f}, 1.0f, 45.0f, false, true, true},
        {"small box deep inside", {0.5f, 0.2f, 0.0f}, 0.2f, 30.0f, false, true, true},
        {"sphere centre inside the box", {0.2f, 0.0f, 0.1f}, 3.0f, 10.0f, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Clear();
        log.clear();
        auto makeSphere = [&] {
            GameObject& zone = engine.CreateObject("sphere");
            zone.AddComponent<SphereCollider>(1.0f).SetTrigger(!c.boxIsTrigger);
            zone.AddComponent<ContactRecorder>(&log);
        };
        if (c.sphereFirst) makeSphere();
        GameObject& box = engine.CreateObject("box");
        box.transform().SetPosition(c.boxCenter + glm::vec3(0.0f, 20.0f, 0.0f));  // away to start
        box.transform().SetRotation(glm::angleAxis(glm::radians(c.boxYaw), glm::vec3(0, 1, 0)));
        box.AddComponent<Rigidbody>().SetKinematic(true);
        box.AddComponent<BoxCollider>(glm::vec3(c.boxSize)).SetTrigger(c.boxIsTrigger);
        if (!c.sphereFirst) makeSphere();
        Steps(2);
        box.transform().SetPosition(c.boxCenter);
        Steps(2);
        EXPECT_EQ(Count("sphere trigger-enter box"), c.touches ? 1 : 0);
        box.transform().SetPosition(c.boxCenter + glm::vec3(0.0f, 20.0f, 0.0f));
        Steps(2);
        EXPECT_EQ(Count("sphere trigger-exit box"), c.touches ? 1 : 0);
    }
}

// A collider that goes away while touching ends the touch once, reported to each side that is
// still there to hear it, for solid contacts and triggers alike.
TEST_F(PhysicsContacts, EndIsReportedOnceWhenAColliderGoesMidContact) {
    struct Case {
        const char* name;
        bool trigger;
        std::function<void(Engine&, GameObject& box)> leave;
        bool canReturn;  // the box's collider can be switched back on
        bool deferred;   // the engine removes it at the end of the frame
        int selfExit;    // ends heard by the box's own object
    };
    // selfExit: the box's own object is still there to hear the end (its collider alone went).
    const std::vector<Case> cases = {
        {"disable collider", false, [](Engine&, GameObject& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }, true, false, 1},
        {"deactivate object", false, [](Engine&, GameObject& b) { b.SetActive(false); }, true, false, 0},
        {"destroy collider", false, [](Engine& e, GameObject& b) { e.Destroy(*b.GetComponent<BoxCollider>()); }, false, false, 1},
        {"destroy object", false, [](Engine& e, GameObject& b) { e.Destroy(b); }, false, true, 0},
        {"destroy object now", false, [](Engine& e, GameObject& b) { e.DestroyImmediate(b); }, false, false, 0},
        {"trigger: disable collider", true,
         [](Engine&, GameObject& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }, true, false, 1},
        {"trigger: destroy collider", true,
         [](Engine& e, GameObject& b) { e.Destroy(*b.GetComponent<BoxCollider>()); }, false, false, 1},
        {"trigger: destroy object", true, [](Engine& e, GameObject& b) { e.Destroy(b); }, false, true, 0},
        {"trigger: destroy object now", true, [](Engine& e, GameObject& b) { e.DestroyImmediate(b); }, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Clear();
        log.clear();
        GameObject& ground = StaticBox("ground");
        ground.GetComponent<BoxCollider>()->SetTrigger(c.trigger);
        ground.AddComponent<ContactRecorder>(&log);
        StaticBox("floor", {0.0f, -1.5f, 0.0f});  // holds the box when the ground is a trigger
        GameObject& box = DynamicBox("box", {0.0f, 0.5f, 0.0f});
        box.AddComponent<ContactRecorder>(&log);
        const std::string enter = c.trigger ? "ground trigger-enter box" : "ground enter box";
        const std::string exit = c.trigger ? "ground trigger-exit box" : "ground exit box";
        const std::string selfEnter = c.trigger ? "box trigger-enter ground" : "box enter ground";
        const std::string selfExit = c.trigger ? "box trigger-exit ground" : "box exit ground";
        Steps(10);
        ASSERT_EQ(Count(enter), 1);
        ASSERT_EQ(Count(selfEnter), 1);

        c.leave(engine, box);
        if (c.deferred) Steps(1);
        EXPECT_EQ(Count(exit), 1) << "reported when the collider goes";
        EXPECT_EQ(Count(selfExit), c.selfExit);
        Steps(20);
        EXPECT_EQ(Count(exit), 1);
        EXPECT_EQ(Count(enter), 1);
        EXPECT_EQ(Count(selfExit), c.selfExit);
        if (!c.canReturn) continue;
        box.SetActive(true);
        box.GetComponent<BoxCollider>()->SetEnabled(true);
        Steps(5);
        EXPECT_EQ(Count(enter), 2) << "a returning collider begins again";
        EXPECT_EQ(Count(exit), 1);
    }
}

// A handler that removes the other collider while the Enter is going out: the other side
// then hears neither the Enter nor an Exit.
class Remover : public Cloneable<Remover> {
public:
    void OnCollisionEnter(const Collision& c) override {
        if (Collider* other = c.collider.Get()) other->SetEnabled(false);
    }
};

TEST_F(PhysicsContacts, HandlerRemovingTheOtherColliderKeepsReportsBalanced) {
    GameObject& ground = StaticBox("ground");
    ground.AddComponent<ContactRecorder>(&log);
    GameObject& box = DynamicBox("box", {0.0f, 1.0f, 0.0f});
    box.AddComponent<Remover>();
    box.AddComponent<ContactRecorder>(&log);
    ground.AddComponent<Remover>();
    Steps(60);
    // Whichever side heard the Enter first removed the other; everyone who heard an Enter
    // heard exactly one Exit, and nobody heard an Exit without an Enter.
    EXPECT_EQ(Count("ground enter box") + Count("box enter ground"), 1);
    EXPECT_EQ(Count("ground exit box"), Count("ground enter box"));
    EXPECT_EQ(Count("box exit ground"), Count("box enter ground"));
}

// The Exit a handler causes goes out while the Enter is still on its way: to the rest of the
// handler's object and to the body's object above it. Each delivery keeps its own list of who
// hears it, so the part's recorder, after the handler, still hears the Enter.
TEST_F(PhysicsContacts, ReportsCausedInsideAReportReachTheirOwnListeners) {
    GameObject& box = engine.CreateObject("box");
    box.transform().SetPosition({0.0f, 1.0f, 0.0f});
    box.AddComponent<Rigidbody>();
    box.AddComponent<ContactRecorder>(&log);
    std::vector<std::string> more;  // more listeners above than on the part
    for (int i = 0; i < 4; ++i) box.AddComponent<ContactRecorder>(&more);
    GameObject& part = engine.CreateObject("part", &box);
    part.AddComponent<BoxCollider>(glm::vec3(1.0f));
    part.AddComponent<Remover>();
    part.AddComponent<ContactRecorder>(&log);
    GameObject& ground = StaticBox("ground");
    ground.AddComponent<ContactRecorder>(&log);
    Steps(60);
    const std::vector<std::string> expected = {"part exit ground", "box exit ground", "part enter ground",
                                               "box enter ground"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(more.size(), 8u);
}

TEST_F(PhysicsContacts, ChangingLayerEndsContactsAndFiltersNewOnes) {
    const int enemy = Layers::NameToLayer("Enemy");
    const int dead = Layers::NameToLayer("EnemyDead");
    Layers::SetCollision(dead, Layers::kDefault, false);
    GameObject& ground = StaticBox("ground");
    ground.AddComponent<ContactRecorder>(&log);
    GameObject& creature = DynamicBox("creature", {0.0f, 0.6f, 0.0f});
    creature.SetLayer(enemy);
    creature.AddComponent<ContactRecorder>(&log);
    Steps(150);  // resting and asleep
    ASSERT_EQ(Count("creature enter ground"), 1);
    ASSERT_TRUE(creature.GetComponent<Rigidbody>()->IsSleeping());

    creature.SetLayer(dead);
    Steps(1);
    EXPECT_EQ(Count("creature exit ground"), 1);
    EXPECT_EQ(Count("ground exit creature"), 1);
    Steps(30);
    EXPECT_LT(creature.transform().position().y, -0.5f) << "falls through what it no longer meets";

    // A body already on the non-colliding layer never touches; switching back makes it land.
    GameObject& other = DynamicBox("other", {5.0f, 3.0f, 0.0f});
    other.SetLayer(dead);
    other.AddComponent<ContactRecorder>(&log);
    Steps(10);
    other.SetLayer(enemy);
    other.transform().SetPosition({5.0f, 3.0f, 0.0f});
    Steps(100);
    EXPECT_EQ(Count("other enter ground"), 1);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.05f);
}

// The matrix applies per shape inside one body too.
TEST_F(PhysicsContacts, ShapesOfOneBodyAreFilteredByTheirOwnLayers) {
    const int effects = Layers::NameToLayer("Effects");
    Layers::SetCollision(effects, Layers::kDefault, false);
    GameObject& ground = StaticBox("ground");
    ground.AddComponent<ContactRecorder>(&log);
    GameObject& body = engine.CreateObject("body");
    body.transform().SetPosition({0.0f, 2.0f, 0.0f});
    body.AddComponent<Rigidbody>();
    body.AddComponent<BoxCollider>(glm::vec3(1.0f));
    GameObject& ghost = engine.CreateObject("ghost", &body);
    ghost.SetLayer(effects);
    ghost.transform().SetLocalPosition({0.0f, -1.0f, 0.0f});  // hangs below the body's box
    ghost.AddComponent<BoxCollider>(glm::vec3(1.0f));
    Steps(100);
    EXPECT_EQ(Count("ground enter ghost"), 0);
    EXPECT_EQ(Count("ground enter body"), 1);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f) << "the ghost shape sank into the ground";
}

}  // namespace
