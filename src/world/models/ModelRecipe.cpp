/*
 * Keeps the model's tree as a flat vector filled in build order, so a parent's index is smaller
 * than its children's. Add computes each path from the parent's, Find compares those paths one by
 * one, and RootFromJoint climbs the parent links.
 */
#include "world/models/ModelRecipe.h"

#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace velmora {

ModelRecipe::ModelRecipe(std::string rootName, float rootScale) {
    Joint root;
    root.name = std::move(rootName);
    root.scale = glm::vec3(rootScale);
    joints_.push_back(std::move(root));
}

int ModelRecipe::Add(std::string name, int parent, const glm::vec3& position, const glm::vec3& eulerDegrees,
                     std::shared_ptr<const engine::Mesh> mesh, MaterialRole role) {
    Joint j;
    j.parent = parent;
    const std::string& parentPath = joints_[static_cast<std::size_t>(parent)].path;
    // Needs `name` before it is moved below, and the parent's path before push_back can reallocate
    // the vector. Under the root, "Body" stays "Body"; a Tail under it becomes "Body/Tail".
    j.path = parentPath.empty() ? name : parentPath + "/" + name;
    j.name = std::move(name);
    j.position = position;
    j.rotation = engine::Transform::EulerToQuat(eulerDegrees);
    j.mesh = std::move(mesh);
    j.role = role;
    joints_.push_back(std::move(j));
    return static_cast<int>(joints_.size()) - 1;
}

void ModelRecipe::SetMesh(int joint, std::shared_ptr<const engine::Mesh> mesh, MaterialRole role) {
    Joint& j = joints_[static_cast<std::size_t>(joint)];
    j.mesh = std::move(mesh);
    j.role = role;
}

void ModelRecipe::AddClip(std::string name, std::shared_ptr<const engine::AnimationClip> clip) {
    clips_.push_back({std::move(name), std::move(clip)});
}

int ModelRecipe::Find(std::string_view path) const {
    for (std::size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].path == path) return static_cast<int>(i);
    return -1;
}

glm::mat4 ModelRecipe::RootFromJoint(int index) const {
    glm::mat4 m(1.0f);
    for (int i = index; i > 0; i = joints_[static_cast<std::size_t>(i)].parent) {
        const Joint& j = joints_[static_cast<std::size_t>(i)];
        glm::mat4 local = glm::translate(glm::mat4(1.0f), j.position) * glm::mat4_cast(j.rotation);
        local = glm::scale(local, j.scale);
        // Ancestors go on the left: joint 2 under joint 1 gives local(1) * local(2). Index 0 skips
        // the loop and yields the identity.
        m = local * m;
    }
    return m;
}

}  // namespace velmora
