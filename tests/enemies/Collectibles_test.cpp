// Books and wise guides in the real gameplay scene, reached by the horse's own contacts.

#include <gtest/gtest.h>

#include "enemies/Book.h"
#include "enemies/WiseObject.h"
#include "enemies/WiseRenderer.h"
#include "enemies/WorldObjectsFixture.h"
#include "engine/ui/Button.h"
#include "packages/minimap/MapItem.h"
#include "ui/widgets/EnableDisableButton.h"

namespace {

using BookType = Constants::BookType;

using CollectiblesTest = WorldObjectsFixture;

// The order fixes the index of each book in a placed layout; Nature, for example, is books[2].
constexpr BookType kAllBooks[] = {BookType::kBookLightning, BookType::kBookLight, BookType::kBookNature,
                                  BookType::kBookEarth};

StoryLayout FourBooks(WorldObjectsFixture& f) {
    StoryLayout story;
    // The books lie in a row at x = -30, -10, 10 and 30, so the horse can reach one without
    // touching the next.
    float x = -30.0f;
    for (BookType type : kAllBooks) {
        story.books.push_back({type, f.Near({x, 20.0f}), "The " + std::string(Constants::Name(type)) + " is yours."});
        x += 20.0f;
    }
    return story;
}

// The shop button a book opens.
EnableDisableButton* ShopButton(UIController& ui, BookType type) {
    // Maps each book to the button of the power it unlocks, Nature to healing for example. A type
    // outside the four gives null, which ShopOffers treats as not offered.
    switch (type) {
        case BookType::kBookLightning: return ui.menuLighteningButton.Get();
        case BookType::kBookLight: return ui.menuInvincibilityButton.Get();
        case BookType::kBookNature: return ui.menuHealButton.Get();
        case BookType::kBookEarth: return ui.menuFireballButton.Get();
    }
    return nullptr;
}

bool ShopOffers(UIController& ui, BookType type) {
    // The button is read only after a refresh, so it reflects the records of this moment.
    ui.UpdateUpgradesUI();
    EnableDisableButton* button = ShopButton(ui, type);
    return button && button->button && button->button->interactable;
}

TEST_F(CollectiblesTest, OnlyTheFourthBookPickedAddsThatAllBooksAreFound) {
    const WorldObjects placed = Place(FourBooks(*this));
    ASSERT_EQ(placed.books.size(), 4u);
    for (std::size_t i = 0; i < placed.books.size(); ++i) {
        Book& book = *placed.books[i];
        SCOPED_TRACE(Constants::Name(book.type));
        EXPECT_FALSE(ShopOffers(ui(), book.type)) << "the power is not sold before its book is found";
        ASSERT_NE(book.mapItem.Get(), nullptr);
        // A separate reference to the icon is kept because it reads as null once the icon is
        // destroyed, which the check after the pick relies on.
        const engine::Ref<packages::MapItem> item = book.mapItem;
        EXPECT_EQ(item->icon, WorldObjectBuilder::kBookIcon);
        EXPECT_TRUE(item->isDrawn());

        HorseTo(book.transform().position());
        // The extra line is due only at i == 3, when the other three books are already recorded.
        const std::string expected = book.collectionText + (i == 3 ? "\nAll Books have been Found!" : "");
        EXPECT_EQ(MessageText(), expected);
        EXPECT_TRUE(MessageShown());
        EXPECT_TRUE(Controller::IsBookPicked(book.type));
        EXPECT_FALSE(book.gameObject().activeSelf()) << "a picked book is gone";
        EXPECT_EQ(item.Get(), nullptr) << "and so is its map icon";
        EXPECT_TRUE(ShopOffers(ui(), book.type)) << "its power is sold now";
        HorseAway();
    }
    EXPECT_TRUE(Controller::AreAllBooksFound());
}

TEST_F(CollectiblesTest, ABookPickedInAnEarlierRunIsAbsentWithNoMapIcon) {
    (void)Controller::BookPicked(BookType::kBookNature);
    // The book is recorded as picked before the objects are placed, as after an earlier run; only
    // Nature may then be missing.
    const WorldObjects placed = Place(FourBooks(*this));
    for (Book* book : placed.books) {
        SCOPED_TRACE(Constants::Name(book->type));
        const bool earlier = book->type == BookType::kBookNature;
        EXPECT_EQ(book->gameObject().activeSelf(), !earlier);
        EXPECT_EQ(book->mapItem.Get() == nullptr, earlier);
    }
    // Walking onto where it lay tells nothing.
    Book& nature = *placed.books[2];
    // The horse goes to the spot of the hidden book, where its text must not appear.
    HorseTo(nature.transform().position());
    EXPECT_NE(MessageText(), nature.collectionText);
}

TEST_F(CollectiblesTest, ABookSpinsAboutTheVerticalAxisThirtyDegreesASecond) {
    const WorldObjects placed = Place(FourBooks(*this));
    engine::Transform* model = placed.books[0]->bookTransform.Get();
    ASSERT_NE(model, nullptr);
    const glm::vec3 before = model->forward();
    Run(1.0);
    const glm::vec3 after = model->forward();
    // The angle is the arc cosine of the dot product of the two directions. Rounding can push that
    // product slightly past 1, where acos gives NaN, hence the clamp.
    const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(before, after), -1.0f, 1.0f)));
    EXPECT_NEAR(degrees, 30.0f, 1.0f);
    // An unchanged height of the forward vector shows that the turn is about the vertical axis.
    EXPECT_NEAR(after.y, before.y, 1e-4f);
}

StoryLayout Guides(WorldObjectsFixture& f, int count) {
    StoryLayout story;
    story.tips = {"Tip zero.", "Tip one.", "Tip two."};
    // Guides stand 20 units apart starting at x = -20, so two of them are at -20 and 0.
    for (int i = 0; i < count; ++i) story.guides.push_back({f.Near({-20.0f + 20.0f * static_cast<float>(i), 20.0f})});
    return story;
}

// The tip a guide tells when the horse walks up to it.
std::string Visit(WorldObjectsFixture& f, WiseObject& guide) {
    // The message is read while the horse is still at the guide; it then leaves so that the next
    // visit is a new contact.
    f.HorseTo(guide.transform().position());
    std::string told = f.MessageText();
    f.HorseAway();
    return told;
}

TEST_F(CollectiblesTest, GuidesVisitedInTurnTellTheTipsInTurnAcrossRuns) {
    // Two guides in this run, then two more in the next run: tips 0, 1, then 2, 0.
    WorldObjects placed = Place(Guides(*this, 2));
    // The position in the tip list is kept across runs and wraps at its end: the fourth visit with
    // three tips is back at tip zero.
    ASSERT_EQ(placed.guides.size(), 2u);
    EXPECT_EQ(Visit(*this, *placed.guides[0]), "Tip zero.");
    EXPECT_EQ(Visit(*this, *placed.guides[1]), "Tip one.");

    game().RestartPressed();
    Frame();
    Frame();
    ASSERT_NE(GameController::SharedController(), nullptr);
    game().menuUITransform->gameObject().SetActive(false);
    startTime = engine.time().time;
    RunUntil(kSettled);
    // The restart replaces the scene, so new guides are placed and the pointers to the old ones
    // are overwritten.
    placed = Place(Guides(*this, 2));
    EXPECT_EQ(Visit(*this, *placed.guides[0]), "Tip two.");
    EXPECT_EQ(Visit(*this, *placed.guides[1]), "Tip zero.");
}

TEST_F(CollectiblesTest, AGuideHidesFiveSecondsAfterItsTipAndReturnsWithANewIconTwoMinutesLater) {
    WorldObjects placed = Place(Guides(*this, 1));
    WiseObject& guide = *placed.guides[0];
    // Held apart from the guide so that it shows this particular icon being destroyed, even after
    // the guide gets a new one.
    const engine::Ref<packages::MapItem> first(guide.MapItemOf());
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first->icon, WorldObjectBuilder::kGuideIcon);
    EXPECT_FLOAT_EQ(first->size, 15.0f);
    EXPECT_FALSE(first->keepInBounds);
    ASSERT_NE(guide.visual.Get(), nullptr);
    ASSERT_NE(guide.visual->GetComponent<WiseRenderer>(), nullptr);
    EXPECT_EQ(guide.visual->GetComponent<WiseRenderer>()->parentObject.Get(), &guide);

    HorseTo(guide.transform().position());
    // Both times count from the tip: hidden after 5 s and back after 120 s, not 120 s after
    // hiding.
    const double toldAt = engine.time().time;
    EXPECT_EQ(MessageText(), "Tip zero.");
    EXPECT_EQ(first.Get(), nullptr) << "the icon goes with the tip";
    EXPECT_TRUE(guide.IsShown());

    // Touching it again while it waits tells nothing more (the stored tip stays at one).
    HorseAway();
    HorseTo(guide.transform().position());
    HorseAway();

    // Coarse frames: only scheduled calls matter from here on.
    const auto at = [&](double seconds) { Run(toldAt + seconds - engine.time().time, 0.05); };
    // Each call runs only the time still missing, so going from 4.9 to 5.1 advances 0.2 s.
    at(4.9);
    EXPECT_TRUE(guide.IsShown());
    at(5.1);
    EXPECT_FALSE(guide.IsShown());
    EXPECT_EQ(guide.MapItemOf(), nullptr);
    at(119.9);
    EXPECT_FALSE(guide.IsShown());
    at(120.1);
    EXPECT_TRUE(guide.IsShown());
    packages::MapItem* second = guide.MapItemOf();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isDrawn());

    // Had the touch during the wait counted, this visit would tell "Tip two."
    EXPECT_EQ(Visit(*this, guide), "Tip one.") << "the touch while it waited told no tip";
}

}  // namespace
