// The window: opening and failing to open, SDL events into Input and the engine, screenshots,
// the resolution hook, and the interface drawn over the scene.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestDir.h"
#include "support/DisplayKit.h"

namespace {

using rendertest::ColorDistance;
using rendertest::MeanColor;

// Puts an environment variable back as it was when the guard goes.
class EnvGuard {
public:
    // The value is copied into a string, since the pointer from getenv may not survive a later
    // setenv. The name is kept as a bare pointer and must outlive the guard, as a string literal
    // does.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set at all, which is not the same as set to an empty
    // string; the destructor then unsets it.
    std::optional<std::string> old_;
};

class RenderDisplayWindowTest : public ::testing::Test {
protected:
    // A skip inside the macro ends only this function, so a derived SetUp must ask IsSkipped()
    // before it goes on.
    void SetUp() override { RENDER_REQUIRE_DISPLAY(); }
    void TearDown() override {
        // The platform object is shared by the whole process. The window closes first, then the
        // defaults come back, so that no size or hook reaches the next test.
        window.Close();
        engine::Platform::Get().ResetToDefaults();
    }
    // Returns the window's error text, empty on success. The GL driver is pinned only once a
    // window is open. The height of 240 matters further down: the input tests turn SDL's y into
    // 240 - y.
    std::string Open() {
        engine::WindowOptions options;
        options.width = 320;
        options.height = 240;
        options.vsync = false;
        std::string error = window.Open(options);
        if (error.empty()) rendertest::PinGlDriver();
        return error;
    }
    engine::Window window;
};

TEST_F(RenderDisplayWindowTest, OpeningWithoutADisplayFailsWithOneClearLineAndLeavesNothingOpen) {
    struct Case {
        const char* name;
        const char* display;  // nullptr: unset
    };
    const Case cases[] = {{"no DISPLAY at all", nullptr}, {"a DISPLAY with no server", ":4321"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so all three variables are put back at the end of each pass; the
        // Open after the loop relies on that. The other two are cleared as well, or SDL could find
        // a display or a driver by another way and open after all.
        EnvGuard display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
        if (c.display) ::setenv("DISPLAY", c.display, 1);
        else ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        const std::string error = Open();
        EXPECT_NE(error, "");
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_NE(error.find("cannot open a window"), std::string::npos) << error;
        EXPECT_FALSE(window.isOpen());
        // A failed open must not leave its resolution hook behind in the shared platform object.
        EXPECT_FALSE(engine::Platform::Get().onResolutionRequested);
    }
    // Nothing was left half started: with the display back the window opens.
    EXPECT_EQ(Open(), "");
    EXPECT_TRUE(window.isOpen());
}

TEST_F(RenderDisplayWindowTest, BadRequestsAreRefusedWithAMessage) {
    engine::WindowOptions tiny;
    tiny.width = 0;
    EXPECT_NE(window.Open(tiny), "");
    EXPECT_FALSE(window.isOpen());
    ASSERT_EQ(Open(), "");
    // The refusal must not disturb the window that is already open, hence the check after it.
    EXPECT_NE(Open(), "") << "a second open of the same window";
    EXPECT_TRUE(window.isOpen());
}

TEST_F(RenderDisplayWindowTest, OpenTellsThePlatformTheScreenAndTakesResolutionRequests) {
    ASSERT_EQ(Open(), "");
    engine::Platform& platform = engine::Platform::Get();
    EXPECT_EQ(platform.screenWidth, 320);
    EXPECT_EQ(platform.screenHeight, 240);
    ASSERT_TRUE(platform.onResolutionRequested);
    platform.SetResolution(240, 180, true);
    // The new size is read after a frame has begun. Only the scene takes 240 by 180; the window
    // was opened at 320 by 240.
    window.BeginFrame();
    EXPECT_EQ(window.sceneSize(), glm::ivec2(240, 180));
    // The platform object outlives the window, so a hook left in place would call into a closed
    // one.
    window.Close();
    EXPECT_FALSE(platform.onResolutionRequested) << "a closed window takes no more requests";
}

// Pushes SDL events as the desktop would send them and reads what one frame made of them.
class RenderDisplayEventsTest : public RenderDisplayWindowTest {
protected:
    // The base class opens no window, so it is done here, after the check for a skip. Draining the
    // queue and running one frame keeps start-up events from mixing with those a test pushes.
    void SetUp() override {
        RenderDisplayWindowTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(Open(), "");
        window.PollEvents(engine);  // whatever the X server sent on opening
        engine.Frame();
    }
    void TearDown() override {
        // The engine's objects go while the window is still open; the base class closes it
        // afterwards.
        engine.Clear();
        RenderDisplayWindowTest::TearDown();
    }
    // Taken by value because SDL wants a pointer it may write to; SDL copies the event into its
    // queue. A result of 1 means queued, while 0 would mean an event filter dropped it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Only the key symbol is filled in and the scancode stays zero, so these tests depend on the
    // mapping by symbol.
    static SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        return e;
    }
    // Events are polled before the engine's frame so that this very frame sees them. In the other
    // order a press would show up one call later.
    void Frame() {
        clock.Advance(1.0 / 60.0);
        window.PollEvents(engine);
        engine.Frame();
    }
    engine::Input& input() { return engine::Input::Of(engine); }

    // Declared before the engine, which is built from it: members are built in this order and
    // destroyed in reverse.
    engine::ManualClock clock;
    engine::Engine engine{clock};
};

TEST_F(RenderDisplayEventsTest, KeysMapToInputAndRepeatsAreNotNewPresses) {
    struct Case {
        SDL_Keycode sdl;
        engine::Key key;
    };
    const Case cases[] = {
        {SDLK_w, engine::Key::W},         {SDLK_3, engine::Key::Alpha3}, {SDLK_SPACE, engine::Key::Space},
        {SDLK_ESCAPE, engine::Key::Escape}, {SDLK_LSHIFT, engine::Key::LeftShift}, {SDLK_F5, engine::Key::F5},
        {SDLK_RETURN, engine::Key::Enter}, {SDLK_LEFT, engine::Key::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::KeyName(c.key));
        // Press, repeat and release each get a frame of their own, because GetKeyDown and GetKeyUp
        // are asked about the current frame only.
        Push(Key(c.sdl, true));
        Frame();
        EXPECT_TRUE(input().GetKeyDown(c.key));
        Push(Key(c.sdl, true, true));
        Frame();
        EXPECT_FALSE(input().GetKeyDown(c.key)) << "a repeat is not a new press";
        EXPECT_TRUE(input().GetKey(c.key));
        Push(Key(c.sdl, false));
        Frame();
        EXPECT_TRUE(input().GetKeyUp(c.key));
    }
}

TEST_F(RenderDisplayEventsTest, MouseAndFingersArriveInScreenPixelsWithYUp) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 40;
    motion.motion.xrel = 10;
    motion.motion.yrel = 5;
    Push(motion);
    Frame();
    // SDL counts y from the top, input from the bottom: 240 - 40 = 200. The movement flips its
    // sign in the same way, 5 down becoming -5.
    EXPECT_EQ(input().mousePosition(), glm::vec2(100.0f, 200.0f));
    EXPECT_EQ(input().mouseDelta(), glm::vec2(10.0f, -5.0f)) << "down on screen is negative y";

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.state = SDL_PRESSED;
    press.button.x = 50;
    press.button.y = 60;
    Push(press);
    // The mouse SDL makes up from a touch would count twice: it is dropped.
    SDL_Event fromTouch = press;
    // The same press, but marked as coming from a touch and with the left button, so the check can
    // tell it from the real right press.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    fromTouch.button.button = SDL_BUTTON_LEFT;
    Push(fromTouch);
    Frame();
    EXPECT_TRUE(input().GetMouseButtonDown(engine::MouseButton::Right));
    EXPECT_FALSE(input().GetMouseButton(engine::MouseButton::Left));
    // The height is 240 - 60 = 180.
    EXPECT_EQ(input().mousePosition(), glm::vec2(50.0f, 180.0f));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as parts of the window: 0.25 of 320 is 80 across, and 0.25 of 240
    // is 60 from the top, so 180 from the bottom. The large id shows that SDL's own numbers are
    // not passed on.
    finger.tfinger.fingerId = 9001;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    SDL_Event second = finger;
    second.tfinger.fingerId = 77;
    second.tfinger.x = 0.75f;
    Push(second);
    Frame();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0) << "fingers are numbered from 0 as on a phone";
    EXPECT_EQ(input().GetTouch(0).position, glm::vec2(80.0f, 180.0f));
    EXPECT_EQ(input().GetTouch(1).fingerId, 1);

    // A copy of the first finger, so it carries id 9001 and frees number 0; the other finger stays
    // down with number 1.
    SDL_Event lift = finger;
    lift.type = SDL_FINGERUP;
    Push(lift);
    Frame();
    ASSERT_NE(input().FindTouch(0), nullptr);
    EXPECT_EQ(input().FindTouch(0)->phase, engine::TouchPhase::Ended);
    // The ended touch can still be read in the frame of the lift. One more frame passes before a
    // new finger takes its number.
    Frame();
    // The freed number goes to the next new finger.
    finger.tfinger.fingerId = 5;
    Push(finger);
    Frame();
    ASSERT_NE(input().FindTouch(0), nullptr);
    EXPECT_EQ(input().FindTouch(0)->phase, engine::TouchPhase::Began);
}

TEST_F(RenderDisplayEventsTest, GameControllerSticksAndButtonsReachInputWithYUp) {
    struct Axis {
        Uint8 sdl;
        Sint16 value;
        engine::GamepadAxis axis;
        float expected;
    };
    // Raw values run from -32768 to 32767, so 16384 is about a half. SDL's stick y grows downward,
    // so -32768 reads as 1 and 32767 as -1, while the trigger is not flipped. The tolerance of
    // 0.001 covers dividing by either 32767 or 32768.
    const Axis axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 16384, engine::GamepadAxis::LeftX, 0.5f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, engine::GamepadAxis::LeftY, 1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, engine::GamepadAxis::RightY, -1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, engine::GamepadAxis::RightTrigger, 1.0f},
    };
    for (const Axis& a : axes) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = a.sdl;
        e.caxis.value = a.value;
        Push(e);
    }
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    button.cbutton.state = SDL_PRESSED;
    Push(button);
    Frame();
    // All the axis events went into one frame, so this also shows that they do not overwrite each
    // other.
    for (const Axis& a : axes) EXPECT_NEAR(input().GetGamepadAxis(a.axis), a.expected, 1e-3f) << int(a.sdl);
    EXPECT_NEAR(input().leftStick().y, 1.0f, 1e-3f) << "stick pushed forward reads up";
    EXPECT_TRUE(input().GetGamepadButtonDown(engine::GamepadButton::South));
}

// Records what the engine tells components about focus.
class FocusProbe : public engine::Cloneable<FocusProbe> {
public:
    void OnApplicationFocus(bool hasFocus) override { heard.push_back(hasFocus); }
    // Kept in order of arrival, so the last entry is the latest state of the focus.
    std::vector<bool> heard;
};

TEST_F(RenderDisplayEventsTest, CloseQuitsFocusIsPassedOnAndLosingItReleasesKeys) {
    FocusProbe& probe = engine.CreateObject("Probe").AddComponent<FocusProbe>();
    Push(Key(SDLK_d, true));
    Frame();
    ASSERT_TRUE(input().GetKey(engine::Key::D));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frame();
    // Searches the whole list instead of comparing it, since the window system may add focus
    // events of its own.
    EXPECT_NE(std::find(probe.heard.begin(), probe.heard.end(), false), probe.heard.end());
    // No key-up was pushed, so the release can only come from the loss of focus. The desktop sends
    // later key-ups to another window, and without this the key would stay down.
    EXPECT_FALSE(input().GetKey(engine::Key::D)) << "no key stays held while the window is away";

    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    Frame();
    ASSERT_FALSE(probe.heard.empty());
    EXPECT_TRUE(probe.heard.back());

    EXPECT_FALSE(engine.quitRequested());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    Frame();
    // Closing arrives as a request the engine holds; the test reads it after the frame and does
    // not expect the window to be gone.
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(RenderDisplayEventsTest, AButtonHeldWhenFocusGoesIsNotClicked) {
    engine::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::RectTransform>();
    engine::GameObject& object = engine.CreateObject("Attack", &canvas);
    // Stretched over the window, so the mouse position used below, (160, 120), its middle, is sure
    // to be over the button.
    object.AddComponent<engine::ui::RectTransform>().Stretch();  // the whole window
    object.AddComponent<engine::ui::Image>();
    int clicks = 0, ups = 0;
    auto& button = object.AddComponent<engine::ui::Button>();
    button.onClick.Subscribe([&clicks] { ++clicks; });
    button.onPointerUp.Subscribe([&ups] { ++ups; });

    auto mouse = [](bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 160;
        e.button.y = 120;
        return e;
    };
    Push(mouse(true));
    Frame();
    // Makes sure the press really landed on the interface. Without this, zero clicks below would
    // prove nothing.
    ASSERT_TRUE(engine::ui::Interface::Of(engine).IsPointerConsumed(engine::ui::Interface::kMousePointer));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frame();
    EXPECT_EQ(clicks, 0) << "leaving the window is not letting go over the button";
    // The press still ends with one pointer-up, so the button does not stay pressed, but it does
    // not count as a click.
    EXPECT_EQ(ups, 1);

    // A press and release after coming back is a click as ever.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    // Pushed with the focus event in one frame: getting the focus back must not swallow a press
    // that comes right behind it.
    Push(mouse(true));
    Frame();
    Push(mouse(false));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RenderDisplayEventsTest, F11TogglesFullScreen) {
    EXPECT_FALSE(window.fullscreen());
    Push(Key(SDLK_F11, true));
    // Released within the same frame: the key-up must not switch back, and the next press counts
    // as a new one.
    Push(Key(SDLK_F11, false));
    Frame();
    EXPECT_TRUE(window.fullscreen());
    Push(Key(SDLK_F11, true));
    Frame();
    EXPECT_FALSE(window.fullscreen());
}

class RenderDisplayPictureTest : public rendertest::DisplayTest {};

TEST_F(RenderDisplayPictureTest, ScreenshotsAreThePngOfTheFrameAndBadPathsKeepWhatIsThere) {
    KnownScene();
    DrawFrame();
    // Taken between DrawFrame and Present, like the screenshot below, so both look at the same
    // frame.
    const engine::Texture shown = window.Capture();
    TestDir dir;
    const std::string file = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(window.SaveScreenshot(file, &error)) << error;

    int w = 0, h = 0, channels = 0;
    // The 4 asks for four channels whatever the file holds; the file's own count goes to channels.
    // The memory belongs to stb and must go back through stbi_image_free.
    stbi_uc* png = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // The result is kept and checked after the image is freed, so a mismatch does not leak it.
    const bool same = std::equal(shown.pixels.begin(), shown.pixels.end(), png);
    stbi_image_free(png);
    EXPECT_TRUE(same) << "the file holds exactly the frame, top row first";

    struct Case {
        const char* name;
        std::string path;
    };
    // A folder stands where the file should go, so the save must fail without replacing it.
    std::filesystem::create_directory(dir / "taken");
    const Case cases[] = {
        {"missing folder", (dir / "nowhere" / "shot.png").string()},
        {"a folder in the way", (dir / "taken").string()},
        {"no name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each pass, so the message must come from this call and not from the one
        // before.
        error.clear();
        EXPECT_FALSE(window.SaveScreenshot(c.path, &error));
        EXPECT_NE(error, "");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken")) << "what was there stays";
    // Nothing may be left beside the target under this name after a refused save.
    EXPECT_FALSE(std::filesystem::exists(dir / "taken.part"));
    window.Present();
}

TEST_F(RenderDisplayPictureTest, TheInterfaceIsDrawnOverTheSceneAtWindowResolution) {
    KnownScene();
    // Each scene pixel now covers two by two window pixels, so anything drawn at the scene's size
    // would look coarser than the strip.
    engine::Platform::Get().SetResolution(160, 120, true);  // the scene at half size
    engine::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::RectTransform>();
    engine::GameObject& panel = engine.CreateObject("Left strip", &canvas);
    auto& rect = panel.AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    // The left quarter of the window at full height: 0.25 × 320 = 80 pixels wide.
    rect.anchorMax = {0.25f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    panel.AddComponent<engine::ui::Image>().color = {1.0f, 0.0f, 1.0f, 1.0f};

    const engine::Texture image = Frame();
    EXPECT_LT(ColorDistance(MeanColor(image, 0.01f, 0.05f, 0.24f, 0.95f), {1.0f, 0.0f, 1.0f}), 0.02f);
    // The strip's edge is sharp at window pixels, not the scene's.
    EXPECT_LT(ColorDistance(MeanColor(image, 0.245f, 0.5f, 0.25f, 0.55f), {1.0f, 0.0f, 1.0f}), 0.02f);
    EXPECT_GT(ColorDistance(MeanColor(image, 0.26f, 0.0f, 1.0f, 0.2f), {1.0f, 0.0f, 1.0f}), 0.3f);
}

TEST_F(RenderDisplayPictureTest, SpritesComeFromTheSpriteSourceAlsoAfterTheWindowReopens) {
    engine::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::RectTransform>();
    engine::GameObject& backdrop = engine.CreateObject("Backdrop", &canvas);
    auto& rect = backdrop.AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& image = backdrop.AddComponent<engine::ui::Image>();
    // White leaves the sprite's own green unchanged, and is what shows when no sprite is found, so
    // the two outcomes are easy to tell apart.
    image.color = {1.0f, 1.0f, 1.0f, 1.0f};
    image.sprite = "meadow";

    const auto meadow = std::make_shared<engine::Texture>(engine::Texture::Solid(4, 4, {0.0f, 1.0f, 0.0f, 1.0f}, "meadow"));
    int asked = 0;
    // Holds asked and meadow by reference, so no frame may be drawn through it once the test body
    // has ended.
    const auto source = [&](std::string_view name) -> std::shared_ptr<engine::Texture> {
        ++asked;
        return name == "meadow" ? meadow : nullptr;
    };
    const glm::vec3 green(0.0f, 1.0f, 0.0f), white(1.0f);

    window.spriteSource = source;
    EXPECT_LT(ColorDistance(MeanColor(Frame(), 0.1f, 0.1f, 0.9f, 0.9f), green), 0.02f);
    // Only more than zero: how often the source is asked is left open, so pictures may be kept
    // between frames.
    EXPECT_GT(asked, 0);

    // Taking the source away must show in the very next frame; green here would mean an old
    // picture is still in use.
    window.spriteSource = nullptr;
    EXPECT_LT(ColorDistance(MeanColor(Frame(), 0.1f, 0.1f, 0.9f, 0.9f), white), 0.02f) << "no source: the solid colour";

    // The same game in a window opened afresh finds its pictures through the new window.
    window.Close();
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.resizable = false;
    ASSERT_EQ(window.Open(options), "");
    // Set again because it is still null from the step above. The count restarts too, so that only
    // requests through the new window are seen.
    window.spriteSource = source;
    asked = 0;
    EXPECT_LT(ColorDistance(MeanColor(Frame(), 0.1f, 0.1f, 0.9f, 0.9f), green), 0.02f);
    EXPECT_GT(asked, 0);
}

}  // namespace
