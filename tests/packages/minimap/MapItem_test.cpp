/*
 * Exercises map items, the map that lists them and the canvases that place them. Items and
 * canvases become known to the engine's one MiniMap when their components are added, so the tests
 * only create objects and then query the map. Removal has two stages: an item leaves the map's
 * list first, and its component is destroyed at the end of a frame. Placement turns world
 * positions into map fractions around the target, with 0.5 as the centre.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/minimap/MapCanvas.h"
#include "packages/minimap/MapItem.h"
#include "packages/minimap/MiniMap.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace packages;

namespace {

class MapItemTest : public EngineFixture {
protected:
    MiniMap& map = MiniMap::Of(engine);

    MapItem& AddItem(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        return o.AddComponent<MapItem>();
    }
    // Returns names in the map's own order, so a comparison checks the order as well as the
    // membership. With drawnOnly false, hidden and inactive items are included.
    std::vector<std::string> Listed(bool drawnOnly) {
        std::vector<MapItem*> items;
        map.Items(items, drawnOnly);
        std::vector<std::string> names;
        for (MapItem* i : items) names.push_back(i->gameObject().name());
        return names;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(MapItemTest, ShownEnabledActiveItemsAreDrawn) {
    MapItem& boss = AddItem("boss");
    MapItem& book = AddItem("book");
    MapItem& guide = AddItem("guide");
    EXPECT_EQ(Listed(false), (Names{"boss", "book", "guide"}));
    EXPECT_EQ(Listed(true), (Names{"boss", "book", "guide"}));

    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing. Each undo must
        // fully restore the item, or the next case would start with it already missing.
        void (*apply)(MapItem&);
        void (*undo)(MapItem&);
    };
    const std::vector<Case> cases = {
        {"hidden", [](MapItem& i) { i.Hide(); }, [](MapItem& i) { i.Show(); }},
        {"component disabled", [](MapItem& i) { i.SetEnabled(false); }, [](MapItem& i) { i.SetEnabled(true); }},
        {"object deactivated", [](MapItem& i) { i.gameObject().SetActive(false); },
         [](MapItem& i) { i.gameObject().SetActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(book);
        EXPECT_FALSE(book.isDrawn());
        EXPECT_EQ(Listed(true), (Names{"boss", "guide"}));
        EXPECT_EQ(Listed(false), (Names{"boss", "book", "guide"}));  // still there to come back
        c.undo(book);
        EXPECT_TRUE(book.isDrawn());
    }
    EXPECT_TRUE(boss.isDrawn());
    EXPECT_TRUE(guide.isDrawn());
}

TEST_F(MapItemTest, DestroyItemNowLeavesTheMapAtOnce) {
    MapItem& boss = AddItem("boss");
    // A second item shows that only the destroyed one leaves the list.
    AddItem("clan");
    Frame();
    const Ref<MapItem> ref(boss);
    // The item is off the map at once, but the component lives until the frame ends, which is why
    // boss may still be used up to the next Frame call.
    boss.DestroyItem(true);
    EXPECT_TRUE(boss.isRemoved());
    EXPECT_FALSE(boss.isDrawn());
    EXPECT_EQ(Listed(false), (Names{"clan"}));
    EXPECT_EQ(map.itemCount(), 1u);
    boss.DestroyItem(true);  // a second call changes nothing
    Frame();
    EXPECT_FALSE(ref);  // the component went at the end of the frame
    GameObject* object = engine.Find("boss");
    ASSERT_NE(object, nullptr);  // its object stays
    EXPECT_EQ(object->GetComponent<MapItem>(), nullptr);
    EXPECT_EQ(map.Find(*object), nullptr);

    // A new item on the same object (a wise guide coming back) is listed again.
    object->AddComponent<MapItem>().size = 15.0f;
    // The new item joins at the end of the list, so boss now comes after clan.
    EXPECT_EQ(Listed(true), (Names{"clan", "boss"}));
}

TEST_F(MapItemTest, RemoveFadesOutFirst) {
    MapItem& item = AddItem("family member");
    item.removeFadeSeconds = 0.5f;
    Frame();
    const Ref<MapItem> ref(item);
    item.Remove();
    EXPECT_TRUE(item.isRemoving());
    // A fading item still counts as drawn, otherwise the fade would never be seen.
    EXPECT_EQ(Listed(true), (Names{"family member"}));
    Run(0.25, 0.05);
    ASSERT_TRUE(ref);
    // Half of the 0.5 s has passed, so alpha is near 0.5. One 0.05 s frame changes it by 0.1, and
    // the tolerance allows for being one frame off.
    EXPECT_NEAR(item.EffectAlpha(), 0.5f, 0.11f);
    EXPECT_EQ(Listed(true), (Names{"family member"}));
    // This brings the total to 0.6 s, past the end of the fade with some frames to spare.
    Run(0.35, 0.05);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Listed(false), Names{});

    // A switched-off item cannot fade, so it goes at once.
    MapItem& off = AddItem("off");
    off.SetEnabled(false);
    off.Remove();
    EXPECT_TRUE(off.isRemoved());
}

TEST_F(MapItemTest, CanvasPlacesItemsInsideOrAtTheBorder) {
    GameObject& horse = engine.CreateObject("horse");
    horse.transform().SetPosition({100.0f, 5.0f, 100.0f});
    MapCanvas& canvas = engine.CreateObject("mini map").AddComponent<MapCanvas>();
    canvas.SetTarget(&horse.transform());
    canvas.worldSize = 200.0f;
    canvas.pixelSize = {200.0f, 200.0f};

    // The wise guide's settings: not kept at the border.
    MapItem& guide = AddItem("guide", {150.0f, 0.0f, 100.0f});
    guide.size = 15.0f;
    guide.keepInBounds = false;
    guide.borderOffset = 0.01f;
    guide.sizeOffScreen = 10.0f;
    MapItem& boss = AddItem("boss", {100.0f, 0.0f, 500.0f});
    boss.size = 20.0f;
    boss.sizeOffScreen = 10.0f;
    boss.borderOffset = 0.05f;

    struct Case {
        const char* what;
        const MapItem* item;
        glm::vec3 horseAt;
        bool drawn;
        bool inView;
        glm::vec2 position;
        float size;
    };
    // With a span of 200 units, the guide 50 east gives 0.5 + 50 / 200 = 0.75. The boss 400 north
    // would be at 2.5, so it is held at 1 - 0.05 = 0.95 and takes its off-screen size. The far
    // guide is not kept in bounds: its position stays unclamped at 0.5 + 650 / 200 = 3.75 and its
    // size is 0.
    const std::vector<Case> cases = {
        {"guide east of the horse", &guide, {100, 5, 100}, true, true, {0.75f, 0.5f}, 15.0f},
        {"boss far north: at the top border", &boss, {100, 5, 100}, true, false, {0.5f, 0.95f}, 10.0f},
        {"guide far away: not drawn", &guide, {-500, 5, 100}, false, false, {3.75f, 0.5f}, 0.0f},
        {"boss reached", &boss, {100, 5, 450}, true, true, {0.5f, 0.75f}, 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        horse.transform().SetPosition(c.horseAt);
        const MapCanvas::Placement p = canvas.Place(*c.item);
        EXPECT_EQ(p.drawn, c.drawn);
        EXPECT_EQ(p.inView, c.inView);
        EXPECT_NEAR(p.position.x, c.position.x, 1e-5f);
        EXPECT_NEAR(p.position.y, c.position.y, 1e-5f);
        EXPECT_FLOAT_EQ(p.size, c.size);
    }

    // Zooming in halves the span: the guide moves out towards the edge.
    horse.transform().SetPosition({100, 5, 100});
    ASSERT_TRUE(canvas.SetZoom(2.0f));
    // The span is now 100 units, so the guide sits at 0.5 + 50 / 100 = 1.0. A zoom of zero is
    // refused and keeps 2, whereas one that is too large is cut to maxZoom.
    EXPECT_NEAR(canvas.WorldToMap(guide.worldPosition()).x, 1.0f, 1e-5f);
    EXPECT_FALSE(canvas.SetZoom(0.0f));
    EXPECT_FLOAT_EQ(canvas.zoom(), 2.0f);
    canvas.SetZoom(100.0f);
    EXPECT_FLOAT_EQ(canvas.zoom(), canvas.maxZoom);

    // A map turning with the horse puts its heading up.
    canvas.SetZoom(1.0f);
    canvas.rotateWithTarget = true;
    horse.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // facing east, where the guide is
    const glm::vec2 turned = canvas.WorldToMap(guide.worldPosition());
    // The guide is now straight ahead, so its 50 units count upwards instead of to the right.
    EXPECT_NEAR(turned.x, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.y, 0.75f, 1e-5f);
    // The map holds no height, so the way back takes the target's y of 5, not the guide's 0.
    EXPECT_NEAR(glm::distance(canvas.MapToWorld(turned), glm::vec3(150, 5, 100)), 0.0f, 1e-3f);
}

TEST_F(MapItemTest, FullScreenViewIsTheActiveOne) {
    MapCanvas& small = engine.CreateObject("mini map").AddComponent<MapCanvas>();
    MapCanvas& full = engine.CreateObject("full map").AddComponent<MapCanvas>();
    // With no view in full screen, the first canvas created is the active one.
    EXPECT_EQ(map.activeCanvas(), &small);
    full.SetFullScreen(true);
    EXPECT_EQ(map.activeCanvas(), &full);
    // An inactive canvas cannot be the active view even while flagged full screen, yet it still
    // counts among the canvases at the end.
    full.gameObject().SetActive(false);
    EXPECT_EQ(map.activeCanvas(), &small);
    small.ToggleFullScreen();
    EXPECT_TRUE(small.fullScreen);
    EXPECT_EQ(map.canvases().size(), 2u);
}

// Items ignore clicks until interactable is set, and a hidden one ignores them even then.
TEST_F(MapItemTest, OnlyInteractableDrawnItemsAnswerClicks) {
    MapItem& item = AddItem("egg");
    int clicks = 0;
    item.onClick.Subscribe([&] { ++clicks; });
    item.Click();
    EXPECT_EQ(clicks, 0);
    item.interactable = true;
    item.Click();
    EXPECT_EQ(clicks, 1);
    item.Hide();
    item.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MapItemTest, PulseBeatsTheSize) {
    MapItem& item = AddItem("pulsing");
    item.effect = MapItem::Effect::Pulse;
    // The starting values lie outside the expected beat, so the first sample replaces both.
    float smallest = 10.0f, largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frame();
        smallest = std::min(smallest, item.EffectScale());
        largest = std::max(largest, item.EffectScale());
    }
    EXPECT_LT(smallest, 0.9f);
    EXPECT_GT(largest, 1.1f);
    item.effect = MapItem::Effect::None;
    // Dropping the effect takes hold without another frame.
    EXPECT_FLOAT_EQ(item.EffectScale(), 1.0f);
    EXPECT_FLOAT_EQ(item.EffectAlpha(), 1.0f);
}
