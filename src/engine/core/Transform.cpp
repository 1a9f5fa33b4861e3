/*
 * Places an object in its hierarchy: local position, rotation and scale are what is stored, and
 * world values are worked out from them and the parents. Parent and child links live in the
 * GameObjects, so walks go through `owner_`. Setters taking world values convert them into the
 * parent's space, store the local result and call MarkDirty, which flags the whole subtree. The
 * world matrix is rebuilt only when asked for, parents first, and then kept until the next
 * MarkDirty. World rotation and scale are instead multiplied up the chain on each call.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lanes.h"

namespace engine {

std::weak_ptr<char> LifeTokenOf(const Transform* transform) { return transform->gameObject().LifeToken(); }

namespace {
constexpr float kEpsilon = 1e-6f;
// A matrix column, four lanes wide.
using lanes::F4;

// Brings an angle into 0 to 360, 360 excluded: -30 becomes 330. Values within about 0.0001 below a
// full turn snap to 0, so rounding noise such as -0.00001 does not read as nearly 360.
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[static_cast<std::size_t>(index)]->transform_;
}

// Follows names one level at a time: "Arm/Hand" looks for a child Arm, then for Hand below it. An
// empty path gives this transform. The first live child with a matching name is taken with no
// going back, so a second Arm that holds the Hand is not tried.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* child : current->owner_->children_)
            if (child->name() == part && !child->isDestroyed()) { next = &child->transform_; break; }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Counts the transform as its own child, which lets SetParent refuse both itself and its
// descendants as new parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // World values are read before the links change; afterwards they would already be those under
    // the new parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    GameObject* self = owner_;
    if (GameObject* old = self->parent_) std::erase(old->children_, self);
    self->parent_ = newParent ? &newParent->gameObject() : nullptr;
    if (self->parent_) self->parent_->children_.push_back(self);
    self->RefreshActiveInHierarchy();
    MarkDirty();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (Transform* p = parent()) {
            const glm::vec3 ps = p->lossyScale();
            // Divides the parent's scale out per axis: world 2 under a parent of 4 gives local
            // 0.5. An axis the parent flattens to about zero cannot be divided and takes the world
            // value as its local one.
            localScale_ = glm::vec3(std::abs(ps.x) > kEpsilon ? worldScale.x / ps.x : worldScale.x,
                                    std::abs(ps.y) > kEpsilon ? worldScale.y / ps.y : worldScale.y,
                                    std::abs(ps.z) > kEpsilon ? worldScale.z / ps.z : worldScale.z);
        } else {
            localScale_ = worldScale;
        }
        MarkDirty();
    }
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }

void Transform::SetLocalPosition(const glm::vec3& p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); MarkDirty(); }
void Transform::SetLocalScale(const glm::vec3& s) { localScale_ = s; MarkDirty(); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

// Stores the values and reports a change without calling MarkDirty, which is left to the caller.
// The test is exact and made before normalising, so a rotation that is not unit length counts as
// changed each time.
bool Transform::WriteLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    bool changed = false;
    if (p != localPosition_) { localPosition_ = p; changed = true; }
    if (q != localRotation_) { localRotation_ = glm::normalize(q); changed = true; }
    if (s != localScale_) { localScale_ = s; changed = true; }
    return changed;
}

bool Transform::SetLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    if (!WriteLocalPose(p, q, s)) return false;
    MarkDirty();
    return true;
}

void Transform::SetLocalPoses(std::span<const LocalPose> poses) {
    for (const LocalPose& pose : poses)
        if (pose.transform && pose.transform->WriteLocalPose(pose.position, pose.rotation, pose.scale))
            pose.transform->posed_ = true;
    // The topmost changed transforms mark their subtrees, which hold every other changed one.
    for (const LocalPose& pose : poses) {
        Transform* t = pose.transform;
        if (!t || !t->posed_) continue;
        bool below = false;
        // With hip, knee and foot in one chain all changed, knee and foot find a posed ancestor
        // and only hip calls MarkDirty: three visits instead of six.
        for (const Transform* p = t->parent(); p && !below; p = p->parent()) below = p->posed_;
        if (!below) t->MarkDirty();
    }
    // Flags left set would make a later batch skip transforms below them, whose matrices would
    // then stay stale.
    for (const LocalPose& pose : poses)
        if (pose.transform) pose.transform->posed_ = false;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

// A plain product per axis, rotations ignored, so it is not exact for a rotated child under an
// unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (Transform* par = parent()) localPosition_ = par->InverseTransformPoint(p);
    else localPosition_ = p;
    MarkDirty();
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so local is the inverse of the parent's times the
    // wanted one.
    if (Transform* par = parent()) localRotation_ = glm::normalize(glm::inverse(par->rotation()) * q);
    else localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Both worked out against the parent before one change for the subtree.
    if (Transform* par = parent()) {
        localPosition_ = par->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(par->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    MarkDirty();
}

void Transform::SetForward(const glm::vec3& direction) { SetRotation(LookRotation(direction)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    // Building this matrix also brings the parents' up to date, and MarkDirty flags whole
    // subtrees, so a clean flag here means no parent has changed since.
    if (!dirty_) return world_;
    // The parent's first, so nothing of this one's is held across the call.
    const Transform* p = parent();
    const glm::mat4* parentWorld = p ? &p->localToWorldMatrix() : nullptr;
    // Translation × rotation × scale, written out: the rotation's columns (the quaternion's
    // matrix) scaled, the position as the last column, then the parent's matrix times it a
    // column at a time. Every lane does the single-precision operations a glm::mat4 product
    // does, in its order, so the matrix is the same to the last bit.
    const glm::quat& q = localRotation_;
    // These formulas need a unit quaternion, which is why the setters normalise. For 90 degrees
    // about y, qyy and qwy are both 0.5 and the unscaled first column becomes (0, 0, -1).
    const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
    const float qxz = q.x * q.z, qxy = q.x * q.y, qyz = q.y * q.z;
    const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
    const glm::vec3& s = localScale_;
    const F4 local[4] = {
        F4{1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy), 0.0f} * s.x,
        F4{2.0f * (qxy - qwz), 1.0f - 2.0f * (qxx + qzz), 2.0f * (qyz + qwx), 0.0f} * s.y,
        F4{2.0f * (qxz + qwy), 2.0f * (qyz - qwx), 1.0f - 2.0f * (qxx + qyy), 0.0f} * s.z,
        F4{localPosition_.x, localPosition_.y, localPosition_.z, 1.0f},
    };
    if (!parentWorld) {
        for (int c = 0; c < 4; ++c) lanes::Store(world_[c], local[c]);
    } else {
        F4 a[4];
        for (int c = 0; c < 4; ++c) a[c] = lanes::Column(*parentWorld, c);
        for (int c = 0; c < 4; ++c) {
            const F4 l = local[c];
            // For the three axis columns l[3] is 0, so the parent's position enters only the last
            // column, where it is 1.
            const F4 column = a[0] * l[0] + a[1] * l[1] + a[2] * l[2] + a[3] * l[3];
            lanes::Store(world_[c], column);
        }
    }
    dirty_ = false;
    return world_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) SetPosition(position() + TransformDirection(delta));
    else SetPosition(position() + delta);
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    if (glm::length(axis) < kEpsilon) return;
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // On the right, the turn is about the transform's own axes; on the left, about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < kEpsilon) return;
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the position round the point, then turns the transform by the same amount: 90 degrees
    // about y round the origin takes (1, 0, 0) to (0, 0, -1).
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::length(dir) < kEpsilon) return;
    SetRotation(LookRotation(dir, worldUp));
}

// Does not stop at a transform that is already dirty: `version_` moves and watchers hear of each
// change, even when no matrix was read in between.
void Transform::MarkDirty() {
    ++version_;
    dirty_ = true;
    if (owner_->watched_) owner_->NotifyWatchers();
    for (GameObject* child : owner_->children_) child->transform_.MarkDirty();
}

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    const glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    // Applied to a vector from right to left: z first, then x, then y. QuatToEuler depends on this
    // order.
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
    // Inverse of EulerToQuat (R = Ry * Rx * Rz).
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; with R = Ry Rx Rz: R(1,2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    // Near x = ±90 degrees, y and z turn about the same line and only their combination can be
    // read. It all goes to y: (90, 30, 10) comes back as (90, 20, 0), the same rotation.
    if (sx >= 0.99999f || sx <= -0.99999f) {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat Transform::LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    if (glm::length(forwardIn) < kEpsilon) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forwardIn);
    glm::vec3 up = upIn;
    // An up along the line of sight gives no right axis, so another is chosen. Looking down (0,
    // -1, 0) with up (0, 1, 0), f.y is beyond 0.9 and z serves, giving right (1, 0, 0).
    if (glm::length(glm::cross(up, f)) < kEpsilon) up = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
