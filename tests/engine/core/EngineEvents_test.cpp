/*
 * Checks who an Event calls, in which order, and when a subscription ends. The first tests use a
 * bare Event with lambdas that record their calls, and cover removal by id, removal by owner,
 * clearing and copying. The later ones put the event in a component and let other components
 * subscribe with themselves as owner, then destroy those and raise again. An event must drop a
 * destroyed owner's handlers whether or not the owner unsubscribed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "support/EngineFixture.h"

using engine::Event;
using engine::SubscriptionId;

TEST(EngineEvents, RaiseCallsSubscribersInOrderWithArguments) {
    Event<int, float> e;
    std::vector<std::pair<int, float>> seen;
    EXPECT_FALSE(e.HasSubscribers());
    e.Subscribe([&](int a, float b) { seen.emplace_back(a, b); });
    // Multiplies by ten so that the two handlers leave different entries and their order can be
    // read from the list.
    e.Subscribe([&](int a, float b) { seen.emplace_back(a * 10, b); });
    EXPECT_TRUE(e.HasSubscribers());
    e.Raise(2, 0.5f);
    EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{{2, 0.5f}, {20, 0.5f}}));
}

TEST(EngineEvents, UnsubscribingWhileRaisedIsSafe) {
    Event<> e;
    std::vector<int> order;
    // The handlers capture these ids by reference, so they see the values assigned after their own
    // Subscribe call has returned.
    SubscriptionId second = 0, third = 0;
    e.Subscribe([&] {
        order.push_back(1);
        e.Unsubscribe(second);  // a later handler removed before its turn is not called
    });
    second = e.Subscribe([&] { order.push_back(2); });
    third = e.Subscribe([&] {
        order.push_back(3);
        e.Unsubscribe(third);  // removing itself
        e.Subscribe([&] { order.push_back(4); });  // added during a raise: next time
    });
    e.Raise();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    order.clear();
    // The first handler now passes an id that is already gone, which must do nothing. Handler 3
    // removed itself, so 4 was added once and is called once.
    e.Raise();
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
}

TEST(EngineEvents, UnsubscribeByOwnerRemovesAllItsSubscriptions) {
    Event<> e;
    int a = 0, b = 0;
    // Owners are told apart by address, not by value: both are 0 here, yet removing one leaves the
    // other's handler in place.
    const int ownerA = 0, ownerB = 0;
    e.Subscribe([&] { ++a; }, &ownerA);
    e.Subscribe([&] { ++b; }, &ownerB);
    e.Subscribe([&] { ++a; }, &ownerA);
    e.Unsubscribe(&ownerA);
    e.Raise();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    e.Unsubscribe(&ownerB);
    EXPECT_FALSE(e.HasSubscribers());
    e.Unsubscribe(&ownerB);  // nothing left: harmless
    e.Raise();
    EXPECT_EQ(b, 1);
}

TEST(EngineEvents, ClearRemovesEverySubscriber) {
    Event<> e;
    int calls = 0;
    const int owner = 0;
    // Clear has to remove subscriptions with an owner as well as those without one, so both kinds
    // are present.
    for (int i = 0; i < 3; ++i) e.Subscribe([&] { ++calls; }, &owner);
    e.Subscribe([&] { ++calls; });
    e.Clear();
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise();
    EXPECT_EQ(calls, 0);
}

TEST(EngineEvents, ACopyStartsWithoutSubscribers) {
    Event<> original;
    int calls = 0;
    original.Subscribe([&] { ++calls; });
    Event<> copy(original);  // a cloned component's event
    EXPECT_FALSE(copy.HasSubscribers());
    copy.Raise();
    EXPECT_EQ(calls, 0);
    original.Raise();
    EXPECT_EQ(calls, 1);
}

namespace {

struct Broadcaster : engine::Cloneable<Broadcaster> {
    Event<float> changed;
};

// Subscribes each time it is initialised, as a pooled creature does whenever the spawner hands
// it out again. The handler writes into the listener, so a call after it is freed is caught.
class PooledListener : public engine::Cloneable<PooledListener> {
public:
    PooledListener(Broadcaster& source, bool unsubscribesWhenDestroyed)
        : source_(source), unsubscribes_(unsubscribesWhenDestroyed) {}
    // Each call adds a subscription and replaces none, so a listener initialised twice hears every
    // value twice. The handler keeps a bare pointer to the listener; naming the listener as owner
    // is what lets the event drop the handler in time.
    void Init() { source_->changed.Subscribe([this](float v) { heard.push_back(v); }, this); }
    // The source may be gone before the listener, so it is fetched with Get and tested for null.
    // With the flag off nothing is unsubscribed here, and ending the subscription is left to the
    // event.
    void OnDestroy() override {
        if (unsubscribes_)
            if (Broadcaster* s = source_.Get()) s->changed.Unsubscribe(this);
    }
    std::vector<float> heard;

private:
    engine::Ref<Broadcaster> source_;
    bool unsubscribes_;
};

}  // namespace

class EngineOwnedEvents : public EngineFixture {
protected:
    // Empties the engine while the fixture is still whole, including after a test that stopped
    // early.
    void TearDown() override { engine.Clear(); }
};

TEST_F(EngineOwnedEvents, SubscriptionsEndWithTheirDestroyedOwner) {
    const struct {
        const char* name;
        bool unsubscribesWhenDestroyed;
        bool immediately;
    } cases[] = {
        {"unsubscribes by owner, destroyed at the end of the frame", true, false},
        {"unsubscribes by owner, destroyed at once", true, true},
        {"never unsubscribes, destroyed at the end of the frame", false, false},
        {"never unsubscribes, destroyed at once", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& source = engine.CreateObject("source").AddComponent<Broadcaster>();
        auto& stays = engine.CreateObject("stays").AddComponent<PooledListener>(source, c.unsubscribesWhenDestroyed);
        engine::GameObject& goesObject = engine.CreateObject("goes");
        auto& goes = goesObject.AddComponent<PooledListener>(source, c.unsubscribesWhenDestroyed);
        goes.Init();
        stays.Init();
        // The two subscriptions now lie on either side of the one from stays, so removing them
        // must not disturb the handler in between.
        goes.Init();  // re-initialised from the pool: a second subscription
        source.changed.Raise(0.5f);
        EXPECT_EQ(goes.heard, (std::vector<float>{0.5f, 0.5f}));

        if (c.immediately) {
            engine.DestroyImmediate(goesObject);
        } else {
            engine.Destroy(goesObject);
            // Destroy takes effect at the end of a frame, so one has to run before the listener is
            // gone. After either branch the reference goes must not be used.
            Frame();
        }
        source.changed.Raise(0.25f);  // must reach nothing of the freed listener
        EXPECT_EQ(stays.heard, (std::vector<float>{0.5f, 0.25f}));
        engine.DestroyImmediate(stays.gameObject());
        // No raise comes between the destruction and this check, so HasSubscribers must not count
        // a dead owner's handler even when nothing has unsubscribed it.
        EXPECT_FALSE(source.changed.HasSubscribers());
        engine.Clear();
    }
}

TEST_F(EngineOwnedEvents, AnOwnerDestroyedDuringARaiseHearsNothingMore) {
    auto& source = engine.CreateObject("source").AddComponent<Broadcaster>();
    engine::GameObject& victimObject = engine.CreateObject("victim");
    // Created with the flag off, so it does not unsubscribe itself and the event alone must notice
    // that it has gone.
    auto& victim = victimObject.AddComponent<PooledListener>(source, false);
    const engine::Ref<engine::GameObject> victimRef(victimObject);
    int killerCalls = 0;
    // Subscribed before the victim, so it runs first and destroys an owner whose handler is still
    // due in the same raise. The Ref is empty by the second raise, which keeps the object from
    // being destroyed twice.
    source.changed.Subscribe([&](float) {
        ++killerCalls;
        if (engine::GameObject* v = victimRef.Get()) engine.DestroyImmediate(*v);
    });
    victim.Init();
    source.changed.Raise(1.0f);  // the victim's handler comes after its destruction
    EXPECT_EQ(killerCalls, 1);
    source.changed.Raise(1.0f);
    EXPECT_EQ(killerCalls, 2);
}
