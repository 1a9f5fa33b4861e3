#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::SubscriptionId;

TEST(EngineEvents, RaiseCallsSubscribersInOrderWithArguments) {
    Event<int, float> e;
    std::vector<std::pair<int, float>> seen;
    EXPECT_FALSE(e.HasSubscribers());
    e.Subscribe([&](int a, float b) { seen.emplace_back(a, b); });
    e.Subscribe([&](int a, float b) { seen.emplace_back(a * 10, b); });
    EXPECT_TRUE(e.HasSubscribers());
    e.Raise(2, 0.5f);
    EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{{2, 0.5f}, {20, 0.5f}}));
}

TEST(EngineEvents, UnsubscribingWhileRaisedIsSafe) {
    Event<> e;
    std::vector<int> order;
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
    e.Raise();
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
}

TEST(EngineEvents, UnsubscribeByOwnerRemovesItsLatestSubscription) {
    Event<> e;
    int a = 0, b = 0;
    const int ownerA = 0, ownerB = 0;
    e.Subscribe([&] { ++a; }, &ownerA);
    e.Subscribe([&] { ++a; }, &ownerA);
    e.Subscribe([&] { ++b; }, &ownerB);
    e.Unsubscribe(&ownerA);
    e.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    e.Unsubscribe(&ownerA);
    e.Unsubscribe(&ownerB);
    EXPECT_FALSE(e.HasSubscribers());
    e.Unsubscribe(&ownerB);  // nothing left: harmless
    e.Raise();
    EXPECT_EQ(a, 1);
}
