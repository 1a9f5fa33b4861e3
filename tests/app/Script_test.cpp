// Play scripts: the parser's verdict on every kind of line, and the runner driving a real
// engine with an interface and a joystick, frame by frame.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "packages/joystick/VirtualJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace velmora;

namespace {

struct BadLine {
    std::string script;
    const char* message;  // expected error, exactly
};

TEST(ScriptParse, BadLinesNameTheirLineAndWhatIsWrong) {
    const BadLine cases[] = {
        {"wait 1\nfly 3\n", "line 2: unknown command \"fly\""},
        {"wait\n", "line 1: \"wait\" needs a number of seconds, as in \"wait 1.5\""},
        {"wait soon\n", "line 1: \"wait\" needs a number of seconds, as in \"wait 1.5\""},
        {"wait 1 2\n", "line 1: \"wait\" needs a number of seconds, as in \"wait 1.5\""},
        {"wait -1\n", "line 1: \"wait\" needs 0 to 86400 seconds"},
        {"wait nan\n", "line 1: \"wait\" needs a number of seconds, as in \"wait 1.5\""},
        {"wait 1e9\n", "line 1: \"wait\" needs 0 to 86400 seconds"},
        {"# a comment\n\njoystick 2 0\n", "line 3: \"joystick\" X and Y must each be between -1 and 1"},
        {"joystick 0.5\n", "line 1: \"joystick\" needs X and Y (each -1 to 1), or \"release\""},
        {"joystick up down\n", "line 1: \"joystick\" needs X and Y (each -1 to 1), or \"release\""},
        {"press\n", "line 1: \"press\" needs a button's name"},
        {"click   \n", "line 1: \"click\" needs a widget's name"},
        {"screenshot\n", "line 1: \"screenshot\" needs a file path"},
        {"key\n", "line 1: \"key\" needs a key name, as in \"key space\""},
        {"key warp\n", "line 1: unknown key \"warp\""},
        {"state now\n", "line 1: \"state\" takes no arguments"},
        {"quit 0\n", "line 1: \"quit\" takes no arguments"},
        {"teleport 120\n", "line 1: \"teleport\" needs the world X and Z to place the horse at, as in \"teleport 120 -40\""},
        {"teleport home\n", "line 1: \"teleport\" needs the world X and Z to place the horse at, as in \"teleport 120 -40\""},
        {"teleport 1 2 3\n", "line 1: \"teleport\" needs the world X and Z to place the horse at, as in \"teleport 120 -40\""},
        {std::string("wait 1\nstate\0x\n", 15), "line 2: the line holds a NUL byte"},
        // A word too long to be a command or key is cut short in the message, not echoed whole.
        {"wait 1\n" + std::string(5000, 'x') + "\n", "line 2: unknown command \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
        {"key " + std::string(5000, 'q') + "\n", "line 1: unknown key \"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq...\""},
        {"x\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\n",
         "line 1: unknown command \"x\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9...\""},  // cut before an é
        // Bytes a terminal would obey are shown escaped: an escape sequence, a bell, DEL, the
        // C1 control CSI (C2 9B), and bytes that are not UTF-8.
        {"fly\x1b[2J\x1b]0;owned\x07\n", "line 1: unknown command \"fly\\x1B[2J\\x1B]0;owned\\x07\""},
        {"key \x7f\n", "line 1: unknown key \"\\x7F\""},
        {"\xc2\x9b" "31m\n", "line 1: unknown command \"\\xC2\\x9B31m\""},
        {"\xff\xfe\xe9t\xc3\xa9\n", "line 1: unknown command \"\\xFF\\xFE\\xE9t\u00e9\""},
        // The cut counts what is shown, and never splits an escape.
        {std::string(40, '\x01') + "\n", "line 1: unknown command \"\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01...\""},
        // A byte-order mark is skipped at the start of the file only.
        {"\xEF\xBB\xBFwait 1\n\xEF\xBB\xBFstate\n", "line 2: unknown command \"\xEF\xBB\xBFstate\""},
    };
    for (const BadLine& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.script, &error)) << c.script;
        EXPECT_EQ(error, c.message) << c.script;
    }
}

TEST(ScriptParse, GoodLinesBecomeCommands) {
    std::string error;
    const auto script = Script::Parse(
        "  # start\n"
        "WAIT 1.5\r\n"
        "wait 0\n"
        "joystick -1 +0.25\n"
        "joystick release\n"
        "press attackButton\n"
        "release attackButton\n"
        "key Space\n"
        "key left shift down\n"
        "key left shift up\n"
        "click menu Button\n"
        "screenshot out/a b.png\n"
        "state\n"
        "teleport 120 -40.5\n"
        "quit",
        &error);
    ASSERT_TRUE(script) << error;
    using K = ScriptCommand::Kind;
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_EQ(c[0].frames, 90);  // 1.5 s of 1/60 s frames
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].frames, 0);
    EXPECT_EQ(c[2].kind, K::Joystick);
    EXPECT_FLOAT_EQ(c[2].x, -1.0f);
    EXPECT_FLOAT_EQ(c[2].y, 0.25f);
    EXPECT_EQ(c[3].kind, K::JoystickRelease);
    EXPECT_EQ(c[4].kind, K::Press);
    EXPECT_EQ(c[4].name, "attackButton");
    EXPECT_EQ(c[5].kind, K::Release);
    EXPECT_EQ(c[6].kind, K::Key);
    EXPECT_EQ(c[6].name, "space");
    EXPECT_EQ(c[6].keyHold, 0);
    EXPECT_EQ(c[7].keyHold, 1);
    EXPECT_EQ(c[8].keyHold, -1);
    EXPECT_EQ(c[9].name, "menu Button");
    EXPECT_EQ(c[10].name, "out/a b.png");
    EXPECT_EQ(c[11].kind, K::State);
    EXPECT_EQ(c[12].kind, K::Teleport);
    EXPECT_FLOAT_EQ(c[12].x, 120.0f);
    EXPECT_FLOAT_EQ(c[12].y, -40.5f);
    EXPECT_EQ(c[13].kind, K::Quit);
    EXPECT_EQ(c[13].line, 15);
}

// Spacing and line endings as editors write them read the same as the plain lines.
TEST(ScriptParse, EditorSpacingAndMarksReadAsPlainLines) {
    struct Case {
        std::string script;
        ScriptCommand::Kind kind;
        std::string name;
        int keyHold;
    };
    using K = ScriptCommand::Kind;
    const Case cases[] = {
        {"\xEF\xBB\xBFwait 1\n", K::Wait, "", 0},
        {"\xEF\xBB\xBF# a comment\r\nstate\r\n", K::State, "", 0},
        {"key left\tshift\n", K::Key, "left shift", 0},
        {"key left  shift   down\n", K::Key, "left shift", 1},
        {"key space\tup\r\n", K::Key, "space", -1},
        {"\tkey\tup\t\n", K::Key, "up", 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto script = Script::Parse(c.script, &error);
        ASSERT_TRUE(script) << c.script << ": " << error;
        ASSERT_EQ(script->commands().size(), 1u) << c.script;
        const ScriptCommand& cmd = script->commands().front();
        EXPECT_EQ(cmd.kind, c.kind) << c.script;
        EXPECT_EQ(cmd.name, c.name) << c.script;
        EXPECT_EQ(cmd.keyHold, c.keyHold) << c.script;
    }
}

TEST(ScriptParse, AFileThatCannotBeReadIsReported) {
    struct Case {
        std::filesystem::path path;
        std::string message;
    };
    const Case cases[] = {
        {"/nonexistent/velmora/run.txt", "no script file at /nonexistent/velmora/run.txt"},
        {"/", "no script file at /"},
        // Opens, but every read fails (EIO): not an empty script.
        {"/proc/self/mem", "cannot read /proc/self/mem"},
        // A path is shown escaped, and cut when it runs past 200 bytes.
        {"/nonexistent/\x1b[2Jrun", "no script file at /nonexistent/\\x1B[2Jrun"},
        {"/nonexistent/" + std::string(300, 'p'), "no script file at /nonexistent/" + std::string(187, 'p') + "..."},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Load(c.path, &error)) << c.path;
        EXPECT_EQ(error, c.message) << c.path;
    }
}

// A screen with a joystick pad and two buttons, driven by a script.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::Get().screenWidth = 1920;
        engine::Platform::Get().screenHeight = 1080;
        auto& stickObject = engine.CreateObject("Joystick");
        stick = &stickObject.AddComponent<packages::VirtualJoystick>();
        stick->SetPadArea({300.0f, 300.0f}, 100.0f);
        stick->onMoveStart.Subscribe([this](const packages::MovingJoystick&) { ++moveStarts; });
        stick->onMoveEnd.Subscribe([this](const packages::MovingJoystick&) { ++moveEnds; });

        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        canvas.AddComponent<engine::ui::RectTransform>();
        auto& hold = engine.CreateObject("flyButton", &canvas);
        hold.AddComponent<engine::ui::RectTransform>().Place({0, 0}, {0, 0}, {1500, 100}, {200, 200});
        hold.AddComponent<engine::ui::Image>();
        auto& holdButton = hold.AddComponent<engine::ui::Button>();
        holdButton.onPointerDown.Subscribe([this] { flyHeld = true; });
        holdButton.onPointerUp.Subscribe([this] { flyHeld = false; });
        auto& tap = engine.CreateObject("menuButton", &canvas);
        tap.AddComponent<engine::ui::RectTransform>().Place({0, 0}, {0, 0}, {1500, 800}, {200, 100});
        tap.AddComponent<engine::ui::Image>();
        tap.AddComponent<engine::ui::Button>().onClick.Subscribe([this] { ++menuClicks; });
        auto& label = engine.CreateObject("messageLabel", &canvas);
        label.AddComponent<engine::ui::RectTransform>().Place({0, 0}, {0, 0}, {800, 500}, {300, 50});
        label.AddComponent<engine::ui::Text>().text = "Hello \"horse\"";
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    void TearDown() override {
        engine.Clear();
        engine::Platform::Get().ResetToDefaults();
    }

    // Plays `text` the way the app does; returns the runner's exit code.
    int Play(const std::string& text, std::string* out = nullptr, long long* frames = nullptr) {
        std::string error;
        auto script = Script::Parse(text, &error);
        EXPECT_TRUE(script) << error;
        if (!script) return -1;
        std::FILE* file = std::tmpfile();
        ScriptRunner runner(engine, std::move(*script), file);
        while (runner.BeforeFrame()) {
            clock.Advance(Script::kFrameSeconds);
            engine.Frame();
            // Watch the stick after each frame, as the game reads it.
            axes.push_back(stick->axis());
        }
        if (out) {
            std::rewind(file);
            char buffer[4096];
            out->clear();
            while (std::fgets(buffer, sizeof buffer, file)) *out += buffer;
        }
        std::fclose(file);
        if (frames) *frames = runner.framesRun();
        return runner.exitCode();
    }

    engine::ManualClock clock;
    engine::Engine engine{clock};
    packages::VirtualJoystick* stick = nullptr;
    std::vector<glm::vec2> axes;  // the stick after each scripted frame
    int moveStarts = 0, moveEnds = 0, menuClicks = 0;
    bool flyHeld = false;
};

TEST_F(ScriptRunnerTest, WaitsStepExactFramesAndQuitEndsTheScript) {
    long long frames = 0;
    const double before = engine.time().realtimeSinceStartup;
    EXPECT_EQ(Play("wait 0.5\nwait 1\nquit\nwait 5\n", nullptr, &frames), 0);
    EXPECT_EQ(frames, 90);
    EXPECT_NEAR(engine.time().realtimeSinceStartup - before, 1.5, 1e-9);
}

TEST_F(ScriptRunnerTest, TheJoystickFollowsTheScriptedDrag) {
    // Each wait is 6 frames; the second drag moves the held finger past the rim.
    EXPECT_EQ(Play("joystick 0.5 0\nwait 0.1\njoystick 1 1\nwait 0.1\njoystick release\nwait 0.1\n"), 0);
    ASSERT_EQ(axes.size(), 18u);
    EXPECT_NEAR(axes[5].x, 0.5f, 1e-5f);
    EXPECT_NEAR(axes[5].y, 0.0f, 1e-5f);
    EXPECT_NEAR(axes[11].x, 0.70710677f, 1e-5f);
    EXPECT_NEAR(axes[11].y, 0.70710677f, 1e-5f);
    EXPECT_EQ(axes[17], glm::vec2(0.0f));
    EXPECT_EQ(moveStarts, 1);
    EXPECT_EQ(moveEnds, 1);
}

// The menu hides the pad under a held finger; the script must still be able to lift it.
TEST_F(ScriptRunnerTest, AHeldJoystickIsLetGoWhileItsPadIsHidden) {
    auto* menu = engine.Find("menuButton")->GetComponent<engine::ui::Button>();
    menu->onClick.Subscribe([this] { stick->gameObject().SetActive(!stick->gameObject().activeSelf()); });
    EXPECT_EQ(Play("joystick 0 1\nwait 0.1\n"
                   "click menuButton\nwait 0.1\njoystick release\nwait 0.1\n"  // hidden, let go
                   "click menuButton\nwait 0.1\n"                                // shown again
                   "joystick 1 0\nwait 0.1\n"),
              0);
    ASSERT_EQ(axes.size(), 30u);  // five waits of 6 frames
    EXPECT_NEAR(axes[5].y, 1.0f, 1e-5f);
    EXPECT_EQ(axes[23], glm::vec2(0.0f)) << "no finger is left on the pad";
    EXPECT_NEAR(axes[29].x, 1.0f, 1e-5f) << "the next drag is a new finger";
}

TEST_F(ScriptRunnerTest, ButtonsArePressedHeldAndClickedThroughTheInterface) {
    EXPECT_EQ(Play("press flyButton\nwait 0.2\n"), 0);
    EXPECT_TRUE(flyHeld);  // a script that ends keeps its fingers down
    EXPECT_EQ(Play("press flyButton\nwait 0.2\nrelease flyButton\nwait 0.05\nclick menuButton\nclick menuButton\n"), 0);
    EXPECT_FALSE(flyHeld);
    EXPECT_EQ(menuClicks, 2);
}

TEST_F(ScriptRunnerTest, TeleportOutsideTheGameplaySceneStopsTheScript) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Play("teleport 10 10\nclick menuButton\n"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script line 1: \"teleport\" places the horse, so it works only in the gameplay scene"),
              std::string::npos) << err;
    EXPECT_EQ(menuClicks, 0);
}

TEST_F(ScriptRunnerTest, AMissingWidgetStopsTheScriptWithItsLine) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Play("wait 0.1\nclick nothingHere\nclick menuButton\n"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script line 2: there is no widget named \"nothingHere\""), std::string::npos) << err;
    EXPECT_EQ(menuClicks, 0);  // the script stopped at line 2
}

// A name from the script is quoted in a message with its control bytes escaped and cut short:
// a 3 MB name gives a short line, not 3 MB on the terminal.
TEST_F(ScriptRunnerTest, MessagesQuoteWidgetNamesSafely) {
    struct Case {
        std::string script;
        std::string says;
    };
    const Case cases[] = {
        {"click " + std::string(3u << 20, 'w') + "\n",
         "script line 1: there is no widget named \"" + std::string(32, 'w') + "...\"\n"},
        {"press \x1b[31mred\x1b[0m\n", "script line 1: there is no button named \"\\x1B[31mred\\x1B[0m\"\n"},
        {"click menu\x9b" "2J\n", "script line 1: there is no widget named \"menu\\x9B2J\"\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Play(c.script), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(err.ends_with(c.says)) << err.substr(0, 200);
        EXPECT_LT(err.size(), 200u);
    }
}

// The state line's reader has gone (a closed pipe): the script stops with a message and
// status 1, instead of playing on with nowhere to print.
TEST_F(ScriptRunnerTest, AStateLineThatCannotBePrintedStopsTheScript) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const auto previous = std::signal(SIGPIPE, SIG_IGN);  // as the app sets it
    std::FILE* closed = ::fdopen(fds[1], "w");
    ASSERT_NE(closed, nullptr);
    auto script = Script::Parse("state\nclick menuButton\n", nullptr);
    ASSERT_TRUE(script);
    testing::internal::CaptureStderr();
    ScriptRunner runner(engine, std::move(*script), closed);
    EXPECT_FALSE(runner.BeforeFrame());
    const std::string err = testing::internal::GetCapturedStderr();
    std::fclose(closed);
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_NE(err.find("script line 1: cannot print the state line: Broken pipe"), std::string::npos) << err;
    EXPECT_EQ(menuClicks, 0) << "the script stopped at the state line";
}

TEST_F(ScriptRunnerTest, StatePrintsOneLineOfJsonWithTheVisibleTexts) {
    std::string out;
    EXPECT_EQ(Play("state\nwait 1\nstate\n", &out), 0);
    const auto firstEnd = out.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_EQ(out.find('\n', firstEnd + 1), out.size() - 1);  // exactly two lines
    EXPECT_EQ(out.front(), '{');
    EXPECT_NE(out.find(R"({"name":"messageLabel","text":"Hello \"horse\""})"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("gameState":null)"), std::string::npos) << out;
}

}  // namespace
