#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the world pose
// derived from them. Axes: +X right, +Y up, +Z forward; angles in degrees; Euler angles are
// applied Z, then X, then Y (roll, pitch, yaw).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform;
// A transform lives exactly as long as its object.
std::weak_ptr<char> LifeTokenOf(const Transform* transform);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    Transform& root();
    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by path of names separated by '/', e.g. "Body/Head".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;  // true for itself too
    // Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Local pose.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    // All three at once, one change for the subtree; what equals the current value is kept as
    // it is (so a pose that holds still keeps its version). False when nothing changed.
    bool SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    // One local pose to write with SetLocalPoses.
    struct LocalPose {
        Transform* transform = nullptr;  // skipped when null
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    // SetLocalPose on each, with the subtrees changed once only: a transform below another one
    // changed here changes with it, not again (a skeleton's bones, posed together).
    static void SetLocalPoses(std::span<const LocalPose> poses);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void SetForward(const glm::vec3& direction);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Directions are rotated only; vectors are rotated and scaled.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Turns so that forward points at `target` and up leans towards `worldUp`.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Bumped on every change of this transform or an ancestor (a change marks the whole
    // subtree); lets caches notice moves.
    unsigned version() const { return version_; }

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);  // each angle in [0, 360)
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

private:
    void MarkDirty();
    // Writes the local pose without marking; true when something changed.
    bool WriteLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    // The version sits first: per-frame passes over thousands of objects read it alone.
    GameObject* owner_;
    unsigned version_ = 0;
    mutable bool dirty_ = true;  // world_ must be recomputed
    bool posed_ = false;         // written by the SetLocalPoses under way, not marked yet
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
};

}  // namespace engine
