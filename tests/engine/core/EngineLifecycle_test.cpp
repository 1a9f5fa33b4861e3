/*
 * Steps an engine frame by frame and checks which component hooks run, in what order and in which
 * frame, as objects are created, activated, disabled, destroyed, copied and looked up. Most tests
 * attach Journal components that append to the fixture's log, advance time with the fixture's
 * Frame() or Run(), then compare the log with an exact list or count an entry in it. Components
 * hold a raw pointer to that log, so it has to outlive them. Many tests clear the log after a
 * first frame, which keeps the Awake, OnEnable and Start entries out of the comparison that
 * follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Writes every lifecycle call into a shared journal as "<name>.<hook>".
class Journal : public Cloneable<Journal> {
public:
    // The log is borrowed, not owned: it must stay alive until this component's last hook,
    // OnDestroy, has run.
    Journal(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { if (logUpdates) Note("Update"); }
    // Counted rather than logged, because one frame may hold no fixed step or several, which would
    // make exact log comparisons depend on the frame length.
    void FixedUpdate() override { ++fixedSteps; }
    void LateUpdate() override { if (logUpdates) Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) { log_->push_back(name_ + "." + hook); }

    // Off by default, so a test may run frames freely and still compare the one-time hooks
    // exactly. Tests about frame passes turn it on.
    bool logUpdates = false;
    int fixedSteps = 0;
    Ref<GameObject> partner;  // re-pointed into a copy by OnCloned
    // The map turns a reference to an object inside the copied hierarchy into its counterpart in
    // the copy and leaves a reference to an outside object as it was. Without this step the copy's
    // partner would still name the template's child.
    void OnCloned(const CloneMap& map) override { partner = map.Map(partner); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

using Log = std::vector<std::string>;

}  // namespace

class EngineLifecycle : public EngineFixture {
protected:
    Log log;
    // C++ destroys a derived class's members before those of its base, so the log dies ahead of
    // the fixture's engine. Clearing here lets remaining components write OnDisable and OnDestroy
    // while the vector still exists.
    void TearDown() override { engine.Clear(); }  // the journal goes before the engine
};

TEST_F(EngineLifecycle, StartRunsOnceAfterEveryComponentCreatedWithItHasWoken) {
    GameObject& a = engine.CreateObject("a");
    a.AddComponent<Journal>(&log, "a1");
    a.AddComponent<Journal>(&log, "a2");
    // Awake and OnEnable run inside AddComponent on an active object, so a1 has finished both
    // before a2 exists. Start is held back for the next frame, by which time both are awake.
    EXPECT_EQ(log, (Log{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable"}));
    Frame();
    // The second frame is there to show that Start does not repeat; the expected list gains just
    // one Start for each component over both frames.
    Frame();
    EXPECT_EQ(log, (Log{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "a1.Start", "a2.Start"}));
}

TEST_F(EngineLifecycle, InactiveObjectWakesWhenFirstActivated) {
    GameObject& parent = engine.CreateObject("parent");
    // Switched off before the child exists, so the child is inactive through its parent although
    // its own flag is never touched. AddComponent then runs no hook at all.
    parent.SetActive(false);
    GameObject& child = engine.CreateObject("child", &parent);
    auto& j = child.AddComponent<Journal>(&log, "c");
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    // Activation runs the postponed Awake and OnEnable within the call, with no frame needed;
    // Start still waits for the frame after it.
    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    Frame();
    EXPECT_EQ(log.back(), "c.Start");
    parent.SetActive(false);
    EXPECT_EQ(log.back(), "c.OnDisable");
    // Turned on after the object went inactive: any Update or LateUpdate in the next frame would
    // now lengthen the log and fail the size comparison.
    j.logUpdates = true;
    const auto before = log.size();
    Frame();
    EXPECT_EQ(log.size(), before) << "an inactive object gets no frames";
}

// A component that cannot start yet waits any number of frames, then starts in the first
// frame after whatever held it back changes, however that happens.
TEST_F(EngineLifecycle, AWaitingComponentStartsInTheFrameAfterItMay) {
    // hold and release are plain function pointers, so the lambdas cannot capture and receive the
    // object, its component and an active home as arguments.
    struct Case {
        const char* what;
        void (*hold)(GameObject& object, Journal& j, GameObject& home);
        void (*release)(GameObject& object, Journal& j, GameObject& home);
    };
    const Case cases[] = {
        {"created disabled, then enabled", [](GameObject&, Journal& j, GameObject&) { j.SetEnabled(false); },
         [](GameObject&, Journal& j, GameObject&) { j.SetEnabled(true); }},
        {"on an inactive object, then activated", [](GameObject& o, Journal&, GameObject&) { o.SetActive(false); },
         [](GameObject& o, Journal&, GameObject&) { o.SetActive(true); }},
        {"under an inactive parent, then moved under an active one",
         [](GameObject& o, Journal&, GameObject& home) {
             // The shed is inactive before the object moves under it. The object's own active flag
             // stays on, so this case tests the state inherited from the parent, unlike the case
             // before it.
             GameObject& shed = o.engine().CreateObject("shed");
             shed.SetActive(false);
             o.transform().SetParent(&shed.transform());
             (void)home;
         },
         [](GameObject& o, Journal&, GameObject& home) { o.transform().SetParent(&home.transform()); }},
    };
    GameObject& home = engine.CreateObject("home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Objects from earlier cases stay in the engine and write to the same log under the same
        // name. They have already started, so after this clear a "j.Start" can come from this
        // case's component alone.
        log.clear();
        GameObject& o = engine.CreateObject("o");
        auto& j = o.AddComponent<Journal>(&log, "j");
        // Applied between AddComponent and the first frame: Awake and OnEnable have run by now,
        // but Start has not, which is the state under test.
        c.hold(o, j, home);
        // Several frames rather than one, so a component dropped from the waiting ones after a
        // single failed try would be caught by the count of 1 below.
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(std::count(log.begin(), log.end(), "j.Start"), 0);
        c.release(o, j, home);
        Frame();
        EXPECT_EQ(std::count(log.begin(), log.end(), "j.Start"), 1);
        Frame();
        EXPECT_EQ(std::count(log.begin(), log.end(), "j.Start"), 1) << "once";
    }
}

TEST_F(EngineLifecycle, DisablingAComponentStopsItsFramesOnly) {
    GameObject& o = engine.CreateObject("o");
    auto& j = o.AddComponent<Journal>(&log, "j");
    Frame();
    j.logUpdates = true;
    j.SetEnabled(false);
    EXPECT_EQ(log.back(), "j.OnDisable");
    log.clear();
    Frame();
    EXPECT_TRUE(log.empty());
    j.SetEnabled(true);
    Frame();
    // OnEnable comes from SetEnabled itself, the other two from the frame. No second Start
    // appears, because the component had started in the first frame and disabling does not reset
    // that.
    EXPECT_EQ(log, (Log{"j.OnEnable", "j.Update", "j.LateUpdate"}));
}

TEST_F(EngineLifecycle, DestroyTakesEffectAtTheEndOfTheFrameChildrenFirst) {
    GameObject& parent = engine.CreateObject("parent");
    parent.AddComponent<Journal>(&log, "p");
    GameObject& child = engine.CreateObject("child", &parent);
    child.AddComponent<Journal>(&log, "c");
    Frame();
    // A Ref does not keep its target alive; it tests false once the target is gone. That makes it
    // the way to ask about an object after destruction, when the plain references must no longer
    // be used.
    Ref<GameObject> parentRef(parent), childRef(child);
    log.clear();
    engine.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    Frame();
    // Destroying the parent takes the child along. The child completes both of its hooks before
    // the parent's begin, so a parent's OnDestroy runs after its children's.
    EXPECT_EQ(log, (Log{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(EngineLifecycle, DelayedDestroyWaitsOnGameTime) {
    GameObject& o = engine.CreateObject("o");
    Ref<GameObject> ref(o);
    engine.Destroy(o, 1.0f);
    Run(0.9);
    EXPECT_TRUE(ref);
    // About 0.9 s of the 1.0 s delay has passed. Five real seconds at scale 0 add nothing to it,
    // and the last 0.2 s brings game time to about 1.1 s, past the due moment.
    engine.time().timeScale = 0.0f;
    Run(5.0);
    EXPECT_TRUE(ref) << "paused game time holds the delay";
    engine.time().timeScale = 1.0f;
    Run(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(EngineLifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject& o = engine.CreateObject("o");
    auto& a = o.AddComponent<Journal>(&log, "a");
    o.AddComponent<Journal>(&log, "b");
    Frame();
    Ref<Component> aRef(a);
    log.clear();
    engine.Destroy(a);
    // Destroying a component works in two stages: OnDisable and the removal from GetComponents
    // happen within the call, while OnDestroy and the emptying of Refs wait for the end of the
    // frame.
    EXPECT_EQ(log, (Log{"a.OnDisable"}));
    EXPECT_EQ(o.GetComponents<Journal>().size(), 1u) << "a component being destroyed is no longer found";
    Frame();
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(aRef);
    EXPECT_EQ(o.components().size(), 1u);
}

// The count of ended lives moves with every Ref that empties, however its target goes, so a
// list of Refs found alive needs no second look while it stays; frames in which nothing goes
// leave it as it is.
TEST_F(EngineLifecycle, EveryLifeThatEndsMovesTheCountOfEndedLives) {
    struct Case {
        const char* what;
        // Receives both the parent and the part, so each case can aim at a different level of the
        // same small hierarchy while the same Ref to the part is watched.
        void (*end)(Engine&, GameObject& parent, Component& part);
    };
    const Case cases[] = {
        {"the part destroyed", [](Engine& e, GameObject&, Component& c) { e.Destroy(c); }},
        {"its object destroyed", [](Engine& e, GameObject&, Component& c) { e.Destroy(c.gameObject()); }},
        {"its parent destroyed", [](Engine& e, GameObject& p, Component&) { e.Destroy(p); }},
        {"its object destroyed at once", [](Engine& e, GameObject&, Component& c) { e.DestroyImmediate(c.gameObject()); }},
        {"its parent destroyed at once", [](Engine& e, GameObject& p, Component&) { e.DestroyImmediate(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = engine.CreateObject("parent");
        GameObject& child = engine.CreateObject("child", &parent);
        Component& part = child.AddComponent<Journal>(&log, "part");
        const Ref<Component> ref(part);
        Frame();
        const std::uint64_t before = Lifetime::EndedLives();
        // A frame in which nothing is destroyed must leave the count equal. Otherwise code that
        // caches a list of live Refs against this number would rebuild it for no reason.
        Frame();
        EXPECT_EQ(Lifetime::EndedLives(), before) << "nothing went";
        c.end(engine, parent, part);
        Frame();
        EXPECT_FALSE(ref);
        EXPECT_NE(Lifetime::EndedLives(), before);
        // Where only the part or its object was destroyed, the parent is still there. It is
        // removed so that the next case starts with a single object of that name.
        if (GameObject* p = engine.Find("parent")) engine.DestroyImmediate(*p);
    }
    // A component that never joined an object (a template's part) ends with its memory.
    auto loose = std::make_unique<Journal>(&log, "loose");
    const Ref<Component> looseRef(loose.get());
    const std::uint64_t before = Lifetime::EndedLives();
    // No engine is involved in this deletion, so both the emptied Ref and the changed count have
    // to come from the component's own destruction.
    loose.reset();
    EXPECT_FALSE(looseRef);
    EXPECT_NE(Lifetime::EndedLives(), before);
}

TEST_F(EngineLifecycle, DestroyImmediateDuringUpdateIsSafe) {
    struct Killer : Cloneable<Killer> {
        Ref<GameObject> victim;
        void Update() override {
            // Get() returns null once the victim is gone, so the kill happens a single time and
            // later Updates do nothing.
            if (GameObject* v = victim.Get()) engine().DestroyImmediate(*v);
        }
    };
    // Created ahead of the victims, so its Update runs ahead of theirs: updates follow creation
    // order.
    GameObject& killer = engine.CreateObject("killer");
    auto& k = killer.AddComponent<Killer>();
    std::vector<GameObject*> victims;
    for (int i = 0; i < 5; ++i) {
        GameObject& v = engine.CreateObject("v" + std::to_string(i));
        v.AddComponent<Journal>(&log, "v" + std::to_string(i)).logUpdates = true;
        victims.push_back(&v);
    }
    // The middle one of five, so that the running pass loses an entry with others still to come
    // after it.
    k.victim = Ref<GameObject>(victims[2]);
    // Update already runs in a component's first frame, so the kill falls here, with the victims'
    // updates still ahead. The frame after the clear then shows that v4 is reached exactly once in
    // each pass.
    Frame();
    log.clear();
    Frame();
    // v2 is gone before its turn; the others all ran.
    EXPECT_EQ(std::count(log.begin(), log.end(), "v2.Update"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "v4.Update"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "v4.LateUpdate"), 1);
}

TEST_F(EngineLifecycle, FixedStepsFollowGameTimeWithACap) {
    GameObject& o = engine.CreateObject("o");
    auto& j = o.AddComponent<Journal>(&log, "j");
    // A frame of zero length lets the component start without adding game time, so no part of a
    // fixed step is carried into the first case.
    Frame(0.0);  // starts it
    struct Case { double frame; int frames; int expectedSteps; };
    const Case cases[] = {
        {0.02, 50, 50},       // one step per frame
        {1.0 / 60.0, 60, 50}, // one second at 60 fps is 50 steps
        {0.05, 20, 50},       // 2.5 steps per frame on average
        {1.0, 1, 12},         // a long frame counts as 0.25 s of game time: 12 steps
    };
    for (const Case& c : cases) {
        j.fixedSteps = 0;
        for (int i = 0; i < c.frames; ++i) Frame(c.frame);
        // Game time left over from one case carries into the next, so a count may be off by one.
        // The long frame shows it: 0.25 s holds 12.5 steps of 0.02 s, which gives 12 or, with
        // enough left over, 13.
        EXPECT_NEAR(j.fixedSteps, c.expectedSteps, 1) << "frame " << c.frame;
    }
    engine.time().timeScale = 0.0f;
    j.fixedSteps = 0;
    Run(1.0);
    EXPECT_EQ(j.fixedSteps, 0) << "no physics while paused";
}

TEST_F(EngineLifecycle, TimeAdvancesScaledAndUnscaled) {
    engine.time().timeScale = 0.5f;
    // Two seconds at the default 60 frames per second are 120 frames. At scale 0.5 each adds 1/120
    // s of game time, 1.0 s in total, while both unscaled clocks reach 2.0 s.
    Run(2.0);
    EXPECT_NEAR(engine.time().time, 1.0, 1e-6);
    EXPECT_NEAR(engine.time().realtimeSinceStartup, 2.0, 1e-6);
    EXPECT_NEAR(engine.time().unscaledTime, 2.0, 1e-6);
    EXPECT_NEAR(engine.time().deltaTime, 0.5f / 60.0f, 1e-6);
    EXPECT_EQ(engine.time().frameCount, 120);
}

TEST_F(EngineLifecycle, InstantiateCopiesTheHierarchyAndRepointsInnerReferences) {
    GameObject& tmpl = engine.CreateObject("enemy");
    tmpl.SetTag("Enemy");
    tmpl.SetLayer(8);
    GameObject& head = engine.CreateObject("head", &tmpl);
    head.transform().SetLocalPosition({0, 2, 0});
    GameObject& outside = engine.CreateObject("outside");
    auto& j = tmpl.AddComponent<Journal>(&log, "t");
    // One reference points into the hierarchy about to be copied and the other, below, points out
    // of it, so both outcomes of the re-pointing are covered.
    j.partner = Ref<GameObject>(head);
    auto& k = head.AddComponent<Journal>(&log, "h");
    k.partner = Ref<GameObject>(outside);
    tmpl.SetActive(false);
    log.clear();

    tmpl.SetActive(true);
    GameObject& copy = engine.Instantiate(tmpl);
    EXPECT_EQ(copy.name(), "enemy");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.layer(), 8);
    // An assertion that stops the test, as GetChild(0) on the next line needs the child to exist.
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copiedHead = copy.transform().GetChild(0)->gameObject();
    EXPECT_NE(&copiedHead, &head);
    EXPECT_EQ(copiedHead.transform().localPosition(), glm::vec3(0, 2, 0));
    auto* cj = copy.GetComponent<Journal>();
    ASSERT_NE(cj, nullptr);
    EXPECT_EQ(cj->partner.Get(), &copiedHead) << "a reference inside the copy points into the copy";
    EXPECT_EQ(copiedHead.GetComponent<Journal>()->partner.Get(), &outside) << "outside references stay";
}

TEST_F(EngineLifecycle, FindByNameTagAndType) {
    GameObject& a = engine.CreateObject("Horse");
    a.SetTag("Player");
    a.AddComponent<Journal>(&log, "a");
    GameObject& b = engine.CreateObject("Tree");
    b.SetTag("Tree");
    GameObject& c = engine.CreateObject("Tree");
    c.SetTag("Tree");
    // Shares its name and tag with b, so the count of 1 further down shows that the inactive one
    // was filtered out, not that it lacked the tag.
    c.SetActive(false);
    EXPECT_EQ(engine.Find("Horse"), &a);
    EXPECT_EQ(engine.FindWithTag("Player"), &a);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Tree").size(), 1u) << "inactive objects are not found";
    EXPECT_EQ(engine.FindObjectOfType<Journal>(), a.GetComponent<Journal>());
    EXPECT_EQ(engine.Find("Nobody"), nullptr);
}

TEST_F(EngineLifecycle, ApplicationFocusReachesLiveComponents) {
    struct Focus : Cloneable<Focus> {
        std::vector<bool> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
    };
    auto& f = engine.CreateObject("o").AddComponent<Focus>();
    GameObject& off = engine.CreateObject("off");
    auto& g = off.AddComponent<Focus>();
    // Deactivated after its component was added and had woken, so g exists and has run hooks, yet
    // must receive neither of the focus changes.
    off.SetActive(false);
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    EXPECT_EQ(f.seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(g.seen.empty());
}

TEST_F(EngineLifecycle, ASystemAddedFromAHookJoinsTheFrame) {
    struct Late : EngineSystem {
        int frames = 0;
        void LateFrame(Engine&) override { ++frames; }
    };
    struct Adder : EngineSystem {
        void LateFrame(Engine& e) override {
            // The check keeps this to one Late; without it another would be added in each frame.
            if (!e.GetSystem<Late>()) e.AddSystem(std::make_unique<Late>());
        }
    };
    engine.AddSystem(std::make_unique<Adder>());
    // These stand between the adder and the system it adds, and the list grows while the engine
    // walks it. That walk must therefore not keep an iterator or reference across a hook.
    for (int i = 0; i < 20; ++i) engine.AddSystem(std::make_unique<EngineSystem>());  // room to reallocate
    Frame();
    Frame();
    ASSERT_NE(engine.GetSystem<Late>(), nullptr);
    // One run in the frame that added it and one in the next. Had it joined a frame later, the
    // count would be 1.
    EXPECT_EQ(engine.GetSystem<Late>()->frames, 2) << "it runs in the frame it was added in, after its adder";
}

namespace {
// Has only an Update of its own; its other frame hooks are the base's.
class UpdateOnly : public Cloneable<UpdateOnly> {
public:
    explicit UpdateOnly(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    void Update() override { log_->push_back(name_); }

private:
    Log* log_;
    std::string name_;
};
class NoHooks : public Cloneable<NoHooks> {};
}  // namespace

// Components without a frame hook of their own leave the frame's passes after one visit;
// the others keep their creation order through removals, and a later one joins at the end.
TEST_F(EngineLifecycle, FramePassesKeepCreationOrderAndSkipComponentsWithoutTheHook) {
    // Hides the fixture's log and is gone before TearDown clears the engine. UpdateOnly writes
    // from Update alone, so that works here; a component that logs from OnDisable or OnDestroy
    // must not be given this vector.
    Log log;
    auto& a = engine.CreateObject("a");
    a.AddComponent<UpdateOnly>(&log, "a");
    // A hundred components without hooks sit between a and b, so taking them out of the pass must
    // not disturb the order of those that stay.
    for (int i = 0; i < 100; ++i) engine.CreateObject("idle" + std::to_string(i)).AddComponent<NoHooks>();
    auto& b = engine.CreateObject("b");
    b.AddComponent<UpdateOnly>(&log, "b");
    auto& c = engine.CreateObject("c");
    c.AddComponent<UpdateOnly>(&log, "c");
    Frame();
    EXPECT_EQ(log, (Log{"a", "b", "c"}));

    log.clear();
    engine.Destroy(b);
    Frame();  // b is disabled at once and gone at the frame's end
    engine.CreateObject("d").AddComponent<UpdateOnly>(&log, "d");
    Frame();
    // The first frame gives a, c because b is already disabled; the second gives a, c, d, with the
    // newcomer last.
    EXPECT_EQ(log, (Log{"a", "c", "a", "c", "d"}));

    // A disabled one is skipped but not forgotten.
    log.clear();
    c.GetComponent<UpdateOnly>()->SetEnabled(false);
    Frame();
    c.GetComponent<UpdateOnly>()->SetEnabled(true);
    Frame();
    // With c off the frame gives a, d. Once enabled again, c is back between a and d, its place by
    // creation, instead of at the end.
    EXPECT_EQ(log, (Log{"a", "d", "a", "c", "d"}));
}
