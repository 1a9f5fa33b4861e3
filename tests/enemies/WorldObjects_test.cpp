// Special-effect casters, sleeping props, loose fragments and the caves' fog in the real
// gameplay scene.

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "enemies/BreakableFragment.h"
#include "enemies/CaveArea.h"
#include "enemies/SpecialEffectEnemy.h"
#include "enemies/WakeOnTouch.h"
#include "enemies/WorldObjectsFixture.h"
#include "engine/physics/SphereCollider.h"
#include "packages/effects/VisualEffect.h"

namespace {

using Type = Constants::EnemyType;
using PropKind = PropSite::Kind;

using WorldObjectsTest = WorldObjectsFixture;

// --- casters -----------------------------------------------------------------------------------

// A caster ahead and to the right, away from the creatures near the start, whose zone reaches
// 40 m: 35 m before it the horse is inside the zone but beyond the 30 m in which it provokes
// creatures; 25 m before it, it provokes it. The horse faces it, so the camera shows it.
struct CasterScene {
    SpecialEffectEnemy* caster = nullptr;
    glm::vec3 inZone{0.0f};
    glm::vec3 provoking{0.0f};
};

// Places one caster and works out where the horse should stand for it. When the builder leaves the
// caster out, the scene comes back with a null caster and zero positions, so a test must check the
// pointer before it uses the rest.
CasterScene PlaceCaster(WorldObjectsFixture& f, const std::string& effect = "FlameBolt") {
    StoryLayout story;
    story.casters.push_back({Type::kEnemyCompsagnathus, f.Near({70.0f, 40.0f}), effect, 40.0f});
    const WorldObjects placed = f.Place(story);
    CasterScene scene;
    if (placed.casters.empty()) return scene;
    scene.caster = placed.casters[0];
    // The caster is 40 m ahead of the start, so standing 5 m ahead leaves 35 m between them and
    // standing 15 m ahead leaves 25 m. The extra 0.5 m of height applies to both places.
    scene.inZone = f.Beside({70.0f, 5.0f}) + glm::vec3(0.0f, 0.5f, 0.0f);
    scene.provoking = f.Beside({70.0f, 15.0f}) + glm::vec3(0.0f, 0.5f, 0.0f);
    return scene;
}

Enemy& CreatureOf(SpecialEffectEnemy& caster) { return *caster.gameObject().GetComponent<Enemy>(); }

// Counts the visual effects in the whole scene, whoever made them, which is why the caller asks
// for at least one and not for an exact number.
int FlyingBolts(engine::Engine& engine) { return static_cast<int>(engine.FindObjectsOfType<packages::VisualEffect>().size()); }

TEST_F(WorldObjectsTest, ACasterInItsZoneCastsAtTheHorseEveryTwoSecondsUntilItLeaves) {
    const CasterScene scene = PlaceCaster(*this);
    ASSERT_NE(scene.caster, nullptr);
    SpecialEffectEnemy& caster = *scene.caster;
    Run(1.0);
    EXPECT_FALSE(caster.IsCasting()) << "the horse is outside the zone";

    HorseTo(scene.inZone, 1);
    ASSERT_TRUE(caster.IsCasting());
    EXPECT_TRUE(CreatureOf(caster).IsIdle());
    // Casts are due 2, 4 and 6 s after the horse comes in. The checks fall at about 1.9, 3.9 and
    // 7.9 s, just short of a due time, and so expect 0, 1 and 3 casts.
    Run(1.9);
    EXPECT_EQ(caster.castCount(), 0) << "the first cast comes one interval after the horse came in";
    Run(2.0);
    EXPECT_EQ(caster.castCount(), 1);
    ASSERT_GE(FlyingBolts(engine), 1);
    packages::VisualEffect& bolt = *engine.FindObjectsOfType<packages::VisualEffect>().front();
    EXPECT_EQ(bolt.target.Get(), &horse().effectHitTarget->transform()) << "aimed at the horse's hit target";
    EXPECT_TRUE(bolt.gameObject().CompareTag("SpecialEffect"));
    Run(4.0);
    EXPECT_EQ(caster.castCount(), 3);

    HorseAway();
    EXPECT_FALSE(caster.IsCasting());
    EXPECT_FALSE(caster.IsInvoking());
    // Three more casts would fall into these 6 s if the repeating call had survived the horse's
    // leaving.
    Run(6.0);
    EXPECT_EQ(caster.castCount(), 3);
}

TEST_F(WorldObjectsTest, ABoltThatReachesTheHorseCostsItTenEnergy) {
    const CasterScene scene = PlaceCaster(*this);
    ASSERT_NE(scene.caster, nullptr);
    HorseTo(scene.inZone, 1);
    const float before = Energy();
    // The wait ends on the first frame with less energy than before, so the difference measured
    // next is that of the first loss and not of several bolts together.
    ASSERT_TRUE(RunFor(8.0, [&] { return Energy() < before; })) << "no bolt hit the horse";
    EXPECT_NEAR(before - Energy(), 10.0f, 0.5f);
}

TEST_F(WorldObjectsTest, OnlyAnIdleCreatureStartsCasting) {
    struct Case {
        const char* name;
        bool provokedFirst;
        bool casts;
    };
    const Case cases[] = {{"idle", false, true}, {"already running", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CasterScene scene = PlaceCaster(*this);
        ASSERT_NE(scene.caster, nullptr);
        if (c.provokedFirst) CreatureOf(*scene.caster).Provoked(true);
        HorseTo(scene.inZone, 1);
        EXPECT_EQ(scene.caster->IsCasting(), c.casts);
        // Both cases use the same spot. The horse has to leave so that its next arrival counts as
        // a new entry into a zone, and the old caster has to be gone before the next one is
        // placed.
        HorseAway();
        engine.Destroy(scene.caster->gameObject());
        Frame();
    }
}

TEST_F(WorldObjectsTest, ProvokingACastingCreatureStopsItsCasting) {
    const CasterScene scene = PlaceCaster(*this);
    ASSERT_NE(scene.caster, nullptr);
    SpecialEffectEnemy& caster = *scene.caster;
    HorseTo(scene.inZone, 1);
    // Three seconds lie between the first cast at 2 s and the second at 4 s, so exactly one cast
    // has been made when the creature is provoked.
    Run(3.0);
    ASSERT_EQ(caster.castCount(), 1);
    HorseTo(scene.provoking);  // the horse's own zone reaches the creature
    EXPECT_NE(CreatureOf(caster).State(), Constants::EnemyState::kEnemyIdle);
    EXPECT_FALSE(caster.IsCasting());
    EXPECT_FALSE(caster.IsInvoking());
    Run(5.0);
    EXPECT_EQ(caster.castCount(), 1);
}

TEST_F(WorldObjectsTest, ACasterOfAnUnknownEffectIsLeftOut) {
    const CasterScene scene = PlaceCaster(*this, "FrostBolt");
    EXPECT_EQ(scene.caster, nullptr);
}

// --- props -------------------------------------------------------------------------------------

WakeOnTouch& PlaceProp(WorldObjectsFixture& f, PropKind kind, glm::vec2 at, bool resetPlacement = false) {
    StoryLayout story;
    story.props.push_back({kind, f.Near(at), resetPlacement});
    // The returned reference outlives the temporary list of placed objects because the prop itself
    // belongs to the engine's scene. A prop that was not built makes at() throw.
    return *f.Place(story).props.at(0);
}

engine::Rigidbody& BodyOf(WakeOnTouch& prop) { return *prop.gameObject().GetComponent<engine::Rigidbody>(); }

// A ball without gravity thrown at `target` from 3 m away at `speed`.
void ThrowBallAt(engine::Engine& engine, const glm::vec3& target, float speed) {
    engine::GameObject& ball = engine.CreateObject("TestBall");
    // The ball starts to the left and flies along +x. Without gravity it keeps its height and
    // meets the point aimed at. Even at 3 m/s the 3 m take 1 s, which fits into the caller's 1.5
    // s.
    ball.transform().SetPosition(target + glm::vec3(-3.0f, 0.0f, 0.0f));
    ball.AddComponent<engine::SphereCollider>(0.3f);
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.SetMass(5.0f);
    body.SetUseGravity(false);
    body.SetVelocity(glm::vec3(speed, 0.0f, 0.0f));
}

TEST_F(WorldObjectsTest, OnlyAFastEnoughHitWakesAProp) {
    struct Case {
        float speed;  // metres per second
        bool wakes;
    };
    // The speed that wakes a prop lies somewhere between 4.5 and 8 m/s; these cases do not pin it
    // down further.
    const Case cases[] = {{3.0f, false}, {4.5f, false}, {8.0f, true}};
    float x = -30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        WakeOnTouch& prop = PlaceProp(*this, PropKind::kStone, {x, 25.0f});
        // Props from earlier cases stay in the scene, so each new one lies 20 m further along,
        // clear of them and of the balls thrown at them.
        x += 20.0f;
        EXPECT_FALSE(prop.IsActivated());
        EXPECT_TRUE(BodyOf(prop).isKinematic());
        ThrowBallAt(engine, prop.transform().position() + glm::vec3(0.0f, 0.5f, 0.0f), c.speed);
        Run(1.5);
        EXPECT_EQ(prop.IsActivated(), c.wakes);
        // A sleeping prop is kinematic and has no gravity; waking turns both round, handing the
        // body to the physics.
        EXPECT_EQ(BodyOf(prop).isKinematic(), !c.wakes);
        EXPECT_EQ(BodyOf(prop).useGravity(), c.wakes);
    }
}

TEST_F(WorldObjectsTest, TheHorseAlwaysWakesAPropAndPushesItAwayAndUpward) {
    const PropKind kinds[] = {PropKind::kTrunk, PropKind::kCrate, PropKind::kStone};
    float x = -30.0f;
    for (PropKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        WakeOnTouch& prop = PlaceProp(*this, kind, {x, 25.0f});
        x += 20.0f;
        const glm::vec3 start = prop.transform().position();
        // The horse steps into it from its left.
        horse().transform().SetPosition(start + glm::vec3(-0.5f, 0.3f, 0.0f));
        ASSERT_TRUE(RunFor(1.0, [&] { return prop.IsActivated(); })) << "the horse's touch did not wake it";
        // Read right after the wait ends on waking, before the ground or gravity has had time to
        // change the push. The horse stands at a smaller x than the prop, so away from it means a
        // positive x.
        const glm::vec3 v = BodyOf(prop).velocity();
        EXPECT_GT(v.x, 0.0f) << "pushed away from the horse";
        EXPECT_GT(v.y, 0.0f) << "and slightly upward";
        HorseAway();
    }
}

TEST_F(WorldObjectsTest, AWokenPropGoesBackOnlyOnceTheCameraIsFarAndFifteenSecondsHavePassed) {
    struct Case {
        const char* name;
        bool carriedFar;
        bool resets;
    };
    const Case cases[] = {{"near the camera", false, false}, {"40 m beyond the camera", true, true}};
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WakeOnTouch& prop = PlaceProp(*this, PropKind::kStone, {x, 12.0f}, true);
        x += 40.0f;
        const glm::vec3 lay = prop.transform().position();
        prop.Wake(lay);
        // Both waits are counted from this moment on the game clock, so they end 14.5 and 16.5 s
        // after waking, on either side of the 15 s limit, whatever time has passed in between.
        const double wokeAt = engine.time().time;
        ASSERT_TRUE(prop.IsActivated());
        const glm::vec3 far = Beside({0.0f, 60.0f}) + glm::vec3(0.0f, 1.0f, 0.0f);
        // Moved after waking, so the place to return to is still the one where the prop lay, not
        // this one.
        if (c.carriedFar) prop.transform().SetPosition(far);
        Run(wokeAt + 14.5 - engine.time().time, 0.05);
        EXPECT_TRUE(prop.IsActivated()) << "not before 15 s";
        Run(wokeAt + 16.5 - engine.time().time, 0.05);
        EXPECT_EQ(!prop.IsActivated(), c.resets);
        if (c.resets) {
            EXPECT_LT(glm::distance(prop.transform().position(), lay), 0.01f);
            EXPECT_FALSE(BodyOf(prop).useGravity());
        }
        Run(5.0, 0.05);
        EXPECT_EQ(!prop.IsActivated(), c.resets) << "a prop near the camera stays where it went";
    }
}

TEST_F(WorldObjectsTest, AWokenCrateGoesOnceUnseenWhileASleepingOneStays) {
    struct Case {
        const char* name;
        bool woken;
    };
    const Case cases[] = {{"sleeping", false}, {"woken", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WakeOnTouch& crate = PlaceProp(*this, PropKind::kCrate, {0.0f, 15.0f});
        // A woken crate is destroyed during the test, which would leave the plain reference
        // dangling. This handle gives null once the object is gone, so the checks after that point
        // go through it.
        const engine::Ref<engine::GameObject> object(crate.gameObject());
        ASSERT_NE(object->GetComponentInChildren<BreakableFragment>(true), nullptr);
        Run(0.5);
        if (c.woken) crate.Wake(crate.transform().position());
        // Out of every view: far behind the camera.
        crate.transform().SetPosition(Beside({0.0f, -150.0f}) + glm::vec3(0.0f, 1.0f, 0.0f));
        Run(0.5);
        EXPECT_EQ(object.Get() == nullptr, c.woken);
        // The sleeping crate survives its case and is removed here, so that the woken one has the
        // spot to itself.
        if (engine::GameObject* left = object.Get()) engine.Destroy(*left);
        Frame();
    }
}

TEST_F(WorldObjectsTest, AResettingPropIsKeptWhenUnseen) {
    WakeOnTouch& stone = PlaceProp(*this, PropKind::kStone, {0.0f, 15.0f}, true);
    // Being kept is checked through the absence of the fragment component, which the crate in the
    // test above does carry. The trunk, placed without resetting, has none either.
    EXPECT_EQ(stone.gameObject().GetComponentInChildren<BreakableFragment>(true), nullptr);
    WakeOnTouch& trunk = PlaceProp(*this, PropKind::kTrunk, {10.0f, 15.0f});
    EXPECT_EQ(trunk.gameObject().GetComponentInChildren<BreakableFragment>(true), nullptr);
}

// --- caves -------------------------------------------------------------------------------------

TEST_F(WorldObjectsTest, PassingThroughACaveDoorwayTwiceSwitchesItsFogOnAndOffAgain) {
    const std::vector<CaveArea*> caves = engine.FindObjectsOfType<CaveArea>();
    ASSERT_FALSE(caves.empty()) << "the island's caves have no fog switch";
    CaveArea& cave = *caves[0];
    ASSERT_FALSE(cave.innerFogEffects.empty());
    EXPECT_FALSE(cave.IsFogOn()) << "the fog starts off";
    engine::AudioSource* music = sounds().backgroundSource.Get();
    ASSERT_NE(music, nullptr);
    // Remembered before the horse goes in, to compare with what plays after the second pass.
    const auto outdoorClip = music->clip();

    glm::vec3 door = cave.transform().position();
    door.y = GameplayScene::Layout()->GroundHeight(door.x, door.z) + 0.5f;
    // The horse stays in the doorway for three frames, yet the fog switches once: it is the entry
    // that counts, not the time spent inside.
    HorseTo(door);
    EXPECT_TRUE(horse().isInCave);
    EXPECT_TRUE(cave.IsFogOn());
    EXPECT_EQ(music->clip(), sounds().caveClip);

    HorseAway();
    EXPECT_TRUE(cave.IsFogOn()) << "leaving a zone changes nothing; passing it again does";
    // The same spot now gives the opposite result. The first entry turned fog, cave flag and cave
    // music on, and the second turns them off, which needs the horse to have left in between.
    HorseTo(door);
    EXPECT_FALSE(horse().isInCave);
    EXPECT_FALSE(cave.IsFogOn());
    EXPECT_EQ(music->clip(), outdoorClip);
}

}  // namespace
