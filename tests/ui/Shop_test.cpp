/*
 * Runs the shop through the built interface: it sets an exact balance, clicks buttons by name and
 * then compares the controller's counts and prices with the labels, sliders and popup. Most checks
 * pass through two layers, since a click has to change the progression values and the display has
 * to follow them. The shop buttons work while the menu is open and the power buttons while the run
 * is going, so tests that need both close the menu and let the loading wait pass in between. The
 * cases in a table share one scene, so what one case leaves behind is where the next one starts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "player/OrvSlider.h"
#include "ui/widgets/EnableDisableButton.h"
#include "ui/GameplayClickHandler.h"
#include "UiSceneFixture.h"

using namespace velmora;

namespace {

using BookType = Constants::BookType;

class ShopTest : public BuiltUiScene {
protected:
    // Gives AP until the balance is exactly `ap`.
    void Balance(int ap) { Controller::UpdateCurrency(ap - Controller::GetCurrency()); }
    // Compares with the bar's current maximum rather than a fixed number, because buying strength
    // moves that maximum.
    bool EnergyFull() { return ui->healthSlider->value() == ui->healthSlider->maxValue(); }
};

TEST_F(ShopTest, EachPowerNeedsItsBookCostsItsPriceAndSellsItsLot) {
    struct Case {
        const char* shopButton;
        const char* hudButton;
        const char* countLabel;
        BookType book;
        int price;
        int uses;
        std::function<int()> owned;
    };
    const Case cases[] = {
        {"menuInvincibilityButton", "invincibilityButton", "currentInvincibilitiesText", BookType::kBookLight, 2000, 1,
         [] { return Controller::GetInvincibilites(); }},
        {"menuHealButton", "healButton", "currentHealingsText", BookType::kBookNature, 2000, 1,
         [] { return Controller::GetHealings(); }},
        {"menuFireballButton", "fireballButton", "currentFireballsText", BookType::kBookEarth, 2000, 3,
         [] { return Controller::GetFireballs(); }},
        {"menuLighteningButton", "lighteningButton", "currentLighteningBoltsText", BookType::kBookLightning, 4000, 3,
         [] { return Controller::GetLightenings(); }},
    };
    ASSERT_TRUE(Click("upgradesTabButton"));
    // The balance is set afresh in each pass, but the open tab carries over, so a pass has to end
    // with the upgrades tab showing again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shopButton);
        // Affordable but its book is not found: greyed and not clickable.
        Balance(c.price);
        // Balance changes the stored currency without going through the interface, so the menu is
        // refreshed before its colours and buttons are read.
        ui->UpdateMenuUI();
        auto* greyable = Ui().Find<EnableDisableButton>(c.shopButton);
        ASSERT_NE(greyable, nullptr);
        EXPECT_EQ(Ui().Find<engine::ui::Image>(c.shopButton)->color, greyable->disabledColor);
        EXPECT_FALSE(Click(c.shopButton));
        EXPECT_EQ(Controller::GetCurrency(), c.price);
        EXPECT_FALSE(Shown(c.countLabel));

        // With the book, exactly the price buys one lot, refreshes the menu and refills energy.
        Controller::BookPicked(c.book);
        ui->UpdateMenuUI();
        // Energy is lowered first; on a full bar the refill check after the purchase would pass
        // even if buying refilled nothing.
        ui->ReduceHealth(30);
        ASSERT_TRUE(Click(c.shopButton));
        EXPECT_EQ(Controller::GetCurrency(), 0);
        EXPECT_EQ(c.owned(), c.uses);
        EXPECT_EQ(TextOf(c.countLabel), std::to_string(c.uses));
        EXPECT_TRUE(Visible(c.countLabel));
        EXPECT_TRUE(EnergyFull());
        EXPECT_FALSE(Shown("popup"));
        // The heads-up button waits for the menu to close.
        EXPECT_FALSE(Shown(c.hudButton));
        // The power can only be used outside the menu. The 1.1 seconds that follow outlast the
        // loading wait, after which the heads-up button must be there.
        ASSERT_TRUE(Click("resumeButton"));
        Run(1.1);
        ASSERT_TRUE(Shown(c.hudButton));
        // Uses up exactly the lot that was bought: three fireballs go 3, 2, 1, 0, and each click
        // must still find the button clickable.
        for (int i = 0; i < c.uses; ++i) ASSERT_TRUE(Click(c.hudButton));
        EXPECT_EQ(c.owned(), 0);
        EXPECT_FALSE(Shown(c.hudButton));  // the last use hides it at once
        // Reopening the menu must bring back the upgrades tab, since the next case clicks its shop
        // button without choosing the tab again.
        ASSERT_TRUE(Click("menuButton"));
        ASSERT_TRUE(Shown("upgradesTab"));
        ui->UpdateMenuUI();
        EXPECT_FALSE(Shown(c.countLabel));  // nothing owned: no count tag
    }
}

TEST_F(ShopTest, PowerButtonsFireOnlyWhileTheRunIsGoing) {
    Controller::UpdateFireballs(3);
    ui->UpdateGameUI();
    // The scene opens paused under the menu: pressing does nothing.
    Run(0.6);
    // Calls the handler directly instead of clicking, so the refusal has to come from the handler
    // and not from a hidden button.
    hud.clickHandler->FireballPressed();
    EXPECT_EQ(Controller::GetFireballs(), 3);
    StartPlaying();
    hud.clickHandler->FireballPressed();
    EXPECT_EQ(Controller::GetFireballs(), 2);
}

TEST_F(ShopTest, EachUpgradeRaisesItsStatAndDoublesItsPrice) {
    struct Case {
        const char* button;
        const char* priceLabel;
        const char* pointsSlider;
        int step;
        std::function<int()> stat;
        std::function<int()> price;
    };
    const Case cases[] = {
        {"strengthUpgradeButton", "strengthUpgradeText", "strengthSlider", 20, [] { return Controller::GetStrength(); },
         [] { return Controller::GetStrengthUpgradePrice(); }},
        {"attackUpgradeButton", "attackUpgradeText", "attackSlider", 10, [] { return Controller::GetAttack(); },
         [] { return Controller::GetAttackUpgradePrice(); }},
        {"magicUpgradeButton", "magicUpgradeText", "magicSlider", 2, [] { return Controller::GetMagic(); },
         [] { return Controller::GetMagicUpgradePrice(); }},
    };
    ASSERT_TRUE(Click("upgradesTabButton"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The stat is read before buying so that the checks are relative: attack, for example,
        // must end exactly 10 above whatever it started at.
        const int stat = c.stat();
        auto* points = Ui().Find<engine::ui::Slider>(c.pointsSlider);
        // 100 is the exact starting price, so one purchase empties the balance and doubles the
        // price to 200.
        Balance(100);
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Controller::GetCurrency(), 0);
        EXPECT_EQ(c.stat(), stat + c.step);
        EXPECT_EQ(c.price(), 200);
        EXPECT_EQ(TextOf(c.priceLabel), "200");
        EXPECT_EQ(points->value(), 2.0f);

        // One AP short of the doubled price: the popup, and nothing changes.
        Balance(199);
        // The click itself succeeds although the price is out of reach: unlike a power without its
        // book, an upgrade stays clickable and answers with the popup.
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(TextOf("messageLabel"), "Not enough Adventure\nPoints to purchase this item.");
        EXPECT_EQ(Controller::GetCurrency(), 199);
        EXPECT_EQ(c.stat(), stat + c.step);
        EXPECT_EQ(c.price(), 200);
        ASSERT_TRUE(Click("okButton"));
        EXPECT_FALSE(Shown("popup"));
    }
    // The bought strength is the energy bar's new maximum at once.
    EXPECT_EQ(ui->healthSlider->maxValue(), static_cast<float>(Controller::GetStrength()));
}

TEST_F(ShopTest, AWatchedVideoPaysItsValueNamesItAndRaisesTheNext) {
    // Leaves a gap in the energy bar so that the refill by the video can be seen.
    ui->ReduceHealth(50);
    ui->RewardedVideoComplete();
    EXPECT_EQ(Controller::GetCurrency(), 200);
    EXPECT_EQ(Controller::GetTotalCurrency(), 200);
    ASSERT_TRUE(Shown("popup"));
    EXPECT_EQ(TextOf("messageLabel"), "Video Complete.\nYou earned 200.");
    EXPECT_EQ(Controller::GetRewardVideoValue(), 300);
    EXPECT_EQ(TextOf("freeVideoBonusPointsText"), "300 AP");
    EXPECT_EQ(TextOf("adventurePointsText"), "200");
    EXPECT_TRUE(EnergyFull());
    ASSERT_TRUE(Click("okButton"));
    EXPECT_FALSE(Shown("popup"));

    // The value climbs by 100 a video and stops at 900.
    const int earned[] = {300, 400, 500, 600, 700, 800, 900, 900};
    // Starts from the first video's 200. The eight rewards add 5,100, which gives the 5,300 that
    // the label shows with its thousands separator.
    int total = 200;
    for (int value : earned) {
        ui->RewardedVideoComplete();
        total += value;
        EXPECT_EQ(TextOf("messageLabel"), "Video Complete.\nYou earned " + std::to_string(value) + ".");
        EXPECT_EQ(Controller::GetCurrency(), total);
    }
    EXPECT_EQ(TextOf("adventurePointsText"), "5,300");
}

TEST_F(ShopTest, BookNamesFollowTheBookTypes) {
    struct Case {
        int type;
        const char* name;
    };
    // 4 and -1 lie outside the four named books, so the lookup also has to cope with a number cast
    // from beyond them.
    for (const Case& c : {Case{0, "Electricity Book"}, Case{1, "Light Book"}, Case{2, "Nature Book"},
                          Case{3, "Earth Book"}, Case{4, ""}, Case{-1, ""}})
        EXPECT_EQ(UIController::GetBookName(static_cast<BookType>(c.type)), c.name) << c.type;
}

TEST_F(ShopTest, ADestroyedDisplayNoLongerHearsTheBars) {
    StartPlaying();
    // The slider is fetched while the display still exists, because ui must not be used once its
    // object is destroyed.
    OrvSlider* water = ui->waterSlider.Get();
    engine.Destroy(ui->gameObject());
    // The frame lets the destruction take effect, after which the scene's reference to the display
    // must read as empty.
    Frame();
    ASSERT_FALSE(hud.uiController);
    water->DecrementSliderValue(5.0f);
    Frame();
    EXPECT_EQ(gc->state, Constants::GameState::kGameStateStarted);
}

}  // namespace
