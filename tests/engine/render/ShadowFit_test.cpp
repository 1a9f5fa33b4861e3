// Fitting the sun's shadow map around the camera's view (no GL needed for the fit itself).

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ShadowMap.h"

namespace {

TEST(RenderShadowFitTest, TheMapHoldsWhatTheCameraSeesNearbyAndTallCastersTowardsTheSun) {
    // A camera at 2 m looking along +Z (as Camera builds it: x right, y up, forward to -z).
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) *
                           glm::translate(glm::mat4(1.0f), {0.0f, -2.0f, 0.0f});
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    const glm::vec3 light = glm::normalize(glm::vec3(1.0f, -2.0f, 0.5f));
    engine::ShadowMap map;
    map.Fit(projection * view, 0.3f, 1000.0f, light, 50.0f, 80.0f);
    const engine::Frustum& f = map.frustum();

    struct Case {
        const char* name;
        glm::vec3 point;
        bool inside;
    };
    const Case cases[] = {
        {"right in front", {0.0f, 0.0f, 5.0f}, true},
        {"at the edge of the shadow distance", {0.0f, 0.0f, 45.0f}, true},
        {"a tree top between the sun and the view", glm::vec3(0.0f, 0.0f, 20.0f) - light * 60.0f, true},
        {"far beyond the shadow distance", {0.0f, 0.0f, 300.0f}, false},
        {"far behind the camera", {0.0f, 0.0f, -200.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Contains(c.point), c.inside) << c.name;
}

TEST(RenderShadowFitTest, AStraightDownSunStillGivesAUsableMap) {
    const glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    engine::ShadowMap map;
    map.Fit(viewProjection, 0.3f, 100.0f, {0.0f, -1.0f, 0.0f}, 30.0f, 20.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(map.viewProjection()[i][j]));
    EXPECT_TRUE(map.frustum().Contains({0.0f, 0.0f, -10.0f}));
}

}  // namespace
