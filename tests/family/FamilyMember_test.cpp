// Family members on the real gameplay scene: how a run starts them from the records, being
// found by the horse's touch, the walk home, answering the call, the fight and the six-second
// return, and a member lost to a mate attacker.

#include <gtest/gtest.h>

#include <array>

#include "data/Controller.h"
#include "engine/physics/Rigidbody.h"
#include "family/BonfireController.h"
#include "family/FamilyFixture.h"
#include "family/Log.h"
#include "packages/energybars/EnergyBar.h"
#include "packages/minimap/MapItem.h"

namespace {

using MemberState = Constants::FamilyMemberState;
using Type = Constants::EnemyType;

// Each test describes a member in a Member record, lets Build put it in the scene and then steps
// frames with RunFor. RunFor stops early when its condition turns true and reports whether it did,
// so a condition that is false throughout just lets the time pass.
class FamilyMemberTest : public FamilyFixture {};

TEST_F(FamilyMemberTest, StartsFromTheRecords) {
    struct Case {
        const char* name;
        // found and lost are what the records say before Build; the fields below them are what the
        // member must show after settling.
        bool found, lost;
        bool atHome, canHelp, dead, iconListed;
        const char* clip;
    };
    const Case cases[] = {
        {"not found: waits where placed, on the map", false, false, false, false, false, true, "Idle"},
        {"found in an earlier run: at home, off the map", true, false, true, true, false, false, "Idle"},
        {"lost in an earlier run: at home, in its dying pose", true, true, true, true, true, false, "Dying"},
    };
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Member m;
        m.number = number++;
        // Members of earlier cases stay in the scene, so each gets its own number and its own
        // spot: x is 8, 16, then 24.
        m.at = {8.0f * static_cast<float>(m.number), 20.0f};
        m.found = c.found;
        m.lost = c.lost;
        FamilyMember& member = Build(m);
        RunFor(0.5, [] { return false; });
        // Idle is expected even for the lost member: its death shows in IsDead and the clip, not
        // in the state. CanHelp also stays true for it.
        EXPECT_EQ(member.GetState(), MemberState::kFamilyMemberIdle);
        const float fromHome = Flat(member.transform().position(), member.homeTransform->position());
        EXPECT_EQ(fromHome < 0.5f, c.atHome) << fromHome;
        EXPECT_EQ(member.CanHelp(), c.canHelp);
        EXPECT_EQ(member.IsDead(), c.dead);
        EXPECT_EQ(member.mapItem.Get() != nullptr, c.iconListed);
        EXPECT_EQ(Clip(member), c.clip);
        EXPECT_FALSE(member.energyBar->isShown());
    }
}

TEST_F(FamilyMemberTest, TouchFindsRecordsLaysEggsAndLightsTheBase) {
    // Found one after another in one run: the eggs laid so far and the notice each find shows.
    struct Case {
        int number;
        // Index 0 is egg 1. The finds add up: the first lays egg 1, the second adds egg 3, and
        // eggs 2 and 4 stay unlaid even after the fourth.
        std::array<bool, 4> eggsLaid;  // eggs 1 to 4 laid after this find
        const char* notice;
    };
    const Case cases[] = {
        {1, {true, false, false, false}, "You found a\nfamily member!!"},
        {2, {true, false, true, false}, "You found a\nfamily member!!"},
        {3, {true, false, true, false}, "You found a\nfamily member!!"},
        {4, {true, false, true, false}, "All Family Members Found!"},
    };
    BonfireController& base = *game().bonfireController;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const auto n = static_cast<std::size_t>(c.number - 1);
        Member m;
        m.number = c.number;
        m.at = {0.0f, 30.0f};
        FamilyMember& member = Build(m);
        // Fire and logs must start hidden, or the checks after the touch would pass without the
        // find having shown anything.
        ASSERT_FALSE(base.clanBonefireObjects[n]->activeSelf());
        for (const auto& log : base.clanLogs[n]) ASSERT_FALSE(log->gameObject().activeSelf());
        // The horse walks into it: the member is moved onto the horse.
        member.transform().SetPosition(horse().transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
        // Waiting ends on the first frame the member can help, so the state is read while it is
        // still on its way home.
        ASSERT_TRUE(RunFor(1.0, [&] { return member.CanHelp(); })) << "the touch never found it";
        EXPECT_TRUE(Controller::IsFamilyMemberUnlocked(c.number));
        EXPECT_EQ(member.GetState(), MemberState::kFamilyMemberRunningBack);
        EXPECT_EQ(member.mapItem.Get(), nullptr);
        EXPECT_TRUE(base.clanBonefireObjects[n]->activeSelf());
        for (const auto& log : base.clanLogs[n]) EXPECT_TRUE(log->gameObject().activeSelf());
        for (int egg = 1; egg <= 4; ++egg)
            EXPECT_EQ(Controller::GetEggLayTime(egg) != 0, c.eggsLaid[static_cast<std::size_t>(egg - 1)]) << "egg " << egg;
        EXPECT_EQ(MessageText(), c.notice);
        // Only the object goes; the find stays on record, and the eggs expected in the next case
        // build on it.
        engine.Destroy(member.gameObject());
        Frame();
    }
}

// Unlock is called directly, so no touch is needed. From (0, 25) to (-20, 5) is about 28.3 units,
// so 15 seconds are enough for any pace above 1.9 units a second.
TEST_F(FamilyMemberTest, AFoundMemberWalksHomeAndStandsThere) {
    Member m;
    m.at = {0.0f, 25.0f};
    m.home = {-20.0f, 5.0f};
    FamilyMember& member = Build(m);
    member.Unlock();
    ASSERT_EQ(member.GetState(), MemberState::kFamilyMemberRunningBack);
    // The state changes inside Unlock, but the clip is checked only after half a second of frames.
    RunFor(0.5, [] { return false; });
    EXPECT_EQ(Clip(member), "Run");
    ASSERT_TRUE(RunFor(15.0, [&] { return member.GetState() == MemberState::kFamilyMemberIdle; })) << "never got home";
    // The walk may end anywhere within kHomeReach of home, so the member need not stand on the
    // exact point; the extra 0.5 is tolerance.
    EXPECT_LT(Flat(member.transform().position(), member.homeTransform->position()), FamilyMember::kHomeReach + 0.5f);
    // Standing, it is held in place.
    const glm::vec3 stood = member.transform().position();
    RunFor(2.0, [] { return false; });
    EXPECT_LT(glm::distance(member.transform().position(), stood), 0.05f);
}

// Placed on its own home with the find already recorded, the member must ignore Unlock: no new
// walk, and no egg 1, which a first find would lay. A lay time of 0 means the egg was not laid.
TEST_F(FamilyMemberTest, TouchingAgainOrAMemberFoundBeforeChangesNothing) {
    Member m;
    m.found = true;
    m.at = {0.0f, 20.0f};
    m.home = {0.0f, 20.0f};
    FamilyMember& member = Build(m);
    RunFor(0.5, [] { return false; });
    member.Unlock();
    EXPECT_EQ(member.GetState(), MemberState::kFamilyMemberIdle);
    EXPECT_EQ(Controller::GetEggLayTime(1), 0) << "a member found in an earlier run lays nothing again";
}

}  // namespace
