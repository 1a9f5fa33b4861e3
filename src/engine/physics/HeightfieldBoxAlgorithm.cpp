#include "engine/physics/HeightfieldBoxAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/HeightfieldShape.h"

namespace engine {

namespace {

// A sample must poke past the lowest face this much deeper than the surface under every corner
// of that face before it counts as a bump: on a plane the corners always reach deepest, and
// repeating their contact from the samples between them only churns the manifold.
constexpr btScalar kBumpMargin = 1e-3f;  // metres
// A top corner told clear of the ground by the samples alone must be this much further than
// the contact threshold: the rounding of its measured distance never brings it back in.
constexpr btScalar kClearMargin = 1e-2f;  // metres

// The samples along one axis of the field between two coordinates of its frame.
struct SampleRange {
    int first = 0, last = -1;  // inclusive; last < first: none
};

SampleRange Samples(btScalar from, btScalar to, btScalar step, int count) {
    const btScalar middle = 0.5f * static_cast<btScalar>(count - 1);
    const btScalar lo = std::ceil(from / step + middle);
    const btScalar hi = std::floor(to / step + middle);
    // Compared as floats first: a coordinate far off the field (or not a number) casts to nothing.
    if (!(lo <= hi) || !(hi >= 0.0f) || !(lo <= static_cast<btScalar>(count - 1))) return {};
    return {lo > 0.0f ? static_cast<int>(lo) : 0, static_cast<int>(std::min(hi, static_cast<btScalar>(count - 1)))};
}

}  // namespace

HeightfieldBoxAlgorithm::HeightfieldBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1, bool swapped)
    : btCollisionAlgorithm(ci), manifold_(ci.m_manifold), swapped_(swapped) {
    if (!manifold_ && m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

HeightfieldBoxAlgorithm::~HeightfieldBoxAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void HeightfieldBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

void HeightfieldBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                               btManifoldResult* resultOut) {
    if (!manifold_) return;
    resultOut->setPersistentManifold(manifold_);
    if (swapped_) Collide(body1, body0, resultOut);
    else Collide(body0, body1, resultOut);
    if (ownManifold_ && manifold_->getNumContacts()) resultOut->refreshContactPoints();
}

void HeightfieldBoxAlgorithm::Add(btManifoldResult* out, const btVector3& point, const btVector3& normal,
                                  btScalar depth) const {
    // The result wants the normal on its second body and the point on it.
    if (swapped_) out->addContactPoint(-normal, point + normal * depth, depth);
    else out->addContactPoint(normal, point, depth);
}

void HeightfieldBoxAlgorithm::Collide(const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* ground,
                                      btManifoldResult* out) {
    const auto& boxShape = *static_cast<const btBoxShape*>(box->getCollisionShape());
    const HeightfieldShape::Surface s = static_cast<const HeightfieldShape*>(ground->getCollisionShape())->surface();
    const btTransform& fieldPose = ground->getWorldTransform();
    const btMatrix3x3& toWorld = fieldPose.getBasis();
    // Everything below happens in the field's frame: y up, centred on its box.
    const btTransform boxPose = fieldPose.inverseTimes(box->getWorldTransform());
    const btMatrix3x3& axes = boxPose.getBasis();
    const btVector3 half = boxShape.getHalfExtentsWithMargin();
    const btScalar threshold = manifold_->getContactBreakingThreshold();
    // A corner deeper than the box is long lies under the field, not in it: a box that far
    // below is left alone, as a triangle test would leave it.
    const btScalar deepest = -2.0f * half.length();

    // The lowest face: the box axis nearest to the vertical, on its downward side.
    int down = 0;
    for (int a = 1; a < 3; ++a)
        if (std::abs(axes[1][a]) > std::abs(axes[1][down])) down = a;
    const btScalar side = axes[1][down] > 0.0f ? -1.0f : 1.0f;  // which end of the axis is the face
    const btVector3 faceNormal = axes.getColumn(down) * side;   // out of the box, downward

    // (1) Corners. Bullet rounds a box's corners by its margin: each corner is a ball of that
    // radius inside the sharp corner, which is what its own tests let rest on a slope.
    // Meanwhile, how far the surface under the lowest face's corners pokes past that face.
    const btScalar round = boxShape.getMargin();
    btScalar cornersReach = -BT_LARGE_FLOAT;  // metres past the face; -large: no corner over the field
    btVector3 faceMin(BT_LARGE_FLOAT, 0, BT_LARGE_FLOAT), faceMax(-BT_LARGE_FLOAT, 0, -BT_LARGE_FLOAT);
    for (int i = 0; i < 8; ++i) {
        const btVector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const btVector3 corner = boxPose(half * sign);
        const bool onFace = sign[down] * side > 0.0f;
        if (onFace) {
            faceMin.setMin(corner);
            faceMax.setMax(corner);
        }
        const btVector3 ball = boxPose((half - btVector3(round, round, round)) * sign);
        if (!onFace && ball.y() - round > s.top + threshold) continue;  // a top corner, well above the field
        // A top corner well above the ground under it would only measure a depth past the threshold.
        if (!onFace && s.ClearlyAbove(ball, round + threshold + kClearMargin)) continue;
        btVector3 vertex, normal;
        if (!s.TriangleUnder(ball.x(), ball.z(), vertex, normal)) continue;
        const btScalar distance = (ball - vertex).dot(normal);  // of the ball's centre
        if (onFace) {
            // The surface straight under the sharp corner, measured into the box across the face.
            const btScalar surfaceY = corner.y() - (corner - vertex).dot(normal) / normal.y();
            cornersReach = std::max(cornersReach, (surfaceY - corner.y()) * -faceNormal.y());
        }
        const btScalar depth = distance - round;
        if (depth < threshold && depth > deepest)
            Add(out, fieldPose(ball - normal * distance), toWorld * normal, depth);
    }

    // (2) Samples inside the lowest face's footprint that poke into the box.
    const SampleRange xs = Samples(faceMin.x(), faceMax.x(), s.scale.x(), s.width);
    const SampleRange zs = Samples(faceMin.z(), faceMax.z(), s.scale.z(), s.length);
    const int across1 = (down + 1) % 3, across2 = (down + 2) % 3;
    for (int z = zs.first; z <= zs.last; ++z)
        for (int x = xs.first; x <= xs.last; ++x) {
            const btVector3 sample = s.Vertex(x, z);
            const btVector3 inBox = boxPose.invXform(sample);
            if (std::abs(inBox[across1]) > half[across1] || std::abs(inBox[across2]) > half[across2]) continue;
            const btScalar reach = half[down] - side * inBox[down];  // past the face, into the box
            if (reach <= cornersReach + kBumpMargin || reach <= -threshold || reach > 2.0f * half[down]) continue;
            Add(out, fieldPose(sample), toWorld * -faceNormal, -reach);
        }
}

// --- creation ---------------------------------------------------------------------------------

HeightfieldBoxAlgorithm::CreateFunc::CreateFunc(btCollisionConfiguration& configuration, bool swapped)
    : fallback(swapped ? configuration.getCollisionAlgorithmCreateFunc(TERRAIN_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)
                       : configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE)) {
    m_swapped = swapped;
}

btCollisionAlgorithm* HeightfieldBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    const btCollisionObjectWrapper* ground = m_swapped ? body0 : body1;
    // Triggers keep Bullet's overlap tests, and so does any height field not built by us.
    if (ground->getCollisionShape()->getUserIndex() != HeightfieldShape::kShapeKind ||
        !body0->getCollisionObject()->hasContactResponse() || !body1->getCollisionObject()->hasContactResponse())
        return fallback->CreateCollisionAlgorithm(ci, body0, body1);
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HeightfieldBoxAlgorithm));
    return new (memory) HeightfieldBoxAlgorithm(ci, body0, body1, m_swapped);
}

}  // namespace engine
