/*
 * Checks how a Rigidbody behaves in the running simulation: constraints, force modes, drag, sleep,
 * kinematic motion, poses, and adding, removing or copying bodies. Each test builds a small scene
 * with the fixture's helpers, lets a number of fixed steps pass and then reads back transforms and
 * velocities. A step lasts 0.02 s, which the expected speeds and distances are worked out from.
 * Tests that loop over cases clear the engine before each one, so no body of an earlier case is
 * left to collide with.
 */
#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PhysicsBody : public PhysicsTest {};

// The angle in degrees of the turn that leads from one rotation to the other. The absolute value
// is needed because q and -q are the same rotation, and the minimum because rounding can push the
// dot product of two unit quaternions just over 1, where acos gives NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// Pushes and twists its body every physics step.
class Shover : public Cloneable<Shover> {
public:
    // Pushes again in every step, since a force acts for one step only. The object must have a
    // Rigidbody, as the pointer is used unchecked.
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        rb->AddForce({40.0f, 40.0f, 40.0f});
        rb->AddTorque({3.0f, 4.0f, 5.0f});
    }
};

// Pushes and twists along all three axes at once, so in each case the free axes must move while
// the frozen ones hold.
TEST_F(PhysicsBody, FrozenAxesStayFrozenUnderForces) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* name;
        C constraints;
    };
    const std::vector<Case> cases = {
        {"none", C::None},
        {"position x", C::FreezePositionX},
        {"position y", C::FreezePositionY},
        {"position z", C::FreezePositionZ},
        {"rotation x", C::FreezeRotationX},
        {"rotation y", C::FreezeRotationY},
        {"rotation z", C::FreezeRotationZ},
        {"upright", C::FreezeRotation},
        {"sinking", C::FreezeRotation | C::FreezePositionX | C::FreezePositionZ},
        {"high flight", C::FreezeRotation | C::FreezePositionY},
        {"position", C::FreezePosition},
        {"frozen", C::FreezeAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Clear();
        GameObject& o = DynamicBox("box", {0.0f, 50.0f, 0.0f}, {1.0f, 2.0f, 3.0f});
        // Starts the box turned about a slanting axis, so its own axes do not line up with the
        // world axes that position and spin are checked on.
        const glm::quat start = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3)));
        o.transform().SetRotation(start);
        auto& rb = *o.GetComponent<Rigidbody>();
        rb.SetConstraints(c.constraints);
        o.AddComponent<Shover>();
        // Fifty steps are one second. A steady 40 N on a box of 1 kg covers about 20 m along x in
        // that time, far beyond the 0.5 m asked of a free axis.
        Steps(50);

        const glm::vec3 moved = o.transform().position() - glm::vec3(0.0f, 50.0f, 0.0f);
        const glm::vec3 spin = rb.angularVelocity();
        const C position[3] = {C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ};
        const C rotation[3] = {C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ};
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            if (HasAll(c.constraints, position[axis])) {
                EXPECT_NEAR(moved[axis], 0.0f, 1e-4f);
            } else {
                EXPECT_GT(std::abs(moved[axis]), 0.5f);
            }
            if (HasAll(c.constraints, rotation[axis])) {
                // A frozen spin must be exactly zero, with no tolerance: a small remainder would
                // add up to a visible turn over many steps.
                EXPECT_EQ(spin[axis], 0.0f);
            } else {
                EXPECT_GT(std::abs(spin[axis]), 0.01f);
            }
        }
        // The box is expected to keep its rotation only when all three rotation axes are frozen.
        // With one frozen, the other two still turn it, so it falls in the second branch.
        const float turned = AngleBetween(o.transform().rotation(), start);
        if (HasAll(c.constraints, C::FreezeRotation)) EXPECT_LT(turned, 0.01f);
        else EXPECT_GT(turned, 1.0f);
    }
}

// Frozen in place but free to turn: it still meets static colliders instead of turning
// through them.
TEST_F(PhysicsBody, PinnedBodyTurnsAgainstStaticColliders) {
    StaticBox("post", {1.5f, 0.0f, 0.0f}, {0.5f, 1.2f, 0.5f});  // top at 0.6, under the plank's right end
    // The plank's underside is at 0.9, so it clears the post by 0.3 m. Turning about its centre,
    // it meets the post's outer top edge, 1.75 m out, at a tilt of roughly 10 degrees, which lies
    // within the 5 to 25 checked at the end.
    GameObject& plank = DynamicBox("plank", {0.0f, 1.0f, 0.0f}, {4.0f, 0.2f, 0.5f});
    auto& rb = *plank.GetComponent<Rigidbody>();
    rb.SetConstraints(RigidbodyConstraints::FreezePosition);
    // The torque is added before each single step because it does not last beyond one; a single
    // call followed by 100 steps would give just a short twist.
    for (int i = 0; i < 100; ++i) {
        rb.AddTorque({0.0f, 0.0f, -2.0f});  // right end down
        Steps(1);
    }
    EXPECT_NEAR(glm::length(plank.transform().position() - glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-3f);
    const float tilt = AngleBetween(plank.transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_GT(tilt, 5.0f) << "it turned";
    EXPECT_LT(tilt, 25.0f) << "it stopped on the post";
}

TEST_F(PhysicsBody, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float amount;
        float expectedChange;  // m/s after one step, for 2 kg
    };
    // With 2 kg and 0.02 s, the same amount of 10 gives four different changes: 0.1, 0.2, 5 and 10
    // m/s. Mixing up two modes, or leaving out the mass or the step time, therefore shows.
    const std::vector<Case> cases = {
        {ForceMode::Force, 10.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        engine.Clear();
        GameObject& o = DynamicBox("box", {0.0f, 10.0f, 0.0f});
        auto& rb = *o.GetComponent<Rigidbody>();
        rb.SetMass(2.0f);
        rb.SetUseGravity(false);
        // One step passes first, so the push meets a body that is already being simulated.
        Steps(1);
        rb.AddForce({c.amount, 0.0f, 0.0f}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedChange, 1e-4f);
        Steps(1);  // a force lasts one step; an impulse is not repeated
        EXPECT_NEAR(rb.velocity().x, c.expectedChange, 1e-4f);
    }
}

TEST_F(PhysicsBody, DragScalesVelocityEachStep) {
    GameObject& o = DynamicBox("box", {0.0f, 10.0f, 0.0f});
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetDrag(1.5f);
    rb.SetMass(-1.0f);  // refused, mass stays 1
    EXPECT_EQ(rb.mass(), 1.0f);
    rb.SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(25);
    // Each step divides the speed by 1 + 1.5 * 0.02 = 1.03, so 25 steps bring 10 m/s down to about
    // 4.78. Multiplying by 1 - 0.03 instead would give about 4.67, well outside the tolerance.
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f / (1.0f + 1.5f * 0.02f), 25.0f), 1e-3f);
}

TEST_F(PhysicsBody, SleepingBodyWakesWhenPushed) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, Rigidbody&)> push;
    };
    const std::vector<Case> cases = {
        {"force", [](GameObject&, Rigidbody& rb) { rb.AddForce({0.0f, 500.0f, 0.0f}); }},
        {"impulse", [](GameObject&, Rigidbody& rb) { rb.AddForce({0.0f, 5.0f, 0.0f}, ForceMode::Impulse); }},
        {"relative force", [](GameObject&, Rigidbody& rb) { rb.AddRelativeForce({0.0f, 500.0f, 0.0f}); }},
        {"velocity", [](GameObject&, Rigidbody& rb) { rb.SetVelocity({0.0f, 5.0f, 0.0f}); }},
        {"wake up", [](GameObject&, Rigidbody& rb) { rb.WakeUp(); }},
        {"moved by code", [](GameObject& o, Rigidbody&) { o.transform().SetPosition({0.0f, 3.0f, 0.0f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Clear();
        StaticBox("ground");
        GameObject& o = DynamicBox("box", {0.0f, 0.5f, 0.0f});
        auto& rb = *o.GetComponent<Rigidbody>();
        Steps(5);
        // Puts the body to sleep by hand instead of waiting for it to come to rest. The steps that
        // follow show that it stays asleep on the ground until it is pushed.
        rb.Sleep();
        Steps(5);
        ASSERT_TRUE(rb.IsSleeping());
        const float restingY = o.transform().position().y;
        c.push(o, rb);
        Steps(2);
        EXPECT_FALSE(rb.IsSleeping());
        // WakeUp gives the body no speed, so it has no reason to rise; every other push must also
        // lift it.
        if (std::string(c.name) != "wake up") {
            EXPECT_GT(o.transform().position().y, restingY + 0.01f);
        }
    }
}

TEST_F(PhysicsBody, KinematicBodyMovedByItsTransformPushesDynamicBodies) {
    StaticBox("ground");
    GameObject& pusher = engine.CreateObject("pusher");
    pusher.transform().SetPosition({-3.0f, 0.5f, 0.0f});
    auto& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    pusher.AddComponent<BoxCollider>(glm::vec3(1.0f));
    GameObject& crate = DynamicBox("crate", {0.0f, 0.5f, 0.0f});
    Steps(5);
    kinematic.SetVelocity({-50.0f, 0.0f, 0.0f});  // does nothing to a kinematic body
    kinematic.AddForce({-5000.0f, 0.0f, 0.0f});
    // The pusher's front starts at -2.5 and the crate's near face at -0.5, so the 2 m gap closes
    // after 40 steps of 0.05 m. The other 60 steps push the crate.
    for (int i = 1; i <= 100; ++i) {
        pusher.transform().SetPosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0.0f});  // 2.5 m/s
        Steps(1);
        ASSERT_FLOAT_EQ(pusher.transform().position().x, -3.0f + 0.05f * static_cast<float>(i))
            << "the simulation never moves a kinematic body";
    }
    // The pusher's front is at 2.5; the crate was shoved ahead of it.
    EXPECT_GT(crate.transform().position().x, 2.5f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.1f);
}

// A kinematic body moved by code has the speed of that move: a crate resting on a platform is
// carried along by friction, not left behind while the platform slides out from under it.
TEST_F(PhysicsBody, CrateRidesAKinematicPlatformMovedByCode) {
    GameObject& platform = engine.CreateObject("platform");
    platform.transform().SetPosition({0.0f, 0.0f, 0.0f});
    platform.AddComponent<Rigidbody>().SetKinematic(true);
    platform.AddComponent<BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
    GameObject& crate = DynamicBox("crate", {0.0f, 1.0f, 0.0f});
    // The platform's top is at 0.5, so the 1 m crate rests with its centre at 1. Its start is read
    // after this, so that settling does not count as being carried.
    Steps(25);  // settled on top
    const float startX = crate.transform().position().x;
    for (int i = 1; i <= 100; ++i) {
        platform.transform().SetPosition({0.02f * static_cast<float>(i), 0.0f, 0.0f});  // 1 m/s
        Steps(1);
    }
    // Two metres under it; friction keeps the crate within a few centimetres of that.
    EXPECT_NEAR(crate.transform().position().x - startX, 2.0f, 0.1f);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsBody, PosesSynchroniseBothWays) {
    StaticBox("ground");
    // The shape sits 1 m above the object's origin: the object's pose is what is written back.
    GameObject& o = engine.CreateObject("raised");
    o.transform().SetPosition({0.0f, 4.0f, 0.0f});
    o.AddComponent<Rigidbody>();
    o.AddComponent<BoxCollider>(glm::vec3(1.0f)).SetCenter({0.0f, 1.0f, 0.0f});
    Steps(100);
    // The shape rests with its centre at 0.5, half its height above the ground, and the origin
    // lies 1 m below that, at -0.5.
    EXPECT_NEAR(o.transform().position().y, -0.5f, 0.05f);
    EXPECT_LT(AngleBetween(o.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.5f);

    // Moved by code: the simulation carries on from there.
    o.transform().SetPositionAndRotation({10.0f, 5.0f, 0.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // After a single step the body may have dropped only a little from its new height. A
    // simulation still holding the old pose would put it back near x = 0.
    Steps(1);
    EXPECT_NEAR(o.transform().position().x, 10.0f, 1e-3f);
    EXPECT_GT(o.transform().position().y, 4.9f);
    Steps(100);
    EXPECT_NEAR(o.transform().position().x, 10.0f, 0.05f);
    EXPECT_NEAR(o.transform().position().y, -0.5f, 0.05f);
    EXPECT_LT(AngleBetween(o.transform().rotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))), 0.5f);
}

TEST_F(PhysicsBody, RemovingTheBodyLeavesItsCollidersStatic) {
    GameObject& shelf = DynamicBox("shelf", {0.0f, 5.0f, 0.0f}, {4.0f, 0.5f, 4.0f});
    auto& shelfCollider = *shelf.GetComponent<BoxCollider>();
    Steps(10);  // falling
    engine.Destroy(*shelf.GetComponent<Rigidbody>());
    // The height is read after a step without the body, so it is the place where the shelf has to
    // stay from now on.
    Steps(1);
    const float stoppedAt = shelf.transform().position().y;
    EXPECT_EQ(shelfCollider.attachedRigidbody(), nullptr);
    GameObject& crate = DynamicBox("crate", {0.0f, stoppedAt + 3.0f, 0.0f});
    Steps(100);
    EXPECT_FLOAT_EQ(shelf.transform().position().y, stoppedAt);
    // Half the shelf's thickness, 0.25, plus half the crate's height, 0.5, above the shelf's
    // centre.
    EXPECT_NEAR(crate.transform().position().y, stoppedAt + 0.25f + 0.5f, 0.05f) << "lands on the static shelf";

    // And a body added later takes the collider back.
    auto& again = shelf.AddComponent<Rigidbody>();
    Steps(20);
    EXPECT_EQ(shelfCollider.attachedRigidbody(), &again);
    EXPECT_LT(shelf.transform().position().y, stoppedAt - 0.5f);
}

// Frozen on every axis: held in place (gravity, forces and landings do not move it), moved by
// code, reporting contacts, and a body again once unfrozen.
TEST_F(PhysicsBody, FrozenBodyIsHeldButMovesByCodeAndUnfreezes) {
    // The held box is 1 m high, so its top is at 5.5 and the crate comes to rest with its centre
    // at 6.
    GameObject& held = DynamicBox("held", {0.0f, 5.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
    auto& rb = *held.GetComponent<Rigidbody>();
    rb.SetConstraints(RigidbodyConstraints::FreezeAll);
    held.AddComponent<ContactRecorder>(&log);
    GameObject& crate = DynamicBox("crate", {0.0f, 7.0f, 0.0f});
    rb.AddForce({0.0f, 1000.0f, 0.0f}, ForceMode::Impulse);
    // Three seconds give the crate time to fall, settle and go to sleep by itself. The exact
    // comparison that follows allows the held box no drift at all, despite the impulse and the
    // landing.
    Steps(150);
    EXPECT_EQ(held.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_NEAR(crate.transform().position().y, 6.0f, 0.05f) << "landed on the held box";
    EXPECT_EQ(Count("held enter crate"), 1);
    EXPECT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());

    held.transform().SetPosition({5.0f, 5.0f, 0.0f});  // pulled away from under the crate
    // The crate was asleep when its support left. It must be woken by that, or it would go on
    // hanging in the air at 6.
    Steps(30);
    EXPECT_EQ(held.transform().position(), glm::vec3(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(Count("held exit crate"), 1);
    EXPECT_LT(crate.transform().position().y, 5.5f) << "the crate falls";

    // Replaces the earlier constraints instead of adding to them, so the position is free again
    // and the box falls.
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(30);
    EXPECT_LT(held.transform().position().y, 4.0f);
}

TEST_F(PhysicsBody, CopiesOfATemplateSimulateWithItsSettings) {
    GameObject& original = DynamicBox("original", {0.0f, 10.0f, 0.0f});
    original.GetComponent<Rigidbody>()->SetUseGravity(false);
    original.GetComponent<Rigidbody>()->SetMass(3.0f);
    // The copy is made from an inactive object and has to be switched on itself, while the
    // original stays out of the simulation.
    original.SetActive(false);
    GameObject& copy = engine.Instantiate(original);
    copy.SetActive(true);
    Steps(1);
    auto& rb = *copy.GetComponent<Rigidbody>();
    EXPECT_EQ(rb.mass(), 3.0f);
    rb.AddForce({3.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    Steps(10);
    // An impulse of 3 on 3 kg gives 1 m/s, and ten steps of 0.02 s make 0.2 m. With the default
    // mass of 1 the copy would go three times as far, and without the copied gravity setting it
    // would lose height.
    EXPECT_NEAR(copy.transform().position().x, 10 * 0.02f, 1e-3f);
    EXPECT_NEAR(copy.transform().position().y, 10.0f, 1e-4f);
    EXPECT_EQ(original.transform().position().x, 0.0f);
}

// Changes the settings of both components on the original, then reads them back from the copy
// before it has been simulated, so the values can come only from the copying.
TEST_F(PhysicsBody, CopiesTakeEveryBodyAndColliderSettingAndStartUnsimulated) {
    GameObject& original = DynamicBox("original", {0.0f, 10.0f, 0.0f});
    auto& rb = *original.GetComponent<Rigidbody>();
    rb.SetMass(3.0f);
    rb.SetDrag(0.5f);
    rb.SetAngularDrag(0.7f);
    rb.SetUseGravity(false);
    rb.SetKinematic(true);
    rb.SetContinuousCollision(true);
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto& box = *original.GetComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetCenter({0.0f, 0.5f, 0.0f});
    box.SetSize({2.0f, 3.0f, 4.0f});
    Steps(2);  // the template is simulated: it has a body of its own

    original.SetActive(false);
    GameObject& copy = engine.Instantiate(original);
    const auto& c = *copy.GetComponent<Rigidbody>();
    EXPECT_EQ(c.mass(), 3.0f);
    EXPECT_EQ(c.drag(), 0.5f);
    EXPECT_EQ(c.angularDrag(), 0.7f);
    EXPECT_FALSE(c.useGravity());
    EXPECT_TRUE(c.isKinematic());
    EXPECT_TRUE(c.continuousCollision());
    EXPECT_EQ(c.constraints(), RigidbodyConstraints::FreezeRotation);
    const auto& cb = *copy.GetComponent<BoxCollider>();
    EXPECT_TRUE(cb.isTrigger());
    EXPECT_EQ(cb.center(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(cb.size(), glm::vec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(cb.attachedRigidbody(), nullptr) << "not simulated while its object is inactive";
    copy.SetActive(true);
    Steps(1);
    // Compares addresses: the original's body has the same settings, so comparing values could not
    // tell the two apart.
    EXPECT_EQ(cb.attachedRigidbody(), &c) << "its own body, not the template's";
}

}  // namespace
