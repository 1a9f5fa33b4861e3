// The contact bookkeeping on its own, fed touches by hand: no simulation behind it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/ContactTracker.h"

using namespace engine;

namespace {

using Touch = ContactTracker::Touch;
using Event = ContactTracker::Event;
using EventKind = ContactTracker::EventKind;

// Builds a touch with its point left at the default. The normal has length 2, not 1, because
// Update is expected to bring the normals it is given to unit length.
Touch At(std::uint64_t a, std::uint64_t b, float distance, bool trigger = false) {
    Touch t;
    t.a = a;
    t.b = b;
    t.distance = distance;
    t.trigger = trigger;
    t.normal = {0.0f, 2.0f, 0.0f};
    return t;
}

// Turns one delivery into text such as "enter 1-2 A", so that a whole step's reports can be
// compared as a list, order included. Any kind other than Enter or Stay reads as "exit".
std::string Name(const Event& e, bool sideA) {
    const char* kind = e.kind == EventKind::Enter ? "enter" : e.kind == EventKind::Stay ? "stay" : "exit";
    return std::string(kind) + " " + std::to_string(e.contact.a) + "-" + std::to_string(e.contact.b) +
           (sideA ? " A" : " B");
}

// A tracker with a log of every delivery. Pairs not found stand while both their numbers are
// listed as resting.
class ContactTrackerTest : public ::testing::Test {
protected:
    // One step: the touches found, then the deliveries.
    void Step(std::vector<Touch> found) {
        // A fresh list for each step: Update fills it and Dispatch reads it, so reports of an
        // earlier step cannot go out again.
        std::vector<Event> events;
        tracker.Update(
            std::move(found),
            [this](const Contact& k) { return resting.count(k.a) && resting.count(k.b); },
            [this](const Touch& t, Contact& k) {
                // Counts the calls and stores the negated distance as the speed. A touch at -0.25
                // therefore leaves 0.25 in the record, which shows later which touch the contact
                // began with.
                ++begins;
                k.relativeSpeed = -t.distance;
            },
            events);
        // Deliveries start only once Update has returned, so a handler that calls End works on a
        // finished list of contacts, not on one being rebuilt.
        tracker.Dispatch(events, deliver);
    }
    // Hands over the log and leaves it empty, so each call returns just what was delivered since
    // the last one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    ContactTracker tracker;
    // Read by the predicate in Step at the time of the call: a test changes this set between steps
    // to put colliders to rest or wake them.
    std::set<std::uint64_t> resting;
    std::vector<std::string> log;
    int begins = 0;
    // Handlers may do more than write down; tests swap this for one that does.
    ContactTracker::Deliver deliver = [this](const Event& e, bool sideA) { log.push_back(Name(e, sideA)); };
};

using Steps = std::vector<std::pair<std::vector<Touch>, std::vector<std::string>>>;

// Runs each case as a series of steps on one tracker, so what a step must report depends on the
// steps before it.
TEST_F(ContactTrackerTest, PairsBeginGoOnAndEnd) {
    struct Case {
        const char* name;
        Steps steps;  // touches found in each step, and the reports that follow
    };
    // Two limits are at work: a pair begins at a distance of 0 or less and, once begun, lasts up
    // to 0.01. Take the case with several touches: step one has 0.02, 0 and 0.004, the least is 0,
    // so it enters; step two's least is 0.008, so it goes on silently; step three's least is 0.02,
    // so it exits. After an exit the stricter limit holds again, which is why 0.005 reports
    // nothing in the last step of the 1 cm case.
    const std::vector<Case> cases = {
        {"solid: enter, no stay, exit",
         {{{At(1, 2, 0.0f)}, {"enter 1-2 A", "enter 1-2 B"}},
          {{At(1, 2, -0.002f)}, {}},
          {{}, {"exit 1-2 A", "exit 1-2 B"}}}},
        {"trigger: enter, stay each step, exit",
         {{{At(1, 2, -0.1f, true)}, {"enter 1-2 A", "enter 1-2 B"}},
          {{At(1, 2, -0.1f, true)}, {"stay 1-2 A", "stay 1-2 B"}},
          {{At(1, 2, -0.05f, true)}, {"stay 1-2 A", "stay 1-2 B"}},
          {{}, {"exit 1-2 A", "exit 1-2 B"}}}},
        {"near is not touching: nothing begins until zero distance",
         {{{At(1, 2, 0.005f)}, {}}, {{At(1, 2, 0.0001f)}, {}}, {{At(1, 2, 0.0f)}, {"enter 1-2 A", "enter 1-2 B"}}}},
        {"a going touch lasts within 1 cm and ends past it",
         {{{At(1, 2, -0.001f)}, {"enter 1-2 A", "enter 1-2 B"}},
          {{At(1, 2, 0.009f)}, {}},
          {{At(1, 2, 0.01f)}, {}},
          {{At(1, 2, 0.0101f)}, {"exit 1-2 A", "exit 1-2 B"}},
          {{At(1, 2, 0.005f)}, {}}}},
        {"the closest of several touches of one pair counts",
         {{{At(1, 2, 0.02f), At(1, 2, 0.0f), At(1, 2, 0.004f)}, {"enter 1-2 A", "enter 1-2 B"}},
          {{At(1, 2, 0.03f), At(1, 2, 0.008f)}, {}},
          {{At(1, 2, 0.03f), At(1, 2, 0.02f)}, {"exit 1-2 A", "exit 1-2 B"}}}},
        {"a pair that changes kind ends and begins again",
         {{{At(1, 2, 0.0f)}, {"enter 1-2 A", "enter 1-2 B"}},
          {{At(1, 2, 0.0f, true)}, {"exit 1-2 A", "exit 1-2 B", "enter 1-2 A", "enter 1-2 B"}},
          {{At(1, 2, 0.0f)}, {"exit 1-2 A", "exit 1-2 B", "enter 1-2 A", "enter 1-2 B"}}}},
        {"exits go first, then enters, then stays, each in pair order",
         {{{At(3, 4, 0.0f, true), At(1, 2, 0.0f)}, {"enter 1-2 A", "enter 1-2 B", "enter 3-4 A", "enter 3-4 B"}},
          {{At(3, 4, 0.0f, true), At(2, 5, 0.0f), At(1, 5, 0.0f)},
           {"exit 1-2 A", "exit 1-2 B", "enter 1-5 A", "enter 1-5 B", "enter 2-5 A", "enter 2-5 B", "stay 3-4 A",
            "stay 3-4 B"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the pair 1-2. A contact left from the case before would swallow the
        // Enter expected in the first step.
        tracker = ContactTracker();
        log.clear();
        int step = 0;
        for (const auto& [found, expected] : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++step));
            Step(found);
            // Compares order as well as content, and empties the log so that the next step is
            // judged by its own reports.
            EXPECT_EQ(Take(), expected);
        }
    }
}

// Each going pair keeps its own record (what it began with, the latest point) and the list
// stays sorted, in a step that only ends pairs as well as in one where others begin. Five
// pairs begin first; pair a-b begins at a depth of (10a + b) cm, which its speed reads back.
TEST_F(ContactTrackerTest, GoingPairsKeepTheirRecordsWhileOthersEndOrBegin) {
    // Marks the point with its pair: 2-3 gets x = 203. A record that slipped to a neighbour's
    // place while others were removed would show the wrong number.
    auto at = [](std::uint64_t a, std::uint64_t b, float distance, bool trigger = false) {
        Touch t = At(a, b, distance, trigger);
        t.point.x = static_cast<float>(100 * a + b);
        return t;
    };
    struct Case {
        const char* name;
        std::vector<Touch> found;           // the second step
        std::vector<std::string> contacts;  // "pair speed(cm/s) point serial" after it
        std::vector<std::string> reports;
    };
    // Serials follow pair order, not the order of the touches, so the first step gives 1-2 to 4-5
    // the serials 1 to 5. Every touch of the second step but one is at -0.5: a record that goes on
    // keeps its old speed, such as 23 for 2-3, while one that begins there reads 50 and takes
    // serial 6. A pair that changes kind counts as begun anew, so 2-3 becomes "2-3 50 203 6".
    const std::vector<Case> cases = {
        {"first and last end",
         {at(1, 3, -0.5f), at(2, 3, -0.5f), at(3, 4, -0.5f)},
         {"1-3 13 103 2", "2-3 23 203 3", "3-4 34 304 4"},
         {"exit 1-2 A", "exit 1-2 B", "exit 4-5 A", "exit 4-5 B"}},
        {"every other ends",
         {at(1, 3, -0.5f), at(3, 4, -0.5f)},
         {"1-3 13 103 2", "3-4 34 304 4"},
         {"exit 1-2 A", "exit 1-2 B", "exit 2-3 A", "exit 2-3 B", "exit 4-5 A", "exit 4-5 B"}},
        {"one in the middle changes kind",
         {at(1, 2, -0.5f), at(1, 3, -0.5f), at(2, 3, -0.5f, true), at(3, 4, -0.5f), at(4, 5, -0.5f)},
         {"1-2 12 102 1", "1-3 13 103 2", "2-3 50 203 6", "3-4 34 304 4", "4-5 45 405 5"},
         {"exit 2-3 A", "exit 2-3 B", "enter 2-3 A", "enter 2-3 B"}},
        {"one ends and a new one begins",
         {at(1, 2, -0.5f), at(2, 3, -0.5f), at(2, 4, -0.5f), at(3, 4, -0.5f), at(4, 5, -0.5f)},
         {"1-2 12 102 1", "2-3 23 203 3", "2-4 50 204 6", "3-4 34 304 4", "4-5 45 405 5"},
         {"exit 1-3 A", "exit 1-3 B", "enter 2-4 A", "enter 2-4 B"}},
        {"a new pair near but not touching",
         {at(1, 2, -0.5f), at(1, 3, -0.5f), at(2, 3, -0.5f), at(3, 4, -0.5f), at(4, 5, -0.5f), at(0, 9, 0.005f)},
         {"1-2 12 102 1", "1-3 13 103 2", "2-3 23 203 3", "3-4 34 304 4", "4-5 45 405 5"},
         {}},
        {"all end", {}, {}, {"exit 1-2 A", "exit 1-2 B", "exit 1-3 A", "exit 1-3 B", "exit 2-3 A", "exit 2-3 B",
                             "exit 3-4 A", "exit 3-4 B", "exit 4-5 A", "exit 4-5 B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracker = ContactTracker();
        // The touches are handed over out of order, so the sorted records expected below depend on
        // the tracker's own sorting.
        Step({at(4, 5, -0.45f), at(1, 2, -0.12f), at(3, 4, -0.34f), at(1, 3, -0.13f), at(2, 3, -0.23f)});
        // Five pairs with two sides each make ten Enters. Taking them here also keeps them out of
        // the reports compared after the second step.
        ASSERT_EQ(Take().size(), 10u);
        Step(c.found);
        EXPECT_EQ(Take(), c.reports);
        std::vector<std::string> records;
        // Reads the contacts in the tracker's own order, so the comparison checks the sorting too.
        // The speed is rounded, not cut off, since 0.23f times 100 need not come out as exactly
        // 23.
        for (const Contact& k : tracker.contacts())
            records.push_back(std::to_string(k.a) + "-" + std::to_string(k.b) + " " +
                              std::to_string(static_cast<int>(std::lround(k.relativeSpeed * 100.0f))) + " " +
                              std::to_string(static_cast<int>(k.point.x)) + " " + std::to_string(k.serial));
        EXPECT_EQ(records, c.contacts);
    }
}

// Uses a trigger because its Stay would show up in the log: silence then proves that the pair
// neither ended nor was reported as going on.
TEST_F(ContactTrackerTest, PairNotFoundStandsOnlyWhileBothSidesRest) {
    Step({At(1, 2, 0.0f, true)});
    Take();
    resting = {1, 2};
    Step({});
    Step({});
    EXPECT_TRUE(Take().empty()) << "both asleep: the contact stands, and a sleeping trigger hears no Stay";
    ASSERT_EQ(tracker.contacts().size(), 1u);
    // Collider 1 is awake again, and one resting side is not enough: the pair, still not found,
    // ends in the next step.
    resting = {2};
    Step({});
    EXPECT_EQ(Take(), (std::vector<std::string>{"exit 1-2 A", "exit 1-2 B"}));
    EXPECT_TRUE(tracker.contacts().empty());
}

// The two touches differ in depth, point and normal, so each checked field shows which touch it
// came from: the speed from the first, the point and normal from the second.
TEST_F(ContactTrackerTest, ContactKeepsWhatItBeganWithAndFollowsThePoint) {
    Touch first = At(1, 2, -0.25f);
    first.point = {1.0f, 0.0f, 0.0f};
    Step({first});
    Touch later = At(1, 2, -0.5f);
    later.point = {2.0f, 0.0f, 0.0f};
    later.normal = {3.0f, 0.0f, 0.0f};
    Step({later});
    EXPECT_EQ(begins, 1);
    ASSERT_EQ(tracker.contacts().size(), 1u);
    const Contact& k = tracker.contacts().front();
    EXPECT_FLOAT_EQ(k.relativeSpeed, 0.25f) << "set once, at first touch";
    EXPECT_EQ(k.point, later.point);
    EXPECT_EQ(k.normal, glm::vec3(1.0f, 0.0f, 0.0f)) << "unit length";
    EXPECT_TRUE(k.enteredA && k.enteredB);
}

// A collider going away mid-contact (disabled or destroyed, maybe by a handler of the very
// report going out) ends its contacts at once; each side hears Exit only if it heard Enter.
TEST_F(ContactTrackerTest, EndingMidContactKeepsReportsBalanced) {
    struct Case {
        const char* name;
        std::uint64_t endedBy;  // the side whose Enter handler ends collider 1's contacts, 0: none
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"ended after both heard Enter", 0, {"enter 1-2 A", "enter 1-2 B", "enter 1-3 A", "enter 1-3 B", "exit 1-2 A",
                                             "exit 1-2 B", "exit 1-3 A", "exit 1-3 B"}},
        {"ended by side A while Enter goes out", 1, {"enter 1-2 A", "exit 1-2 A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracker = ContactTracker();
        log.clear();
        // Logs first, then ends collider 1's contacts from inside the delivery. In the second case
        // side A of 1-2 has heard Enter and gets its Exit; side B has not, so it hears neither,
        // and 1-3 is dropped with no report at all. The Exits sent by End pass through this same
        // handler but do not call End again, as it reacts to Enter only.
        deliver = [&](const Event& e, bool sideA) {
            log.push_back(Name(e, sideA));
            if (c.endedBy && e.kind == EventKind::Enter && sideA) tracker.End(c.endedBy, deliver);
        };
        Step({At(1, 2, 0.0f), At(1, 3, 0.0f), At(2, 3, 0.0f)});
        // In the first case the contacts are ended between steps, when both sides have heard
        // Enter, so all four Exits are due at once and not at the next Update.
        if (!c.endedBy) tracker.End(1, deliver);
        std::vector<std::string> got = Take();
        // Pair 2-3 is not collider 1's: it begins and stays.
        std::erase_if(got, [](const std::string& s) { return s.find("2-3") != std::string::npos; });
        EXPECT_EQ(got, c.expected);
        ASSERT_EQ(tracker.contacts().size(), 1u);
        EXPECT_EQ(tracker.contacts().front().a, 2u);
        // Pair 2-3 is solid and goes on, so it reports nothing either: a line in the log could
        // only come from an ended pair being reported a second time.
        Step({At(2, 3, 0.0f)});
        EXPECT_TRUE(Take().empty()) << "nothing more for the ended pairs";
    }
}

TEST_F(ContactTrackerTest, EndingAColliderWithoutContactsOrUnregisteredDoesNothing) {
    Step({At(1, 2, 0.0f)});
    Take();
    tracker.End(0, deliver);  // a collider never registered has number 0
    tracker.End(7, deliver);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(tracker.contacts().size(), 1u);
    // Find takes the numbers in the order the contact holds them, here 1 then 2; the swapped order
    // finds nothing.
    EXPECT_NE(tracker.Find(1, 2), nullptr);
    EXPECT_EQ(tracker.Find(2, 1), nullptr);
}

}  // namespace
