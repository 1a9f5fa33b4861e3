// The horse's call for help on the real gameplay scene: who answers, the move behind the horse
// for a far member nobody sees, the run to the creature, the fight with its damage every
// physics step, the six-second return, and a member lost to a mate attacker doing nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "data/Controller.h"
#include "enemies/Enemy.h"
#include "engine/core/Time.h"
#include "family/FamilyFixture.h"
#include "player/OrvPlayer.h"

namespace {

using MemberState = Constants::FamilyMemberState;
using Type = Constants::EnemyType;
using HelpState = Constants::HelpState;

class FamilyHelpTest : public FamilyFixture {
public:
    // A creature for the family to fight, ahead of the horse where the camera sees it.
    Enemy& Foe(int health = 100000) {
        // The default health outlasts any fight here: even at 3 a step it would take more than
        // 33,000 steps to use up.
        Enemy& enemy = HandPlaced(Type::kEnemyStag, {0.0f, 14.0f});
        enemy.health = health;
        enemy.maxHealth = health;
        Frame();
        return enemy;
    }
    void WaitUntilFighting(FamilyMember& member) {
        // The assertion leaves only this helper, so after a timeout the calling test runs on with
        // the failure already recorded.
        ASSERT_TRUE(RunFor(10.0, [&] { return member.GetState() == MemberState::kFamilyMemberAttacking; }))
            << "never reached the fight; state " << Constants::Name(member.GetState());
    }
};

TEST_F(FamilyHelpTest, TheCallSaysWhoCame) {
    struct Case {
        const char* name;
        bool found, lost;
        const char* help;
    };
    const Case cases[] = {
        {"no member found", false, false, "You don't have any Family yet"},
        {"a member found", true, false, "Help is on the Way"},
        {"the only found member is lost", true, true, "You don't have any Family yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Build writes the found and lost records, so each case starts from reset run values and
        // ends by emptying the store. Otherwise a member found in one case would still count in
        // the next.
        Controller::ResetRunValuesForTests();
        Member m;
        m.at = {-6.0f, 2.0f};
        m.found = c.found;
        m.lost = c.lost;
        FamilyMember& member = Build(m);
        // Set in every case, so the answer depends on the two records alone.
        member.isHelpful = true;
        Enemy& foe = Foe();
        game().AskForHelp();
        EXPECT_EQ(HelpText(), c.help);
        // Lost outweighs found: a member with both records neither comes nor counts as family.
        EXPECT_EQ(member.IsHelping(), c.found && !c.lost);
        engine.Destroy(foe.gameObject());
        engine.Destroy(member.gameObject());
        store->DeleteAll();
        Frame();
    }
}

TEST_F(FamilyHelpTest, AnswersOnlyWhenHelpfulFoundAndStandingOrGoingHome) {
    struct Case {
        const char* name;
        bool helpful, found;
        MemberState before;
        bool answers;
    };
    const Case cases[] = {
        {"idle at home", true, true, MemberState::kFamilyMemberIdle, true},
        {"on its way home", true, true, MemberState::kFamilyMemberRunningBack, true},
        {"already running to a fight", true, true, MemberState::kFamilyMemberRunning, false},
        {"fighting", true, true, MemberState::kFamilyMemberAttacking, false},
        {"not helpful", false, true, MemberState::kFamilyMemberIdle, false},
        {"not found", true, false, MemberState::kFamilyMemberIdle, false},
    };
    Enemy& foe = Foe();
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Member m;
        // Six cases share four members: the numbers run 1, 2, 3, 4, 1, 2. Using one again works
        // because the store is emptied after each case.
        m.number = (number++ - 1) % 4 + 1;
        m.at = {-6.0f, 2.0f};
        m.found = c.found;
        FamilyMember& member = Build(m);
        member.isHelpful = c.helpful;
        // Put straight into the state instead of being played there, so each row tests only the
        // decision made in Help.
        member.state = c.before;
        member.Help(1.0f, {1.0f, 0.0f, 0.0f}, &foe.transform());
        EXPECT_EQ(member.IsHelping(), c.answers);
        // A refused call must leave the state exactly as it was; an accepted one starts the run at
        // once.
        EXPECT_EQ(member.GetState(), c.answers ? MemberState::kFamilyMemberRunning : c.before);
        engine.Destroy(member.gameObject());
        store->DeleteAll();
        Frame();
    }
}

TEST_F(FamilyHelpTest, AFarUnseenMemberIsMovedBehindTheHorseBySide) {
    // 75 behind the horse, to its side by its number; a member on screen stays where it is.
    struct Case {
        int number;
        float side;  // metres to the horse's right
    };
    // The places lie 15 apart and even about the horse: (number - 2.5) × 15, so member 1 gets -1.5
    // × 15 = -22.5 and member 4 gets 22.5.
    const Case cases[] = {{1, -22.5f}, {2, -7.5f}, {3, 7.5f}, {4, 22.5f}};
    Enemy& foe = Foe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Member m;
        m.number = c.number;
        m.found = true;
        m.home = {0.0f, -150.0f};  // far behind: off screen
        FamilyMember& member = Build(m);
        member.isHelpful = true;
        // Visibility comes from the renderer, so some frames must pass before it is asked. The
        // assertion then makes sure the member really is off screen, without which the move would
        // not be tested.
        RunFor(0.5, [] { return false; });
        ASSERT_FALSE(member.childRenderer->isVisible());
        // True means the member was moved; the visible one below gets false.
        EXPECT_TRUE(member.Help(1.0f, {0.0f, 0.0f, 1.0f}, &foe.transform()));
        // Measured in the horse's own space, so the result does not depend on where it stands or
        // faces.
        const glm::vec3 local = horse().transform().InverseTransformPoint(member.transform().position());
        EXPECT_NEAR(local.x, c.side, 1.0f);
        EXPECT_NEAR(local.z, -75.0f, 1.0f);
        engine.Destroy(member.gameObject());
        Frame();
    }
    Member seen;
    seen.found = true;
    // About 42 from the horse, so distance alone would allow the move; being seen is what prevents
    // it.
    seen.home = {-30.0f, 30.0f};  // more than 20 away, ahead: on screen
    FamilyMember& member = Build(seen);
    member.isHelpful = true;
    RunFor(0.5, [] { return false; });
    ASSERT_TRUE(member.childRenderer->isVisible());
    const glm::vec3 before = member.transform().position();
    EXPECT_FALSE(member.Help(1.0f, {0.0f, 0.0f, 1.0f}, &foe.transform()));
    EXPECT_LT(glm::distance(member.transform().position(), before), 0.01f);
}

TEST_F(FamilyHelpTest, FightsHeldCreatureDealingAShareOfTheHorsesDamageEveryStep) {
    struct Case {
        int horseDamage;
        int perStep;
    };
    // The figures fit a twentieth of the horse's damage with the fraction dropped: 70 gives 3, 40
    // gives 2, and 19 gives nothing at all.
    const Case cases[] = {{70, 3}, {40, 2}, {19, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horseDamage);
        Member m;
        m.found = true;
        m.home = {-8.0f, 4.0f};
        FamilyMember& member = Build(m);
        member.isHelpful = true;
        Enemy& foe = Foe();
        horse().damageValue = c.horseDamage;
        // False only says that it was not moved behind the horse: it stands about 9 away and runs
        // from there.
        ASSERT_TRUE(member.Help(1.0f, {1.0f, 0.0f, 0.0f}, &foe.transform()) == false);
        WaitUntilFighting(member);
        EXPECT_TRUE(foe.shouldStop) << "the creature is held in place";
        const int before = foe.health;
        const double from = engine.time().fixedTime;
        RunFor(0.5, [] { return false; });
        // Steps are counted from the engine's fixed time rather than taken from the half second
        // asked for. Rounding is needed because the division can land just under a whole number.
        const int steps = static_cast<int>(std::lround((engine.time().fixedTime - from) / engine.time().fixedDeltaTime));
        // Enough steps must have passed, or the exact comparison below could hold with hardly any
        // fighting, above all in the case that deals no damage.
        ASSERT_GT(steps, 20);
        EXPECT_EQ(before - foe.health, steps * c.perStep);
        EXPECT_EQ(Clip(member), "Fight");
        engine.Destroy(foe.gameObject());
        engine.Destroy(member.gameObject());
        Frame();
    }
}

TEST_F(FamilyHelpTest, ReturnsHomeSixSecondsAfterTheFightOnlyOnceItIsOver) {
    // A creature that outlives the six seconds: the member fights on and then stays where it is.
    Member m;
    m.found = true;
    m.home = {-8.0f, 4.0f};
    FamilyMember& member = Build(m);
    member.isHelpful = true;
    horse().damageValue = 40;  // 2 a step
    Enemy& foe = Foe();
    member.Help(1.0f, {1.0f, 0.0f, 0.0f}, &foe.transform());
    WaitUntilFighting(member);
    const double began = engine.time().time;
    // The two waits lie either side of six seconds: 5.8, then 5.8 + 0.4 = 6.2.
    RunFor(5.8, [] { return false; });
    EXPECT_TRUE(member.IsHelping());
    RunFor(0.4, [] { return false; });
    EXPECT_FALSE(member.IsHelping()) << "told to go home six seconds after the fight began";
    EXPECT_EQ(member.GetState(), MemberState::kFamilyMemberAttacking) << "but the creature lives: it fights on";
    // One step's worth at 2 a step, so the creature dies almost at once, after the call to go home
    // has already passed.
    foe.health = 2;
    ASSERT_TRUE(RunFor(1.0, [&] { return foe.State() == Constants::EnemyState::kEnemyDead; }));
    RunFor(0.2, [] { return false; });
    // Idle and not running back: the return fell due during the fight and is not made up for
    // afterwards.
    EXPECT_EQ(member.GetState(), MemberState::kFamilyMemberIdle);
    const glm::vec3 stood = member.transform().position();
    RunFor(3.0, [] { return false; });
    EXPECT_LT(glm::distance(stood, member.transform().position()), 0.05f) << "stays where the fight ended";
    EXPECT_GT(engine.time().time - began, 6.0);

    // A creature killed quickly: idle at once, then home at six seconds.
    Enemy& weak = Foe(30);
    member.Help(1.0f, {1.0f, 0.0f, 0.0f}, &weak.transform());
    WaitUntilFighting(member);
    ASSERT_TRUE(RunFor(2.0, [&] { return member.GetState() == MemberState::kFamilyMemberIdle; }));
    // Idle here does not mean finished: it counts as helping until it is sent home.
    EXPECT_TRUE(member.IsHelping());
    ASSERT_TRUE(RunFor(6.5, [&] { return member.GetState() == MemberState::kFamilyMemberRunningBack; }))
        << "sent home six seconds after the fight began";
    EXPECT_FALSE(member.IsHelping());
}

TEST_F(FamilyHelpTest, ALostMemberDoesNothing) {
    Member m;
    m.found = true;
    m.home = {-8.0f, 4.0f};
    FamilyMember& member = Build(m);
    member.isHelpful = true;
    // Subscribes the member to MateKilled, so that raising the event below is what kills it.
    member.RegisterDelegate();
    game().MateKilled.Raise();
    EXPECT_TRUE(member.IsDead());
    // Number 1 is the default in Member. The loss is written to the records, not just kept on the
    // object.
    EXPECT_TRUE(Controller::IsFamilyMemberKilled(1));
    EXPECT_FALSE(member.CanBeAttacked());
    // Raised again (another member's attack), it is not killed twice over: unsubscribed.
    EXPECT_FALSE(game().MateKilled.HasSubscribers());
    Enemy& foe = Foe();
    // The call is made with a living creature close by, so only the member's death can explain why
    // nothing happens.
    member.Help(1.0f, {1.0f, 0.0f, 0.0f}, &foe.transform());
    const glm::vec3 stood = member.transform().position();
    const int health = foe.health;
    RunFor(3.0, [] { return false; });
    EXPECT_LT(glm::distance(stood, member.transform().position()), 0.05f);
    EXPECT_EQ(foe.health, health);
    const std::string clip = Clip(member);
    // Clip returns an empty name when no enabled clip has any weight, which is accepted as well as
    // the dying clip itself.
    EXPECT_TRUE(clip.empty() || clip == "Dying") << "left its dying pose for " << clip;
}

}  // namespace
