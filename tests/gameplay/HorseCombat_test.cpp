// The horse's fight in the real gameplay scene: the melee swing, the balls, lightning,
// invincibility, the hit reaction, death, the family call, and touching mushrooms and
// casters' effects.

#include <gtest/gtest.h>

#include "data/Controller.h"
#include "enemies/CreatureFixture.h"
#include "audio/SoundManager.h"
#include "engine/animation/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "player/Fireball.h"
#include "player/RagdollSwitcher.h"

using PlayerState = Constants::PlayerState;
using Type = Constants::EnemyType;

namespace {

// Exercises the horse's attacks, powers, hurt and death, mostly by comparing a creature's health,
// the energy bar or the horse's state before and after a call. Target stands a sturdy stag at a
// chosen distance and Lost tells the damage it has taken, while Touch drops a tagged box on the
// horse to set off its contact handling. Several tests write state, isInvincible or damageValue
// directly to reach a case without playing up to it. Checks made with no frame in between expect
// the effect within the call; the others run frames until a state or time is reached.
class HorseCombat : public CreatureFixture {
protected:
    // Creatures standing in front of the horse at `ahead` metres, sturdy enough to survive a hit.
    Enemy& Target(float ahead, float right = 0.0f) {
        Enemy& e = HandPlaced(Type::kEnemyStag, {right, ahead});
        // Lost subtracts from this same 100000, so the two numbers must be changed together.
        e.maxHealth = e.health = 100000;
        return e;
    }
    int Lost(const Enemy& e) const { return 100000 - e.health; }
    // A small box tagged `tag` put where the horse stands, and a few frames for the contact.
    engine::GameObject& Touch(const char* tag) {
        engine::GameObject& o = engine.CreateObject(tag);
        o.SetTag(tag);
        // The box is centred on the collider's bounds rather than on the horse's origin, so the
        // two overlap from the start.
        o.transform().SetPosition(horse().myCollider->bounds().center);
        o.AddComponent<engine::BoxCollider>(glm::vec3(0.4f));
        Frame();
        Frame();
        Frame();
        return o;
    }
    float MaxEnergy() { return ui().healthSlider->maxValue(); }
    // Magic upgrade points 1 → `points`.
    void MagicPoints(int points) {
        while (Controller::GetMagicPoints() < points) Controller::UpdateMagic();
    }
};

TEST_F(HorseCombat, AnAttackThatCannotStartOnlyFlipsTheStoredAttackType) {
    Enemy& near = Target(2.0f);
    for (PlayerState blocked : {PlayerState::kPlayerAttacking, PlayerState::kPlayerJumpingUp,
                                PlayerState::kPlayerDead, PlayerState::kBreathFire}) {
        SCOPED_TRACE(Constants::Name(blocked));
        // The state is written straight to the field and no frame runs, so whatever changes
        // afterwards comes from Attack.
        horse().state = blocked;
        // The stored type is 0 or 1, so 1 - before is the other one. It is read anew each round
        // because the round before flipped it.
        const int before = Controller::GetPlayerAttackType();
        horse().Attack();
        EXPECT_EQ(Controller::GetPlayerAttackType(), 1 - before);
        EXPECT_EQ(horse().State(), blocked);
        EXPECT_EQ(Lost(near), 0);
    }
    horse().state = PlayerState::kPlayerIdle;
    // The same call from idle does start a swing, which shows that the state was what blocked it
    // above.
    horse().Attack();
    EXPECT_EQ(horse().State(), PlayerState::kPlayerAttacking);
}

TEST_F(HorseCombat, OneSwingHitsEveryLivingCreatureInReachAtOnce) {
    Enemy& a = Target(2.0f, -1.0f);
    Enemy& b = Target(2.5f, 1.5f);
    Enemy& far = Target(horse().attackRadius + 6.0f);
    horse().Attack();  // no frame in between: the hit lands as the swing starts
    EXPECT_EQ(Lost(a), horse().DamageValue());
    EXPECT_EQ(Lost(b), horse().DamageValue());
    EXPECT_EQ(Lost(far), 0);
    // The swing ends back at idle.
    EXPECT_TRUE(RunFor(3.0, [&] { return horse().State() == PlayerState::kPlayerIdle; }));
}

TEST_F(HorseCombat, BallAndLightningDamageFollowAttackAndMagic) {
    struct Case { int attack, magic, ball, lightning; };
    // The expected numbers fit attack times magic, halved, for the ball: 70 × 1 / 2 = 35 and 160 ×
    // 10 / 2 = 800. Lightning is half of that again in whole numbers: 17 and 400.
    for (const Case c : {Case{70, 1, 35, 17}, Case{160, 10, 800, 400}}) {
        SCOPED_TRACE(c.attack);
        EXPECT_EQ(Fireball::BurstDamage(c.attack, c.magic), c.ball);
        // Points are only ever raised by this helper, so the cases must be listed with growing
        // magic. The assert catches a start above the wanted value.
        MagicPoints(c.magic);
        ASSERT_EQ(Controller::GetMagicPoints(), c.magic);
        horse().damageValue = c.attack;
        // The stag of the first round is left standing; each round measures a new one at full
        // health.
        Enemy& e = Target(horse().attackRadius * 1.8f);
        horse().ApplyThunderbolt();
        EXPECT_EQ(Lost(e), c.lightning);
    }
}

TEST_F(HorseCombat, LightningReachesTwiceTheAttackRadiusOnly) {
    Enemy& inside = Target(horse().attackRadius * 1.8f);
    // With a radius of 3, for example, the stags would stand at 5.4 m and 10 m, on either side of
    // the 6 m limit.
    Enemy& outside = Target(horse().attackRadius * 2.0f + 4.0f);
    horse().ApplyThunderbolt();
    EXPECT_GT(Lost(inside), 0);
    EXPECT_EQ(Lost(outside), 0);
}

TEST_F(HorseCombat, AThrownBallBurstsOnlyAfterItsFirstUpwardBounceAndHitsAround) {
    horse().damageValue = 70;
    Enemy& e = Target(8.0f);
    horse().ShootFire();
    Fireball* ball = nullptr;
    ASSERT_TRUE(RunFor(2.0, [&] {
        // The throw takes a moment, and only a ball active in the hierarchy counts as thrown.
        for (auto* f : engine.FindObjectsOfType<Fireball>())
            if (f->gameObject().activeInHierarchy()) ball = f;
        return ball != nullptr;
    }));
    // The Ref turns false once the ball is destroyed, which the raw pointer cannot show, so the
    // last check goes through it.
    engine::Ref<Fireball> ref(ball);
    bool sawFalling = false;
    ASSERT_TRUE(RunFor(5.0, [&] {
        if (ball->lastVelY < 0.0f && !ball->hasExploded) sawFalling = true;
        return ball->hasExploded;
    }));
    EXPECT_TRUE(sawFalling);  // it fell without bursting first
    EXPECT_EQ(Lost(e), 0);    // the hit comes 0.75 s after the burst
    // The predicate never holds, so the whole 0.8 s pass, just beyond the 0.75 s delay of the hit.
    RunFor(0.8, [] { return false; });
    EXPECT_EQ(Lost(e), Fireball::BurstDamage(70, Controller::GetMagicPoints()));
    // This makes 0.8 + 5.2 = 6 s since the burst, a little past the 0.75 + 5 = 5.75 s at which the
    // ball goes.
    RunFor(5.2, [] { return false; });
    EXPECT_FALSE(ref);  // gone 5 s after the hit
}

TEST_F(HorseCombat, InvincibilityLastsByMagicAndASecondOneDoesNotExtendTheFirst) {
    struct Case { int magic; double seconds; };
    for (const Case c : {Case{1, 4.0}, Case{5, 6.0}}) {
        SCOPED_TRACE(c.magic);
        MagicPoints(c.magic);
        horse().ApplyInvincibility();
        // The two checks close in on the end from both sides: for 4 s they read at 3.9 s and 4.1
        // s.
        RunFor(c.seconds - 0.1, [] { return false; });
        EXPECT_TRUE(horse().IsInvincible());
        RunFor(0.2, [] { return false; });
        EXPECT_FALSE(horse().IsInvincible());
    }
    horse().ApplyInvincibility();  // 6 s at 5 points
    RunFor(3.0, [] { return false; });
    horse().ApplyInvincibility();
    // Now 3.0 + 3.1 = 6.1 s have passed since the first use. Had the second one started the time
    // afresh, the effect would last until 9 s.
    RunFor(3.1, [] { return false; });
    EXPECT_FALSE(horse().IsInvincible());
}

TEST_F(HorseCombat, TheHitReactionShowsOnlyWhileIdleAndNotInvincible) {
    horse().state = PlayerState::kPlayerRunning;
    horse().TakeDamage();
    EXPECT_EQ(horse().State(), PlayerState::kPlayerRunning);
    horse().state = PlayerState::kPlayerIdle;
    horse().isInvincible = true;
    horse().TakeDamage();
    EXPECT_EQ(horse().State(), PlayerState::kPlayerIdle);
    horse().isInvincible = false;
    horse().TakeDamage();
    EXPECT_EQ(horse().State(), PlayerState::kPlayerTakingDamage);
    EXPECT_TRUE(RunFor(3.0, [&] { return horse().State() == PlayerState::kPlayerIdle; }));
}

TEST_F(HorseCombat, DeathGoesLimpOnceAndStaysDown) {
    horse().Die();
    EXPECT_FALSE(horse().CanTakeDamage());
    horse().Die();  // a second death replays nothing and goes limp with no delay
    Frame();
    Frame();
    RagdollSwitcher* limp = horse().ragdollSwitcher.Get();
    ASSERT_NE(limp, nullptr);
    auto* body = limp->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A body that is not kinematic is moved by physics, which is what lets the horse fall. It sits
    // on the ragdoll switcher's object, while the horse's own Rigidbody is gone.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(horse().GetComponent<engine::Rigidbody>(), nullptr);
    RunFor(6.0, [] { return false; });
    const glm::vec3 p = limp->transform().position();
    // The height is taken under the place where the body came to rest, as the ground may differ
    // from where the horse died.
    const float ground = GameplayScene::Layout()->SurfaceHeight(p.x, p.z);
    EXPECT_NEAR(p.y, ground, 2.0f);  // lying on the ground, not fallen through nor standing
    EXPECT_EQ(horse().State(), PlayerState::kPlayerDead);
}

TEST_F(HorseCombat, CallingTheFamilyWithNoCreatureNearMeetsNoEnemy) {
    // The scene's own creatures are killed first, so that only the stag placed below can be found.
    for (Enemy* e : engine.FindObjectsOfType<Enemy>()) e->health = 0, e->Die(false);
    EXPECT_EQ(horse().CallFamilyMembers(), Constants::HelpState::kHelpNoEnemy);
    Target(6.0f);  // in sight: found, but nobody of the family answers yet
    EXPECT_EQ(horse().CallFamilyMembers(), Constants::HelpState::kHelpNoFamily);
}

TEST_F(HorseCombat, AMushroomIsEatenAndFillsEveryBar) {
    // Energy is taken off first, since a bar that was full already would prove nothing.
    game().ApplyPlayerDamage(30);
    ASSERT_LT(Energy(), MaxEnergy());
    engine::GameObject& mushroom = Touch("Mushroom");
    // The eaten mushroom is switched off rather than destroyed, so the reference can still be read
    // here.
    EXPECT_FALSE(mushroom.activeSelf());
    EXPECT_FLOAT_EQ(Energy(), MaxEnergy());
    engine::AudioSource* sound = sounds().mushroomSource.Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(HorseCombat, ACastersEffectCostsTenEnergyAndAHitUnlessTheHorseIsDeadOrInvincible) {
    struct Case {
        const char* what;
        bool invincible, dead, creaturesHurt;
        float lost;
        PlayerState after;
    };
    const Case cases[] = {
        {"idle", false, false, true, 10.0f, PlayerState::kPlayerTakingDamage},
        {"creatures harmless", false, false, false, 0.0f, PlayerState::kPlayerTakingDamage},
        {"invincible", true, false, true, 0.0f, PlayerState::kPlayerIdle},
        {"dead", false, true, true, 0.0f, PlayerState::kPlayerDead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This is a global shared by all creatures, so it is set back at the end of each round and
        // does not reach later tests.
        Constants::canAttack = c.creaturesHurt;
        horse().isInvincible = c.invincible;
        // Nothing here revives the horse, so the dead case has to stay last in the table.
        if (c.dead) horse().Die();
        const float before = Energy();
        engine::GameObject& effect = Touch("SpecialEffect");
        EXPECT_FLOAT_EQ(before - Energy(), c.lost);
        EXPECT_EQ(horse().State(), c.after);
        engine.Destroy(effect);
        horse().isInvincible = false;
        Constants::canAttack = true;
        // The reaction must end before the next case, which expects a horse that is not already
        // being hit. For a dead horse the wait is over at once.
        RunFor(3.0, [&] { return horse().State() != PlayerState::kPlayerTakingDamage; });
    }
}

}  // namespace
