// Programmer errors stop a debug build at once, naming the mistake. Release builds compile
// the checks away, so these run only where NDEBUG is not defined.

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;

#ifndef NDEBUG

namespace {
struct Plain : Cloneable<Plain> {
    int value = 7;
};
struct Single : Cloneable<Single> {
    static constexpr bool kOnePerObject = true;
};
}  // namespace

class DebugChecks : public EngineFixture {};

TEST_F(DebugChecks, DereferencingAnEmptyRefStops) {
    Ref<Plain> never;
    EXPECT_DEATH((void)never->value, "an empty Ref was dereferenced");

    GameObject& o = engine.CreateObject("o");
    Ref<Plain> gone = o.AddComponent<Plain>();
    EXPECT_EQ(gone->value, 7) << "a live target reads normally";
    engine.DestroyImmediate(o);
    EXPECT_DEATH((void)(*gone).value, "an empty Ref was dereferenced");
    EXPECT_EQ(gone.Get(), nullptr) << "Get() is the way to ask";
}

TEST_F(DebugChecks, AddingASecondComponentOfAOnePerObjectKindStops) {
    GameObject& o = engine.CreateObject("o");
    o.AddComponent<Single>();
    EXPECT_DEATH(o.AddComponent<Single>(), "a component allowed once per object was added twice");
    o.AddComponent<Plain>();
    o.AddComponent<Plain>();
    EXPECT_EQ(o.GetComponents<Plain>().size(), 2u) << "other kinds may repeat";
    GameObject& other = engine.CreateObject("other");
    other.AddComponent<Single>();
    EXPECT_EQ(other.GetComponents<Single>().size(), 1u) << "once per object, not per scene";
}

#endif
