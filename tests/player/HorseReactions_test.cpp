// The horse's reactions: being hit, dying with limp limbs, invincibility, the timed returns to
// idle, the howl and the stand-up clip, and the double run's stamina.

#include "HorseWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Slider.h"
#include "player/RagdollSwitcher.h"
#include "ui/UIController.h"
#include "world/sound/SoundKit.h"

using namespace velmora;

using PS = Constants::PlayerState;

namespace {
// Drives a real horse through 0.02 s frames and checks when and how its state, clips, sounds and
// bodies change. A test builds the scene, runs at least one frame, then calls the player's methods
// or writes its fields directly, and reads the result at once or after a counted stretch of
// frames. SlotLength takes the expected durations from the model's own clips and Until measures
// the real ones, so the timing checks hold no fixed clip lengths. Moves count only after Release.
// The limb, stamina and fall fixtures extend the scene in their own SetUp before the first frame.
constexpr glm::vec2 kFull{0.0f, PlayerBuilder::kJoystickSpeed.y};
}

class HorseReactions : public HorseWorld {
protected:
    // Length in seconds of the clip in `slot`, at playback speed 1.
    float SlotLength(int slot) const {
        // Needs BuildScene first, since the player is null until then; a slot past the end of the
        // animation list throws from at().
        auto* anim = player->model->GetComponent<engine::Animation>();
        return anim->State(player->animations.at(static_cast<std::size_t>(slot)))->length();
    }
    // Seconds of frames until `done` holds (at most `limit`); the time it took.
    template <class Done> float Until(Done done, float limit) {
        // The condition is tested before each frame, so one that already holds gives 0. If it
        // never holds the result is about `limit` (5 s is 250 frames), which the caller's own
        // comparison must then reject.
        int frames = 0;
        for (; frames < static_cast<int>(limit / kStep) && !done(); ++frames) Steps(1);
        return static_cast<float>(frames) * kStep;
    }
};

// --- hit reaction --------------------------------------------------------------------------------

struct HitCase {
    PS from;
    bool invincible;
    PS after;  // right after TakeDamage
};

// The table crosses the starting state with invincibility: idle and vulnerable is the one pair
// that changes state, and the other rows must come out as they went in.
class HorseHit : public HorseReactions, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HorseHit, OnlyAnIdleVulnerableHorseShowsTheHit) {
    BuildScene();
    // The first frame runs before the state is forced, so nothing done in that frame can overwrite
    // the case's values.
    Steps(1);
    player->state = GetParam().from;
    player->isInvincible = GetParam().invincible;
    player->TakeDamage();
    EXPECT_EQ(player->state, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, HorseHit,
                         ::testing::Values(HitCase{PS::kPlayerIdle, false, PS::kPlayerTakingDamage},
                                           HitCase{PS::kPlayerIdle, true, PS::kPlayerIdle},
                                           HitCase{PS::kPlayerWalking, false, PS::kPlayerWalking},
                                           HitCase{PS::kPlayerRunning, false, PS::kPlayerRunning},
                                           HitCase{PS::kPlayerAttacking, false, PS::kPlayerAttacking},
                                           HitCase{PS::kPlayerTakingDamage, false, PS::kPlayerTakingDamage},
                                           HitCase{PS::kPlayerDead, false, PS::kPlayerDead}));

TEST_F(HorseReactions, AHitShowsItsClipAndReturnsToIdleJustAfterIt) {
    BuildScene();
    Seconds(3.5f);  // past the start-up's own idle clip
    const float hit = SlotLength(5);
    // A clip of almost no length would make the timing check below meaningless, so the test stops
    // here.
    ASSERT_GT(hit, 0.1f);
    player->TakeDamage();
    Seconds(0.2f);  // most of the cross-fade
    EXPECT_EQ(Clip(), SlotName(5));
    // Until starts counting after the 0.2 s already run since the hit, so that time is added back.
    const float took = Until([&] { return player->state == PS::kPlayerIdle; }, 5.0f) + 0.2f;
    // The return comes 0.05 s after the clip's end; the tolerance of one and a half frames (0.03
    // s) absorbs rounding to whole frames.
    EXPECT_NEAR(took, hit + 0.05f, 1.5f * kStep);
    Seconds(0.5f);
    EXPECT_EQ(Clip(), SlotName(0));
}

TEST_F(HorseReactions, ASecondHitRestartsTheReturnToIdle) {
    BuildScene();
    Steps(1);
    const float hit = SlotLength(5);
    player->TakeDamage();
    // Half a clip separates the hits, which keeps the two possible returns apart: with a 1 s clip
    // the first hit's return would come 0.55 s after the second hit, the second's own after 1.05
    // s.
    Seconds(0.5f * hit);
    // Needed because a hit is shown only from idle; without it the second TakeDamage would leave
    // the state alone and prove nothing.
    player->BecomeIdle(true);  // e.g. the horse was made idle in between
    player->TakeDamage();      // a new hit: its own return replaces the pending one
    const float took = Until([&] { return player->state == PS::kPlayerIdle; }, 5.0f);
    EXPECT_NEAR(took, hit + 0.05f, 1.5f * kStep);  // not cut short by the first hit's return
}

// --- death ---------------------------------------------------------------------------------------

// The horse with limb physics: one limb (collider and body) below the model.
class HorseDeath : public HorseReactions {
protected:
    void SetUp() override {
        HorseReactions::SetUp();
        BuildScene();
        // The limb exists before the switcher is added and the first frame runs, so the switcher
        // has a collider and a body below the model to hold from the start.
        engine::GameObject& limb = engine.CreateObject("Limb", player->model.Get());
        limb.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
        limbCollider = &limb.AddComponent<engine::SphereCollider>(0.5f);
        limbBody = &limb.AddComponent<engine::Rigidbody>();
        player->ragdollSwitcher = &player->model->AddComponent<RagdollSwitcher>();
        player->deathClip = SoundKit::Build("OrvPlayer.deathClip", 3);
        Steps(1);
    }
    int DeathSources() const {
        int n = 0;
        // The comparison adds 0 or 1 per source, so sources on the horse that carry other clips
        // are not counted.
        for (auto* s : player->gameObject().GetComponents<engine::AudioSource>()) n += s->clip() == player->deathClip;
        return n;
    }
    // Both halves matter: a collider without a free body, or a free body without a collider, does
    // not count as limp.
    bool Limp() const { return limbCollider->enabled() && !limbBody->isKinematic(); }

    engine::Collider* limbCollider = nullptr;
    engine::Rigidbody* limbBody = nullptr;
};

TEST_F(HorseDeath, TheLimbsAreHeldByTheAnimationUntilDeath) {
    EXPECT_FALSE(limbCollider->enabled());
    EXPECT_TRUE(limbBody->isKinematic());
}

TEST_F(HorseDeath, DiesOnceStopsAndGoesLimpAfterTheDeathClip) {
    Release();
    // Half a second at full speed (25 frames), so that the checks on velocity and running sound
    // after death begin with a moving horse.
    for (int i = 0; i < 25; ++i) {
        player->Move(kFull, PS::kPlayerRunning);
        Steps(1);
    }
    // Set by hand so that the check below shows Die itself clearing it.
    player->isDrinking = true;
    player->Die();
    EXPECT_EQ(player->state, PS::kPlayerDead);
    EXPECT_FALSE(player->isDrinking);
    EXPECT_EQ(player->myRigidbody->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(player->runningSource->isPlaying());
    ASSERT_EQ(DeathSources(), 1);

    // Nothing brings it back: the joystick, forced transitions, the timed returns.
    player->Move(kFull, PS::kPlayerRunning);
    player->Run(true);
    player->BecomeIdle(true);
    player->GoToIdleForced(0.0f);
    // This sees only the immediate effect of the calls above. The state is read again after the
    // limbs go limp, by when a delayed return would have had its frames to act.
    EXPECT_EQ(player->state, PS::kPlayerDead);

    const float death = SlotLength(6);
    Seconds(0.2f);
    EXPECT_EQ(Clip(), SlotName(6));
    // The 0.2 s spent on the cross-fade counts towards the time since death. Unlike the hit's
    // return, the limbs are expected right at the clip's length, with no extra 0.05 s.
    const float limpAfter = Until([&] { return Limp(); }, 10.0f) + 0.2f;
    EXPECT_NEAR(limpAfter, death, 1.5f * kStep);
    EXPECT_EQ(player->state, PS::kPlayerDead);
    // The removal of the horse's own body and colliders is judged one frame after the limbs go
    // limp, which leaves that frame for it to complete.
    Steps(1);
    EXPECT_FALSE(player->myRigidbody);  // the horse's own body is gone
    EXPECT_FALSE(player->myCollider->enabled());
    EXPECT_EQ(player->model->GetComponent<engine::BoxCollider>(), nullptr);

    // The death cry's source goes with its clip.
    Seconds(player->deathClip->length());
    // The wait was the sound's whole length on top of the time already run since death, so the
    // source has had more than enough time to finish.
    EXPECT_EQ(DeathSources(), 0);
}

TEST_F(HorseDeath, ASecondDeathGoesLimpAtOnce) {
    player->Die();
    Steps(2);
    // After one death and two frames the limbs must still be held; otherwise the limpness seen
    // later could have come from the first call rather than the second.
    ASSERT_FALSE(Limp());
    player->Die();
    EXPECT_EQ(player->state, PS::kPlayerDead);
    // A single frame is allowed here, against the length of the whole death clip after a first
    // death.
    Steps(1);
    EXPECT_TRUE(Limp());
}

TEST_F(HorseDeath, DeathSilencesTheRandomSounds) {
    player->randomClips = {SoundKit::Build("OrvPlayer.randomClips[0]", 1)};
    player->SetupStartingSound();
    Seconds(1.0f);
    // Asserted first because the final check would also pass if no random sound had ever been
    // scheduled.
    ASSERT_TRUE(player->IsInvoking(engine::InvokeName("PlayRandomSource")));
    player->Die();
    EXPECT_FALSE(player->IsInvoking(engine::InvokeName("PlayRandomSource")));
}

// --- invincibility ---------------------------------------------------------------------------------

struct InvincibleCase {
    int magicUpgrades;  // upgrades bought on top of the starting magic
    float seconds;      // how long it lasts
};

class HorseInvincibility : public HorseReactions, public ::testing::WithParamInterface<InvincibleCase> {};

TEST_P(HorseInvincibility, LastsTheWholeSecondsOfHalfTheMagicPointsPlusFour) {
    // The upgrades are bought before the horse is built, each adding one point to the starting
    // one, so four upgrades make five points.
    for (int i = 0; i < GetParam().magicUpgrades; ++i) Controller::UpdateMagic();
    BuildScene();
    Steps(1);
    player->ApplyInvincibility();
    EXPECT_TRUE(player->IsInvincible());
    // The 20 s limit lies well above the longest case of 9 s, so an effect that never ends shows
    // up as a wrong duration.
    const float lasted = Until([&] { return !player->IsInvincible(); }, 20.0f);
    EXPECT_NEAR(lasted, GetParam().seconds, 1.5f * kStep);
}

// 1 point: 4.5 → 4 s; 5 points: 6.5 → 6 s; 10 points: 9 s.
INSTANTIATE_TEST_SUITE_P(MagicPoints, HorseInvincibility,
                         ::testing::Values(InvincibleCase{0, 4.0f}, InvincibleCase{4, 6.0f}, InvincibleCase{9, 9.0f}));

TEST_F(HorseReactions, ASecondInvincibilityDoesNotExtendTheFirst) {
    BuildScene();
    Steps(1);
    // Pins the first effect at 4 s, on which the 1 s left over below depends.
    ASSERT_EQ(Controller::GetMagicPoints(), 1);
    player->ApplyInvincibility();
    Seconds(3.0f);
    player->ApplyInvincibility();
    // Three of the four seconds are gone, so 1 s remains. Had the second call restarted the
    // effect, about 4 s would be left.
    EXPECT_NEAR(Until([&] { return !player->IsInvincible(); }, 10.0f), 1.0f, 1.5f * kStep);
}

// --- timed returns -------------------------------------------------------------------------------

struct ReturnCase {
    PS from;
    bool highFlying;
    bool forcing;
    PS after;  // once the delay has passed
};

// An attack ends only when the return is forced, while walking ends without that. A high flight
// turns the result into running, and death overrides both flags.
class HorseTimedReturn : public HorseReactions, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(HorseTimedReturn, ActsOnWhateverStateTheHorseIsInWhenItFires) {
    BuildScene();
    Steps(1);
    player->state = PS::kPlayerAttacking;
    // Scheduled while attacking, then the state is replaced, so the outcome depends on the state
    // found when the delay ends and not on the one at the call.
    player->GoToIdle(0.3f, GetParam().forcing);
    player->state = GetParam().from;  // later transitions do not cancel it
    player->isHighFlying = GetParam().highFlying;
    // The two waits bracket the 0.3 s delay: 14 frames reach 0.28 s, where nothing may have
    // changed, and two more reach 0.32 s, where the return must have happened.
    Seconds(0.28f);
    EXPECT_EQ(player->state, GetParam().from);
    Seconds(0.04f);
    EXPECT_EQ(player->state, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HorseTimedReturn,
    ::testing::Values(ReturnCase{PS::kPlayerAttacking, false, true, PS::kPlayerIdle},
                      ReturnCase{PS::kPlayerAttacking, false, false, PS::kPlayerAttacking},
                      ReturnCase{PS::kPlayerAttacking, true, true, PS::kPlayerRunning},  // resumes the flight
                      ReturnCase{PS::kPlayerWalking, false, false, PS::kPlayerIdle},
                      ReturnCase{PS::kBreathFire, false, true, PS::kPlayerIdle},
                      ReturnCase{PS::kPlayerDead, true, true, PS::kPlayerDead}));

// --- clips ---------------------------------------------------------------------------------------

TEST_F(HorseReactions, PlaybackSpeedsAreSetPerSlotAndLengthsAreTheClipsOwn) {
    BuildScene();
    // Written after the horse is built but before its first frame; the checks that follow show the
    // values arriving in the clip states.
    player->walkAnimSpeed = 1.5f;
    player->runAnimSpeed = 0.8f;
    player->attackAnimSpeed = 1.25f;
    Steps(1);
    auto* anim = player->model->GetComponent<engine::Animation>();
    EXPECT_FLOAT_EQ(anim->State(SlotName(1))->speed, 1.5f);
    EXPECT_FLOAT_EQ(anim->State(SlotName(2))->speed, 0.8f);
    EXPECT_FLOAT_EQ(anim->State(SlotName(3))->speed, 1.25f);
    // Slots 3 and 4 share the attack speed, while slot 0 keeps the default of 1.
    EXPECT_FLOAT_EQ(anim->State(SlotName(4))->speed, 1.25f);
    EXPECT_FLOAT_EQ(anim->State(SlotName(0))->speed, 1.0f);
    // The returned length ignores playback speed: at 1.5 the clip is over in two thirds of this
    // time, yet the full length is reported.
    EXPECT_FLOAT_EQ(player->PlayAnimation(1), anim->State(SlotName(1))->length());
    EXPECT_FLOAT_EQ(player->PlayAnimation(3), anim->State(SlotName(3))->length());
    EXPECT_FLOAT_EQ(player->PlayAnimation(99), 0.0f);  // a missing slot: logged, nothing plays
}

TEST_F(HorseReactions, AHowlEndsHalfwayThroughItsClipAndResumesTheGait) {
    BuildScene();
    Steps(1);
    Release();
    // Move is called once, before the howl, so both the held position and the resumed walk come
    // from what the horse remembers.
    player->Move(0.4f * kFull, PS::kPlayerWalking);
    player->Howl();
    EXPECT_TRUE(player->isHowling);
    Seconds(0.2f);
    EXPECT_EQ(Clip(), SlotName(10));
    EXPECT_NEAR(Position().z, 0.0f, 0.05f);  // howling holds the horse
    const float took = Until([&] { return !player->isHowling; }, 10.0f) + 0.2f;
    EXPECT_NEAR(took, 0.5f * SlotLength(10), 1.5f * kStep);
    Seconds(0.5f);
    EXPECT_EQ(Clip(), SlotName(1));  // still walking
}

TEST_F(HorseReactions, ADeadHorseDoesNotHowl) {
    BuildScene();
    Steps(1);
    // The state is written directly instead of calling Die, so it alone must be enough to refuse
    // the howl.
    player->state = PS::kPlayerDead;
    player->Howl();
    EXPECT_FALSE(player->isHowling);
}

TEST_F(HorseReactions, StandingUpShowsTheHoverClipThenIdle) {
    BuildScene();
    Seconds(3.5f);
    player->StandUp();
    Seconds(0.2f);
    EXPECT_EQ(Clip(), SlotName(8));
    // Together with the waits around it, idle must lead 0.7 s plus 0.8 of the clip's length after
    // the call; for a 2 s clip that is 2.3 s.
    Seconds(0.8f * SlotLength(8));
    Seconds(0.5f);
    EXPECT_EQ(Clip(), SlotName(0));
}

// --- double run ------------------------------------------------------------------------------------

// The heads-up display's stamina bar, which the double run drains.
class HorseDoubleRun : public HorseReactions {
protected:
    void SetUp() override {
        HorseReactions::SetUp();
        BuildScene();
        engine::GameObject& hud = engine.CreateObject("HUD");
        ui = &hud.AddComponent<UIController>();
        stamina = &engine.CreateObject("gameMenuStaminaSlider", &hud).AddComponent<engine::ui::Slider>();
        stamina->SetValue(1.0f);
        ui->gameMenuStaminaSlider = stamina;
        // The display hangs on the game controller that BuildScene created, so the scene has to be
        // built before this line.
        game->uiController = ui;
        Steps(1);
        // The release comes before the double run starts, because Move does nothing while the
        // camera still holds the horse.
        Release();
        player->StartDoubleRun();
    }
    UIController* ui = nullptr;
    engine::ui::Slider* stamina = nullptr;
};

TEST_F(HorseDoubleRun, DoublesTheSpeedWhileStaminaLastsAndDrainsOnEveryCall) {
    // The factors multiply to 0.3, so full forward input should give 0.3 of kFull.y normally and
    // 0.6 of it in a double run.
    const float normal = kFull.y * 0.2f * 10.0f * 0.15f;
    player->Move(kFull, PS::kPlayerRunning);
    EXPECT_NEAR(player->movingVec.y, 2.0f * normal, 1e-4f);
    const float afterOne = stamina->value();
    EXPECT_LT(afterOne, 1.0f);
    player->Move(glm::vec2(0.0f), PS::kPlayerIdle);  // the release drains too
    EXPECT_LT(stamina->value(), afterOne);

    // The double run is still switched on here; only the empty bar brings the speed down.
    stamina->SetValue(0.0f);
    player->Move(kFull, PS::kPlayerRunning);
    EXPECT_NEAR(player->movingVec.y, normal, 1e-4f);  // no stamina: the normal speed

    // Refilled so that the normal speed that follows can be due only to EndDoubleRun and not to an
    // empty bar.
    stamina->SetValue(1.0f);
    player->EndDoubleRun();
    player->Move(kFull, PS::kPlayerRunning);
    EXPECT_NEAR(player->movingVec.y, normal, 1e-4f);
    EXPECT_FLOAT_EQ(stamina->value(), 1.0f);  // off: nothing drained
}

TEST_F(HorseDoubleRun, IsIgnoredLikeAnyMoveBeforeTheCameraReleasesTheHorse) {
    // Undoes the Release from SetUp. No move has been made in this test yet, so an ignored one
    // leaves the bar full and the movement at zero.
    player->isCameraRotationComplete = false;
    player->Move(kFull, PS::kPlayerRunning);
    EXPECT_FLOAT_EQ(stamina->value(), 1.0f);
    EXPECT_EQ(player->movingVec, glm::vec2(0.0f));
}

// --- death in the air ------------------------------------------------------------------------------

struct FallCase {
    // Becomes the test's name suffix, so GoogleTest needs it to be unique and made of letters and
    // digits.
    const char* name;
    float x;          // start point
    float yaw;        // heading: 0 north, 90 east (towards the lake)
    float airborne;   // seconds of climbing in a high flight before death; 0: dies on the ground
    // Has an effect only when `airborne` is above zero, as the descent is nested in the flight
    // branch.
    float sinking;    // seconds of descent after the flight ended, before death
    bool limbs;       // the model has limb physics
    bool onWater;     // where it comes down
};

class HorseFall : public HorseReactions, public ::testing::WithParamInterface<FallCase> {
protected:
    void SetUp() override {
        HorseReactions::SetUp();
        // Starting at z -150 leaves 350 m of the 400 m ground ahead of a horse heading north.
        BuildScene({GetParam().x, 0.0f, -150.0f}, GetParam().yaw);
        if (GetParam().limbs) {
            engine::GameObject& limb = engine.CreateObject("Limb", player->model.Get());
            limb.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
            limbCollider = &limb.AddComponent<engine::SphereCollider>(0.5f);
            limbBody = &limb.AddComponent<engine::Rigidbody>();
            player->ragdollSwitcher = &player->model->AddComponent<RagdollSwitcher>();
        } else {
            player->ragdollSwitcher.Reset();  // a model without limb physics keeps its body
        }
        Steps(1);
        Release();
    }
    engine::Collider* limbCollider = nullptr;
    engine::Rigidbody* limbBody = nullptr;
};

TEST_P(HorseFall, ADeadHorseComesDownAndLiesStill) {
    const FallCase& c = GetParam();
    if (c.airborne > 0.0f) {
        player->Move(kFull, PS::kPlayerRunning);
        player->StartHighFly();
        ASSERT_TRUE(player->isHighFlying);
        // The joystick is fed every frame as a held stick would be; 5 s makes 250 moves.
        for (int i = 0; i < static_cast<int>(c.airborne / kStep); ++i) {
            player->Move(kFull, PS::kPlayerRunning);
            Steps(1);
        }
        // Asserted so that the later landing is a real fall and not a death near the ground.
        ASSERT_GT(Position().y, 30.0f);
        if (c.sinking > 0.0f) {
            player->EndHighFly();
            // The stick is let go after the flight ends, and a second later the horse must still
            // be above 20 m and in the air, so death interrupts the descent.
            player->Move(glm::vec2(0.0f), PS::kPlayerIdle);
            Seconds(c.sinking);
            ASSERT_TRUE(player->isInAir);
            ASSERT_GT(Position().y, 20.0f);
        }
    }
    const glm::vec3 diedAt = Position();
    player->Die();
    // Read before any frame runs, so Die itself must end the flight.
    EXPECT_FALSE(player->isHighFlying);

    // A horse that never lands uses up the 10 s limit, which fails the check below and prints its
    // height.
    const float fell = Until([&] { return !player->isInAir && Position().y < 0.5f; }, 10.0f);
    EXPECT_LT(fell, 5.0f) << "still at " << Position().y << " m";
    Seconds(0.5f);  // settle
    const glm::vec3 landed = Position();
    // Height 0 is right over the lake too: the water box is 1 m thick and centred at -0.5, so its
    // top lies at 0, above the bed at -3.
    EXPECT_NEAR(landed.y, 0.0f, 0.3f);
    EXPECT_NEAR(landed.x, diedAt.x, 0.3f);  // straight down: death stopped it
    EXPECT_NEAR(landed.z, diedAt.z, 0.3f);
    EXPECT_EQ(player->isOnWater, c.onWater);

    Seconds(4.0f);  // and it stays there
    // Compared with the settled position rather than the place of death, so slow sliding or
    // sinking over the 4 s shows.
    EXPECT_NEAR(glm::distance(Position(), landed), 0.0f, 0.05f);
    EXPECT_EQ(player->state, PS::kPlayerDead);
    if (c.limbs) {
        EXPECT_TRUE(limbCollider->enabled() && !limbBody->isKinematic());  // limp once down
        EXPECT_FALSE(player->myRigidbody);
    } else {
        // Without a switcher the body remains and keeps being simulated, so it must have come to
        // rest by itself.
        ASSERT_TRUE(player->myRigidbody);
        EXPECT_NEAR(glm::length(player->myRigidbody->velocity()), 0.0f, 0.05f);
    }
}

// The lake row starts at x 40 facing east, 25 m short of the water box's edge at 65, and must have
// crossed it by the time it dies.
INSTANTIATE_TEST_SUITE_P(
    Table, HorseFall,
    ::testing::Values(FallCase{"OnTheGround", 0.0f, 0.0f, 0.0f, 0.0f, false, false},
                      FallCase{"OnTheGroundWithLimbs", 0.0f, 0.0f, 0.0f, 0.0f, true, false},
                      FallCase{"InHighFlight", 0.0f, 0.0f, 5.0f, 0.0f, false, false},
                      FallCase{"InHighFlightOverTheLake", 40.0f, 90.0f, 5.0f, 0.0f, false, true},
                      FallCase{"SinkingAfterTheFlight", 0.0f, 0.0f, 5.0f, 1.0f, false, false},
                      FallCase{"InHighFlightWithLimbs", 0.0f, 0.0f, 5.0f, 0.0f, true, false}),
    [](const ::testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });
