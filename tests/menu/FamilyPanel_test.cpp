// The family panel's egg clocks on the wall clock: hatch times after laying, catching up after
// the game was closed, the second egg laid when the first hatches, the countdown labels, the
// clock set back, mates not found or lost. The real menu scene, its panel opened by the family
// button.

#include <string>

#include "engine/animation/Animation.h"
#include "menu/MenuSceneFixture.h"

using namespace velmora;

namespace {

constexpr int kMinute = 60;

class FamilyPanelTest : public MenuSceneFixture {
protected:
    // Mate `member` found `minutesAgo` minutes ago: its first egg laid then, as the world does.
    void MateFound(int member, double minutesAgo) {
        const std::int64_t real = now;
        now -= static_cast<std::int64_t>(minutesAgo * kMinute);
        Controller::UnlockFamilyMember(member);
        Controller::SetEggLayTime(member == 1 ? 1 : 3, 0);
        now = real;
    }
    void OpenFamily() {
        Open();
        ASSERT_TRUE(Click("myClanButton"));
        ASSERT_TRUE(family->canUpdate);
    }
    static bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    bool Playing(const engine::Ref<engine::GameObject>& mate, const std::string& clip) {
        auto* animation = mate ? mate->GetComponent<engine::Animation>() : nullptr;
        return animation && animation->IsPlaying(clip);
    }
};

TEST_F(FamilyPanelTest, EachEggHatchesItsOwnTimeAfterItWasLaid) {
    // Eggs 1 and 3 are laid when their mate is found; 2 and 4 when 1 and 3 hatch.
    struct Case {
        int member;
        int egg;
        int minutesAfterFound;  // when the egg is due
    };
    const Case cases[] = {{1, 1, 6}, {1, 2, 6 + 45}, {2, 3, 30}, {2, 4, 30 + 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE("egg " + std::to_string(c.egg));
        const std::int64_t found = now;
        Controller::UnlockFamilyMember(c.member);
        Controller::SetEggLayTime(c.member == 1 ? 1 : 3, 0);
        // A second before it is due, and a second after, each seen on opening the panel.
        now = found + c.minutesAfterFound * kMinute - 1;
        OpenFamily();
        EXPECT_FALSE(Controller::GetEggHatched(c.egg));
        engine.Clear();
        now += 2;
        OpenFamily();
        EXPECT_TRUE(Controller::GetEggHatched(c.egg));
        engine.Clear();
        now = found + 100 * 24 * 3600;  // the next case on a fresh day, the store's eggs reset below
        for (int e = 1; e <= 4; ++e) {
            Controller::SetValue(std::string(Controller::eggHatchKey) + std::to_string(e), 0);
            Controller::SetValue(std::string(Controller::eggTimeKey) + std::to_string(e), 0);
            Controller::SetValue(std::string(Controller::eggHatchTimeKey) + std::to_string(e), 0);
        }
    }
}

TEST_F(FamilyPanelTest, TenMinutesAfterTheMateWasFoundTheFirstEggHasHatchedAndTheSecondCountsDown) {
    MateFound(1, 10);
    OpenFamily();
    EXPECT_TRUE(Controller::GetEggHatched(1));
    EXPECT_FALSE(Controller::GetEggHatched(2));
    EXPECT_EQ(Controller::GetEggLayTime(2), now - 4 * kMinute) << "laid when egg 1 was due";
    EXPECT_EQ(Controller::GetEggHatchTime(2), now - 4 * kMinute + 45 * kMinute);
    Frame();
    EXPECT_EQ(TextOf("egg2TimeText"), "40:59");
    EXPECT_FALSE(Active(family->family1Eggs[0]));
    EXPECT_TRUE(Active(family->family1Babbies[0]));
    EXPECT_FALSE(Shown("egg1TimeText"));
    EXPECT_TRUE(Active(family->family1Eggs[1]));
    EXPECT_FALSE(Active(family->family1Babbies[1]));
    EXPECT_TRUE(Shown("egg2TimeText"));
}

TEST_F(FamilyPanelTest, AClosedGameCatchesUpWholeChainsOnOpening) {
    struct Case {
        const char* name;
        double minutesAgo;
        bool hatched[4];
    };
    const Case cases[] = {
        {"an hour: both of mate 1, only the first of mate 2", 60, {true, true, true, false}},
        {"three days: all four", 3 * 24 * 60, {true, true, true, true}},
        {"five minutes: none", 5, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int e = 1; e <= 4; ++e) {
            Controller::SetValue(std::string(Controller::eggHatchKey) + std::to_string(e), 0);
            Controller::SetValue(std::string(Controller::eggHatchTimeKey) + std::to_string(e), 0);
            Controller::SetValue(std::string(Controller::eggTimeKey) + std::to_string(e), 0);
        }
        MateFound(1, c.minutesAgo);
        MateFound(2, c.minutesAgo);
        OpenFamily();
        for (int e = 1; e <= 4; ++e) {
            SCOPED_TRACE("egg " + std::to_string(e));
            EXPECT_EQ(Controller::GetEggHatched(e), c.hatched[e - 1]);
            const auto& young = e <= 2 ? family->family1Babbies : family->family2Babbies;
            EXPECT_EQ(Active(young[static_cast<std::size_t>((e - 1) % 2)]), c.hatched[e - 1]);
        }
        engine.Clear();
    }
}

TEST_F(FamilyPanelTest, AnEggThatRunsOutOnScreenHatchesAndLaysTheNextOne) {
    MateFound(1, 5);  // a minute left on egg 1
    OpenFamily();
    Run(59.5, 0.25);
    EXPECT_FALSE(Controller::GetEggHatched(1));
    EXPECT_EQ(TextOf("egg1TimeText"), "00:00");
    EXPECT_FALSE(Active(family->family1Eggs[1])) << "egg 2 not laid yet";
    now += 60;  // the wall clock went on meanwhile
    Run(1.5, 0.25);
    EXPECT_TRUE(Controller::GetEggHatched(1));
    EXPECT_TRUE(Active(family->family1Babbies[0]));
    ASSERT_NE(Controller::GetEggLayTime(2), 0);
    EXPECT_NEAR(static_cast<double>(Controller::GetEggLayTime(2)), static_cast<double>(now), 1.0);
    EXPECT_TRUE(Active(family->family1Eggs[1]));
    EXPECT_EQ(TextOf("egg2TimeText").substr(0, 3), "44:");
}

TEST_F(FamilyPanelTest, ANinetyMinuteEggShowsItsMinutesUnwrapped) {
    MateFound(2, 30);  // egg 3 runs out exactly now
    OpenFamily();
    Frame();  // the countdown finds egg 3 out and lays egg 4
    EXPECT_TRUE(Controller::GetEggHatched(3));
    Frame();
    EXPECT_EQ(TextOf("egg4TimeText"), "89:59");
}

TEST_F(FamilyPanelTest, AClockSetBackNeitherHatchesNorHoldsTheEggBack) {
    MateFound(1, 0);
    const int laid = Controller::GetEggLayTime(1);
    now -= 7 * 24 * 3600;  // someone set the device a week back
    OpenFamily();
    EXPECT_FALSE(Controller::GetEggHatched(1));
    EXPECT_EQ(Controller::GetEggLayTime(1), now) << "laid again at the clock's time";
    EXPECT_EQ(Controller::GetEggHatchTime(1), now + 6 * kMinute);
    EXPECT_EQ(Controller::GetEggLayTime(2), 0);
    EXPECT_LE(family->family1EggsTime[0], 6.0f * kMinute) << "never more than the egg's whole time";
    engine.Clear();
    // From there it hatches in its own time, not a week later.
    now += 6 * kMinute + 1;
    OpenFamily();
    EXPECT_TRUE(Controller::GetEggHatched(1));
    EXPECT_NE(Controller::GetEggLayTime(1), laid);
    engine.Clear();
    // A clock set back less than the time since laying only shows that much more time left.
    const int laid2 = Controller::GetEggLayTime(2);
    now += 10 * kMinute;
    now -= 60;
    OpenFamily();
    EXPECT_EQ(Controller::GetEggLayTime(2), laid2) << "untouched";
    EXPECT_FLOAT_EQ(family->family1EggsTime[1], static_cast<float>(45 * kMinute - (now - laid2)));
    EXPECT_GT(now - laid2, 8 * kMinute);
}

TEST_F(FamilyPanelTest, ComingBackToTheForegroundCountsTheTimeAway) {
    MateFound(1, 0);
    OpenFamily();
    Frame();
    EXPECT_EQ(TextOf("egg1TimeText"), "05:59");
    now += 10 * kMinute;  // the game in the background: no frames
    engine.SetApplicationFocus(true);
    EXPECT_TRUE(Controller::GetEggHatched(1));
    // Closed again, nothing counts or hatches on a return.
    Settle();
    ASSERT_TRUE(Click("myClanMenuBackButton"));
    EXPECT_FALSE(family->canUpdate);
    now += 60 * kMinute;
    engine.SetApplicationFocus(true);
    Run(1.0);
    EXPECT_FALSE(Controller::GetEggHatched(2)) << "hatching waits for the panel";
}

TEST_F(FamilyPanelTest, MatesNotFoundAreHiddenAndALostMateShowsItsDeath) {
    MateFound(2, 100);
    Controller::KillFamilyMember(2);
    OpenFamily();
    EXPECT_FALSE(Active(family->familyMember1));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(Active(family->family1Eggs[i]));
        EXPECT_FALSE(Active(family->family1Babbies[i]));
    }
    EXPECT_FALSE(Shown("egg1TimeText"));
    EXPECT_FALSE(Shown("egg2TimeText"));
    family->family1EggsTime = {5.0f, 5.0f};  // a stale clock of a mate not found
    family->CheckForFamily1();
    EXPECT_FALSE(Controller::GetEggHatched(1)) << "its countdown step does nothing";
    EXPECT_EQ(TextOf("egg1TimeText"), "");
    EXPECT_TRUE(Active(family->familyMember2));
    EXPECT_TRUE(Playing(family->familyMember2, family->deathAnim));
    EXPECT_FALSE(Playing(family->familyMember2, family->normalAnim));
    EXPECT_TRUE(Controller::GetEggHatched(3)) << "a lost mate's eggs still hatch";
}

TEST(FamilyPanelCountdown, WholeMinutesAndSecondsWithLeadingZeros) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{307.9f, "05:07"}, {5399.98f, "89:59"}, {0.4f, "00:00"}, {-3.0f, "00:00"}, {60.0f, "01:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FamilyPanel::Countdown(c.seconds), c.text);
    }
}

}  // namespace
