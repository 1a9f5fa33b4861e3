#pragma once
// The game's one seeded random source. The engine is std::mt19937_64, whose output the C++
// standard fixes exactly; the distributions are our own, because the std ones differ between
// library versions. The same seed therefore gives the same run on every build and platform.

#include <cstdint>
#include <random>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    // --- Lifecycle ---------------------------------------------------------------------
    explicit Random(std::uint64_t seed);

    // The source the game draws from. Until SetShared() is called it is seeded once from the
    // system's entropy; Shared().Seed() tells which seed that was, so a run can be replayed.
    static Random& Shared();
    static void SetShared(std::uint64_t seed);

    // Seeds for independent streams drawn from one seed (content built piece by piece stays
    // the same when other pieces change): `seed` mixed with a number, or with a name.
    static std::uint64_t Derive(std::uint64_t seed, std::uint64_t stream);
    static std::uint64_t Derive(std::uint64_t seed, std::string_view name);

    // --- Operations --------------------------------------------------------------------
    std::uint64_t Seed() const { return seed_; }
    // Starts the sequence of `seed` from its beginning.
    void Reseed(std::uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max], both ends included; the arguments may come in either order.
    float Range(float min, float max);
    // Uniform float in [0, 1], both ends included (steps of 1 / (2^24 - 1)).
    float Value();

    glm::vec3 InsideUnitSphere();  // uniform in the ball of radius 1
    glm::vec2 InsideUnitCircle();  // uniform in the disc of radius 1
    glm::vec3 OnUnitSphere();      // uniform direction, length 1

private:
    std::uint64_t seed_;
    std::mt19937_64 engine_;
};

}  // namespace engine
