/*
 * Checks the random generator in two ways: equal seeds must give equal draws, down to pinned
 * numbers, and the draws must stay inside their bounds and spread evenly. The distribution tests
 * take 20000 draws and compare counts or averages with a tolerance. Their seeds are fixed, so a
 * given build gives the same result on each run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

using engine::Random;

namespace {

// A mixed run of every draw, flattened to numbers.
std::vector<double> Draws(Random& random) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        // Each draw moves the generator on, so the order of these calls is part of what is
        // compared. A draw that used up a different amount of randomness would shift all that
        // follow it.
        out.push_back(random.Range(-100, 100));
        out.push_back(random.Range(-2.0f, 3.0f));
        out.push_back(random.Value());
        const glm::vec3 s = random.InsideUnitSphere();
        const glm::vec2 c = random.InsideUnitCircle();
        const glm::vec3 o = random.OnUnitSphere();
        out.insert(out.end(), {s.x, s.y, s.z, c.x, c.y, o.x, o.y, o.z});
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random other(43);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(other));

    // This generator has already made a full run of draws, so matching the first run shows that
    // reseeding discards the old state entirely.
    a.Reseed(42);
    EXPECT_EQ(a.Seed(), 42u);
    EXPECT_EQ(Draws(a), first);

    // The shared generator is global to the process, so its seed and position remain changed after
    // this test.
    Random::SetShared(42);
    EXPECT_EQ(Random::Shared().Seed(), 42u);
    EXPECT_EQ(Draws(Random::Shared()), first);
}

// Recorded runs replay only while these stay the same on every build; a change here means the
// draws changed, not that the test needs new numbers. The figures come from a separate
// implementation of mt19937_64 and of these two draws, not from this code.
TEST(Random, SequenceIsPinned) {
    Random random(20240601);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(random.Range(0, 1000));
    const std::vector<int> expected = {922, 695, 317, 192, 935, 692, 745, 949};
    EXPECT_EQ(ints, expected);
    // Drawn after the eight integers from the same generator, so it also fixes how much state they
    // used up.
    EXPECT_FLOAT_EQ(random.Value(), 0.8527824282646179f);
}

struct IntRange {
    int min;
    int max;
};

TEST(Random, IntRangeStaysInsideAndReachesEveryValue) {
    const std::vector<IntRange> ranges = {
        {0, 1}, {0, 2}, {0, 10}, {-5, 5}, {-3, -2}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 3},
        {INT_MIN, INT_MAX}, {-1000000, 1000000}, {3, 3}, {5, 2},
    };
    Random random(7);
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.min) + ".." + std::to_string(r.max));
        std::map<int, int> seen;
        long long below = 0;
        long long above = 0;
        for (int i = 0; i < 20000; ++i) {
            const int v = random.Range(r.min, r.max);
            // The upper bound is exclusive, so an empty or reversed range has no value to offer
            // and yields its lower argument: {3, 3} gives 3 and {5, 2} gives 5.
            if (r.max <= r.min) {
                ASSERT_EQ(v, r.min);
                continue;
            }
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.max);
            ++seen[v];
            // Widened before adding, since INT_MAX - 3 plus INT_MAX does not fit in an int.
            const long long mid = (static_cast<long long>(r.min) + r.max) / 2;
            (v < mid ? below : above) += 1;
        }
        // The full int range spans 4294967295 values, again more than an int can hold.
        const long long span = static_cast<long long>(r.max) - r.min;
        // Small ranges can be checked value by value: {0, 10} must show ten different values, each
        // about 2000 times, give or take 200.
        if (span > 0 && span <= 10) {
            EXPECT_EQ(static_cast<long long>(seen.size()), span);
            for (const auto& [value, count] : seen) {
                EXPECT_NEAR(count, 20000.0 / span, 20000.0 / span * 0.1) << value;
            }
        }
        // Wide ranges have too many values to count one by one, so the draws are only required to
        // fall evenly on both sides of the middle.
        if (span > 1000) {
            EXPECT_NEAR(static_cast<double>(below) / (below + above), 0.5, 0.02);
        }
    }
}

struct FloatRange {
    float min;
    float max;
};

TEST(Random, FloatRangeStaysInsideBothEndsIncluded) {
    const std::vector<FloatRange> ranges = {
        {0.0f, 1.0f}, {-2.5f, 2.5f}, {0.1f, 0.3f}, {1.0f, 1.0f}, {5.0f, -5.0f}, {-1e30f, 1e30f}, {100.0f, 100.0001f},
    };
    Random random(11);
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.min) + ".." + std::to_string(r.max));
        // Float bounds may come in either order, as {5, -5} does, and both ends are allowed,
        // unlike in the integer form.
        const float lo = std::min(r.min, r.max);
        const float hi = std::max(r.min, r.max);
        float smallest = hi;
        float largest = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = random.Range(r.min, r.max);
            // The range from 100 to 100.0001 spans only about thirteen float steps, so careless
            // rounding would soon land outside it.
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // Draws must come within one percent of each end: for -2.5 to 2.5 that means reaching
        // -2.45 or lower and 2.45 or higher.
        EXPECT_LE(smallest, lo + (hi - lo) * 0.01f);
        EXPECT_GE(largest, hi - (hi - lo) * 0.01f);
    }
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(Random, PointsFillTheBallDiscAndSphere) {
    Random random(3);
    constexpr int kDraws = 20000;
    // Summed in double precision, so that rounding over 20000 additions does not blur the
    // averages.
    glm::dvec3 ballSum(0.0), sphereSum(0.0);
    glm::dvec2 discSum(0.0);
    int ballOuterHalf = 0;  // share of points beyond radius 0.5^(1/3): half the ball's volume
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 b = random.InsideUnitSphere();
        const glm::vec2 d = random.InsideUnitCircle();
        const glm::vec3 s = random.OnUnitSphere();
        ASSERT_LE(glm::length(b), 1.0f);
        ASSERT_LE(glm::length(d), 1.0f);
        ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
        ballSum += glm::dvec3(b);
        discSum += glm::dvec2(d);
        sphereSum += glm::dvec3(s);
        // Volume grows with the cube of the radius, so half of the evenly spread points lie beyond
        // 0.7937. A radius drawn uniformly would crowd the centre and put only about 21 percent
        // there.
        if (glm::length(b) > 0.7937f) ++ballOuterHalf;
    }
    // Points spread evenly around the origin average out close to it; a lean to one side would
    // show as a longer mean vector.
    EXPECT_LT(glm::length(ballSum / double(kDraws)), 0.02);
    EXPECT_LT(glm::length(discSum / double(kDraws)), 0.02);
    EXPECT_LT(glm::length(sphereSum / double(kDraws)), 0.02);
    EXPECT_NEAR(ballOuterHalf / double(kDraws), 0.5, 0.02);
}

}  // namespace
