#pragma once
// Places the story's tasks in the gameplay scene, each on the ground where the layout says:
//
//   Task<N>                    a chest or a place: the kit's TaskMarker (trigger sphere, a
//                              beam as its effect) with a whole Task; a place has a wide sphere
//   Task<N>                    a set of markers: an object holding the whole Task (no collider),
//     Task<N>Marker<i>         which a boss or clan leader shows; each marker a TaskMarker with
//                              mini-task i + 1 of the set
//
// Every marker carries a mini-map item (icon "Task", gold) seen on the corner map and the
// full map while the marker is shown. A task the layout keeps hidden until its carrier falls
// starts inactive.

#include <map>

#include <glm/glm.hpp>

namespace engine {
class Engine;
}

namespace velmora {

class ModelKit;
class StoryLayout;
class Task;
class WorldLayout;

struct PlacedTasks {
    // By task number: the Task a boss or clan leader activates (for a set, its holder).
    std::map<int, Task*> byNumber;

    Task* Find(int taskNumber) const;  // null when the layout has no such task
};

class TaskBuilder {
public:
    static constexpr float kTouchRadius = 1.6f;  // metres: chests and markers are touched
    static constexpr float kPlaceRadius = 8.0f;  // metres: a place is reached, not touched
    static constexpr const char* kMapIcon = "Task";
    static constexpr glm::vec4 kMapColor{1.0f, 0.82f, 0.23f, 1.0f};  // the markers' gold

    static PlacedTasks Build(engine::Engine& engine, ModelKit& models, const WorldLayout& world, const StoryLayout& story);
};

}  // namespace velmora
