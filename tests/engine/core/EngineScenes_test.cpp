/*
 * Checks that a scene load is a request carried out at the end of the frame: the old scene's
 * objects go, marked ones survive, and the registered builder then fills the new scene. The
 * fixture counts builder runs and OnDestroy calls to show this. A separate test covers the freeing
 * of cached assets that nobody else holds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/AssetCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
struct Marker : Cloneable<Marker> {
    int* destroyed;
    explicit Marker(int* d) : destroyed(d) {}
    void OnDestroy() override { ++*destroyed; }
};
}  // namespace

class EngineScenes : public EngineFixture {
protected:
    int destroyed = 0;
    int built = 0;
    void SetUp() override {
        // Registering only stores the builder. It runs at the end of a frame after LoadScene, so
        // built stays 0 until then.
        engine.scenes().Register("A", [this](Engine& e) {
            ++built;
            e.CreateObject("a-object").AddComponent<Marker>(&destroyed);
        });
        engine.scenes().Register("B", [this](Engine& e) {
            ++built;
            e.CreateObject("b-object");
        });
    }
};

TEST_F(EngineScenes, LoadingTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    EXPECT_EQ(built, 0);
    Frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "A");
    ASSERT_NE(engine.Find("a-object"), nullptr);

    GameObject& keeper = engine.CreateObject("keeper");
    GameObject& keeperChild = engine.CreateObject("keeper-child", &keeper);
    engine.DontDestroyOnLoad(keeperChild);  // marks the whole root
    Ref<GameObject> keeperRef(keeper), oldRef(engine.Find("a-object"));

    int checkpoints = 0;
    engine.OnSceneChange([&] { ++checkpoints; });
    engine.scenes().LoadScene("B");
    Frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "B");
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(destroyed, 1) << "the old scene's components got OnDestroy";
    EXPECT_TRUE(keeperRef);
    EXPECT_NE(engine.Find("keeper-child"), nullptr);
    EXPECT_NE(engine.Find("b-object"), nullptr);
    EXPECT_EQ(checkpoints, 1);
}

TEST_F(EngineScenes, ReloadingTheSameSceneRebuildsIt) {
    engine.scenes().LoadScene("A");
    Frame();
    engine.scenes().LoadScene("A");
    Frame();
    EXPECT_EQ(built, 2);
    EXPECT_EQ(destroyed, 1);
    // No test object sets a tag, so this counts them all: one means the first a-object left before
    // its replacement arrived.
    EXPECT_EQ(engine.FindGameObjectsWithTag("Untagged").size(), 1u);
}

TEST_F(EngineScenes, AnUnknownSceneIsRefusedAndTheCurrentOneStays) {
    engine.scenes().LoadScene("A");
    Frame();
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    Frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "A");
    EXPECT_NE(engine.Find("a-object"), nullptr);
}

TEST(EngineAssets, UnloadingUnusedAssetsFreesOnlyUnreferencedOnes) {
    AssetCache<int> cache;
    auto held = cache.Get("held", [] { return std::make_shared<int>(1); });
    // The returned pointer is dropped, which leaves the cache as the sole owner; "held" has a
    // second owner in the local variable.
    cache.Get("loose", [] { return std::make_shared<int>(2); });
    ManualClock clock;
    Engine engine(clock);
    // The cache was never handed to this engine, so unloading has to reach existing caches by
    // itself. The result is the number of assets freed.
    EXPECT_EQ(engine.UnloadUnusedAssets(), 1u);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.Find("held"), held);
    EXPECT_EQ(cache.Find("loose"), nullptr);
}
