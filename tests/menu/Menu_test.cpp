// The menu scene's controller: where each panel move sends both panels, moves held back by
// the popup, buying upgrades at the edge of the balance and at the 10-point cap, the AP label,
// the rewarded video without ads, the quality toggles, the scene switch and every button by
// mouse, keys and gamepad.

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "gameplay/GameplayScene.h"
#include "menu/ClanMenu.h"
#include "menu/MenuClickHandler.h"
#include "menu/MenuSceneFixture.h"
#include "player/OrvPlayer.h"
#include "ui/QualityButton.h"
#include "world/models/ModelKit.h"
#include "world/scene/GameLayers.h"

using namespace velmora;

namespace {

using Key = engine::Key;
using PadButton = engine::GamepadButton;

// Drives the real menu scene and checks where its panels end up, what reaches the Controller store
// and which scene is active. A test prepares the store first, because the menu reads it while Open
// loads the scene; Open also fills the menu pointer that the other helpers use. A move or an input
// then starts a slide, and Settle must run past it before a resting panel can be checked. The
// using lines make the fixture's input helpers public, so the free functions that build the button
// cases can call them on a MenuTest.
class MenuTest : public MenuSceneFixture {
public:
    using MenuSceneFixture::Click;
    using MenuSceneFixture::Pad;
    using MenuSceneFixture::Settle;
    using MenuSceneFixture::Tap;

protected:
    // The menu refers to its clan panels as ClanMenu components and to its other panels as
    // Transforms. Taking the component's transform lets one test treat both kinds alike.
    engine::Ref<engine::Transform> ClanPanel(const engine::Ref<ClanMenu>& clan) {
        return engine::Ref<engine::Transform>(clan->transform());
    }
    // Gives the name of the panel at rest on screen, or an empty string while a slide is under
    // way.
    std::string OnScreen() const { return menu->PanelOnScreen(); }
};

// Each case opens the scene afresh, brings it to the state the move starts from, then checks the
// two panels halfway through the slide and again at rest. The leaving panel must end at its
// off-screen target and the entering one at the origin.
TEST_F(MenuTest, EachMoveSendsTheLeavingAndTheEnteringPanelToTheirTargets) {
    using Op = std::function<void(Menu&)>;
    struct Case {
        const char* name;
        Op before;  // what has been opened already
        Op move;
        // A pointer to member, because the table is built before any scene is open. It is applied
        // to the current menu inside the loop, once Open has found it.
        engine::Ref<engine::Transform> Menu::*leaving;  // null: a clan panel, named below
        const char* leavingClan;
        // Signs stand for the menu's own limits, which are also known only after Open. With '-'
        // and '0', as in "show my clan", the main panel must end at (XNegValue, 0).
        char leavingX, leavingY;  // '-', '+', '0': XNeg/XPos or YNeg/YPos or 0
        engine::Ref<engine::Transform> Menu::*entering;
        const char* enteringClan;
    };
    const Op none = [](Menu&) {};
    const Case cases[] = {
        {"show upgrades", none, [](Menu& m) { m.ShowUpgradesMenu(); }, &Menu::mainMenuTransform, nullptr, '0',
         '+', &Menu::upgradesMenuTransform, nullptr},
        {"hide upgrades", [](Menu& m) { m.ShowUpgradesMenu(); }, [](Menu& m) { m.HideUpgradesMenu(); },
         &Menu::upgradesMenuTransform, nullptr, '0', '-', &Menu::mainMenuTransform, nullptr},
        {"AP from main", none, [](Menu& m) { m.ShowAdventurePointsMenu(true); }, &Menu::mainMenuTransform, nullptr,
         '0', '+', &Menu::adventurePointsMenuTransform, nullptr},
        {"AP from upgrades", [](Menu& m) { m.ShowUpgradesMenu(); }, [](Menu& m) { m.ShowAdventurePointsMenu(false); },
         &Menu::upgradesMenuTransform, nullptr, '0', '+', &Menu::adventurePointsMenuTransform, nullptr},
        {"AP back to main", [](Menu& m) { m.ShowAdventurePointsMenu(true); }, [](Menu& m) { m.HideAdventurePointsMenu(); },
         &Menu::adventurePointsMenuTransform, nullptr, '0', '-', &Menu::mainMenuTransform, nullptr},
        {"AP back to upgrades",
         [](Menu& m) {
             // The two moves follow each other with no frame between them, so the second begins
             // before the first slide has run. The Settle in the loop finishes both. Opening with
             // false is what makes the later hide return to the upgrades; after true it returns to
             // the main panel.
             m.ShowUpgradesMenu();
             m.ShowAdventurePointsMenu(false);
         },
         [](Menu& m) { m.HideAdventurePointsMenu(); }, &Menu::adventurePointsMenuTransform, nullptr, '0', '-',
         &Menu::upgradesMenuTransform, nullptr},
        {"show my clan", none, [](Menu& m) { m.ShowMyClan(); }, &Menu::mainMenuTransform, nullptr, '-', '0',
         nullptr, "mine"},
        {"hide my clan", [](Menu& m) { m.ShowMyClan(); }, [](Menu& m) { m.HideMyClan(); }, nullptr, "mine",
         '+', '0', &Menu::mainMenuTransform, nullptr},
        {"show enemy clans", none, [](Menu& m) { m.ShowEnemyClan(); }, &Menu::mainMenuTransform, nullptr, '-',
         '0', nullptr, "enemy"},
        {"hide enemy clans", [](Menu& m) { m.ShowEnemyClan(); }, [](Menu& m) { m.HideEnemyClan(); }, nullptr, "enemy",
         '+', '0', &Menu::mainMenuTransform, nullptr},
        {"show settings", none, [](Menu& m) { m.ShowSettings(); }, &Menu::mainMenuTransform, nullptr, '+', '0',
         &Menu::settingsMenuTransform, nullptr},
        {"hide settings", [](Menu& m) { m.ShowSettings(); }, [](Menu& m) { m.HideSettings(); },
         &Menu::settingsMenuTransform, nullptr, '-', '0', &Menu::mainMenuTransform, nullptr},
        {"show the skin editor", none, [](Menu& m) { m.ShowEditPanel(); }, &Menu::mainMenuTransform, nullptr,
         '-', '0', &Menu::editMenuTransform, nullptr},
        {"hide the skin editor", [](Menu& m) { m.ShowEditPanel(); }, [](Menu& m) { m.HideEditPanel(); },
         &Menu::editMenuTransform, nullptr, '+', '0', &Menu::mainMenuTransform, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        c.before(*menu);
        Settle();
        // Turns a table entry into a panel of the menu now open: the member if one is given,
        // otherwise the clan panel by its name. The clan name may be null only when the member is
        // set, since it is not read then.
        const auto panel = [&](engine::Ref<engine::Transform> Menu::*field, const char* clan) {
            if (field) return menu->*field;
            return ClanPanel(std::string(clan) == "mine" ? menu->myClanMenu : menu->enemyClanMenu);
        };
        const engine::Ref<engine::Transform> leaving = panel(c.leaving, c.leavingClan);
        const engine::Ref<engine::Transform> entering = panel(c.entering, c.enteringClan);
        // Taken after Settle, so both are resting positions and any difference halfway through
        // must come from the move under test.
        const glm::vec2 leftFrom = At(leaving), enteredFrom = At(entering);
        c.move(*menu);
        Run(Menu::kSlideSeconds / 2);
        EXPECT_NE(At(leaving), leftFrom) << "on its way";
        EXPECT_NE(At(entering), enteredFrom) << "on its way";
        EXPECT_EQ(OnScreen(), "") << "no panel stands still on screen mid-slide";
        Settle();
        // Any sign other than '-' or '+' means 0 on that axis, so the panel must not have drifted
        // sideways in a vertical slide, or up or down in a horizontal one.
        const float x = c.leavingX == '-' ? menu->XNegValue : c.leavingX == '+' ? menu->XPosValue : 0.0f;
        const float y = c.leavingY == '-' ? menu->YNegValue : c.leavingY == '+' ? menu->YPosValue : 0.0f;
        EXPECT_EQ(At(leaving), glm::vec2(x, y));
        EXPECT_EQ(At(entering), glm::vec2(0.0f, 0.0f));
        EXPECT_EQ(OnScreen(), entering->gameObject().name());
        // Drops the whole scene, so the next case's Open loads new panels in their starting
        // places. The menu pointer is stale until then.
        engine.Clear();
    }
}

TEST_F(MenuTest, NoPanelMovesWhileThePopupShows) {
    Open();
    // A refused purchase is the way to raise the popup here: the new store holds no points to pay
    // with.
    menu->UpgradeStength();  // 0 AP: the popup
    ASSERT_TRUE(menu->IsPopupShowing());
    EXPECT_EQ(TextOf("messageLabel"), "Not enough Adventure\nPoints to Upgrade.");
    const std::vector<std::function<void()>> moves = {
        [&] { menu->ShowUpgradesMenu(); }, [&] { menu->ShowMyClan(); },  [&] { menu->ShowSettings(); },
        [&] { menu->ShowEnemyClan(); },    [&] { menu->ShowEditPanel(); }, [&] { menu->ShowAdventurePointsMenu(true); },
        [&] { menu->StartGame(); },
    };
    // All the moves are tried in one go under the same popup. If even one got through, Settle
    // would carry its panel in and mainMenu would no longer be the one at rest.
    for (const auto& move : moves) move();
    Settle();
    EXPECT_EQ(OnScreen(), "mainMenu");
    EXPECT_EQ(menu->sceneToLoad, "") << "a start held back leaves no load behind for a later move";
    ASSERT_TRUE(Click("okButton"));
    EXPECT_FALSE(menu->IsPopupShowing());
    // The same move works once the popup is closed. Its slide also shows that the held-back
    // StartGame left nothing pending, since the menu scene is still active when the slide ends.
    menu->ShowUpgradesMenu();
    Settle();
    EXPECT_EQ(OnScreen(), "upgradesMenu");
    EXPECT_EQ(engine.scenes().activeSceneName(), kMenuScene);
}

// The balances sit on both sides of the price of 100. With 100 the balance falls to 0, strength
// goes from 250 to 270, the next price from 100 to 200 and the slider from 1 to 2 points; with 99
// all of these stay as they were.
TEST_F(MenuTest, AnUpgradeNeedsItsWholePriceAndSpendsItFirst) {
    struct Case {
        const char* name;
        int balance;
        bool bought;
    };
    const Case cases[] = {{"exactly the price", 100, true}, {"one short", 99, false}, {"plenty", 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Init comes before the writes, so the menu finds a store already begun. On an empty one
        // Open would write the new game's defaults over the balance.
        Controller::Init();
        Controller::SetValue(Controller::currencyKey, c.balance);
        Controller::SetStrength(Controller::strengthStartingValue);  // as new: the cases share one store
        Controller::SetValue(Controller::strengthUpgradePrice, Controller::upgradesStartingPrice);
        Open();
        menu->ShowUpgradesMenu();
        Settle();
        ASSERT_TRUE(Click("strengthUpgradeButton"));
        // The popup is the sign of a refusal, so it must show exactly when nothing was bought.
        EXPECT_EQ(menu->IsPopupShowing(), !c.bought);
        EXPECT_EQ(Controller::GetCurrency(), c.bought ? c.balance - 100 : c.balance);
        EXPECT_EQ(Controller::GetStrength(), c.bought ? 270 : 250);
        EXPECT_EQ(Controller::GetStrengthUpgradePrice(), c.bought ? 200 : 100);
        EXPECT_EQ(TextOf("strengthUpgradeText"), c.bought ? "200" : "100");
        EXPECT_EQ(TextOf("adventurePointsText"), std::to_string(Controller::GetCurrency()));
        EXPECT_EQ(menu->strengthSlider->value(), c.bought ? 2.0f : 1.0f);
        EXPECT_EQ(Controller::GetAttack(), 70) << "only the stat bought";
        engine.Clear();
    }
}

TEST_F(MenuTest, TheTenthPointTakesThePriceTagAwayForGood) {
    Controller::Init();
    // Strength at 9 points: 250 + 8 steps of 20.
    Controller::SetStrength(Controller::strengthStartingValue + 8 * Controller::strengthIncreaseValue);
    // Far more than any price here, so only the cap can stop a further purchase.
    Controller::SetValue(Controller::currencyKey, 1'000'000);
    Open();
    menu->ShowUpgradesMenu();
    Settle();
    // Nine points is the last value at which the button may still show: points are counted from 1
    // at the starting strength, so 250 + 8 x 20 = 410 is point 9 and one more step to 430 is point
    // 10.
    ASSERT_EQ(Controller::GetStrengthPoints(), 9);
    EXPECT_TRUE(Shown("strengthUpgradeButton"));
    ASSERT_TRUE(Click("strengthUpgradeButton"));
    EXPECT_EQ(Controller::GetStrengthPoints(), 10);
    EXPECT_FALSE(Shown("strengthUpgradeButton"));
    EXPECT_TRUE(Shown("attackUpgradeButton"));
    EXPECT_TRUE(Shown("magicUpgradeButton"));
    // A later refresh does not bring it back; nor does a key.
    menu->UpdateData();
    Tap(Key::Z);
    EXPECT_FALSE(Shown("strengthUpgradeButton"));
    // The button being hidden is not enough, since a key press does not need it; the points must
    // also stay at the cap.
    EXPECT_EQ(Controller::GetStrengthPoints(), 10);
}

TEST_F(MenuTest, TheAdventurePointsLabelHasNoGroupSeparator) {
    Controller::Init();
    // Five digits, because a separator could first show from 1,000 upwards.
    Controller::SetValue(Controller::currencyKey, 12500);
    Open();
    EXPECT_EQ(TextOf("adventurePointsText"), "12500");
}

TEST_F(MenuTest, WithoutAVideoReadyTheVideoButtonDoesNothing) {
    Controller::Init();
    Controller::SetValue(Controller::currencyKey, 300);
    // Read before the video completes, because completing it changes the stored value; the checks
    // below need the amount that was on offer.
    const int reward = Controller::GetRewardVideoValue();
    Open();
    menu->ShowAdventurePointsMenu(true);
    Settle();
    // The click itself succeeds, as the button is there and takes it. What must not change is the
    // balance, the reward and the popup.
    ASSERT_TRUE(Click("watchVideoButton"));
    Tap(Key::Enter);
    EXPECT_EQ(Controller::GetCurrency(), 300);
    EXPECT_EQ(Controller::GetRewardVideoValue(), reward);
    EXPECT_FALSE(menu->IsPopupShowing()) << "no message either";
    // A finished video pays the current reward and raises the next one by 100.
    menu->RewardedVideoComplete();
    EXPECT_EQ(Controller::GetCurrency(), 300 + reward);
    // Total currency counts only what was earned. The 300 was written straight into the balance,
    // so the total is the reward alone while the balance is 300 more.
    EXPECT_EQ(Controller::GetTotalCurrency(), reward) << "the reward counts as earned";
    EXPECT_EQ(Controller::GetRewardVideoValue(), reward + 100);
    EXPECT_EQ(TextOf("adventurePointsText"), std::to_string(300 + reward));
}

TEST_F(MenuTest, TheRunsUpgradesButtonOpensTheMenuOnTheUpgrades) {
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        // Set before Open, because the menu reads the flag and clears it while it starts.
        Controller::shouldSwitchToUpgrades = asked;
        Open();
        // No Settle comes first: PanelOnScreen is empty during a slide, so the upgrades must
        // already be at rest within Open's two frames rather than slide in.
        EXPECT_EQ(OnScreen(), asked ? "upgradesMenu" : "mainMenu");
        EXPECT_FALSE(Controller::shouldSwitchToUpgrades) << "cleared for the next visit";
        engine.Clear();
    }
}

TEST_F(MenuTest, TheSettingsShowAndStoreTheQualityThroughTheInGameSetter) {
    Controller::Init();
    // Stored before Open so that the toggles have to pick up a saved value. Exactly one of the
    // three may be on at any time, which is why the checks also look at the ones that should be
    // off.
    Controller::SetQuality(Constants::Quality::kQualityMedium);
    Open();
    QualityButton* quality = menu->qualityButton.Get();
    ASSERT_NE(quality, nullptr);
    Click("settingsButton");
    Settle();
    EXPECT_FALSE(quality->lowToggle->isOn());
    EXPECT_TRUE(quality->mediumToggle->isOn());
    EXPECT_FALSE(quality->highToggle->isOn());
    ASSERT_TRUE(Click("highToggle"));
    EXPECT_EQ(Controller::GetQuality(), Constants::Quality::kQualityHigh);
    EXPECT_TRUE(quality->highToggle->isOn());
    EXPECT_FALSE(quality->mediumToggle->isOn());
    // The key goes through the same choice as a click: the store and the toggle must both follow.
    Tap(Key::Z);
    EXPECT_EQ(Controller::GetQuality(), Constants::Quality::kQualityLow);
    EXPECT_TRUE(quality->lowToggle->isOn());
}

TEST_F(MenuTest, PlayLoadsTheGameOnceTheLoadingPanelIsIn) {
    Open();
    menu->StartGame();
    // The scene name is noted as soon as the move begins, but the load waits for the end of the
    // slide.
    EXPECT_EQ(menu->sceneToLoad, kGamePlayScene);
    Run(Menu::kSlideSeconds / 2);
    EXPECT_EQ(engine.scenes().activeSceneName(), kMenuScene) << "not before the slide ends";
    // Half a slide has already passed, so this goes well beyond its end and leaves time for the
    // load to happen.
    Settle();
    EXPECT_EQ(engine.scenes().activeSceneName(), kGamePlayScene);
    EXPECT_NE(engine.Find("World"), nullptr);
}

// Each case on an engine of its own: a quit cannot be taken back.
using Act = std::function<void(MenuTest&)>;
// One way of pressing one button. before brings the wanted panel on screen, act is the single
// input under test, and the last two fields say what must hold after the slide. Act takes the test
// as an argument because the cases are built before any test object exists.
struct ButtonCase {
    const char* name;
    Act before;
    Act act;
    const char* panel;  // on screen afterwards; "" when the gameplay scene has been loaded
    bool quits;
};

// The key is captured by value, since the returned action runs long after this call has ended. Tap
// holds it down for one frame.
Act KeyTap(Key k) {
    return [k](MenuTest& t) { t.Tap(k); };
}
Act PadTap(PadButton b) {
    return [b](MenuTest& t) { t.Pad(b); };
}
// Only the pointer is captured, so the name must outlive the action, as a string literal does. A
// click that finds no button to press fails the test instead of passing unnoticed.
Act ClickOn(const char* widget) {
    return [widget](MenuTest& t) { EXPECT_TRUE(t.Click(widget)); };
}
// Opens a panel by its button and waits for it to come to rest, so the input under test does not
// land in the middle of a slide. A failed assertion leaves only this action; the test body carries
// on.
Act Opened(const char* button) {
    return [button](MenuTest& t) {
        ASSERT_TRUE(t.Click(button));
        t.Settle();
    };
}
// Nothing to do beforehand: the menu opens on the main panel.
const Act kOnMain = [](MenuTest&) {};

class MenuButtonTest : public MenuTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MenuButtonTest, EveryButtonAnswersTheMouseTheKeysAndThePad) {
    const ButtonCase& c = GetParam();
    Open();
    c.before(*this);
    c.act(*this);
    Settle();
    const bool played = std::string(c.panel).empty();
    EXPECT_EQ(engine.scenes().activeSceneName(), played ? kGamePlayScene : kMenuScene);
    // Once the gameplay scene is loaded the menu belongs to a scene that has been replaced, so it
    // is asked for its panel only while the menu scene is active.
    if (!played) {
        EXPECT_EQ(OnScreen(), c.panel);
    }
    // Quitting only sets a request that the engine keeps. Frames still run afterwards, which is
    // why the quit cases can expect the main panel to be on screen. Checking it in every case also
    // catches another button that asks to quit.
    EXPECT_EQ(engine.quitRequested(), c.quits);
}

// The last argument makes each case's name part of its test name. GoogleTest requires such names
// to be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuButtonTest,
    ::testing::Values(
        ButtonCase{"PlayClicked", kOnMain, ClickOn("playButton"), "", false},
        ButtonCase{"PlayByEnter", kOnMain, KeyTap(Key::Enter), "", false},
        ButtonCase{"PlayByPadA", kOnMain, PadTap(PadButton::South), "", false},
        ButtonCase{"QuitClicked", kOnMain, ClickOn("quitButton"), "mainMenu", true},
        ButtonCase{"QuitByEscape", kOnMain, KeyTap(Key::Escape), "mainMenu", true},
        ButtonCase{"QuitByPadBack", kOnMain, PadTap(PadButton::Back), "mainMenu", true},
        ButtonCase{"UpgradesClicked", kOnMain, ClickOn("upgradesButton"), "upgradesMenu", false},
        ButtonCase{"UpgradesByU", kOnMain, KeyTap(Key::U), "upgradesMenu", false},
        ButtonCase{"UpgradesByPadX", kOnMain, PadTap(PadButton::West), "upgradesMenu", false},
        ButtonCase{"APByV", kOnMain, KeyTap(Key::V), "adventurePointsMenu", false},
        ButtonCase{"APByPadY", kOnMain, PadTap(PadButton::North), "adventurePointsMenu", false},
        ButtonCase{"FamilyByF", kOnMain, KeyTap(Key::F), "myClanMenu", false},
        ButtonCase{"FamilyByPadLeft", kOnMain, PadTap(PadButton::DpadLeft), "myClanMenu", false},
        ButtonCase{"ClansByC", kOnMain, KeyTap(Key::C), "enemyClanMenu", false},
        ButtonCase{"ClansByPadRight", kOnMain, PadTap(PadButton::DpadRight), "enemyClanMenu", false},
        ButtonCase{"HorseByH", kOnMain, KeyTap(Key::H), "editMenu", false},
        ButtonCase{"HorseByPadUp", kOnMain, PadTap(PadButton::DpadUp), "editMenu", false},
        ButtonCase{"SettingsByS", kOnMain, KeyTap(Key::S), "settingsMenu", false},
        ButtonCase{"SettingsByPadStart", kOnMain, PadTap(PadButton::Start), "settingsMenu", false},
        ButtonCase{"UpgradesBackByBackspace", Opened("upgradesButton"), KeyTap(Key::Backspace), "mainMenu", false},
        ButtonCase{"UpgradesBackByPadB", Opened("upgradesButton"), PadTap(PadButton::East), "mainMenu", false},
        ButtonCase{"UpgradesBackClicked", Opened("upgradesButton"), ClickOn("upgradesMenuBackButton"), "mainMenu",
                   false},
        ButtonCase{"APFromUpgradesByV", Opened("upgradesButton"), KeyTap(Key::V), "adventurePointsMenu", false},
        ButtonCase{"APBackByBackspace", Opened("getAPButton"), KeyTap(Key::Backspace), "mainMenu", false},
        ButtonCase{"FamilyBackByPadB", Opened("myClanButton"), PadTap(PadButton::East), "mainMenu", false},
        ButtonCase{"ClansBackByBackspace", Opened("enemyClanButton"), KeyTap(Key::Backspace), "mainMenu", false},
        ButtonCase{"SettingsBackClicked", Opened("settingsButton"), ClickOn("settingsMenuBackButton"), "mainMenu",
                   false},
        ButtonCase{"HorseBackByBackspace", Opened("editButton"), KeyTap(Key::Backspace), "mainMenu", false},
        // A key of the main panel does nothing on another panel.
        ButtonCase{"UOnTheFamilyPanelStaysThere", Opened("myClanButton"), KeyTap(Key::U), "myClanMenu", false}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, PanelsOffScreenLeaveTheScreenWholeAtSixteenByNineAndFourByThree) {
    struct Case {
        int width, height;
    };
    // Besides 16:9 and 4:3 the list has 2560x1080, which is wider than both and brings the panels
    // parked at the sides closest to being seen.
    const Case screens[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {1440, 1080}, {2560, 1080}};
    Open();
    for (const Case& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const glm::vec2 screen(static_cast<float>(s.width), static_cast<float>(s.height));
        for (const char* name : {"upgradesMenu", "adventurePointsMenu", "settingsMenu", "myClanMenu", "enemyClanMenu",
                                 "editMenu", "loadingMenu"}) {
            SCOPED_TRACE(name);
            const auto* rect = engine::ui::Interface::Of(engine).Find<engine::ui::RectTransform>(name);
            ASSERT_NE(rect, nullptr);
            // The rectangle is worked out for the size passed in, so one open scene serves all the
            // sizes without a resize or another frame.
            const engine::ui::Rect r = rect->ScreenRect(screen);
            // The comparisons are strict, so a panel that just touches the edge counts as off
            // screen: on a 1920 wide screen, one spanning 1920 to 3840 fails r.min.x < screen.x
            // and does not overlap.
            const bool overlaps = r.max().x > 0.0f && r.min.x < screen.x && r.max().y > 0.0f && r.min.y < screen.y;
            EXPECT_FALSE(overlaps) << "[" << r.min.x << ", " << r.max().x << "] x [" << r.min.y << ", " << r.max().y
                                   << "]";
        }
        const engine::ui::Rect main =
            engine::ui::Interface::Of(engine).Find<engine::ui::RectTransform>("mainMenu")->ScreenRect(screen);
        // The main panel must also fill the width, or gaps would show at the sides; half a pixel
        // is allowed for rounding.
        EXPECT_NEAR(main.min.x, 0.0f, 0.5f);
        EXPECT_NEAR(main.max().x, screen.x, 0.5f);
    }
}

}  // namespace

namespace {

TEST_F(MenuTest, TheSkinChosenInTheEditorIsWhatTheNextRunsHorseWears) {
    GameLayers::Name();
    engine.scenes().Register(kGamePlayScene, GameplayScene::Build);
    Controller::Init();
    Open();
    ASSERT_TRUE(Click("editButton"));
    Settle();
    // The keys count from 1 and the stored index from 0, so the fourth key stores 3, the index
    // used for the skin below.
    Tap(Key::Alpha4);  // the fourth scheme
    EXPECT_EQ(Controller::GetAvatarMatIndex(), 3);
    ASSERT_TRUE(Click("editMenuBackButton"));
    Settle();
    ASSERT_TRUE(Click("playButton"));
    // The game loads when this slide ends, so the horse exists only after it.
    Settle();
    Run(1.0);  // the horse dresses a moment after it starts
    ASSERT_EQ(engine.scenes().activeSceneName(), kGamePlayScene);
    const OrvPlayer* horse = engine.FindObjectOfType<OrvPlayer>();
    ASSERT_NE(horse, nullptr);
    const MaterialCollection& skin = GameplayScene::Models().skins()[3];
    ASSERT_TRUE(horse->myRenderer.mainRenderer);
    EXPECT_EQ(horse->myRenderer.mainRenderer->material(0), skin.bodyMat);
    EXPECT_EQ(horse->myRenderer.wingsRenderer->material(0), skin.wingsMat);
}

}  // namespace

namespace {

TEST_F(MenuTest, TheVolumeKeysStepTheStoredVolumesOnlyOnTheSettingsPanel) {
    // Without this the menu would treat the store as new and write its default volumes over the
    // two set here.
    Controller::Init();  // not a first run: the stored volumes stand
    Controller::SetMusicValue(0.5f);
    Controller::SetSFXValue(0.5f);
    Open();
    Tap(Key::Equals);  // on the main panel: nothing
    EXPECT_FLOAT_EQ(Controller::GetMusicValue(), 0.5f);
    ASSERT_TRUE(Click("settingsButton"));
    Settle();
    struct Case {
        Key key;
        float music, sfx;  // stored afterwards
    };
    // The cases build on each other in one store. Music goes 0.5, 0.55, 0.5, 0.45 in steps of
    // 0.05, then the effects volume goes 0.55 and back to 0.5 while music stays at 0.45.
    // Reordering them would break the expected values.
    const Case cases[] = {{Key::Equals, 0.55f, 0.5f}, {Key::Minus, 0.5f, 0.5f}, {Key::Minus, 0.45f, 0.5f},
                          {Key::Period, 0.45f, 0.55f}, {Key::Comma, 0.45f, 0.5f}};
    for (const Case& c : cases) {
        Tap(c.key);
        // Repeated steps gather rounding error, hence a tolerance instead of equality.
        EXPECT_NEAR(Controller::GetMusicValue(), c.music, 1e-4);
        EXPECT_NEAR(Controller::GetSFXValue(), c.sfx, 1e-4);
    }
}

}  // namespace

namespace {

TEST_F(MenuTest, OnAFirstRunTheSettingsShowTheVolumesTheStoreStartsWith) {
    Open();  // the store was empty: the menu wrote the new game's defaults
    const auto* music = engine::ui::Interface::Of(engine).Find<engine::ui::Slider>("musicSlider");
    const auto* sfx = engine::ui::Interface::Of(engine).Find<engine::ui::Slider>("sfxSlider");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sfx, nullptr);
    // Guards the comparison below: sliders left at 0 would match a stored 0 and prove nothing.
    EXPECT_GT(Controller::GetMusicValue(), 0.0f);
    EXPECT_FLOAT_EQ(music->value(), Controller::GetMusicValue());
    EXPECT_FLOAT_EQ(sfx->value(), Controller::GetSFXValue());
}

}  // namespace
