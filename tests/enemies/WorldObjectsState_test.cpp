// The state line's world objects in the real gameplay scene with the built-in story.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/StateReport.h"
#include "enemies/Book.h"
#include "enemies/CaveArea.h"
#include "enemies/WakeOnTouch.h"
#include "enemies/WiseObject.h"
#include "enemies/WorldObjectsFixture.h"

namespace {

using WorldObjectsStateTest = WorldObjectsFixture;

// Each call parses a new report, so the result is a snapshot. After the scene changes it must be
// taken again, as the test does before its second round of checks.
nlohmann::json State(engine::Engine& engine) { return nlohmann::json::parse(StateReport(engine)); }

// Collects in the order of the engine's object list, with at most one T from each object. The test
// relies on that order matching the report's, since it acts on element 0 here and then reads entry
// 0 there.
template <class T>
std::vector<T*> Everywhere(engine::Engine& engine) {
    std::vector<T*> found;
    for (const auto& object : engine.objects())
        if (T* t = object->GetComponent<T>()) found.push_back(t);
    return found;
}

TEST_F(WorldObjectsStateTest, TheStateLineFollowsBooksGuidesCavesAndProps) {
    const StoryLayout& story = *GameplayScene::Story();
    nlohmann::json s = State(engine);
    // Indexing a non-const json object with an absent key adds a null of size 0, over which a loop
    // runs no times. Checking the size first keeps the loops below from passing on an empty list.
    ASSERT_EQ(s["books"].size(), story.books.size());
    for (std::size_t i = 0; i < story.books.size(); ++i) {
        EXPECT_EQ(s["books"][i]["type"], std::string(Constants::Name(story.books[i].type)));
        EXPECT_EQ(s["books"][i]["picked"], false);
    }
    ASSERT_EQ(s["guides"].size(), story.guides.size());
    for (const auto& guide : s["guides"]) EXPECT_EQ(guide["shown"], true);
    ASSERT_EQ(s["caves"].size(), GameplayScene::Layout()->caves().size());
    for (const auto& cave : s["caves"]) EXPECT_EQ(cave["fog"], false);
    ASSERT_EQ(s["props"].size(), story.props.size());
    for (const auto& prop : s["props"]) EXPECT_EQ(prop["awake"], false);

    // The horse picks the first book, hears the first guide, goes into the first cave and
    // wakes the first prop.
    Book& book = *Everywhere<Book>(engine).at(0);
    HorseTo(book.transform().position());
    WiseObject& guide = *Everywhere<WiseObject>(engine).at(0);
    HorseTo(guide.transform().position());
    CaveArea& cave = *Everywhere<CaveArea>(engine).at(0);
    glm::vec3 door = cave.transform().position();
    door.y = GameplayScene::Layout()->GroundHeight(door.x, door.z) + 0.5f;
    HorseTo(door);
    Everywhere<WakeOnTouch>(engine).at(0)->Wake(glm::vec3(0.0f));
    // Six seconds in steps of 0.05 s outlast the 5 s after which a guide hides.
    Run(6.0, 0.05);

    s = State(engine);
    EXPECT_EQ(s["books"][0]["picked"], true);
    // The untouched second entries show that a change stays with its own object.
    EXPECT_EQ(s["books"][1]["picked"], false);
    EXPECT_EQ(s["guides"][0]["shown"], false) << "hidden 5 s after its tip";
    EXPECT_EQ(s["guides"][1]["shown"], true);
    EXPECT_EQ(s["caves"][0]["fog"], true);
    EXPECT_EQ(s["props"][0]["awake"], true);
    EXPECT_EQ(s["props"][1]["awake"], false);
}

}  // namespace
