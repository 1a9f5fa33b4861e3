#pragma once
// The touching pairs of colliders from one physics step to the next, and the reports that
// follow from them: Enter when a pair first touches, Stay each step a trigger pair goes on,
// Exit when it ends. It knows pairs only by their registration numbers and the closest
// distance found between them each step; what the pairs are and who hears about them is up
// to the caller, so it runs without a simulation.
//
// A pair begins once its closest point is at zero distance or deeper. A pair already touching
// goes on while its closest point stays within kStillTouching: a round shape resting on or
// sliding over another opens gaps of micrometres from step to step, and each would otherwise
// end the touch and begin it again. A pair not found in a step stands if the caller says so
// (both sides asleep, nothing changed); otherwise it ends. A pair whose kind changes (one side
// became or stopped being a trigger) ends and begins again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class GameObject;

// A touching pair of colliders, keyed by their registration numbers (a < b).
struct Contact {
    std::uint64_t a = 0, b = 0;
    Ref<Collider> colliderA, colliderB;
    Ref<GameObject> objectA, objectB;  // each side's reported object (its body's, if any)
    std::string tagA, tagB;            // their tags at first touch, for reports after they are gone
    bool trigger = false;
    bool enteredA = false, enteredB = false;  // Enter delivered to that side
    float relativeSpeed = 0.0f;        // metres per second along the normal at first touch
    glm::vec3 point{0.0f};             // a contact point, world space
    glm::vec3 normal{0.0f};            // from B towards A, unit length
    std::uint64_t serial = 0;          // which begin this is; a pair that ends and begins again differs
};

class ContactTracker {
public:
    // Closest points at or below this distance (metres) begin a touch.
    static constexpr float kTouching = 0.0f;
    // A touch going on lasts while its closest point stays within this distance (metres).
    static constexpr float kStillTouching = 0.01f;

    // A pair seen near or touching in this step.
    struct Touch {
        std::uint64_t a = 0, b = 0;  // registration numbers, a < b
        Collider* colliderA = nullptr;  // not looked at here; handed to Begin
        Collider* colliderB = nullptr;
        float distance = 0.0f;   // closest point, metres (negative: overlapping)
        bool trigger = false;    // either side is a trigger
        glm::vec3 point{0.0f};   // world space
        glm::vec3 normal{0.0f};  // from B towards A, any length
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Contact contact;  // as it was when the event arose
    };

    // Whether a pair not found in this step still stands.
    using Stands = std::function<bool(const Contact&)>;
    // Fills in the reported parts of a pair that begins (colliders, objects, tags, speed).
    using Begin = std::function<void(const Touch&, Contact&)>;
    // Tells one side of a contact about an event.
    using Deliver = std::function<void(const Event&, bool sideA)>;

    // Takes this step's touches (any order, several per pair allowed: the closest counts) and
    // appends the events they cause: every Exit, then every Enter, then every Stay, each in
    // pair order.
    void Update(std::vector<Touch> found, const Stands& stands, const Begin& begin, std::vector<Event>& events);
    // Delivers events in order. Handlers may end contacts (End): each delivery looks the
    // contact up again, and a side hears Exit only after it heard Enter.
    void Dispatch(const std::vector<Event>& events, const Deliver& deliver);
    // Ends every contact of the collider numbered `id` at once and delivers the Exits.
    void End(std::uint64_t id, const Deliver& deliver);

    const std::vector<Contact>& contacts() const { return contacts_; }  // sorted by (a, b)
    Contact* Find(std::uint64_t a, std::uint64_t b);

private:
    Contact Started(const Touch& touch, const Begin& begin);
    // Whether a pair not in the list begins among `found` (sorted, one per pair).
    bool AnyBegins(const std::vector<Touch>& found) const;

    std::vector<Contact> contacts_;  // sorted by (a, b)
    // Kept between steps so a step allocates nothing: the list being built when pairs begin,
    // and each kind of event before they are handed out.
    std::vector<Contact> merged_;
    std::vector<Event> enters_, stays_, exits_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
