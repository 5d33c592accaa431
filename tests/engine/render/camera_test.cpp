// Camera matrices in the left-handed frame (+x right, +y up, +z forward): a point straight
// ahead projects to the centre, right and up stay right and up, near and far map to the ends
// of the depth range, and the camera's pose (position, yaw) moves the view.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

glm::vec3 project(const glm::mat4& viewProjection, const glm::vec3& point) {
    const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraMatrices, AxesOfTheLeftHandedFrame) {
    const glm::mat4 viewProjection = engine::Camera::perspective(60.0f, 16.0f / 9.0f, 0.1f, 100.0f) *
                                     engine::Camera::viewFrom(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    const glm::vec3 ahead = project(viewProjection, {0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-6f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-6f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    EXPECT_GT(project(viewProjection, {1, 0, 10}).x, 0.0f) << "+x is on the right";
    EXPECT_GT(project(viewProjection, {0, 1, 10}).y, 0.0f) << "+y is up";
    EXPECT_NEAR(project(viewProjection, {0, 0, 0.1f}).z, -1.0f, 1e-4f) << "near plane";
    EXPECT_NEAR(project(viewProjection, {0, 0, 100.0f}).z, 1.0f, 1e-4f) << "far plane";
    // The vertical field of view: a point on the 30° line above the axis is at the top edge.
    EXPECT_NEAR(project(viewProjection, {0, std::tan(glm::radians(30.0f)) * 10.0f, 10}).y, 1.0f, 1e-4f);
    // A point behind the eye has w < 0 (clipped away).
    EXPECT_LT((viewProjection * glm::vec4(0, 0, -5, 1)).w, 0.0f);
}

TEST(CameraMatrices, ComponentFollowsItsObject) {
    engine::World world;
    auto& object = world.createObject("Eye");
    auto& camera = object.addComponent<engine::Camera>();
    camera.fieldOfView = 50.0f;
    // Turned 90° to the right (positive yaw turns +z towards +x), standing at (5, 2, 0).
    object.transform().setPosition({5, 2, 0});
    object.transform().setEulerAngles({0, 90, 0});
    const glm::mat4 viewProjection = camera.projectionMatrix(1.0f) * camera.viewMatrix();
    const glm::vec3 ahead = project(viewProjection, {15, 2, 0});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(project(viewProjection, {15, 2, -3}).x, 0.0f) << "facing +x, -z is on the right";
}

TEST(CameraMatrices, DegenerateSettingsStayFinite) {
    const glm::mat4 projection = engine::Camera::perspective(0.0f, 0.0f, 0.0f, 0.0f);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) EXPECT_TRUE(std::isfinite(projection[column][row]));
    }
}

}  // namespace
