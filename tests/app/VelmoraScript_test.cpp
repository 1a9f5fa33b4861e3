// `velmora --script` as a player's tool would run it: the real binary, headless.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TestDir.h"
#include "support/RunProgram.h"

namespace {

ProgramResult Velmora(const std::vector<std::string>& args) { return RunProgram(VELMORA_BINARY, args); }

std::filesystem::path WriteScript(const TestDir& dir, const std::string& text) {
    const auto path = dir.Path() / "run.script";
    std::ofstream(path) << text;
    return path;
}

TEST(VelmoraScript, ABadLineStopsBeforeAnythingIsTouched) {
    TestDir dir;
    const auto data = dir.Path() / "saves";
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
    std::vector<nlohmann::json> states;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("{")) states.push_back(nlohmann::json::parse(line));
    ASSERT_GE(states.size(), 8u) << r.output;

    EXPECT_EQ(states.front()["gameState"], "kGameStatePaused");
    EXPECT_EQ(states.front()["menuOpen"], true);
    bool walked = false, ran = false, flew = false, swam = false;
    for (const auto& s : states) {
        walked |= s["playerState"] == "kPlayerWalking";
        ran |= s["playerState"] == "kPlayerRunning";
        flew |= s["flying"] == true && s["position"][1].get<double>() > 30.0;
        swam |= s["onWater"] == true;
    }
    EXPECT_TRUE(walked && ran && flew && swam) << r.output;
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
    std::vector<nlohmann::json> states;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("{")) states.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(states.size(), 3u) << r.output;

    const auto& before = states[1];
    ASSERT_FALSE(before["creatures"].empty()) << r.output;
    EXPECT_EQ(before["kills"], 0);
    EXPECT_EQ(before["ap"], 0);
    const auto& after = states[2];
    int dead = 0;
    for (const auto& c : after["creatures"]) dead += c["state"] == "kEnemyDead";
    EXPECT_GE(dead, 1) << r.output;
    EXPECT_EQ(after["kills"], dead);
    EXPECT_GT(after["ap"].get<int>(), 0);
    EXPECT_EQ(after["ap"], after["totalAp"]);
    EXPECT_DOUBLE_EQ(after["energy"].get<double>(), 250.0);  // the full bar (strength 250)
}

}  // namespace
