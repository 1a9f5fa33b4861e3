/*
 * Drives the in-game menu the way a player does, through clicks, drags, typing and keys, and
 * compares the result with the Controller store and the visible widgets. Purchases and settings
 * flow from a widget into the store, while progress such as books and beaten bosses flows back
 * when UpdateMenuUI rereads it. Volumes take a slower path: the sliders act on the sound at once,
 * but the store receives them when the settings tab is left, the menu closes or the game quits.
 * Tests that change the store directly therefore refresh the menu before they look at it.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "player/OrvSlider.h"
#include "ui/widgets/EnableDisableButton.h"
#include "ui/widgets/InterfaceBindings.h"
#include "ui/widgets/MenuTabs.h"
#include "ui/widgets/Popup.h"
#include "UiSceneFixture.h"

using namespace velmora;

namespace {

using BookType = Constants::BookType;
using engine::Key;

class MenuTest : public BuiltUiScene {
protected:
    // Adds to the balance instead of setting it, so repeated calls accumulate.
    void GiveAP(int ap) { Controller::UpdateCurrency(ap); }
    bool PopupShown() { return Shown("popup"); }
};

TEST_F(MenuTest, ExactlyEnoughAPBuysAnUpgradeAndRefreshesTheMenu) {
    GiveAP(100);
    // Lowers the energy first. Without this, a full bar at the end would not prove that the
    // purchase re-initialised it.
    ui->ReduceHealth(30);
    ASSERT_TRUE(Click("upgradesTabButton"));
    ASSERT_TRUE(Click("strengthUpgradeButton"));
    EXPECT_EQ(Controller::GetCurrency(), 0);
    EXPECT_EQ(Controller::GetStrength(), 270);
    // The label already shows the price of the next upgrade, which has risen from 100 to 200.
    EXPECT_EQ(TextOf("strengthUpgradeText"), "200");
    EXPECT_EQ(TextOf("adventurePointsText"), "0");
    // The starting strength counts as one point and each upgrade adds one: 250 + 20 = 270 gives 1
    // + 20 / 20 = 2.
    EXPECT_EQ(ui->strengthSlider->value(), 2.0f);
    // The refresh re-initialises the energy bar: full, at the new strength.
    EXPECT_EQ(ui->healthSlider->maxValue(), 270.0f);
    EXPECT_EQ(ui->healthSlider->value(), 270.0f);
    EXPECT_FALSE(PopupShown());
}

TEST_F(MenuTest, TooFewAPShowsThePopupAndChangesNothing) {
    // One short of the price of 100, the closest balance that must still be refused.
    GiveAP(99);
    ASSERT_TRUE(Click("upgradesTabButton"));
    ASSERT_TRUE(Click("attackUpgradeButton"));
    EXPECT_EQ(Controller::GetCurrency(), 99);
    EXPECT_EQ(Controller::GetAttackUpgradePrice(), 100);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(TextOf("messageLabel"), "Not enough Adventure\nPoints to purchase this item.");
    // The popup covers the menu until OK is pressed.
    EXPECT_FALSE(Click("attackUpgradeButton"));
    // Only after this press may the popup be gone; the refused click just before shows that it
    // blocks the button underneath.
    ASSERT_TRUE(Click("okButton"));
    EXPECT_FALSE(PopupShown());
}

TEST_F(MenuTest, APowerWithoutItsBookIsGreyedAndCannotBeBought) {
    // Far more than the price, so the refusal below can only come from the missing book.
    GiveAP(10000);
    ASSERT_TRUE(Click("upgradesTabButton"));
    auto* fireball = Ui().Find<EnableDisableButton>("menuFireballButton");
    auto* image = Ui().Find<engine::ui::Image>("menuFireballButton");
    EXPECT_EQ(image->color, fireball->disabledColor);
    EXPECT_FALSE(Click("menuFireballButton"));
    EXPECT_EQ(Controller::GetCurrency(), 10000);
    EXPECT_EQ(Controller::GetFireballs(), 0);

    // Once its book is found the button gets its colour back and sells three uses.
    Controller::BookPicked(BookType::kBookEarth);
    // Picking the book changes the store; the greyed button follows when the menu reads it again.
    ui->UpdateMenuUI();
    EXPECT_EQ(image->color, fireball->normalColors.at(0));
    ASSERT_TRUE(Click("menuFireballButton"));
    // One purchase costs 2000: 10000 - 2000 = 8000.
    EXPECT_EQ(Controller::GetCurrency(), 8000);
    EXPECT_EQ(Controller::GetFireballs(), 3);
    EXPECT_EQ(TextOf("currentFireballsText"), "3");
    EXPECT_TRUE(Visible("currentFireballsText"));
    // The other powers stay greyed.
    EXPECT_FALSE(Click("menuLighteningButton"));
    EXPECT_FALSE(Click("menuInvincibilityButton"));
    EXPECT_FALSE(Click("menuHealButton"));

    // The heads-up button appears when the menu closes, and the last use hides it at once.
    EXPECT_FALSE(Shown("fireballButton"));
    // The power is bought while the menu is open, and its play button stays hidden until the menu
    // has been closed and the game has had time to run.
    ASSERT_TRUE(Click("resumeButton"));
    Run(1.1);
    EXPECT_TRUE(Shown("fireballButton"));
    // Uses up the three fireballs one by one. Every click must succeed, so the button has to stay
    // on screen until the third use.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click("fireballButton"));
    EXPECT_EQ(Controller::GetFireballs(), 0);
    EXPECT_FALSE(Shown("fireballButton"));
}

TEST_F(MenuTest, AStatAtTenPointsLosesItsPriceTag) {
    // Nine increases above the starting value make ten points, as the starting value is itself the
    // first point.
    Controller::SetMagic(Controller::magicStartingValue + 9 * Controller::magicIncreaseValue);
    ui->UpdateMenuUI();
    ASSERT_TRUE(Click("upgradesTabButton"));
    EXPECT_EQ(ui->magicSlider->value(), 10.0f);
    EXPECT_FALSE(Shown("magicUpgradeButton"));
    // Another stat keeps its button, so reaching ten points in magic hides the magic price alone.
    EXPECT_TRUE(Shown("strengthUpgradeButton"));
}

TEST_F(MenuTest, PlayerTabListsNameLevelFamilyAndBooksInBookOrder) {
    // Picked in the opposite order to the expected text, so a list kept in order of pickup would
    // fail.
    Controller::BookPicked(BookType::kBookEarth);
    Controller::BookPicked(BookType::kBookLightning);
    Controller::UnlockFamilyMember(1);
    // Leaves a gap at member 2, which shows that each row follows its own member and not the
    // number unlocked.
    Controller::UnlockFamilyMember(3);
    ui->UpdateMenuUI();
    EXPECT_EQ(TextOf("booksText"), "Electricity Book, Earth Book");
    EXPECT_TRUE(Visible("myClanMember1Name"));
    EXPECT_EQ(TextOf("myClanMember1Name"), "Chrysaor");
    EXPECT_FALSE(Visible("myClanMember2Name"));
    EXPECT_EQ(TextOf("myClanMember3Name"), "Trumpy");
    EXPECT_TRUE(Visible("myClanMember3Name"));

    ASSERT_TRUE(Ui().Type("nameField", "Pegasus"));
    EXPECT_EQ(Controller::GetUserName(), "Pegasus");
    ASSERT_TRUE(Ui().Type("nameField", ""));
    EXPECT_EQ(Controller::GetUserName(), "Pegasus");  // an empty name is ignored
}

TEST_F(MenuTest, BossesTabShowsOnlyWhatIsBeaten) {
    // Dark Lord is beaten as a boss and the horse as a super boss, so mixing up the two records
    // would show the wrong name for at least one of them.
    Controller::KillBoss(Constants::EnemyBossType::kBossDarkLord);
    Controller::KillSuperBoss(Constants::EnemyBossType::kBossHorse);
    Controller::KillEnemyClan(2);
    ui->UpdateMenuUI();
    ASSERT_TRUE(Click("bossesTabButton"));
    EXPECT_EQ(TextOf("darkLordBossName"), "Dark Lord");
    EXPECT_TRUE(Visible("darkLordBossName"));
    EXPECT_FALSE(Visible("darkLordSuperBossName"));
    EXPECT_TRUE(Visible("horseSuperBossName"));
    EXPECT_FALSE(Visible("horseBossName"));
    EXPECT_EQ(TextOf("enemyClanMember2Name"), "Horsewind");
    EXPECT_TRUE(Visible("enemyClanMember2Name"));
    EXPECT_FALSE(Visible("enemyClanMember1Name"));
}

TEST_F(MenuTest, TabsShowOnePageAtATimeByClickOrKey) {
    const char* pages[] = {"playerTab", "bossesTab", "upgradesTab", "settingsTab", "getAPTab"};
    // Checks all five pages against one index, so a page left open fails as surely as one that did
    // not open. The indices follow the order of pages.
    const auto onlyShown = [&](int index) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(pages[i]), i == index) << pages[i];
    };
    onlyShown(0);
    ASSERT_TRUE(Click("settingsTabButton"));
    onlyShown(3);
    Key(Key::Alpha3);
    onlyShown(2);
    // E moves one page to the right, from 2 to 3, and the two presses of Q after it move back to
    // 1.
    Key(Key::E);
    onlyShown(3);
    Key(Key::Q);
    Key(Key::Q);
    onlyShown(1);
    Key(Key::Alpha5);
    onlyShown(4);
    // The get-AP offer sits centred; without a video ready it says so.
    EXPECT_EQ(Ui().FindWidget("freeItems")->transform().localPosition().x, 0.0f);
    EXPECT_EQ(TextOf("freeVideoBonusPointsText"), "200 AP");
    ASSERT_TRUE(Click("watchVideoButton"));
    EXPECT_EQ(TextOf("messageLabel"), "No Video Available\nTry Again Later.");
    // No video was played, so no bonus may be paid.
    EXPECT_EQ(Controller::GetCurrency(), 0);
}

TEST_F(MenuTest, VolumesShowLiveAndAreStoredWhenTheMenuCloses) {
    // The music is heard while the slider moves.
    auto& sounds = engine.CreateObject("SoundManager").AddComponent<SoundManager>();
    engine::AudioSource& ambience = engine.CreateObject("Ambience").AddComponent<engine::AudioSource>();
    sounds.extraBackgroundSources.push_back(engine::Ref<engine::AudioSource>(ambience));
    gc->soundManager = engine::Ref<SoundManager>(sounds);
    // The test never assigns backgroundSource itself, so a frame is run first and the pointer is
    // asserted before it is used. The ambience source was added to the list to show that the extra
    // sources follow the same slider.
    Frame();
    ASSERT_NE(sounds.backgroundSource.Get(), nullptr);
    ASSERT_TRUE(Click("settingsTabButton"));
    ASSERT_TRUE(Ui().DragSlider("musicSlider", 0.555f));
    // The label drops the fraction: 0.555 reads as 55, where rounding would give 56. The sources
    // still get the full value.
    EXPECT_EQ(TextOf("musicText"), "55 %");
    EXPECT_NEAR(sounds.backgroundSource->volume(), 0.555f, 1e-5f);
    EXPECT_NEAR(ambience.volume(), 0.555f, 1e-5f);
    ASSERT_TRUE(Ui().DragSlider("sfxSlider", 0.25f));
    EXPECT_EQ(TextOf("sfxText"), "25 %");
    // Both stored volumes keep their initial 1.0 although the sliders and the sound have already
    // moved.
    EXPECT_EQ(Controller::GetSFXValue(), 1.0f);  // nothing stored while dragging
    EXPECT_EQ(Controller::GetMusicValue(), 1.0f);
    ASSERT_TRUE(Click("resumeButton"));
    EXPECT_FLOAT_EQ(Controller::GetSFXValue(), 0.25f);
    EXPECT_NEAR(Controller::GetMusicValue(), 0.555f, 1e-5f);
}

// Leaving the settings tab for any other tab stores what its sliders show; only that tab's
// leaving does.
TEST_F(MenuTest, VolumesAreStoredWhenTheSettingsTabIsLeftForAnyOtherTab) {
    // Neighbouring rows use different volumes on purpose. Each drag must differ from the value
    // stored by the row before it, or the check that nothing is stored yet would fail.
    const struct {
        const char* tab;
        float sfx;
    } cases[] = {{"playerTabButton", 0.25f}, {"bossesTabButton", 0.5f}, {"upgradesTabButton", 0.75f},
                 {"getAPTabButton", 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(Click("settingsTabButton"));
        ASSERT_TRUE(Ui().DragSlider("sfxSlider", c.sfx));
        const float before = Controller::GetSFXValue();
        EXPECT_NE(before, c.sfx) << "nothing stored while dragging";
        ASSERT_TRUE(Click(c.tab));
        EXPECT_FLOAT_EQ(Controller::GetSFXValue(), c.sfx);
    }
    ASSERT_TRUE(Click("settingsTabButton"));
    ASSERT_TRUE(Ui().DragSlider("sfxSlider", 0.9f));
    ASSERT_TRUE(Click("settingsTabButton"));  // the tab shown again is not left
    // 0.4 is what the last row stored. The slider already stands at 0.9, and that value is written
    // only by the click on the player tab that follows.
    EXPECT_FLOAT_EQ(Controller::GetSFXValue(), 0.4f);
    ASSERT_TRUE(Click("playerTabButton"));
    // Sets the slider while the player tab is shown. If every tab change stored the sliders, the
    // move to the bosses tab would write 0.1 over the 0.9 kept so far.
    ui->sfxSlider->SetValue(0.1f);  // moved behind the player's back
    ASSERT_TRUE(Click("bossesTabButton"));
    EXPECT_FLOAT_EQ(Controller::GetSFXValue(), 0.9f) << "leaving another tab stores nothing";
}

// Volumes still on the settings tab when the game quits are kept too: by the back key, or by
// the window closing (a quit request that the next frame sees). One quit per engine.
class MenuQuitTest : public MenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuQuitTest, VolumesMovedJustBeforeQuittingAreStored) {
    // True quits with the Escape key, false with a quit request to the engine.
    const bool byBackKey = GetParam();
    ASSERT_TRUE(Click("settingsTabButton"));
    ASSERT_TRUE(Ui().DragSlider("musicSlider", 0.4f));
    ASSERT_TRUE(Ui().DragSlider("sfxSlider", 0.3f));
    // Confirms that the drags have stored nothing yet, so the values found after quitting must
    // come from the quit itself.
    ASSERT_EQ(Controller::GetMusicValue(), 1.0f);
    if (byBackKey) {
        Key(Key::Escape);
    } else {
        engine.RequestQuit();
        Frame();
    }
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_NEAR(Controller::GetMusicValue(), 0.4f, 1e-5f);
    EXPECT_NEAR(Controller::GetSFXValue(), 0.3f, 1e-5f);
}

// Bool() supplies false and true, which makes two separate tests, each with its own fixture.
INSTANTIATE_TEST_SUITE_P(BackKeyOrWindowClosing, MenuQuitTest, ::testing::Bool());

TEST_F(MenuTest, QualityTogglesShowAndStoreTheChoice) {
    // Find must succeed here, as its result is dereferenced at once.
    const auto on = [&](const char* name) { return Ui().Find<engine::ui::Toggle>(name)->isOn(); };
    ASSERT_TRUE(Click("settingsTabButton"));
    EXPECT_TRUE(on("highToggle"));  // the first run's quality
    EXPECT_FALSE(on("mediumToggle"));
    ASSERT_TRUE(Click("mediumToggle"));
    EXPECT_EQ(Controller::GetQuality(), Constants::Quality::kQualityMedium);
    EXPECT_TRUE(on("mediumToggle"));
    EXPECT_FALSE(on("highToggle"));
    EXPECT_FALSE(on("lowToggle"));
    // Pressing the chosen one again keeps it chosen.
    ASSERT_TRUE(Click("mediumToggle"));
    // The toggles act as a group with one choice, so a second press must not switch the chosen one
    // off and leave none selected.
    EXPECT_TRUE(on("mediumToggle"));
    ASSERT_TRUE(Click("lowToggle"));
    EXPECT_EQ(Controller::GetQuality(), Constants::Quality::kQualityLow);
    EXPECT_TRUE(on("lowToggle"));
    EXPECT_FALSE(on("mediumToggle"));
}

TEST_F(MenuTest, TabOpensAndClosesTheMenuButNotWhileTypingAName) {
    Key(Key::Tab);  // closes the menu the scene opened with
    EXPECT_FALSE(Shown("menuUI"));
    // The first close is given 1.1 seconds before the state is read, while the later close at the
    // end of the test is checked straight away.
    Run(1.1);
    EXPECT_EQ(gc->state, Constants::GameState::kGameStateStarted);
    Key(Key::Tab);
    EXPECT_TRUE(Shown("menuUI"));
    EXPECT_EQ(gc->state, Constants::GameState::kGameStatePaused);
    // Opening the menu also stops game time, not just the state.
    EXPECT_EQ(engine.time().timeScale, 0.0f);

    // With the field focused, Tab belongs to the typing and must not close the menu.
    Ui().Find<engine::ui::InputField>("nameField")->ActivateInputField();
    Frame();
    Key(Key::Tab);
    EXPECT_TRUE(Shown("menuUI"));
    // Taking the focus away gives Tab back its menu meaning, which proves that the focus alone was
    // holding it.
    Ui().Focus(nullptr);
    Key(Key::Tab);
    EXPECT_FALSE(Shown("menuUI"));
    EXPECT_EQ(gc->state, Constants::GameState::kGameStateStarted);
}

TEST_F(MenuTest, HoldKeysPressAndReleaseTheHoldButtons) {
    StartPlaying();
    // The button has to be shown first, because the key works through it and is ignored while it
    // is hidden.
    ui->ShowDrinkButton(true);
    auto& input = engine::Input::Of(engine);
    // InjectKey sets the key down until it is injected again with false, so the second frame tests
    // holding: the button must stay pressed without a new event.
    input.InjectKey(Key::E, true);
    Frame();
    EXPECT_TRUE(ui->isDrinkButtonPressed);
    Frame();
    EXPECT_TRUE(ui->isDrinkButtonPressed);
    input.InjectKey(Key::E, false);
    Frame();
    EXPECT_FALSE(ui->isDrinkButtonPressed);
    // A hidden button cannot be held.
    ui->ShowDrinkButton(false);
    // The key goes down only after the button was hidden, so this covers starting a hold, not
    // hiding a button that is already held.
    input.InjectKey(Key::E, true);
    Frame();
    EXPECT_FALSE(ui->isDrinkButtonPressed);
    // Releases the key so that it is not left down when the test ends.
    input.InjectKey(Key::E, false);
    Frame();
}

TEST_F(MenuTest, TheHelpPanelListsTheBindings) {
    Key(Key::F1);
    ASSERT_TRUE(Visible("helpPanelText"));
    // The text is copied and searched for whole lines, so a changed key name, action or separator
    // fails the test, while the order of the lines is free.
    const std::string help = TextOf("helpPanelText");
    for (const char* line : {"W A S D / arrows  -  Walk; hold Ctrl as well to run",
                             "Left stick / drag the pad  -  Walk; push further to run",
                             "Tab / pad Start  -  Open the menu (pauses)", "Space / pad A  -  Fly up (hold)",
                             "E / pad X  -  Drink in water (hold)", "Esc  -  Quit the game"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    // The menu's keys have a column of their own.
    const std::string menu = TextOf("helpPanelMenuText");
    for (const char* line : {"Tab / pad Start / pad B  -  Menu: close and play", "Z / pad X  -  Upgrades: strength",
                             "= / pad Right  -  Settings: music up", "Z / pad X  -  Settings: low graphics"})
        EXPECT_NE(menu.find(line), std::string::npos) << line;
    // The reverse check: menu entries must not appear in the column for play as well.
    EXPECT_EQ(help.find("Upgrades:"), std::string::npos);
    // The same key closes the panel again.
    Key(Key::F1);
    EXPECT_FALSE(Visible("helpPanelText"));
}

}  // namespace
