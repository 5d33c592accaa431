// The race camera's frames allocate nothing once the race runs: it chases a riding motorcycle
// with its line of sight blocked by a roof, and writes the whole dashboard (speed, gear, needle,
// bar) every frame, with the input and UI systems running and the driving buttons in place.
// Links the counting allocator, so it is a program of its own.
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "tests/game/race/controls_world.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

class CameraAllocation : public ControlsWorld {};

TEST_F(CameraAllocation, ChasingAndTheDashboardAllocateNothing) {
    addFlatFloor(-50.0f, 50.0f, -50.0f, 400.0f);
    constexpr int kWallLayer = 8;
    // A low roof over the whole strip: the chase view's ray, going up behind the rider, meets it.
    engine::GameObject& roof = world.createObject("roof");
    roof.setLayer(kWallLayer);
    roof.transform().setPosition({0.0f, 2.7f, 150.0f});
    roof.addComponent<engine::BoxCollider>().size = {20.0f, 0.2f, 400.0f};
    addDashboard();
    for (const char* name : {"Accel", "Brake", "Left", "Right", "GearUp", "GearDown"}) drivingButton(name);

    BikeControl& bike = buildBike(false, "beat", true);
    bike.activeControl = true;
    bike.controlMode = ControlMode::touch;
    bike.gameObject().setTag("playermotor");  // the camera finds it as in a race scene
    engine::GameObject& cameraObject = world.createObject("camera");
    cameraObject.addComponent<engine::Camera>();
    BikeCamera& camera = cameraObject.addComponent<BikeCamera>();
    camera.lineOfSightMask = engine::layerBit(kWallLayer);
    press("Accel");
    runFor(8.0);  // past the start countdown and its lights: events, not per-frame work
    ASSERT_EQ(camera.bikeScript.get(), &bike);
    const float nearBefore = glm::distance(camera.transform().position(), bike.transform().position());
    ASSERT_LT(nearBefore, camera.distance) << "the roof pulls the camera in: the ray hits every frame";

    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);
    test_support::startCountingAllocations();
    runFor(2.0);
    const long allocations = test_support::stopCountingAllocations();
    EXPECT_LT(glm::distance(camera.transform().position(), bike.transform().position()), camera.distance);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(bike.speed, 1.0f) << "the motorcycle did ride";
    EXPECT_FALSE(componentOf<engine::Text>(*world.find("Speed")).text.empty());
    EXPECT_NE(camera.thisAngle, -150.0f) << "the needle was written";
}

}  // namespace
}  // namespace game::test
