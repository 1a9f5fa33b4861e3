/*
 * Turns the layout's task sites into marker objects carrying Task components and hands back a map
 * from task number to the Task that stands for the whole. AddMarker supplies the object with its
 * place, touch radius and map icon; AddTask then copies the site's number, reward and text into a
 * Task on it. Build decides how the two combine: one of each for a chest or a place, a holder with
 * numbered children for a set.
 */
#include "gameplay/TaskBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/Task.h"
#include "packages/minimap/MapItem.h"
#include "world/models/ModelKit.h"
#include "world/scene/WorldLayout.h"
#include "world/story/StoryLayout.h"

namespace velmora {

namespace {

// A TaskMarker standing on the ground at `place`, below `parent` when given.
engine::GameObject& AddMarker(engine::Engine& engine, ModelKit& models, const WorldLayout& world,
                              const StoryPlace& place, const std::string& name, engine::GameObject* parent,
                              float touchRadius) {
    ModelKit::Options options;
    options.parent = parent;
    engine::GameObject& marker = models.Build(engine, ModelId::TaskMarker, options);
    marker.SetName(name);
    marker.transform().SetPosition({place.xz.x, world.GroundHeight(place.xz.x, place.xz.y), place.xz.y});
    marker.transform().SetLocalEulerAngles({0.0f, place.yaw, 0.0f});
    if (auto* sphere = marker.GetComponent<engine::SphereCollider>()) sphere->SetRadius(touchRadius);
    // Its icon on the mini-map and the full map; the Task removes it once the task is done.
    auto& icon = marker.AddComponent<packages::MapItem>();
    icon.icon = TaskBuilder::kMapIcon;
    icon.color = TaskBuilder::kMapColor;
    icon.size = 14.0f;
    icon.keepInBounds = false;
    return marker;
}

// `object` is a marker (its beam is the task's effect) or a set's holder (no effect of its own).
Task& AddTask(engine::GameObject& object, const TaskSite& site, int miniTaskNumber, bool isMarker) {
    auto& task = object.AddComponent<Task>();
    task.taskNumber = site.taskNumber;
    task.miniTaskNumber = miniTaskNumber;
    // Markers and holder get the same count, so the size of a set follows the layout and not the
    // default of 4.
    task.maxMiniTasks = static_cast<int>(site.markers.size());
    task.rewardValue = site.reward;
    task.taskText = site.text;
    task.hideObjectOnCompletion = true;
    // A holder has no beam, so its effect stays unset, as does that of a marker built without the
    // part.
    engine::Transform* beam = isMarker ? ModelKit::FindPart(object, "Beam") : nullptr;
    if (beam)
        task.particleEffect = engine::Ref<engine::GameObject>(beam->gameObject());
    return task;
}

}  // namespace

Task* PlacedTasks::Find(int taskNumber) const {
    auto it = byNumber.find(taskNumber);
    return it == byNumber.end() ? nullptr : it->second;
}

PlacedTasks TaskBuilder::Build(engine::Engine& engine, ModelKit& models, const WorldLayout& world,
                               const StoryLayout& story) {
    PlacedTasks placed;
    for (const TaskSite& site : story.tasks) {
        const std::string name = "Task" + std::to_string(site.taskNumber);
        Task* whole = nullptr;
        if (site.kind == TaskSite::Kind::kMarkers) {
            engine::GameObject& holder = engine.CreateObject(name);
            // Indexes start at 0 but mini-task numbers at 1: the marker at index 0 is
            // Task<N>Marker1 with number 1.
            for (std::size_t i = 0; i < site.markers.size(); ++i) {
                engine::GameObject& marker = AddMarker(engine, models, world, site.markers[i],
                                                       name + "Marker" + std::to_string(i + 1), &holder, kTouchRadius);
                AddTask(marker, site, static_cast<int>(i) + 1, true);
            }
            whole = &AddTask(holder, site, Task::kWholeTask, false);
        } else {
            const float radius = site.kind == TaskSite::Kind::kPlace ? kPlaceRadius : kTouchRadius;
            // front() needs at least one marker in the site; further ones are not used for a chest
            // or a place.
            whole = &AddTask(AddMarker(engine, models, world, site.markers.front(), name, nullptr, radius), site,
                             Task::kWholeTask, true);
        }
        // Comes after the markers are built below the holder, so a hidden set goes out of sight
        // through its holder alone and Activate has one object to show.
        if (site.hiddenUntilActivated) whole->gameObject().SetActive(false);
        // A task number that comes twice in the layout keeps the last Task built.
        placed.byNumber[site.taskNumber] = whole;
    }
    return placed;
}

}  // namespace velmora
