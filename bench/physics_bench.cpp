// One physics step through the engine's layer (components, PhysicsWorld) next to raw Bullet
// stepping the same bodies with the same world settings, on a 512 × 512 heightfield: 40 bodies
// on the move (driven by velocity every step, as creatures are) and 0 or 200 frozen, sleeping
// ones. Also 1,000 sphere overlaps and 1,000 ray casts, both ways. The bodies are on the
// "Enemy" layer and the overlaps look for that layer only, as the game's area searches do.

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

namespace {

// With 2 m between samples the field spans 511 × 2 = 1,022 m a side, so its middle is at 511,
// close to the (512, 512) the movers circle around.
constexpr int kGrid = 512;           // samples per side
constexpr float kCell = 2.0f;        // metres between samples
constexpr int kMovers = 40;
constexpr float kStep = 0.02f;       // seconds
// At 0.02 s a step this is 3 s of simulated time.
constexpr int kSettleSteps = 150;    // before measuring: everything lands, the frozen ones sleep
constexpr int kQueries = 1000;
constexpr int kEnemyLayer = 8;       // "Enemy"
constexpr int kEnemyGroup = 64;      // raw Bullet's filter group for the bodies (a free bit)

// Stays within ±3 m and repeats about every 126 m along x, so it is smooth at a 2 m spacing. The
// bodies and query points take their heights from it too, so changing it moves them along with the
// ground.
float HeightAt(float x, float z) { return 3.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f); }

// Row by row along z: the sample at (x, z) is at z * kGrid + x. The vector must outlive the
// scenes, since Bullet's heightfield shape keeps the pointer it is given and copies nothing; a
// static built on first use does that.
const std::vector<float>& Heights() {
    static const std::vector<float> heights = [] {
        std::vector<float> h;
        h.reserve(static_cast<std::size_t>(kGrid) * kGrid);
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x) h.push_back(HeightAt(static_cast<float>(x) * kCell, static_cast<float>(z) * kCell));
        return h;
    }();
    return heights;
}

// Where things stand: movers in a ring near the middle, the frozen ones on a grid well away
// from them (so that what they cost is their being there, not collisions).
glm::vec3 MoverStart(int i) {
    // Neighbours start about 4.7 m apart (2 × 30 × sin(π/40)), so the one-metre boxes do not touch
    // at first.
    const float a = 6.2831853f * static_cast<float>(i) / kMovers;
    const float x = 512.0f + 30.0f * std::cos(a), z = 512.0f + 30.0f * std::sin(a);
    return {x, HeightAt(x, z) + 2.0f, z};
}
glm::vec3 FrozenSpot(int i) {
    // Twenty to a row, 6 m apart: body 45 is in column 5 of row 2, at x = 130, z = 112. 200 bodies
    // reach x = 214 and z = 154, far from the ring, which begins at 482. The half metre is the
    // box's half height, so it rests on the ground without a fall.
    const float x = 100.0f + 6.0f * static_cast<float>(i % 20), z = 100.0f + 6.0f * static_cast<float>(i / 20);
    return {x, HeightAt(x, z) + 0.5f, z};
}
// The velocity a mover gets on step `step`: circling, keeping its fall.
glm::vec3 MoverVelocity(int i, int step, float vy) {
    // The heading turns 0.01 rad a step, which is 0.5 rad/s; at 4 m/s that is a circle of 8 m
    // radius, closed after about 628 steps. `vy` is passed through so that gravity and ground
    // contacts still decide the vertical motion.
    const float a = 6.2831853f * static_cast<float>(i) / kMovers + 0.01f * static_cast<float>(step);
    return {4.0f * std::cos(a), vy, 4.0f * std::sin(a)};
}

struct QueryPoints {
    std::vector<glm::vec3> points;
    QueryPoints() {
        // The fixed seed gives the engine and raw Bullet the same points, so their times and hit
        // counts can be compared. The square from 400 to 624 surrounds the ring of movers and
        // leaves the frozen grid out: those bodies are there as a load on the world, not as
        // something to find.
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> across(400.0f, 624.0f);
        for (int i = 0; i < kQueries; ++i) {
            const float x = across(random), z = across(random);
            points.emplace_back(x, HeightAt(x, z) + 1.0f, z);
        }
    }
};
const QueryPoints& Points() {
    static const QueryPoints points;
    return points;
}

// --- through the engine -------------------------------------------------------------------

struct OurScene {
    // The engine is built on the clock and `world` refers into the engine, so these three members
    // must keep this order.
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    std::vector<engine::Rigidbody*> movers;
    // Runs on from the settling steps into the measured ones, so the movers' heading does not jump
    // when timing starts.
    int step = 0;

    // `frozen` still bodies, frozen on every axis, or only put to sleep with `freeze` false.
    explicit OurScene(int frozen, bool freeze = true) {
        engine::GameObject& terrain = engine.CreateObject("terrain");
        terrain.AddComponent<engine::TerrainCollider>(kGrid, kGrid, Heights(), kCell);
        for (int i = 0; i < kMovers; ++i) {
            engine::GameObject& o = engine.CreateObject("mover");
            o.SetLayer(kEnemyLayer);
            o.transform().SetPosition(MoverStart(i));
            movers.push_back(&o.AddComponent<engine::Rigidbody>());
            o.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
        }
        std::vector<engine::Rigidbody*> still;
        for (int i = 0; i < frozen; ++i) {
            engine::GameObject& o = engine.CreateObject("frozen");
            o.SetLayer(kEnemyLayer);
            o.transform().SetPosition(FrozenSpot(i));
            auto& rb = o.AddComponent<engine::Rigidbody>();
            if (freeze) rb.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
            o.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
            still.push_back(&rb);
        }
        // The still bodies are sent to sleep only after they have had time to land, which matters
        // for those that are not frozen. The extra step afterwards keeps the first step with them
        // asleep out of the timing.
        for (int i = 0; i < kSettleSteps; ++i) Step();
        for (engine::Rigidbody* rb : still) rb->Sleep();
        Step();
    }
    void Drive() {
        for (int i = 0; i < kMovers; ++i) movers[i]->SetVelocity(MoverVelocity(i, step, movers[i]->velocity().y));
    }
    // Velocities are set before the world advances, and `step` is raised last, so the first step
    // uses heading 0. RawScene::Step keeps the same order.
    void Step() {
        Drive();
        world.FixedStep(engine, kStep);
        ++step;
    }
};

// Drives its body from FixedUpdate, as game components do.
class Mover : public engine::Cloneable<Mover> {
public:
    explicit Mover(int index) : index_(index) {}
    void FixedUpdate() override {
        // Looked up on every call, so the cost of finding the component is part of the frame time
        // measured by BM_EngineFrameOurs.
        auto* rb = GetComponent<engine::Rigidbody>();
        rb->SetVelocity(MoverVelocity(index_, step_++, rb->velocity().y));
    }

private:
    int index_;
    int step_ = 0;
};

// --- raw Bullet ---------------------------------------------------------------------------

struct RawScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btHeightfieldTerrainShape terrainShape;
    btCollisionObject terrain;
    // Half extents: a cube one metre on a side. All the bodies share this one shape.
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    // Held by pointer because each body keeps the address of its motion state, and `movers` the
    // addresses of bodies; both must stay put while the vectors grow.
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> movers;
    int step = 0;

    static float MinHeight() { return *std::min_element(Heights().begin(), Heights().end()); }
    static float MaxHeight() { return *std::max_element(Heights().begin(), Heights().end()); }

    explicit RawScene(int frozen)
        : terrainShape(kGrid, kGrid, Heights().data(), MinHeight(), MaxHeight(), 1, false) {
        // The same settings as the engine's world.
        dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounding boxes are then refreshed for active bodies only; otherwise each sleeping one
        // would cost an update every step.
        world.setForceUpdateAllAabbs(false);
        world.setLatencyMotionStateInterpolation(false);
        terrainShape.setLocalScaling(btVector3(kCell, 1.0f, kCell));
        // Stores the height range of each block of the field, so a ray can pass over whole blocks
        // instead of testing the cells one by one. BM_RaycastRaw depends on it for its speed.
        terrainShape.buildAccelerator();
        terrain.setCollisionShape(&terrainShape);
        terrain.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Bullet centres a heightfield on its own origin, in height as well. Moving it by half its
        // size (0.5 × 511 × 2 = 511 m) and by the middle of its height range puts sample (0, 0) at
        // the world's origin and the ground at the heights HeightAt gives.
        const float half = 0.5f * static_cast<float>(kGrid - 1) * kCell;
        terrain.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                              btVector3(half, 0.5f * (MinHeight() + MaxHeight()), half)));
        world.addCollisionObject(&terrain, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        // Bullet skips a pair only when neither object is active. Left active, the terrain would
        // keep every sleeping body on it in the narrow phase at each step.
        terrain.setActivationState(ISLAND_SLEEPING);
        for (int i = 0; i < kMovers; ++i) movers.push_back(&Add(MoverStart(i), false));
        std::vector<btRigidBody*> still;
        for (int i = 0; i < frozen; ++i) still.push_back(&Add(FrozenSpot(i), true));
        for (int i = 0; i < kSettleSteps; ++i) Step();
        for (btRigidBody* b : still) {
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            b->setActivationState(ISLAND_SLEEPING);
        }
        Step();
    }
    btRigidBody& Add(const glm::vec3& p, bool frozen) {
        btVector3 inertia(0, 0, 0);
        // For a 1 kg cube of one metre this gives 1/6 on each axis.
        box.calculateLocalInertia(1.0f, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, motions.back().get(), &box, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& b = *bodies.back();
        // A cube's inertia is equal on all axes, so the gyroscopic torque is zero and clearing the
        // flag saves only its computation.
        b.setFlags(b.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        // Zero factors stop all motion, yet the body keeps its mass of 1 and stays dynamic, so
        // Bullet still treats it as one that can sleep or wake.
        if (frozen) {
            b.setLinearFactor(btVector3(0, 0, 0));
            b.setAngularFactor(btVector3(0, 0, 0));
        }
        world.addRigidBody(&b, kEnemyGroup, btBroadphaseProxy::AllFilter);
        return b;
    }
    void Step() {
        for (int i = 0; i < kMovers; ++i) {
            const glm::vec3 v = MoverVelocity(i, step, movers[i]->getLinearVelocity().y());
            movers[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            // Setting a velocity does not wake a Bullet body, and a sleeping one would ignore it.
            movers[i]->activate(true);
        }
        // Time step and fixed step are equal, so each call runs exactly one substep and leaves no
        // remainder to interpolate.
        world.stepSimulation(kStep, 1, kStep);
        ++step;
    }
};

// --- steps --------------------------------------------------------------------------------

// Arguments: still bodies; 1 = frozen on every axis, 0 = only asleep.
void BM_StepOurs(benchmark::State& state) {
    OurScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) scene.Step();
    // Shows whether the still bodies really slept through the run: 40 means that only the movers
    // were awake.
    state.counters["awake"] = static_cast<double>(scene.world.awakeBodyCount());
}
BENCHMARK(BM_StepOurs)->Args({0, 1})->Args({200, 1})->Args({200, 0})->Unit(benchmark::kMicrosecond);

// The still bodies here are always frozen, so the results pair with {0, 1} and {200, 1} of
// BM_StepOurs; {200, 0} has no raw counterpart.
void BM_StepRaw(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Step();
}
BENCHMARK(BM_StepRaw)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// A whole engine frame holding one physics step, the movers driven by their own FixedUpdate.
void BM_EngineFrameOurs(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine engine(clock);
    engine::GameObject& terrain = engine.CreateObject("terrain");
    terrain.AddComponent<engine::TerrainCollider>(kGrid, kGrid, Heights(), kCell);
    for (int i = 0; i < kMovers; ++i) {
        engine::GameObject& o = engine.CreateObject("mover");
        o.transform().SetPosition(MoverStart(i));
        o.SetLayer(kEnemyLayer);
        o.AddComponent<engine::Rigidbody>();
        o.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
        o.AddComponent<Mover>(i);
    }
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        engine::GameObject& o = engine.CreateObject("frozen");
        o.SetLayer(kEnemyLayer);
        o.transform().SetPosition(FrozenSpot(i));
        o.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        o.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
    }
    // Nothing calls Sleep here, unlike in OurScene: the frozen bodies just get these 150 frames.
    // The clock moves by one physics step before each frame, as in the timed loop.
    for (int i = 0; i < kSettleSteps; ++i) {
        clock.Advance(kStep);
        engine.Frame();
    }
    for (auto _ : state) {
        clock.Advance(kStep);
        engine.Frame();
    }
}
BENCHMARK(BM_EngineFrameOurs)->Arg(200)->Unit(benchmark::kMicrosecond);

// --- queries ------------------------------------------------------------------------------

void BM_OverlapSphereOurs(benchmark::State& state) {
    OurScene scene(200);
    std::size_t found = 0;
    for (auto _ : state)
        for (const glm::vec3& p : Points().points)
            found += scene.world.OverlapSphere(p, 5.0f, engine::Layers::Bit(kEnemyLayer)).size();
    benchmark::DoNotOptimize(found);
    // Average bodies found per query, to be compared with the raw figure: if they differ, the two
    // sides are not doing the same work. One iteration is 1,000 queries, so a time of 500 µs means
    // 0.5 µs each.
    state.counters["per_query_found"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kQueries);
}
BENCHMARK(BM_OverlapSphereOurs)->Unit(benchmark::kMicrosecond);

// Gathers the distinct objects touching the query sphere. Bullet calls it once per contact point,
// so an object can come up several times, and the query may be on either side of the pair.
struct RawSphereResult : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*> found;
    const btCollisionObject* query = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap: the shapes are near but do not overlap.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* o = w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
        if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
        return 0;
    }
};

void BM_OverlapSphereRaw(benchmark::State& state) {
    RawScene scene(200);
    btSphereShape sphere(5.0f);
    // Never added to the world; contactTest works from its shape and transform alone, so one
    // object can be moved from point to point.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    std::size_t found = 0;
    for (auto _ : state)
        for (const glm::vec3& p : Points().points) {
            query.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            RawSphereResult result;
            result.query = &query;
            // The terrain is in the static group (2), and 2 & 64 is 0, so it is rejected before
            // any contact is computed.
            result.m_collisionFilterMask = kEnemyGroup;
            scene.world.contactTest(&query, result);
            found += result.found.size();
        }
    benchmark::DoNotOptimize(found);
    state.counters["per_query_found"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kQueries);
}
BENCHMARK(BM_OverlapSphereRaw)->Unit(benchmark::kMicrosecond);

void BM_RaycastOurs(benchmark::State& state) {
    OurScene scene(200);
    int hits = 0;
    for (auto _ : state)
        for (const glm::vec3& p : Points().points)
            hits += scene.world.Raycast(p + glm::vec3(0.0f, 50.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 200.0f).has_value();
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastOurs)->Unit(benchmark::kMicrosecond);

void BM_RaycastRaw(benchmark::State& state) {
    RawScene scene(200);
    int hits = 0;
    for (auto _ : state)
        for (const glm::vec3& p : Points().points) {
            // The same ray as in BM_RaycastOurs, 200 m straight down from 50 m above the point:
            // for a point at height 3 it runs from 53 to -147. The ground lies within ±3 m, so it
            // is always crossed.
            const btVector3 from(p.x, p.y + 50.0f, p.z), to(p.x, p.y - 150.0f, p.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            scene.world.rayTest(from, to, result);
            hits += result.hasHit();
        }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
