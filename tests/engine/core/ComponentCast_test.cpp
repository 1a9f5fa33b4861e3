#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// An interface a component implements beside Component: its part sits at an offset.
struct Shown {
    virtual ~Shown() = default;
    virtual int Shade() const { return 7; }
};
struct ShownComponent : Component, Shown {};
// Something ahead of Component in the layout, so the Component part is not at the start.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {1.0, 2.0, 3.0};
};
struct PaddedShown : Padding, Base, Shown {};

// Many classes, more than a table has slots, so classes share slots and push each other out.
template <int N>
struct Many : std::conditional_t<N % 2 == 0, Base, Other> {};

template <class T>
void ExpectSameAsDynamicCast(Component* c) {
    EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name() << " as " << typeid(T).name();
    const Component* k = c;
    EXPECT_EQ(ComponentCast<const T>(k), dynamic_cast<const T*>(k));
}

template <int... N>
void AddMany(std::vector<std::unique_ptr<Component>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Many<N>>()), ...);
}

std::vector<std::unique_ptr<Component>> AllKinds() {
    std::vector<std::unique_ptr<Component>> all;
    all.push_back(std::make_unique<Base>());
    all.push_back(std::make_unique<Derived>());
    all.push_back(std::make_unique<Other>());
    all.push_back(std::make_unique<ShownComponent>());
    all.push_back(std::make_unique<PaddedShown>());
    AddMany(all, std::make_integer_sequence<int, 80>{});
    return all;
}

}  // namespace

TEST(ComponentCast, AnswersAsDynamicCastForEveryClassMetAgainAndAgain) {
    const auto all = AllKinds();
    // Three rounds: the first fills the tables, later ones read them (and re-cast the classes
    // that lost their slot to another).
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : all) {
            ExpectSameAsDynamicCast<Component>(c.get());
            ExpectSameAsDynamicCast<Base>(c.get());
            ExpectSameAsDynamicCast<Derived>(c.get());
            ExpectSameAsDynamicCast<Other>(c.get());
            ExpectSameAsDynamicCast<ShownComponent>(c.get());
            ExpectSameAsDynamicCast<PaddedShown>(c.get());
            ExpectSameAsDynamicCast<Shown>(c.get());
            ExpectSameAsDynamicCast<Many<3>>(c.get());
        }
    }
}

TEST(ComponentCast, ReachesPartsAtAnOffsetAndNullStaysNull) {
    PaddedShown padded;
    Component* c = &padded;
    ASSERT_NE(static_cast<void*>(c), static_cast<void*>(&padded));  // the Component part is inside
    for (int i = 0; i < 2; ++i) {  // the cast, then the remembered offset
        EXPECT_EQ(ComponentCast<PaddedShown>(c), &padded);
        Shown* shown = ComponentCast<Shown>(c);
        ASSERT_EQ(shown, static_cast<Shown*>(&padded));
        EXPECT_EQ(shown->Shade(), 7);
        EXPECT_EQ(ComponentCast<Base>(c), static_cast<Base*>(&padded));
    }
    EXPECT_EQ(ComponentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCast, AnotherThreadGetsTheSameAnswers) {
    const auto all = AllKinds();
    std::size_t mismatches = 0;
    std::thread other([&] {
        for (const auto& c : all)
            if (ComponentCast<Base>(c.get()) != dynamic_cast<Base*>(c.get())) ++mismatches;
    });
    for (const auto& c : all) EXPECT_EQ(ComponentCast<Shown>(c.get()), dynamic_cast<Shown*>(c.get()));
    other.join();
    EXPECT_EQ(mismatches, 0u);
}

class ComponentCastLookups : public EngineFixture {};

TEST_F(ComponentCastLookups, GetComponentFindsByBaseAndSkipsOthers) {
    GameObject& o = engine.CreateObject("mixed");
    o.AddComponent<Other>();
    auto& padded = o.AddComponent<PaddedShown>();
    auto& derived = o.AddComponent<Derived>();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(o.GetComponent<Base>(), static_cast<Base*>(&padded));
        EXPECT_EQ(o.GetComponent<Derived>(), &derived);
        EXPECT_EQ(o.GetComponent<Shown>(), static_cast<Shown*>(&padded));
        EXPECT_EQ(o.GetComponents<Base>().size(), 2u);
        EXPECT_EQ(o.GetComponent<ShownComponent>(), nullptr);
    }
}
