// `velmora --script` as a player's tool would run it: the real binary, headless.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/Controller.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StoredSettings.h"
#include "gameplay/GameplayScene.h"
#include "support/TestDir.h"
#include "support/RunProgram.h"
#include "world/scene/WorldLayout.h"

namespace {

// The JSON state lines a run printed, in order.
std::vector<nlohmann::json> StateLines(const std::string& output) {
    // Log lines are skipped because only a state line opens with a brace. A malformed state line
    // makes parse throw and so fails the test. The result may be empty, which is why callers check
    // the size before they index it.
    std::vector<nlohmann::json> states;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("{")) states.push_back(nlohmann::json::parse(line));
    return states;
}

ProgramResult Velmora(const std::vector<std::string>& args) { return RunProgram(VELMORA_BINARY, args); }

// The name is fixed, so a second call with the same folder replaces the first script. The
// temporary stream closes at the end of its statement, which puts the text on disk before the
// program is started.
std::filesystem::path WriteScript(const TestDir& dir, const std::string& text) {
    const auto path = dir.Path() / "run.script";
    std::ofstream(path) << text;
    return path;
}

// The value of one prefs row as text; "<none>" when there is none.
std::string StoredText(const std::filesystem::path& db, const std::string& key) {
    // The marker stays in place when the file cannot be opened, the table is missing or the key
    // has no row, so it can be told from an empty stored value.
    std::string out = "<none>";
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &st, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key text.
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (st && sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    // Closing also covers a failed open, which normally still hands back a handle; a null handle
    // is ignored.
    sqlite3_close(h);
    return out;
}

// The game running as a child process with its stdout on a pipe and its stderr in a file, so
// a test can read what it prints, signal it and close its stdout.
class Child {
public:
    // The process splits at fork: the child connects its output and turns into the game, while the
    // parent keeps the read end of the pipe and the process id for the other methods.
    Child(const std::vector<std::string>& args, const std::filesystem::path& stderrFile) {
        int fds[2];
        if (::pipe(fds) != 0) ADD_FAILURE() << "no pipe";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::dup2(fds[1], STDOUT_FILENO);
            // Messages on stderr go to a file that is emptied first, so the pipe carries only
            // stdout and a test can read the messages once the game has ended.
            const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, STDERR_FILENO);
            // An ignored signal stays ignored across execv, so a setting inherited from the test
            // runner would otherwise change what a write to a closed pipe does.
            std::signal(SIGPIPE, SIG_DFL);  // as a shell starts it
            std::vector<char*> argv;
            std::string binary = VELMORA_BINARY;
            argv.push_back(binary.data());
            // execv wants pointers to writable characters, hence the copy. The pointers in argv
            // stay valid because the copy is not resized after they are taken.
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            // execv finds the end of the argument list by this null pointer.
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent's write end has just been closed. If it stayed open, read would never report
        // the end of the output after the game exits.
        out_ = fds[0];
    }
    // A test that leaves early through a failed ASSERT still ends its game here. Once Wait has
    // collected the process, its id may belong to another one, so it must not be signalled again.
    ~Child() {
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Reads stdout until a line starting with `prefix` has come; false at its end.
    bool ReadUntilLine(const std::string& prefix) {
        char buffer[4096];
        for (;;) {
            // Complete lines are taken from the front of the buffer one at a time. With
            // "log\n{a}\n{b" buffered and the prefix "{", the first line is dropped, the second
            // ends the call, and "{b" waits for the next call.
            for (std::size_t at = 0; (at = read_.find('\n')) != std::string::npos;) {
                const std::string line = read_.substr(0, at);
                read_.erase(0, at + 1);
                if (line.starts_with(prefix)) return true;
            }
            // This read blocks until the game prints something or its end of the pipe is closed.
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            // Zero is the end of the output and a negative value an error; an unfinished last line
            // is not matched in either case.
            if (n <= 0) return false;
            read_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    void CloseStdout() {
        ::close(out_);
        // The mark keeps the destructor from closing the descriptor a second time, when its number
        // might already be in use for something else.
        out_ = -1;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    // The raw wait status, waiting at most `seconds`; -1 if it is still running then.
    int Wait(int seconds) {
        // Twenty polls of 50 ms make up a second, so Wait(60) asks up to 1200 times. WNOHANG makes
        // each poll return at once while the game is still running.
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Tells the destructor that there is no longer a process to kill or collect.
                waited_ = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    // Set once waitpid has delivered the status, which can be collected only once.
    bool waited_ = false;
    // Output received but not yet handed out as lines; it carries over between calls of
    // ReadUntilLine.
    std::string read_;
};

// Moves both volumes on the settings tab of the in-game menu (a click lands mid-slider: 50 %).
constexpr const char* kMoveVolumes = "wait 1\nclick settingsTabButton\nclick musicSlider\nclick sfxSlider\n";

// The volumes moved on the settings tab are stored however the script ends.
TEST(VelmoraScript, VolumesMovedBeforeTheScriptEndsAreStored) {
    // The endings are running off the end of the script, quitting with a wait still to come, and
    // failing on a widget that does not exist.
    for (const char* ending : {"", "quit\nwait 5\n", "click noSuchWidget\n"}) {
        TestDir dir;
        const auto script = WriteScript(dir, std::string(kMoveVolumes) + ending);
        const ProgramResult r = Velmora({"--headless", "--seed", "2", "--data-dir", (dir / "saves").string(), "--script",
                                         script.string()});
        // Only the failing click begins with the letter c. For the empty ending the first
        // character is the terminating zero, so status 0 is expected.
        EXPECT_EQ(r.exitCode, ending[0] == 'c' ? 1 : 0) << r.output;
        EXPECT_EQ(StoredText(dir / "saves" / "prefs.db", "Music"), "0.5") << "ending: " << ending;
        EXPECT_EQ(StoredText(dir / "saves" / "prefs.db", "SFX"), "0.5") << "ending: " << ending;
    }
}

// A stop signal ends the game as quitting does: volumes stored, the log checkpointed into the
// file and removed, and the status a shell expects (128 + the signal).
TEST(VelmoraScript, StopSignalsEndTheGameInOrder) {
    // The expected statuses are 143 for SIGTERM, 130 for SIGINT and 129 for SIGHUP.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        TestDir dir;
        // The state line tells the test that the slider clicks are done, and the day-long wait
        // after it leaves the game something to be interrupted in.
        const auto script = WriteScript(dir, std::string(kMoveVolumes) + "state\nwait 86400\n");
        Child game({"--headless", "--seed", "2", "--data-dir", (dir / "saves").string(), "--script", script.string()},
                   dir / "stderr.txt");
        // Signalling before this line has come could stop the game before the volumes were moved.
        ASSERT_TRUE(game.ReadUntilLine("{")) << TestDir::ReadFile(dir / "stderr.txt");
        game.Signal(signal);
        const int status = game.Wait(60);
        // The value -1 must be ruled out first, because the wait macros mean something only for a
        // status that waitpid delivered.
        ASSERT_TRUE(status != -1 && WIFEXITED(status))
            << strsignal(signal) << ": " << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "running");
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << strsignal(signal);
        // Before reading: a reader of the file makes a log of its own.
        EXPECT_FALSE(std::filesystem::exists(dir / "saves" / "prefs.db-wal")) << strsignal(signal);
        EXPECT_EQ(StoredText(dir / "saves" / "prefs.db", "Music"), "0.5") << strsignal(signal);
    }
}

// `velmora --script ... | head -1`: once the reader has gone, the next state line ends the run
// with a message and status 1, the run's progress saved; no death by SIGPIPE.
TEST(VelmoraScript, AClosedStdoutEndsTheRunWithAMessage) {
    TestDir dir;
    const auto script = WriteScript(dir, std::string(kMoveVolumes) + "state\nwait 0.5\nstate\nwait 0.5\nstate\n");
    Child game({"--headless", "--seed", "2", "--data-dir", (dir / "saves").string(), "--script", script.string()},
               dir / "stderr.txt");
    ASSERT_TRUE(game.ReadUntilLine("{"));
    game.CloseStdout();
    const int status = game.Wait(60);
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "running");
    // A normal exit with status 1 is required; a death by signal has already been ruled out by the
    // check above.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = TestDir::ReadFile(dir / "stderr.txt");
    EXPECT_NE(err.find("velmora: script line 7: cannot print the state line: Broken pipe"), std::string::npos) << err;
    EXPECT_EQ(StoredText(dir / "saves" / "prefs.db", "Music"), "0.5");
}

TEST(VelmoraScript, ABadLineStopsBeforeAnythingIsTouched) {
    TestDir dir;
    const auto data = dir.Path() / "saves";
    // The two good lines in front of the bad one would print a state if commands ran as they were
    // read. Finding no state shows that the whole script is checked first.
    const auto script = WriteScript(dir, "wait 1\nstate\njump 3\n");
    const ProgramResult r = Velmora({"--headless", "--data-dir", data.string(), "--script", script.string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("line 3: unknown command \"jump\""), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\"scene\""), std::string::npos) << "nothing ran: " << r.output;
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.db"));
}

TEST(VelmoraScript, AScriptedRunIsRepeatableForOneSeed) {
    TestDir dir;
    const auto script = WriteScript(dir,
                                    "# the run opens paused under the in-game menu\n"
                                    "wait 2\n"
                                    "state\n"
                                    "click resumeButton\n"
                                    "wait 3\n"
                                    "joystick 0 1\n"
                                    "wait 2\n"
                                    "state\n");
    std::string outputs[2];
    // Each run gets its own data folder, because the first one leaves saves behind that would give
    // the second a different start.
    for (int i = 0; i < 2; ++i) {
        const auto data = dir.Path() / ("saves" + std::to_string(i));
        const ProgramResult r = Velmora({"--headless", "--seed", "11", "--data-dir", data.string(), "--script",
                                         script.string()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The state lines; the log around them carries the clock's time and the folder.
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("{")) outputs[i] += line + "\n";
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    // These checks also keep the comparison above from passing on two empty outputs, and they show
    // that the script really got the game out of its pause.
    EXPECT_NE(outputs[0].find("\"scene\":\"GamePlayScene\""), std::string::npos) << outputs[0];
    EXPECT_NE(outputs[0].find("\"gameState\":\"kGameStatePaused\""), std::string::npos) << outputs[0];
    EXPECT_NE(outputs[0].find("\"gameState\":\"kGameStateStarted\""), std::string::npos) << outputs[0];
}

// The demo run (what scripts/run plays without a display) walks to a lake, swims and drinks
// until the water bar is nearly full, and the state lines show each step.
TEST(VelmoraScript, TheDemoRunReachesWaterAndDrinksTheBarFull) {
    TestDir dir;
    const auto demo = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "demo.script";
    const ProgramResult r = Velmora({"--headless", "--seed", "1", "--data-dir", (dir.Path() / "saves").string(),
                                     "--script", demo.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    ASSERT_GE(states.size(), 8u) << r.output;

    EXPECT_EQ(states.front()["gameState"], "kGameStatePaused");
    EXPECT_EQ(states.front()["menuOpen"], true);
    // Each flag stays set once a single state shows the behaviour, so the order and the exact
    // moment of the steps are left open.
    bool walked = false, ran = false, flew = false, swam = false;
    for (const auto& s : states) {
        walked |= s["playerState"] == "kPlayerWalking";
        ran |= s["playerState"] == "kPlayerRunning";
        // The second coordinate is the height; the flying flag alone is not enough, the horse must
        // also be above 30.
        flew |= s["flying"] == true && s["position"][1].get<double>() > 30.0;
        swam |= s["onWater"] == true;
    }
    EXPECT_TRUE(walked && ran && flew && swam) << r.output;
    // The script's last two states are the pair to compare: the one before last is taken while
    // drinking, the last one after it has stopped. The size check above keeps this index in range.
    const auto& drinking = states[states.size() - 2];
    EXPECT_EQ(drinking["drinking"], true);
    EXPECT_GT(drinking["water"].get<double>(), 0.95);
    EXPECT_EQ(states.back()["drinking"], false);
    EXPECT_EQ(states.back()["gameState"], "kGameStateStarted");
}

TEST(VelmoraScript, TheFightKillsACreatureAndEarnsItsReward) {
    TestDir dir;
    const auto fight = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "fight.script";
    const ProgramResult r = Velmora({"--headless", "--seed", "1", "--data-dir", (dir.Path() / "saves").string(),
                                     "--script", fight.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    ASSERT_EQ(states.size(), 3u) << r.output;

    // The middle state is the baseline, with creatures present but no kill and no points yet; the
    // last state is measured against it.
    const auto& before = states[1];
    ASSERT_FALSE(before["creatures"].empty()) << r.output;
    EXPECT_EQ(before["kills"], 0);
    EXPECT_EQ(before["ap"], 0);
    const auto& after = states[2];
    // A body lies in the list only while some camera sees it: one that fell out of view (beside
    // or behind the horse) has been cleared away, so the kills are the count to check.
    int dead = 0;
    // Each comparison adds 0 or 1, so this counts the bodies still listed.
    for (const auto& c : after["creatures"]) dead += c["state"] == "kEnemyDead";
    EXPECT_GE(after["kills"].get<int>(), 1) << r.output;
    // Bodies can be fewer than kills but not more. With three kills and one body out of view, dead
    // is 2 and the check holds.
    EXPECT_LE(dead, after["kills"].get<int>());
    EXPECT_GT(after["ap"].get<int>(), 0);
    // The data folder was new, so the total holds nothing but what this run earned.
    EXPECT_EQ(after["ap"], after["totalAp"]);
    EXPECT_DOUBLE_EQ(after["energy"].get<double>(), 250.0);  // the full bar (strength 250)
}

TEST(VelmoraScript, TheServicesScriptPaysAWatchedVideoAndSharesOnAndroid) {
    TestDir dir;
    const auto saves = dir.Path() / "saves";
    // Writing a file does not create its folder, and the settings must be in place before the game
    // starts.
    std::filesystem::create_directories(saves);
    // Settings cached by an earlier run: the mediation is made from them on the first frames.
    std::ofstream(saves / "remote-settings.json") << R"({"Applovin_RewardedVideo_Priority": 5000})";
    const auto script = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "services.script";
    const ProgramResult r = Velmora({"--headless", "--seed", "1", "--platform", "android", "--data-dir",
                                     saves.string(), "--script", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto states = StateLines(r.output);
    ASSERT_EQ(states.size(), 5u) << r.output;

    const auto& first = states[0]["services"];
    ASSERT_TRUE(first["ads"].is_object()) << first;
    EXPECT_EQ(first["remoteSettings"]["origin"], "cached");
    EXPECT_EQ(first["remoteSettings"]["values"]["Applovin_RewardedVideo_Priority"], 5000);
    // The cached file does not mention this key, so a settings file that names some values must
    // leave the others with theirs.
    EXPECT_EQ(first["remoteSettings"]["values"]["NimbusAds_Interstitial_Priority"], 1000);
    EXPECT_EQ(first["launchCount"].is_number(), true);
    EXPECT_TRUE(first["adOverlay"].is_null());

    // A house network may fail to fill a load (drawn from the seeded random source), so any
    // network may be the one that is ready.
    EXPECT_NE(states[1]["services"]["ads"]["rewardedVideo"], "") << states[1]["services"];
    const auto& playing = states[2]["services"]["adOverlay"];
    ASSERT_TRUE(playing.is_object()) << states[2]["services"];
    // The state is taken shortly after the video starts, with more than 8 seconds still to play.
    EXPECT_GT(playing["remaining"].get<double>(), 8.0);
    // The amount is read while the video is still showing, so the later rise proves that the
    // reward comes after this point.
    const int before = states[2]["currency"].get<int>();
    const auto& after = states[3];
    EXPECT_TRUE(after["services"]["adOverlay"].is_null());
    EXPECT_GT(after["currency"].get<int>(), before);
    // The message may be any of the texts on screen, so all of them are searched.
    bool copied = false;
    for (const auto& t : states[4]["texts"]) copied = copied || t["text"] == "Copied to the clipboard";
    EXPECT_TRUE(copied) << states[4]["texts"];
}

TEST(VelmoraScript, AConfigServiceThatIsNotThereChangesNothingInTheRun) {
    TestDir dir;
    const auto script = WriteScript(dir, "wait 1\nclick resumeButton\nwait 8\nstate\njoystick 0 1\nwait 2\nstate\n");
    const std::vector<std::string> common{"--headless", "--seed", "3", "--script", script.string()};
    // Both runs share the seed and the script and differ only in their data folder and the extra
    // options, so a difference in the result can come only from the address.
    auto run = [&](const std::string& saves, std::vector<std::string> extra) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--data-dir", (dir.Path() / saves).string()});
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramResult r = Velmora(args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return StateLines(r.output);
    };
    const auto plain = run("a", {});
    // Port 9 (discard) on this machine: nobody listens, the connection is refused.
    const auto refused = run("b", {"--config-url", "http://127.0.0.1:9/settings.json"});
    ASSERT_EQ(plain.size(), 2u);
    // Whole state lines are compared, so the services part has to match as well as the play.
    EXPECT_EQ(plain, refused);
    // Without the android platform option there is no ads object, unlike in the services test.
    EXPECT_TRUE(plain[1]["services"]["ads"].is_null());
}

// Saves in `saves` with `ap` to spend and mate 1 found (its first egg laid) at `foundAt`.
void PrepareSaves(const std::filesystem::path& saves, int ap, std::int64_t foundAt) {
    // This works inside the test process, through the game's own engine and Controller code, and
    // lets go of the database before the caller starts the game on it.
    std::filesystem::create_directories(saves);
    std::string error;
    auto store = engine::StoredSettings::Open(saves / "prefs.db", &error);
    ASSERT_NE(store, nullptr) << error;
    // Controller's functions are static and are not passed a store, so the current one must be set
    // before the first of them is called.
    engine::StoredSettings::SetCurrent(store.get());
    engine::Platform& platform = engine::Platform::Get();
    // The clock is held at foundAt so that the times recorded below are known exactly, instead of
    // depending on when the test runs.
    platform.utcNow = [foundAt] { return foundAt; };
    velmora::Controller::Init();
    velmora::Controller::UpdateCurrency(ap);
    velmora::Controller::UnlockFamilyMember(1);
    velmora::Controller::SetEggLayTime(1, 0);
    store->Save();
    // The store is destroyed when this function returns, so it must not remain the current one.
    engine::StoredSettings::SetCurrent(nullptr);
    // Controller keeps its values in the test process; without this reset and the platform reset
    // below, later tests would start with this one's values and its fixed clock.
    velmora::Controller::ResetRunValuesForTests();
    platform.ResetToDefaults();
}

TEST(VelmoraScript, AVisitHomeBuysAnUpgradeWatchesAnEggHatchAndPlaysAgainStronger) {
    TestDir dir;
    const auto saves = dir.Path() / "saves";
    constexpr std::int64_t kFound = 1'893'456'000;  // 2030-01-01 00:00 UTC, as the script expects
    PrepareSaves(saves, 150, kFound);
    const auto visit = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "menu.script";
    const ProgramResult r =
        Velmora({"--headless", "--seed", "1", "--data-dir", saves.string(), "--script", visit.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    ASSERT_EQ(states.size(), 5u) << r.output;

    const auto& home = states[0];
    EXPECT_EQ(home["scene"], "MenuScene");
    EXPECT_EQ(home["home"]["panel"], "mainMenu");
    EXPECT_EQ(home["home"]["apLabel"], "150");
    EXPECT_FALSE(states[4].contains("home")) << "only the menu scene reports it";

    // The upgrade costs 100 of the 150 points, which leaves 50. Strength rises from 250 to 270,
    // and the price of the next step goes from 100 to 200.
    const auto& bought = states[1]["home"];
    EXPECT_EQ(bought["panel"], "upgradesMenu");
    EXPECT_EQ(bought["apLabel"], "50");
    EXPECT_EQ(bought["stats"]["strength"], (nlohmann::json{{"value", 270}, {"points", 2}, {"price", 200}}));
    EXPECT_EQ(bought["popup"], nullptr);

    // Opened three minutes and a few script seconds after the mate was found.
    const auto& counting = states[2]["home"];
    EXPECT_EQ(counting["panel"], "myClanMenu");
    // Egg 1 is due 360 seconds after the mate was found. The page is opened some 180 seconds in,
    // which leaves just under 180.
    const auto& egg1 = counting["eggs"][0];
    EXPECT_EQ(egg1["laid"], true);
    EXPECT_EQ(egg1["hatched"], false);
    EXPECT_GT(egg1["secondsLeft"].get<double>(), 170.0);
    EXPECT_LT(egg1["secondsLeft"].get<double>(), 180.0);
    EXPECT_EQ(counting["eggs"][1]["laid"], false);

    const auto& hatched = states[3]["home"]["eggs"];
    EXPECT_EQ(hatched[0]["hatched"], true);
    EXPECT_EQ(hatched[1]["laid"], true);
    EXPECT_EQ(hatched[1]["hatched"], false);
    // Egg 2 counts from egg 1's due time (6 minutes after finding), 45 minutes.
    EXPECT_GT(hatched[1]["secondsLeft"].get<double>(), 45 * 60 - 7 * 60 - 20);
    EXPECT_LT(hatched[1]["secondsLeft"].get<double>(), 45 * 60 - 7 * 60);
    EXPECT_EQ(hatched[2]["laid"], false);

    const auto& run = states[4];
    EXPECT_EQ(run["scene"], "GamePlayScene");
    EXPECT_DOUBLE_EQ(run["energy"].get<double>(), 270.0) << "the upgrade shows in the next run";
}

TEST(VelmoraScript, TheTaskTourCompletesEachTaskOncePayingItsReward) {
    TestDir dir;
    const auto tour = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "tasks.script";
    const ProgramResult r = Velmora({"--headless", "--seed", "1", "--data-dir", (dir.Path() / "saves").string(),
                                     "--script", tour.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    ASSERT_EQ(states.size(), 5u) << r.output;
    // Tasks are found by their number and not by their position in the list. An unknown number
    // fails the test and gives a null value, which the comparisons that follow can still read.
    const auto task = [&](std::size_t state, int number) {
        for (const auto& t : states[state]["tasks"])
            if (t["number"] == number) return t;
        ADD_FAILURE() << "no task " << number << " in state " << state;
        return nlohmann::json();
    };
    struct Step {
        const char* what;
        int ap;                 // AP earned in the run so far
        bool chest, stones, lookout;
        int stonesTouched;
        const char* help;       // the notice on the help label, or null
    };
    // One row for each state line, in script order. The points are running totals: 1000 for the
    // chest, 2000 more for the stones makes 3000, and 1500 for the lookout makes 4500. Touching
    // three of the four stones pays nothing yet.
    const Step steps[] = {
        {"start", 0, false, false, false, 0, nullptr},
        {"the chest", 1000, true, false, false, 0, "You found the Old Woodcutter's Chest!"},
        {"three stones", 1000, true, false, false, 3, nullptr},
        {"the last stone", 3000, true, true, false, 4, "All four Standing Stones are awake!"},
        {"the lookout", 4500, true, true, true, 4, "You reached the Southern Lookout!"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.what);
        EXPECT_EQ(states[i]["ap"], s.ap);
        EXPECT_EQ(task(i, 1)["done"], s.chest);
        EXPECT_EQ(task(i, 3)["done"], s.stones);
        EXPECT_EQ(task(i, 2)["done"], s.lookout);
        EXPECT_EQ(task(i, 3)["markersDone"], s.stonesTouched);
        // With no notice on screen the field is JSON null, so a null pointer in the table is
        // turned into that before comparing.
        EXPECT_EQ(states[i]["help"], s.help ? nlohmann::json(s.help) : nlohmann::json(nullptr));
        EXPECT_EQ(task(i, 4)["shown"], false) << "the Dark Lord's hoard waits for its boss";
    }
}

TEST(VelmoraScript, TeleportPlacesTheHorseOnTheGroundInsideThePlayableSquareOnly) {
    TestDir dir;
    const auto script = WriteScript(dir,
                                    "wait 1\nclick resumeButton\nwait 7\n"
                                    "teleport 300 200\nwait 0.05\nstate\n"
                                    "teleport 1250 0\nstate\n");
    const ProgramResult r = Velmora({"--headless", "--seed", "1", "--data-dir", (dir.Path() / "saves").string(),
                                     "--script", script.string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("script line 7: \"teleport 1250 0\" is outside the playable square "
                            "(x from -1200 to 1200, z from -1200 to 1200)"),
              std::string::npos)
        << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    ASSERT_EQ(states.size(), 1u) << "the refused line stops the script: " << r.output;
    const auto& at = states[0]["position"];
    EXPECT_NEAR(at[0].get<double>(), 300.0, 0.5);
    EXPECT_NEAR(at[2].get<double>(), 200.0, 0.5);
    // The expected height is worked out in the test process from the game's own world layout, so
    // no number has to be kept in step with the terrain.
    const float ground = velmora::GameplayScene::Layout()->SurfaceHeight(300.0f, 200.0f);
    EXPECT_NEAR(at[1].get<double>(), ground, 0.5) << "on the ground, not in the air or under it";
}

TEST(VelmoraScript, TheQualityTogglesAndTheFrameCounterShowInTheStateLine) {
    TestDir dir;
    const auto script = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "quality.script";
    const ProgramResult r = Velmora({"--headless", "--seed", "1", "--data-dir", (dir.Path() / "saves").string(),
                                     "--script", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    ASSERT_EQ(states.size(), 5u) << r.output;

    struct Step {
        const char* level;
        bool counter;
    };
    // One row for each state line. The level goes high, low, medium, and the frame counter is
    // switched on only in the fourth state.
    const Step steps[] = {{"kQualityHigh", false}, {"kQualityLow", false}, {"kQualityMedium", false},
                          {"kQualityMedium", true}, {"kQualityHigh", false}};
    for (std::size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json& q = states[i]["quality"];
        EXPECT_EQ(q["level"], steps[i].level);
        // A hidden counter is reported as null, not as an object holding zeros.
        EXPECT_EQ(q["counter"].is_null(), !steps[i].counter) << q.dump();
        EXPECT_EQ(states[i]["scene"], "GamePlayScene") << "no reload in between";
    }
    const nlohmann::json& counter = states[3]["quality"]["counter"];
    EXPECT_NEAR(counter["fps"].get<double>(), 60.0, 0.5) << "headless frames are paced by the game's clock";
    EXPECT_GT(counter["oursMs"].get<double>(), 0.0);
    EXPECT_EQ(counter["triangles"], 0) << "nothing is drawn headless";
    EXPECT_EQ(counter["driverMs"], 0.0);
}

TEST(VelmoraScript, AMateFoundBeforeStartsAtHomeAndAnswersTheCall) {
    TestDir dir;
    const auto saves = dir.Path() / "saves";
    std::filesystem::create_directories(saves);
    {
        // The inner block closes the store before the game starts, so the two never have the
        // database open together.
        std::string error;
        auto store = engine::StoredSettings::Open(saves / "prefs.db", &error);
        ASSERT_NE(store, nullptr) << error;
        engine::StoredSettings::SetCurrent(store.get());
        velmora::Controller::UnlockFamilyMember(1);
        // Must come before the end of the block, where the store is destroyed.
        engine::StoredSettings::SetCurrent(nullptr);
    }
    const auto script = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "family.script";
    const ProgramResult r =
        Velmora({"--headless", "--seed", "1", "--data-dir", saves.string(), "--script", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    ASSERT_EQ(states.size(), 4u) << r.output;

    const auto& start = states[0];
    ASSERT_EQ(start["family"].size(), 4u) << r.output;
    for (const auto& member : start["family"]) {
        SCOPED_TRACE(member.dump());
        // Member 1 is the only one unlocked above, so found must be true for it and false for the
        // other three.
        EXPECT_EQ(member["found"], member["number"] == 1);
        EXPECT_EQ(member["lost"], false);
        EXPECT_EQ(member["state"], "kFamilyMemberIdle");
    }
    const auto& home = start["position"];
    const auto& mate = start["family"][0]["position"];
    // Only x and z count here; a difference in ground height does not add to the distance.
    const double fromHorse = std::hypot(mate[0].get<double>() - home[0].get<double>(),
                                        mate[2].get<double>() - home[2].get<double>());
    EXPECT_LT(fromHorse, 40.0) << "the found mate starts at home, by the horse's pen";
    const auto& base = start["homeBase"];
    EXPECT_EQ(base["logsTouched"], 0);
    EXPECT_EQ(base["fencesUp"], 0);
    // One fire burns with one mate found. The last state expects two, after a second mate has been
    // found.
    EXPECT_EQ(base["bonfiresLit"], 1);

    const auto& called = states[1];
    EXPECT_EQ(called["help"], "Help is on the Way") << r.output;
    EXPECT_EQ(called["family"][0]["state"], "kFamilyMemberRunning");
    EXPECT_EQ(called["family"][1]["state"], "kFamilyMemberIdle") << "an unfound member does not come";
    const auto& fought = states[2];
    const std::string after = fought["family"][0]["state"];
    // The fight may still be going on or already be over when this state is taken, so both
    // outcomes are accepted.
    EXPECT_TRUE(after == "kFamilyMemberAttacking" || after == "kFamilyMemberIdle") << after;
    // A mate that is still attacking counts as 1, and an idle one needs at least one kill to show
    // for it. Idle with no kills gives 0 and fails, because then the mate did not fight.
    EXPECT_GT(fought["kills"].get<int>() + (after == "kFamilyMemberAttacking" ? 1 : 0), 0) << r.output;

    const auto& found = states[3];
    EXPECT_EQ(found["family"][1]["found"], true) << r.output;
    EXPECT_EQ(found["family"][1]["state"], "kFamilyMemberRunningBack");
    EXPECT_EQ(found["family"][2]["found"], false);
    EXPECT_EQ(found["homeBase"]["bonfiresLit"], 2);
}

TEST(VelmoraScript, TheWorldTourPicksABookHearsAGuideAndFogsACave) {
    TestDir dir;
    const auto world = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "world.script";
    const ProgramResult r = Velmora({"--headless", "--seed", "1", "--data-dir", (dir.Path() / "saves").string(),
                                     "--script", world.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    ASSERT_EQ(states.size(), 5u) << r.output;

    // Looks a book up by its type, so the order of the list does not matter; a type that is
    // missing fails the test and reads as not picked.
    const auto picked = [](const nlohmann::json& state, const char* type) {
        for (const auto& book : state["books"])
            if (book["type"] == type) return book["picked"].get<bool>();
        ADD_FAILURE() << "no book " << type;
        return false;
    };
    EXPECT_FALSE(picked(states[0], "kBookLight"));
    EXPECT_TRUE(picked(states[1], "kBookLight")) << r.output;
    // Picking one book must leave the others where they are.
    EXPECT_FALSE(picked(states[1], "kBookEarth"));
    EXPECT_EQ(states[1]["notice"], "You found the Light Book! Invincibility can now be bought in the shop.");

    // Indexing an empty list would not be a clean test failure, so the list is checked first; the
    // caves below are treated the same way.
    ASSERT_FALSE(states[2]["guides"].empty());
    EXPECT_EQ(states[2]["guides"][0]["shown"], true);
    EXPECT_EQ(states[2]["notice"],
              "Your family is scattered over the island. Find all four and they will wait for you at home.")
        << "a fresh save hears the first tip";
    EXPECT_EQ(states[3]["guides"][0]["shown"], false) << "gone 5 s after its tip";

    ASSERT_FALSE(states[4]["caves"].empty());
    // The pair of states shows the change: no fog in the fourth state, fog in the last one.
    EXPECT_EQ(states[3]["caves"][0]["fog"], false);
    EXPECT_EQ(states[4]["caves"][0]["fog"], true) << r.output;
}

TEST(VelmoraScript, TheHorseBeatsABossWhoseClanWaitsForTheDelay) {
    TestDir dir;
    const auto script = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "bosses.script";
    const ProgramResult r = Velmora({"--headless", "--seed", "1", "--data-dir", (dir.Path() / "saves").string(),
                                     "--script", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    ASSERT_EQ(states.size(), 3u) << r.output;

    const auto& start = states[0];
    ASSERT_EQ(start["bosses"].size(), 6u) << r.output;
    ASSERT_EQ(start["superBosses"].size(), 6u);
    ASSERT_EQ(start["clans"].size(), 4u);
    // At the start every ordinary boss stands on the island unbeaten, while the super bosses and
    // the clans are still hidden.
    for (const auto& b : start["bosses"]) EXPECT_TRUE(b["shown"] == true && b["beaten"] == false) << b;
    for (const auto& b : start["superBosses"]) EXPECT_EQ(b["shown"], false) << b;
    for (const auto& c : start["clans"]) EXPECT_EQ(c["shown"], false) << c;
    EXPECT_EQ(start["won"], false);

    const auto& after = states[2];
    EXPECT_EQ(after["bosses"][0]["kind"], "kBossHorse");
    EXPECT_EQ(after["bosses"][0]["beaten"], true) << r.output;
    // Beating the first boss must not mark its neighbour as beaten.
    EXPECT_EQ(after["bosses"][1]["beaten"], false);
    EXPECT_EQ(after["clans"][0]["kind"], 1);
    EXPECT_EQ(after["clans"][0]["shown"], false) << "the clan opens ten minutes after the kill";
    EXPECT_GT(after["ap"].get<int>(), 0);
    // One beaten boss does not win the game.
    EXPECT_EQ(after["won"], false);
}

TEST(VelmoraScript, TheStoryTourFindsAMateTouchesALogPicksABookAndOpensAClanAfterTheDelay) {
    TestDir dir;
    // The built-in story with a half-minute unlock delay, so the tour sees the clan open.
    std::ifstream builtin(std::filesystem::path(VELMORA_SOURCE_DIR) / "src" / "world" / "story" / "story.json");
    nlohmann::json layout = nlohmann::json::parse(builtin);
    // Half a minute is 30 seconds of play, short enough for the script to wait through; the rest
    // of the story is left as it is.
    layout["unlockDelayMinutes"] = 0.5;
    const auto layoutFile = dir.Path() / "short-delay.json";
    std::ofstream(layoutFile) << layout.dump(2);
    const auto tour = std::filesystem::path(VELMORA_SOURCE_DIR) / "scripts" / "story.script";
    const ProgramResult r = Velmora({"--headless", "--seed", "1", "--data-dir", (dir.Path() / "saves").string(),
                                     "--layout", layoutFile.string(), "--script", tour.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<nlohmann::json> states = StateLines(r.output);
    // The six states are one tour, each building on the last: start, log, mate, book, beaten boss,
    // and the end of the delay.
    ASSERT_EQ(states.size(), 6u) << r.output;
    const auto clanShown = [&](std::size_t i) { return states[i]["clans"][0]["shown"].get<bool>(); };

    EXPECT_EQ(states[0]["homeBase"]["logsTouched"], 0);
    EXPECT_EQ(states[1]["homeBase"]["logsTouched"], 1) << "the log by the pen";
    EXPECT_EQ(states[1]["homeBase"]["fencesUp"], 1);
    EXPECT_EQ(states[1]["homeBase"]["playerLogs"][0]["touched"], true);
    // Nothing else has paid out by this point, so the total is the log's reward alone.
    EXPECT_EQ(states[1]["ap"], 100);
    EXPECT_EQ(states[2]["family"][0]["found"], true);
    EXPECT_EQ(states[2]["family"][0]["state"], "kFamilyMemberRunningBack") << "found, it heads home";
    EXPECT_EQ(states[3]["books"][0]["type"], "kBookLight");
    EXPECT_EQ(states[3]["books"][0]["picked"], true);

    const auto& fought = states[4];
    EXPECT_EQ(fought["bosses"][0]["kind"], "kBossHorse");
    EXPECT_EQ(fought["bosses"][0]["beaten"], true) << r.output;
    EXPECT_FALSE(clanShown(4)) << "what a kill opens waits for the delay";
    EXPECT_TRUE(clanShown(5)) << "and shows once it has passed";
    // The clan has only just appeared, so it must be open but not yet beaten.
    EXPECT_EQ(states[5]["clans"][0]["beaten"], false);
}

}  // namespace
