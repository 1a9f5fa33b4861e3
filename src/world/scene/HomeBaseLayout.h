#pragma once
// Where the home base's pieces stand: the horse's pen and the four family members' pens
// round a bonfire each, a fence of four pieces round every pen (piece i goes with log i of
// the same owner), and the twenty logs lying out in the world, four per owner. Positions are
// on the ground; yaws are degrees about +Y (0 faces +Z).

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace velmora {

class GroundGrid;

struct Spot {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;  // degrees
};

struct HomeBaseLayout {
    static constexpr int kFamilyCount = 4;
    static constexpr int kLogsPerOwner = 4;

    glm::vec3 centre{0.0f};
    Spot playerHome;                                       // the middle of the horse's pen
    std::array<Spot, kLogsPerOwner> playerFences;          // piece i goes with the horse's log i + 1
    std::array<Spot, kLogsPerOwner> playerLogs;
    std::array<Spot, kFamilyCount> familyHomes;            // member n + 1's spot at the base
    std::array<Spot, kFamilyCount> bonfires;               // member n + 1's bonfire
    std::array<std::array<Spot, kLogsPerOwner>, kFamilyCount> familyFences;
    std::array<std::array<Spot, kLogsPerOwner>, kFamilyCount> familyLogs;

    // Lays the base out round `centre` and scatters the logs on dry, gentle ground, from
    // `seed`; `seaLevel` is the water line and `reach` how far out from the centre logs may lie.
    static HomeBaseLayout Make(const GroundGrid& ground, glm::vec3 centre, float seaLevel, float reach,
                               std::uint64_t seed);
};

}  // namespace velmora
