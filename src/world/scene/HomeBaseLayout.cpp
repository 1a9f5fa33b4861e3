#include "world/scene/HomeBaseLayout.h"

#include <cmath>

#include "engine/core/Random.h"
#include "world/scene/GroundGrid.h"

namespace velmora {

namespace {

constexpr float kPenRadius = 6.0f;      // centre of a pen to its fence pieces
constexpr float kFamilyRing = 24.0f;    // base centre to a member's pen
constexpr float kBonfireOffset = 9.0f;  // a pen's centre to its bonfire, towards the base centre

Spot OnGround(const GroundGrid& ground, float x, float z, float yaw) {
    return {glm::vec3(x, ground.HeightAt(x, z), z), yaw};
}

// Four pieces round a pen, each facing out from it.
std::array<Spot, HomeBaseLayout::kLogsPerOwner> Fence(const GroundGrid& ground, glm::vec3 pen) {
    std::array<Spot, HomeBaseLayout::kLogsPerOwner> pieces;
    for (int k = 0; k < HomeBaseLayout::kLogsPerOwner; ++k) {
        const float yaw = 90.0f * static_cast<float>(k);
        const float a = glm::radians(yaw);
        pieces[static_cast<std::size_t>(k)] =
            OnGround(ground, pen.x + kPenRadius * std::sin(a), pen.z + kPenRadius * std::cos(a), yaw);
    }
    return pieces;
}

}  // namespace

HomeBaseLayout HomeBaseLayout::Make(const GroundGrid& ground, glm::vec3 centre, float seaLevel, float reach,
                                    std::uint64_t seed) {
    HomeBaseLayout base;
    base.centre = glm::vec3(centre.x, ground.HeightAt(centre.x, centre.z), centre.z);
    base.playerHome = OnGround(ground, centre.x, centre.z, 0.0f);
    base.playerFences = Fence(ground, base.playerHome.position);
    for (int n = 0; n < kFamilyCount; ++n) {
        const float a = glm::radians(45.0f + 90.0f * static_cast<float>(n));
        const glm::vec2 dir(std::sin(a), std::cos(a));
        const float yawToCentre = glm::degrees(std::atan2(-dir.x, -dir.y));
        const glm::vec2 pen = glm::vec2(centre.x, centre.z) + dir * kFamilyRing;
        base.familyHomes[static_cast<std::size_t>(n)] = OnGround(ground, pen.x, pen.y, yawToCentre);
        base.familyFences[static_cast<std::size_t>(n)] = Fence(ground, base.familyHomes[static_cast<std::size_t>(n)].position);
        const glm::vec2 fire = pen - dir * kBonfireOffset;
        base.bonfires[static_cast<std::size_t>(n)] = OnGround(ground, fire.x, fire.y, 0.0f);
    }

    // Logs: the horse's lie near home, each member's further out, all on dry gentle ground.
    engine::Random random(seed ^ 0x10C5ull);
    auto place = [&](float nearest, float farthest) {
        Spot spot;
        for (int attempt = 0; attempt < 400; ++attempt) {
            const float a = random.Range(0.0f, 6.2831853f);
            const float d = random.Range(nearest, farthest);
            const float x = centre.x + d * std::sin(a), z = centre.z + d * std::cos(a);
            spot = OnGround(ground, x, z, random.Range(0.0f, 360.0f));
            if (ground.LowestAround(x, z, 2.0f) > seaLevel + 1.5f && ground.SteepestAround(x, z, 2.0f) < 15.0f) return spot;
        }
        return base.playerHome;  // a world with no dry ground out there: at home, still reachable
    };
    for (Spot& log : base.playerLogs) log = place(50.0f, std::min(220.0f, reach));
    for (auto& logs : base.familyLogs)
        for (Spot& log : logs) log = place(150.0f, reach);
    return base;
}

}  // namespace velmora
