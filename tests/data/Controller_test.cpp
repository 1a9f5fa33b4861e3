// Stats, upgrades, currency, level, powers, settings, counters and start-up of the
// progression store, on a real settings file.

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "StoreFixture.h"
#include "data/Controller.h"
#include "data/OrvPlayerPrefs.h"
#include "engine/platform/Platform.h"

using namespace velmora;

namespace {

// googletest builds a new fixture object for each test, but Controller keeps `isInitialized` and
// the original screen size in statics. A test that needs Init to do its work a second time must
// therefore call StartNewProgramRun or ResetRunValuesForTests first.
class ControllerTest : public StoreFixture {};

using Q = Constants::Quality;

TEST_F(ControllerTest, InitOnAFreshInstallationSetsUpANewGame) {
    Controller::Init();
    // Each row holds a getter as a callable, so one loop can check them and SCOPED_TRACE can name
    // the row that failed. The points rows follow from the stats: strength gives (250 - 250) / 20
    // + 1 = 1.
    const struct {
        const char* what;
        std::function<std::int32_t()> read;
        std::int32_t expected;
    } cases[] = {
        {"strength", Controller::GetStrength, 250},
        {"speed", Controller::GetSpeed, 10},
        {"magic", Controller::GetMagic, 10},
        {"attack", Controller::GetAttack, 70},
        {"strength price", Controller::GetStrengthUpgradePrice, 100},
        {"speed price", Controller::GetSpeedUpgradePrice, 100},
        {"magic price", Controller::GetMagicUpgradePrice, 100},
        {"attack price", Controller::GetAttackUpgradePrice, 100},
        {"reward video", Controller::GetRewardVideoValue, 200},
        {"currency", Controller::GetCurrency, 0},
        {"total currency", Controller::GetTotalCurrency, 0},
        {"level", Controller::GetLevel, 1},
        {"strength points", Controller::GetStrengthPoints, 1},
        {"speed points", Controller::GetSpeedPoints, 1},
        {"magic points", Controller::GetMagicPoints, 1},
        {"attack points", Controller::GetAttackPoints, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(), c.expected);
    }
    EXPECT_FLOAT_EQ(Controller::GetMusicValue(), 1.0f);
    EXPECT_FLOAT_EQ(Controller::GetSFXValue(), 1.0f);
    EXPECT_EQ(Controller::GetQuality(), Q::kQualityHigh);

    // The stored form other builds read.
    EXPECT_EQ(RawString("-1498984890Sqwedas"), "250$250");
    // The marker and the two volumes sit under their plain keys, while strength above sits under a
    // key with a number in front and has its value written twice.
    EXPECT_EQ(RawString("Frjasdksajdaskjkj"), "asdlsdkasdsa");
    EXPECT_FLOAT_EQ(store->GetFloat("Music", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("SFX", -1.0f), 1.0f);
    EXPECT_EQ(Controller::originalWidth, kScreenWidth);
    EXPECT_EQ(Controller::originalHeight, kScreenHeight);
}

TEST_F(ControllerTest, InitRunsOncePerProgramRunAndSetsUpOnlyTheFirstRun) {
    // The menu, the display and the gameplay controller all call it in one run.
    Controller::Init();
    // 999 and 300 differ from the new-game values 250 and 200, so a later Init that set the game
    // up again would show in the checks below.
    Controller::SetStrength(999);
    Controller::UpdateRewardVideoValue();  // 300
    engine::Platform::Get().screenWidth = 640;
    Controller::Init();
    Controller::Init();
    EXPECT_EQ(Controller::GetStrength(), 999);
    EXPECT_EQ(Controller::GetRewardVideoValue(), 300);
    EXPECT_EQ(Controller::originalWidth, kScreenWidth) << "the screen size is taken when Init first runs";

    // The next program run, with the first-run marker in place, sets up no new game: it only
    // gives the new-game entries that are missing their starting values.
    StartNewProgramRun();
    // Strength was 999 and its entry is now gone, so Init has to bring back 250, while the reward
    // value of 300 still exists and has to stay. The count is taken after both deletions, which is
    // why exactly two more entries are expected.
    store->DeleteKey("-1498984890Sqwedas");
    store->DeleteKey("SFX");
    const std::size_t entries = store->Count();
    Controller::Init();
    EXPECT_EQ(store->Count(), entries + 2);
    EXPECT_EQ(Controller::GetStrength(), 250);
    EXPECT_FLOAT_EQ(Controller::GetSFXValue(), 1.0f);
    EXPECT_EQ(Controller::GetRewardVideoValue(), 300);
    EXPECT_EQ(Controller::originalWidth, 640) << "a new run records the screen again";
    EXPECT_TRUE(Controller::isInitialized);
}

// --- A first start cut short -------------------------------------------------------------

// The physical keys a first start writes: the marker, the nine integer entries, the volumes.
std::vector<std::string> NewGameKeys() {
    // The marker and the volumes are listed as they are, but the integer entries must go through
    // GetKey, because HasKey looks for the physical name. That makes 3 + 9 = 12 keys. Currency is
    // not among them: a new game writes no entry for it and it reads as 0. An entry added to the
    // new game must be added here too, or the counts compared with this list no longer match.
    std::vector<std::string> keys = {std::string(Controller::firstRunKey), "Music", "SFX"};
    for (std::string_view key : {Controller::rewardVideoKey, Controller::strengthKey, Controller::speedKey,
                                 Controller::magicKey, Controller::attackKey, Controller::strengthUpgradePrice,
                                 Controller::speedUpgradePrice, Controller::magicUpgradePrice,
                                 Controller::attackUpgradePrice})
        keys.push_back(OrvPlayerPrefs::GetKey(key));
    return keys;
}

// How many of NewGameKeys() the file holds.
std::size_t NewGameKeysIn(const std::filesystem::path& file) {
    std::string error;
    auto store = engine::StoredSettings::Open(file, &error);
    // A file that can't be opened yields 0, which the all-or-nothing checks would accept as
    // "nothing written". This expectation is what makes the test fail in that case.
    EXPECT_NE(store, nullptr) << error;
    if (!store) return 0;
    std::size_t present = 0;
    for (const auto& key : NewGameKeys()) present += store->HasKey(key) ? 1 : 0;
    return present;
}

// The first start in a child process that SIGKILLs itself as its commit number `killAt` begins
// (so commits 1..killAt-1 are in the log). Returns whether it was killed (false: it finished
// with fewer commits than that).
bool FirstStartKilledAtCommit(const std::filesystem::path& file, int killAt) {
    // The child gets a copy of the whole test process, so it must end by signal or by `_exit` and
    // never return into googletest, where it would go on running tests as a second runner.
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        auto store = engine::StoredSettings::Open(file, &error);
        // Exit code 2 is neither a signal nor success, so the parent's status check reports a
        // store that failed to open instead of counting it as a finished start.
        if (!store) _exit(2);
        engine::StoredSettings::SetCurrent(store.get());
        // fork copies the statics as well. With `isInitialized` still true from an earlier round,
        // Init would return without a single commit and the child would seem to have finished.
        Controller::ResetRunValuesForTests();  // a new program, whatever the test ran before
        int commits = 0;
        // The observer has to be in place before Init, so that the first commit is counted. With
        // killAt = 1 the process dies as that commit begins and nothing of the new game is
        // committed; with killAt = 2 the first commit is kept.
        store->SetCommitObserver([&] {
            if (++commits == killAt) raise(SIGKILL);
        });
        Controller::Init();
        _exit(0);  // without closing the store: the log stays as a crash leaves it
    }
    int status = 0;
    // Waiting here also means that the child has let go of the file before the caller inspects it.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    return WIFSIGNALED(status);
}

// A power cut loses the end of the log: every cut at a frame boundary (4 KiB pages plus a
// 24-byte frame header after the 32-byte log header), on a copy of the folder.
void ExpectEveryCutOfTheLogHasAllOrNothing(const TestDir& dir) {
    // SQLite in write-ahead mode appends changed pages to this file before they reach prefs.db, so
    // a shortened log stands for commits that never fully got to the disk.
    const auto log = dir / "prefs.db-wal";
    if (!std::filesystem::exists(log)) return;
    const std::string bytes = TestDir::ReadFile(log);
    // One frame takes 4096 + 24 = 4120 bytes, so the lengths tried are 32, 4152, 8272 and so on.
    // The first one keeps the log header alone, with no frame to replay.
    for (std::size_t length = 32; length <= bytes.size(); length += 4096 + 24) {
        SCOPED_TRACE("log cut to " + std::to_string(length) + " bytes");
        const auto copy = dir / "cut";
        // The copy is rebuilt for each length, because opening it may move log content into its
        // prefs.db and so spoil the next cut. The shared-memory file is left out on purpose:
        // SQLite builds it again from the log.
        std::filesystem::remove_all(copy);
        std::filesystem::create_directory(copy);
        std::filesystem::copy_file(dir / "prefs.db", copy / "prefs.db");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the copy is opened below.
        std::ofstream(copy / "prefs.db-wal", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(length));
        const std::size_t present = NewGameKeysIn(copy / "prefs.db");
        // A transaction whose commit frame is cut off is ignored as a whole when SQLite reads the
        // log. If the new game were spread over several transactions, some cut would show a number
        // between 0 and 12.
        EXPECT_TRUE(present == 0 || present == NewGameKeys().size()) << present << " of the new-game entries";
    }
    std::filesystem::remove_all(dir / "cut");
}

TEST_F(ControllerTest, AFirstStartKilledAtAnyCommitLeavesAllOrNothingAndTheNextStartPlays) {
    // The loop moves the kill one commit later each round until a child finishes. If a first start
    // makes one commit, round 1 is killed, round 2 finishes, and killAt stays at 2 for the checks
    // after the loop.
    int killAt = 1;
    for (; killAt < 50; ++killAt) {
        SCOPED_TRACE("killed as commit " + std::to_string(killAt) + " began");
        // The current store is set from a raw pointer, so it is cleared before `store` is
        // destroyed; otherwise it would point at a dead object.
        engine::StoredSettings::SetCurrent(nullptr);
        store.reset();  // the child has the file to itself, as a first start would
        // The log and the shared-memory file go together with the database, so that no round
        // starts from the leftovers of the one before. Removing a file that doesn't exist is no
        // error here; the call just returns false.
        for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) std::filesystem::remove(dir / name);
        const bool killed = FirstStartKilledAtCommit(dir / "prefs.db", killAt);

        // This must run before prefs.db itself is opened. When the last connection closes, SQLite
        // may copy the log into the database and delete it, and there would be nothing left to
        // cut.
        ExpectEveryCutOfTheLogHasAllOrNothing(dir);
        const std::size_t present = NewGameKeysIn(dir / "prefs.db");
        EXPECT_TRUE(present == 0 || present == NewGameKeys().size()) << present << " of the new-game entries";

        // Whatever the kill left behind, an empty store or a full new game, the next run has to
        // end with the same starting values.
        StartNewProgramRun();
        Controller::Init();
        EXPECT_EQ(Controller::GetStrength(), 250);
        EXPECT_EQ(Controller::GetSpeed(), 10);
        EXPECT_EQ(Controller::GetAttackUpgradePrice(), 100);
        EXPECT_EQ(Controller::GetRewardVideoValue(), 200);
        EXPECT_FLOAT_EQ(Controller::GetMusicValue(), 1.0f);
        EXPECT_FLOAT_EQ(Controller::GetSFXValue(), 1.0f);
        EXPECT_EQ(OrvPlayerPrefs::GetString(Controller::firstRunKey), "asdlsdkasdsa");
        // The round in which the child finished is checked like the others before the loop ends,
        // so an undisturbed first start is covered too.
        if (!killed) break;
    }
    EXPECT_GT(killAt, 1) << "the first start commits at least once";
    // killAt ends one above the number of commits, so a limit below 4 allows two at most. Writing
    // the twelve entries one by one would need far more.
    EXPECT_LT(killAt, 4) << "the first start commits its new game at once";
    EXPECT_LT(killAt, 50) << "the first start never finished";
}

TEST_F(ControllerTest, AMarkerWithoutTheNewGameGetsOnlyTheMissingDefaults) {
    const std::string strength = OrvPlayerPrefs::GetKey(Controller::strengthKey);
    const std::string speed = OrvPlayerPrefs::GetKey(Controller::speedKey);
    const std::string reward = OrvPlayerPrefs::GetKey(Controller::rewardVideoKey);
    const struct Case {
        const char* name;
        std::function<void(engine::StoredSettings&)> stored;  // besides the marker
        std::int32_t strength, speed, rewardVideo;
        float music, sfx;
    } cases[] = {
        {"the marker alone", [](engine::StoredSettings&) {}, 250, 10, 200, 1.0f, 1.0f},
        {"some entries written, some with values the player chose",
         [&](engine::StoredSettings& s) {
             // The physical key and the doubled text are written straight to the store, so these
             // cases don't depend on SetInt.
             s.SetString(strength, "330$330");
             s.SetString(reward, "500$500");
             s.SetFloat("Music", 0.0f);  // muted on purpose
         },
         330, 10, 500, 0.0f, 1.0f},
        {"an entry that exists but does not read as a number stays as it is",
         [&](engine::StoredSettings& s) {
             // This text has no "$" and so reads as 0, yet the entry exists. Init goes by whether
             // the key is there, not by whether its value is usable, and so speed stays 0 instead
             // of becoming 10.
             s.SetString(speed, "garbage");
             s.SetFloat("SFX", 0.25f);
         },
         250, 0, 200, 1.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteAll();
        // The marker is put in place before Init runs, which makes this a later run with missing
        // entries and not a first run. Without it Init would set up a whole new game.
        OrvPlayerPrefs::SetString(Controller::firstRunKey, "asdlsdkasdsa");
        c.stored(*store);
        OrvPlayerPrefs::SetInt(Controller::currencyKey, 1234);  // progress of its own
        StartNewProgramRun();
        Controller::Init();
        EXPECT_EQ(Controller::GetStrength(), c.strength);
        EXPECT_EQ(Controller::GetSpeed(), c.speed);
        EXPECT_EQ(Controller::GetMagic(), 10);
        EXPECT_EQ(Controller::GetAttack(), 70);
        EXPECT_EQ(Controller::GetStrengthUpgradePrice(), 100);
        EXPECT_EQ(Controller::GetRewardVideoValue(), c.rewardVideo);
        EXPECT_FLOAT_EQ(Controller::GetMusicValue(), c.music);
        EXPECT_FLOAT_EQ(Controller::GetSFXValue(), c.sfx);
        EXPECT_EQ(Controller::GetCurrency(), 1234);
        // Twelve new-game entries and the currency make 13, however many of the twelve a case had
        // stored beforehand.
        EXPECT_EQ(store->Count(), NewGameKeys().size() + 1);
        if (c.speed == 0) {
            EXPECT_EQ(RawString(speed), "garbage");
        }

        // Repaired once: the next start writes nothing.
        StartNewProgramRun();
        int commits = 0;
        store->SetCommitObserver([&] { ++commits; });
        Controller::Init();
        EXPECT_EQ(commits, 0);
        // The observer refers to the local `commits`, which dies with this round, and the next
        // case writes to the store again. It has to be detached here.
        store->SetCommitObserver(nullptr);
    }
}

TEST_F(ControllerTest, AnEmptyFirstRunMarkerCountsAsAFirstRun) {
    OrvPlayerPrefs::SetString(Controller::firstRunKey, "");
    // Asking has a side effect: the call that answers true also writes the marker, so the same
    // question is answered false the second time.
    EXPECT_TRUE(Controller::IsFirstRun());
    EXPECT_EQ(RawString("Frjasdksajdaskjkj"), "asdlsdkasdsa");
    EXPECT_FALSE(Controller::IsFirstRun());
}

TEST_F(ControllerTest, LevelRisesAtEveryFullThousandOfTotalCurrency) {
    // The level is total / 1000 + 1, never below 1. 25000 gives 25 + 1 = 26 and INT32_MAX gives
    // 2147483 + 1 = 2147484, while -5000 would give -4 and is raised to 1.
    const struct {
        std::int32_t total;
        std::int32_t level;
    } cases[] = {{0, 1},           {1, 1},           {999, 1},       {1000, 2},         {1999, 2},
                 {25000, 26},      {-5000, 1},       {-999, 1},      {INT32_MIN, 1},    {INT32_MAX, 2147484}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // The total is written directly because UpdateCurrency doesn't add negative amounts to it,
        // so the negative rows could not be set up that way.
        Controller::SetValue(Controller::totalCurrencyKey, c.total);
        EXPECT_EQ(Controller::GetLevel(), c.level);
        EXPECT_EQ(Controller::GetNextLevel(), c.level + 1);
    }
}

TEST_F(ControllerTest, UpgradePointsCountUpgradesAboveTheStartAndStopAtTen) {
    // Points are (current - start) / increase + 1 with 10 as the upper limit and no lower one. 429
    // gives 179 / 20 = 8, so 9 points; 430 gives 9 + 1 = 10; 450 would give 11 and is held at 10.
    const struct {
        std::int32_t current, increase, start, points;
    } cases[] = {
        {250, 20, 250, 1},  {269, 20, 250, 1},  {270, 20, 250, 2},  {429, 20, 250, 9},
        {430, 20, 250, 10}, {450, 20, 250, 10}, {160, 10, 70, 10},  {28, 2, 10, 10},
        {100, 20, 250, -6},  // truncation toward zero: -150 / 20 is -7
        {0, 20, 250, -11},
        {INT32_MIN, -1, 0, 10},              // the quotient itself would not fit
        {INT32_MAX, 1, -1, INT32_MIN + 1},   // the difference wraps
        {5, 0, 0, 0},                        // no increase: reported, not a crash
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.increase) + "/" + std::to_string(c.start));
        EXPECT_EQ(Controller::GetPoints(c.current, c.increase, c.start), c.points);
    }
    // The getters for each stat have to pass their own increase and start. Speed 27 gives (27 -
    // 10) / 2 = 8 and so 9 points, one short of the limit that the other three reach exactly.
    Controller::SetStrength(430);
    Controller::SetAttack(160);
    Controller::SetMagic(28);
    Controller::SetSpeed(27);
    EXPECT_EQ(Controller::GetStrengthPoints(), 10);
    EXPECT_EQ(Controller::GetAttackPoints(), 10);
    EXPECT_EQ(Controller::GetMagicPoints(), 10);
    EXPECT_EQ(Controller::GetSpeedPoints(), 9);
}

TEST_F(ControllerTest, EachUpgradeRaisesItsStatAndDoublesOnlyItsOwnPrice) {
    const struct {
        const char* what;
        std::function<void()> upgrade;
        std::function<std::int32_t()> stat;
        std::function<std::int32_t()> price;
        std::int32_t start, increase;
    } cases[] = {
        {"strength", Controller::UpdateStrength, Controller::GetStrength, Controller::GetStrengthUpgradePrice, 250, 20},
        {"speed", Controller::UpdateSpeed, Controller::GetSpeed, Controller::GetSpeedUpgradePrice, 10, 2},
        {"magic", Controller::UpdateMagic, Controller::GetMagic, Controller::GetMagicUpgradePrice, 10, 2},
        {"attack", Controller::UpdateAttack, Controller::GetAttack, Controller::GetAttackUpgradePrice, 70, 10},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        // The order matters: the new run makes Init willing to work again, Reset removes the
        // marker together with the other entries, and Init then sets up a full new game. Each case
        // so starts from the same stats and prices.
        StartNewProgramRun();
        OrvPlayerPrefs::Reset();
        Controller::Init();
        for (int n = 0; n < 3; ++n) c.upgrade();
        EXPECT_EQ(c.stat(), c.start + 3 * c.increase);
        // Three doublings take the price from 100 over 200 and 400 to 800.
        EXPECT_EQ(c.price(), 800);
        // The other three rows must still hold their starting values, which catches an upgrade
        // that writes under another stat's key.
        for (std::size_t j = 0; j < std::size(cases); ++j) {
            if (j == i) continue;
            EXPECT_EQ(cases[j].price(), 100) << cases[j].what << " price moved";
            EXPECT_EQ(cases[j].stat(), cases[j].start) << cases[j].what << " moved";
        }
    }
}

TEST_F(ControllerTest, DoubleAmountStartsAtOneHundredAndWraps) {
    const struct {
        std::int32_t from, to;
    } cases[] = {{0, 100}, {100, 200}, {-7, -14}, {0x40000000, INT32_MIN}, {INT32_MIN, 0}, {INT32_MAX, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Controller::DoubleAmount("price", c.from);
        EXPECT_EQ(Controller::GetValue("price"), c.to);
    }
}

TEST_F(ControllerTest, CurrencyAddsEarningsToTheTotalButNotSpending) {
    // Init isn't called, so both entries are absent and count as 0. Earnings raise both numbers
    // and spending lowers just the first: 500 - 300 leaves 200, with the total still at 500.
    Controller::UpdateCurrency(500);
    Controller::UpdateCurrency(-300);
    EXPECT_EQ(Controller::GetCurrency(), 200);
    EXPECT_EQ(Controller::GetTotalCurrency(), 500);
    Controller::UpdateCurrency(0);
    EXPECT_EQ(Controller::GetCurrency(), 200);
    EXPECT_EQ(Controller::GetTotalCurrency(), 500);
    Controller::UpdateCurrency(1500);
    // The total is now 500 + 1500 = 2000, so the level is 2000 / 1000 + 1 = 3.
    EXPECT_EQ(Controller::GetLevel(), 3);
    Controller::UpdateCurrency(-1700);
    EXPECT_EQ(Controller::GetCurrency(), 0);
    EXPECT_EQ(Controller::GetLevel(), 3) << "spending never lowers the level";
}

TEST_F(ControllerTest, StoredArithmeticWrapsAtThirtyTwoBits) {
    Controller::SetValue(Controller::currencyKey, INT32_MAX);
    Controller::SetValue(Controller::totalCurrencyKey, INT32_MAX);
    // Both entries wrap from INT32_MAX to INT32_MIN, and the level of that negative total is held
    // at 1.
    Controller::UpdateCurrency(1);
    EXPECT_EQ(Controller::GetCurrency(), INT32_MIN);
    EXPECT_EQ(Controller::GetTotalCurrency(), INT32_MIN);
    EXPECT_EQ(RawString("-1574487366Mlksdlasksalklk"), "-2147483648$-2147483648");
    EXPECT_EQ(Controller::GetLevel(), 1);

    // A negative amount leaves the total alone, so this step wraps the currency back to INT32_MAX
    // by itself.
    Controller::UpdateCurrency(-1);
    EXPECT_EQ(Controller::GetCurrency(), INT32_MAX);

    Controller::SetValue(Controller::fireballKey, INT32_MIN);
    Controller::UpdateFireballs(-1);
    EXPECT_EQ(Controller::GetFireballs(), INT32_MAX);

    // Each kind's own count fits; it is the sum over the kinds that passes INT32_MAX and wraps.
    Controller::UpdateKills(1, INT32_MAX);
    Controller::UpdateKills(2, 1);
    EXPECT_EQ(Controller::GetTotalKills(), INT32_MIN);
}

TEST_F(ControllerTest, KillsAreCountedPerKindUnderTheCompositeKey) {
    Controller::UpdateKills(3, 2);
    Controller::UpdateKills(3, 5);
    EXPECT_EQ(Controller::GetKills(3), 7);
    // The literal pins the physical key of kind 3. If the kind were joined to the key in another
    // way, counts already stored would no longer be found.
    EXPECT_EQ(RawString("-513512442Kkalsdklasdkasl-104813420433"), "7$7");

    // The game reports every kill as kind 0, which the total leaves out, as it does kind 10.
    Controller::UpdateKills(0, 40);
    Controller::UpdateKills(10, 50);
    Controller::UpdateKills(1, 1);
    Controller::UpdateKills(9, 10);
    EXPECT_EQ(Controller::GetKills(0), 40);
    // Kinds 3, 1 and 9 give 7 + 1 + 10 = 18; the 40 of kind 0 and the 50 of kind 10 are not in it.
    EXPECT_EQ(Controller::GetTotalKills(), 18);
}

TEST_F(ControllerTest, PowerStocksGrowAndShrinkSeparately) {
    const struct {
        const char* what;
        std::function<void(std::int32_t)> update;
        std::function<std::int32_t()> read;
        std::string key;
    } cases[] = {
        {"invincibility", Controller::UpdateInvincibilites, Controller::GetInvincibilites, "IKLdksaldksaldkasldkaslk"},
        {"healing", Controller::UpdateHealings, Controller::GetHealings, "HKLksllIKLdksaldksaldkasldkaslk"},
        {"fireball", Controller::UpdateFireballs, Controller::GetFireballs, "FBLksldsklIKLdksaldksaldkasldkaslk"},
        {"lightning", Controller::UpdateLightenings, Controller::GetLightenings, "LKVKLVBBBIKLdksaldksaldkasldkaslk"},
    };
    // Each power starts with a different amount and nothing is reset in between, so two powers
    // sharing one entry would show up as a wrong number. Fireball, the third, ends at 3 + 3 - 1 =
    // 5.
    std::int32_t lot = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.update(lot);
        c.update(3);
        c.update(-1);
        EXPECT_EQ(c.read(), lot + 2);
        EXPECT_EQ(OrvPlayerPrefs::GetInt(c.key), lot + 2);
        ++lot;
    }
}

TEST_F(ControllerTest, RewardVideoValueGrowsByOneHundredUpToNineHundred) {
    // The limit is tested on the value before the step: 899 still grows to 999, while 900 and 1500
    // stay. A stored 0 goes straight to 200, as 100 does, but -50 gets the plain step to 50.
    const struct {
        std::int32_t from, to;
    } cases[] = {{0, 200}, {200, 300}, {100, 200}, {800, 900}, {850, 950}, {899, 999},
                 {900, 900}, {1500, 1500}, {-50, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Controller::SetValue(Controller::rewardVideoKey, c.from);
        Controller::UpdateRewardVideoValue();
        EXPECT_EQ(Controller::GetRewardVideoValue(), c.to);
    }
}

TEST_F(ControllerTest, CyclingCountersReturnAndAdvanceInTurn) {
    const struct {
        const char* what;
        std::function<std::int32_t()> step;  // one call; returns the value the game sees
        std::vector<std::int32_t> seen;
    } cases[] = {
        {"start clip", Controller::GetStartClipIndex, {0, 1, 2, 0, 1}},
        {"attack clip", Controller::GetAttackClipIndex, {0, 1, 2, 0, 1}},
        {"wise index of 3", [] { return Controller::GetWiseIndex(3); }, {0, 1, 2, 0}},
        {"wise index of 1", [] { return Controller::GetWiseIndex(1); }, {0, 0, 0}},
        {"day time",
         [] {
             // The slot is read before it is advanced, so the sequence starts at 0; after 3 it
             // returns to 0.
             const std::int32_t slot = Controller::GetDayTimeValue();
             Controller::SetDayTimeValue();
             return slot;
         },
         {0, 1, 2, 3, 0, 1}},
        {"combination",
         [] {
             const std::int32_t value = Controller::GetCombinationValue();
             Controller::UpdateCombinationValue();
             return value;
         },
         {0, 1, 0, 1}},
        {"player attack type",
         [] {
             const std::int32_t value = Controller::GetPlayerAttackType();
             Controller::SetPlayerAttackType();
             return value;
         },
         {0, 1, 0, 1}},
        {"initial message count", Controller::GetInitialMessageShowCount, {1, 2, 3}},
        {"game play count",
         [] {
             // Here the update comes before the read, so the first value seen is 1.
             Controller::UpdateGamePlayCount();
             return Controller::GetGamePlayCount();
         },
         {1, 2, 3}},
        {"restart count",
         [] {
             Controller::UpdateRestartCount();
             return Controller::GetRestartCount();
         },
         {1, 2}},
        {"rain count",
         [] {
             Controller::SetRainCount();
             return Controller::GetRainCount();
         },
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both wise-index rows go through the same method, and the second would otherwise carry on
        // from the index the first one left. After the reset the counters are absent and start
        // from 0.
        OrvPlayerPrefs::Reset();  // a new game for each counter
        std::vector<std::int32_t> seen;
        for (std::size_t n = 0; n < c.seen.size(); ++n) seen.push_back(c.step());
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(ControllerTest, OutOfRangeStoredIndicesStartOverAtZero) {
    Controller::SetValue(Controller::startClipKey, 7);
    // A stored index is returned unchecked and corrected on the step after it: 7 comes back once,
    // then 0. The correction is a comparison and not a remainder, since 8 % 3 would give 2.
    EXPECT_EQ(Controller::GetStartClipIndex(), 7);
    EXPECT_EQ(Controller::GetStartClipIndex(), 0);
    Controller::SetValue(Controller::playerAttackKey, 5);
    Controller::SetPlayerAttackType();
    EXPECT_EQ(Controller::GetPlayerAttackType(), 0);
    Controller::SetValue(Controller::wiseMessageKey, 9);
    // The same holds for the limit passed in: 9 is returned once although the limit is 3, and the
    // next call gives 0, where 10 % 3 would be 1.
    EXPECT_EQ(Controller::GetWiseIndex(3), 9);
    EXPECT_EQ(Controller::GetWiseIndex(3), 0);
}

TEST_F(ControllerTest, DeathMessageShowsSixTimes) {
    std::vector<bool> shown;
    // Asking uses up one showing, so callers should ask once per death. Eight calls go two past
    // the limit to show that the answer stays false.
    for (int n = 0; n < 8; ++n) shown.push_back(Controller::CanShowDeathMessage());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, true, false, false}));
}

TEST_F(ControllerTest, QualityScalesTheOriginalScreenAndIsStored) {
    Controller::Init();
    engine::Platform::Get().screenWidth = 333;  // later changes of the display do not count
    const struct {
        Q quality;
        int width, height;
        std::int32_t stored;
        Q readBack;
    } cases[] = {
        {Q::kQualityMedium, 960, 540, 1, Q::kQualityMedium},
        {Q::kQualityLow, 640, 360, 2, Q::kQualityLow},
        {Q::kQualityHigh, 1280, 720, 0, Q::kQualityHigh},
        {static_cast<Q>(9), 1280, 720, -1, Q::kQualityHigh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        Controller::SetQuality(c.quality);
        const engine::Resolution asked = engine::Platform::Get().requested;
        EXPECT_EQ(asked.width, c.width);
        EXPECT_EQ(asked.height, c.height);
        EXPECT_TRUE(asked.fullscreen);
        EXPECT_EQ(Controller::GetValue(Controller::qualityKey), c.stored);
        EXPECT_EQ(Controller::GetQuality(), c.readBack);
    }
    // 1001 * 0.75 is 750.75, and the fraction is dropped.
    Controller::originalWidth = 1001;  // odd sizes truncate
    Controller::SetQuality(Q::kQualityMedium);
    EXPECT_EQ(engine::Platform::Get().requested.width, 750);
}

TEST_F(ControllerTest, UnknownStoredQualityReadsAsHigh) {
    // Stored qualities are 0, 1 and 2; these values lie just outside that range and far from it.
    for (std::int32_t stored : {7, -1, 3, INT32_MIN}) {
        SCOPED_TRACE(stored);
        Controller::SetValue(Controller::qualityKey, stored);
        EXPECT_EQ(Controller::GetQuality(), Q::kQualityHigh);
    }
}

TEST_F(ControllerTest, SettingsUseTheirOwnKindsOfEntry) {
    // Without Init there is no volume entry, and a missing float reads as 0, not as the 1.0 a new
    // game stores.
    EXPECT_FLOAT_EQ(Controller::GetMusicValue(), 0.0f);
    Controller::SetMusicValue(0.25f);
    Controller::SetSFXValue(0.75f);
    EXPECT_FLOAT_EQ(Controller::GetMusicValue(), 0.25f);
    EXPECT_FLOAT_EQ(Controller::GetSFXValue(), 0.75f);
    // The volumes are real float entries under plain keys and the name is plain text, while the
    // avatar index goes through the integer form of OrvPlayerPrefs.
    EXPECT_FLOAT_EQ(store->GetFloat("Music"), 0.25f);
    EXPECT_FLOAT_EQ(store->GetFloat("SFX"), 0.75f);

    Controller::SetUserName("Storm Mane");
    EXPECT_EQ(Controller::GetUserName(), "Storm Mane");
    EXPECT_EQ(RawString("NKJDkasdoasidqwowioi"), "Storm Mane");

    Controller::SetAvatarMatIndex(3);
    EXPECT_EQ(Controller::GetAvatarMatIndex(), 3);
    EXPECT_EQ(OrvPlayerPrefs::GetInt("AMIKdlsa-wepqoewpopqo"), 3);

    StartNewProgramRun();
    EXPECT_FLOAT_EQ(Controller::GetMusicValue(), 0.25f);
    EXPECT_EQ(Controller::GetUserName(), "Storm Mane");
}

TEST_F(ControllerTest, IosVersionIsTheFirstCharacterOfTheSystemVersion) {
    const struct {
        engine::PlatformKind kind;
        std::string system;
        float version;
    } cases[] = {
        {engine::PlatformKind::IOS, "iPhone OS 7.1", 7.0f},
        {engine::PlatformKind::IOS, "iPhone OS 9.3.5", 9.0f},
        {engine::PlatformKind::IOS, "iPhone OS 16.2", 1.0f},  // only one character is read
        {engine::PlatformKind::IOS, "iPhone OS iPhone OS 8", 8.0f},
        {engine::PlatformKind::IOS, "iOS 17.0", 0.0f},
        {engine::PlatformKind::IOS, "", 0.0f},
        {engine::PlatformKind::Android, "Android OS 9 / API-28", 0.0f},
        {engine::PlatformKind::Desktop, "8 Linux", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        engine::Platform::Get().kind = c.kind;
        engine::Platform::Get().operatingSystem = c.system;
        EXPECT_FLOAT_EQ(Controller::GetiOSVersion(), c.version);
    }
}

TEST_F(ControllerTest, WithoutAStoreEverythingReadsZeroAndNothingCrashes) {
    Controller::Init();
    Controller::UpdateCurrency(50);
    engine::StoredSettings::SetCurrent(nullptr);
    // Init has to run in full without a store here. With the run values left from the first call
    // it would return at once and prove nothing.
    Controller::ResetRunValuesForTests();
    Controller::Init();
    Controller::UpdateCurrency(10);
    Controller::SetMusicValue(0.5f);
    Controller::UpdateStrength();
    EXPECT_EQ(Controller::GetCurrency(), 0);
    EXPECT_EQ(Controller::GetLevel(), 1);
    EXPECT_FLOAT_EQ(Controller::GetMusicValue(), 0.0f);
    // The fixture still owns the store, so it can be made current again. Its values show that the
    // writes in between were dropped: currency is 50 and not 60, strength 250 and not 270.
    engine::StoredSettings::SetCurrent(store.get());
    EXPECT_EQ(Controller::GetCurrency(), 50);
    EXPECT_EQ(Controller::GetStrength(), 250);
    EXPECT_FLOAT_EQ(Controller::GetMusicValue(), 1.0f);
}

}  // namespace
