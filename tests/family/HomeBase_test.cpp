// The home base on the real gameplay scene: set up from the records at the start of a run,
// logs that pay once and raise their fence piece, a member's items appearing when it is found,
// the completed base, the fires that burn the horse and the trunks that rest off screen.

#include <gtest/gtest.h>

#include "data/Controller.h"
#include "engine/physics/Rigidbody.h"
#include "family/BonfireController.h"
#include "family/FamilyFixture.h"
#include "family/Fire.h"
#include "family/Log.h"
#include "family/Trunk.h"
#include "gameplay/GameplaySceneFixture.h"
#include "player/OrvPlayer.h"
#include "player/OrvSlider.h"

namespace {

using Owner = Constants::LogOwner;

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
bool Shown(const engine::Ref<Log>& log) { return log && log->gameObject().activeSelf(); }

// Records written before the scene loads, as earlier runs would have left them.
class HomeBaseStartTest : public GameplaySceneFixture {
public:
    BonfireController& Load() {
        LoadGameplay(false);
        RunUntil(1.0);
        return *game().bonfireController;
    }
};

TEST_F(HomeBaseStartTest, SetsItselfUpFromTheRecords) {
    // Member 2 found with its logs 1 and 3 touched; the horse's log 2 touched; member 3 not
    // found, yet its log 2 recorded (it lies hidden until member 3 is found).
    Controller::UnlockFamilyMember(2);
    Controller::TouchLog(Owner::kOwnerPlayerMate, 1, 2);
    Controller::TouchLog(Owner::kOwnerPlayerMate, 3, 2);
    Controller::TouchLog(Owner::kOwnerPlayer, 2, -1);
    Controller::TouchLog(Owner::kOwnerPlayerMate, 2, 3);
    BonfireController& base = Load();

    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const auto i = static_cast<std::size_t>(n - 1);
        EXPECT_EQ(Shown(base.clanBonefireObjects[i]), n == 2);
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            const bool touched = n == 2 && (k == 0 || k == 2);
            EXPECT_EQ(Shown(base.clanLogs[i][k]), n == 2 && !touched) << "log";
            EXPECT_EQ(Shown(base.clanFences[i][k]), touched) << "fence piece";
        }
    }
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Shown(base.playerLogs[k]), k != 1);
        EXPECT_EQ(Shown(base.playerFences[k]), k == 1);
    }
    EXPECT_EQ(base.BonfiresLit(), 1);
    EXPECT_EQ(base.FencesUp(), 3);

    // Member 3 found now: its untouched logs appear at once with its own pieces, the touched
    // one's piece stands, and its bonfire lights.
    Controller::UnlockFamilyMember(3);
    base.ActivateItemsForFamily(3);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Shown(base.clanLogs[2][k]), k != 1);
        EXPECT_EQ(Shown(base.clanFences[2][k]), k == 1);
    }
    EXPECT_TRUE(Shown(base.clanBonefireObjects[2]));
    EXPECT_EQ(base.FencesUp(), 4);
    for (int other : {0, 5}) base.ActivateItemsForFamily(other);  // numbers out of range do nothing
    EXPECT_EQ(base.FencesUp(), 4);
}

TEST_F(HomeBaseStartTest, TheLastOfTheTwentyLogsCompletesTheBase) {
    for (int n = 1; n <= 4; ++n) Controller::UnlockFamilyMember(n);
    for (int k = 1; k <= 4; ++k) {
        if (k != 4) Controller::TouchLog(Owner::kOwnerPlayer, k, -1);
        for (int n = 1; n <= 4; ++n) Controller::TouchLog(Owner::kOwnerPlayerMate, k, n);
    }
    BonfireController& base = Load();
    ASSERT_EQ(base.FencesUp(), 19);
    Log& last = *base.playerLogs[3];
    last.Touch();
    EXPECT_EQ(base.FencesUp(), 20);
    EXPECT_EQ(MessageText(), "Your Home Base is Complete!");
}

class HomeBaseTest : public FamilyFixture {
public:
    BonfireController& base() { return *game().bonfireController; }
};

TEST_F(HomeBaseTest, TheHorseTouchingALogIsPaidOnceAndRaisesItsPiece) {
    Log& log = *base().playerLogs[2];
    ASSERT_TRUE(log.gameObject().activeSelf());
    ASSERT_FALSE(Shown(base().playerFences[2]));
    const int currency = Controller::GetCurrency();
    const int tally = game().collectedCurrency;
    // The horse runs into it: the log is moved onto the horse.
    log.transform().SetPosition(horse().transform().position() + glm::vec3(0.0f, 0.3f, 0.0f));
    ASSERT_TRUE(RunFor(1.0, [&] { return !log.gameObject().activeSelf(); })) << "the touch never took the log";
    EXPECT_EQ(Controller::GetCurrency(), currency + Log::kReward);
    EXPECT_EQ(game().collectedCurrency, tally + Log::kReward);
    EXPECT_TRUE(Controller::IsLogTouched(Owner::kOwnerPlayer, 3, -1));
    EXPECT_TRUE(Shown(base().playerFences[2]));
    EXPECT_EQ(base().FencesUp(), 1);
    log.Touch();  // a second contact reported for the same log
    EXPECT_EQ(Controller::GetCurrency(), currency + Log::kReward);
}

TEST_F(HomeBaseTest, AMembersLogRaisesThatMembersPiece) {
    Controller::UnlockFamilyMember(4);
    base().ActivateItemsForFamily(4);
    Log& log = *base().clanLogs[3][1];
    ASSERT_TRUE(log.gameObject().activeSelf());
    log.Touch();
    EXPECT_TRUE(Controller::IsLogTouched(Owner::kOwnerPlayerMate, 2, 4));
    for (std::size_t n = 0; n < 4; ++n)
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(Shown(base().clanFences[n][k]), n == 3 && k == 1) << n << " " << k;
    EXPECT_EQ(base().FencesUp(), 1);
}

TEST_F(HomeBaseTest, AFireBurnsFiveEnergyEveryStepTheHorseStandsInIt) {
    Fire& fire = FamilyBuilder::BuildFire(engine, GameplayScene::Models(), Beside({0.0f, 30.0f}), 2.0f);
    Frame();
    const float before = Energy();
    RunFor(0.5, [] { return false; });
    EXPECT_EQ(Energy(), before) << "away from the fire nothing burns";
    ASSERT_TRUE(sounds().fireSource);
    EXPECT_FALSE(sounds().fireSource->isPlaying());
    fire.transform().SetPosition(horse().transform().position());
    Frame();
    const float inside = Energy();
    const double from = engine.time().fixedTime;
    RunFor(0.2, [] { return false; });
    const int steps = static_cast<int>(std::lround((engine.time().fixedTime - from) / engine.time().fixedDeltaTime));
    ASSERT_GE(steps, 5);
    EXPECT_FLOAT_EQ(inside - Energy(), static_cast<float>(Fire::kBurn * steps));
    ASSERT_TRUE(sounds().fireSource);
    EXPECT_TRUE(sounds().fireSource->isPlaying()) << "the fire sound plays on entering";
    // Invincible, the horse stands in it unharmed.
    horse().isInvincible = true;
    const float guarded = Energy();
    RunFor(0.2, [] { return false; });
    EXPECT_EQ(Energy(), guarded);
}

TEST_F(HomeBaseTest, ATrunkRestsOffScreenAndRollsOnScreen) {
    Trunk& ahead = FamilyBuilder::BuildTrunk(engine, GameplayScene::Models(), nullptr, Beside({0.0f, 25.0f}), 90.0f);
    Trunk& behind = FamilyBuilder::BuildTrunk(engine, GameplayScene::Models(), nullptr, Beside({0.0f, -200.0f}), 0.0f);
    RunFor(0.5, [] { return false; });
    EXPECT_FALSE(ahead.body->isKinematic()) << "seen: it may roll";
    EXPECT_TRUE(behind.body->isKinematic()) << "unseen: it rests";
    // Turned round, the horse sees the other one.
    horse().transform().SetEulerAngles(glm::vec3(0.0f, horse().transform().eulerAngles().y + 180.0f, 0.0f));
    ASSERT_TRUE(RunFor(4.0, [&] { return behind.shownRenderer->isVisible() && !ahead.shownRenderer->isVisible(); }))
        << "the camera never turned round";
    Frame();
    EXPECT_FALSE(behind.body->isKinematic());
    EXPECT_TRUE(ahead.body->isKinematic());
}

}  // namespace
