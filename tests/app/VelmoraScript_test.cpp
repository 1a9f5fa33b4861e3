// `velmora --script` as a player's tool would run it: the real binary, headless.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/TestDir.h"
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

}  // namespace
