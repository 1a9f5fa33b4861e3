/*
 * Turns each step's list of near or touching collider pairs into Enter, Stay and Exit events by
 * merging it with the sorted list of pairs known from the step before. Update changes the list and
 * only queues events. Dispatch then hands them out one side at a time, marking in the list which
 * side has heard Enter. End works outside the step: it removes a collider's pairs and reports
 * their Exits through the same Dispatch.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Orders by a, then b, so (2, 9) comes before (3, 1). The merge and the binary search both rely on
// this one order.
bool KeyLess(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

}  // namespace

Contact ContactTracker::Started(const Touch& t, const Begin& begin) {
    Contact k;
    k.a = t.a;
    k.b = t.b;
    k.trigger = t.trigger;
    k.point = t.point;
    k.normal = glm::normalize(t.normal);
    k.serial = nextSerial_++;
    if (begin) begin(t, k);
    return k;
}

// Stands and Begin are called while the list is half rebuilt, so neither may call back into the
// tracker.
void ContactTracker::Update(std::vector<Touch> found, const Stands& stands, const Begin& begin,
                            std::vector<Event>& events) {
    // Farther than a going touch may be: not a touch at all.
    std::erase_if(found, [](const Touch& t) { return !(t.distance <= kStillTouching); });
    // One per pair, the closest.
    std::sort(found.begin(), found.end(), [](const Touch& x, const Touch& y) {
        if (x.a != y.a) return x.a < y.a;
        if (x.b != y.b) return x.b < y.b;
        // Ties on the pair put the closest first, and that is the one unique keeps: of 0.004 and
        // -0.01 for one pair, -0.01 stays.
        return x.distance < y.distance;
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
                found.end());

    // Most steps only go on with or end known pairs: then the list is updated where it lies,
    // and only a step where a pair begins builds it anew (in a buffer kept between steps).
    const bool grows = AnyBegins(found);
    if (grows) {
        merged_.clear();
        merged_.reserve(contacts_.size() + found.size());
    }
    std::size_t kept = 0;  // in place: contacts_[0, kept) are done
    auto keep = [&](Contact&& k) -> Contact& {
        if (grows) return merged_.emplace_back(std::move(k));
        Contact& slot = contacts_[kept++];
        // Until a pair has ended, slot and k are the same element, and moving a contact onto
        // itself could lose its tags.
        if (&slot != &k) slot = std::move(k);
        return slot;
    };
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < found.size()) {
        const bool takeOld = j == found.size() ||
                             (i < contacts_.size() && KeyLess(contacts_[i].a, contacts_[i].b, found[j].a, found[j].b));
        const bool same = !takeOld && i < contacts_.size() && contacts_[i].a == found[j].a && contacts_[i].b == found[j].b;
        if (takeOld) {
            Contact& old = contacts_[i++];
            if (stands && stands(old)) keep(std::move(old));
            else exits_.push_back({EventKind::Exit, std::move(old)});
            continue;
        }
        const Touch& t = found[j++];
        // Must match the test in AnyBegins: a begin it had not foreseen would be written over
        // contacts not yet read.
        if (!same && t.distance > kTouching) continue;  // near, but not yet touching
        if (same) {
            Contact& old = contacts_[i++];
            // The new touch begins even at 0.004 m, since the pair was already touching; it gets a
            // fresh serial and neither side has heard its Enter.
            if (t.trigger != old.trigger) {  // the pair changed kind: one ends, the other begins
                exits_.push_back({EventKind::Exit, std::move(old)});
                enters_.push_back({EventKind::Enter, keep(Started(t, begin))});
                continue;
            }
            old.point = t.point;
            old.normal = glm::normalize(t.normal);
            Contact& going = keep(std::move(old));
            // The event gets a copy; the contact itself stays in the list.
            if (t.trigger) stays_.push_back({EventKind::Stay, going});
            continue;
        }
        enters_.push_back({EventKind::Enter, keep(Started(t, begin))});
    }
    if (grows) {
        contacts_.swap(merged_);
        merged_.clear();
    } else {
        contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(kept), contacts_.end());
    }
    events.reserve(events.size() + exits_.size() + enters_.size() + stays_.size());
    for (auto* list : {&exits_, &enters_, &stays_}) {
        for (Event& e : *list) events.push_back(std::move(e));
        list->clear();
    }
}

// Both lists are sorted, so i only moves forward and one pass over each is enough.
bool ContactTracker::AnyBegins(const std::vector<Touch>& found) const {
    std::size_t i = 0;
    for (const Touch& t : found) {
        while (i < contacts_.size() && KeyLess(contacts_[i].a, contacts_[i].b, t.a, t.b)) ++i;
        const bool known = i < contacts_.size() && contacts_[i].a == t.a && contacts_[i].b == t.b;
        if (!known && t.distance <= kTouching) return true;
    }
    return false;
}

// The pointer holds only until the next Update or End, which move contacts about.
Contact* ContactTracker::Find(std::uint64_t a, std::uint64_t b) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::make_pair(a, b),
                               [](const Contact& k, const std::pair<std::uint64_t, std::uint64_t>& key) {
                                   return KeyLess(k.a, k.b, key.first, key.second);
                               });
    return it != contacts_.end() && it->a == a && it->b == b ? &*it : nullptr;
}

void ContactTracker::Dispatch(const std::vector<Event>& events, const Deliver& deliver) {
    for (const Event& e : events) {
        switch (e.kind) {
        case EventKind::Exit:
            // The contact has left the list by now, so the flags come from the event's own copy.
            if (e.contact.enteredA) deliver(e, true);
            if (e.contact.enteredB) deliver(e, false);
            break;
        case EventKind::Enter:
            for (bool sideA : {true, false}) {
                Contact* k = Find(e.contact.a, e.contact.b);
                // The serial also rejects a pair that ended and began again under the same key.
                if (!k || k->serial != e.contact.serial) break;  // ended by a handler
                (sideA ? k->enteredA : k->enteredB) = true;
                // The flag is set before the call, so if this handler ends the contact, its side
                // still hears Exit; the other side then hears neither.
                deliver(e, sideA);
            }
            break;
        case EventKind::Stay:
            for (bool sideA : {true, false}) {
                const Contact* k = Find(e.contact.a, e.contact.b);
                if (!k || !(sideA ? k->enteredA : k->enteredB)) continue;
                deliver(e, sideA);
            }
            break;
        }
    }
}

void ContactTracker::End(std::uint64_t id, const Deliver& deliver) {
    if (id == 0) return;
    std::vector<Event> exits;
    // Stable, so the remaining contacts stay sorted for Find.
    auto ends = std::stable_partition(contacts_.begin(), contacts_.end(),
                                      [id](const Contact& k) { return k.a != id && k.b != id; });
    for (auto it = ends; it != contacts_.end(); ++it) exits.push_back({EventKind::Exit, std::move(*it)});
    // Erased before delivery, and exits is local, so a handler may call End again.
    contacts_.erase(ends, contacts_.end());
    Dispatch(exits, deliver);
}

}  // namespace engine
