// The character controller's collide-and-slide: a capsule walks freely, stops at a wall and
// slides along it, stands on the floor (grounded) and is not grounded in the air, and passes
// through triggers and dynamic bodies, which it does not collide with.
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "tests/support/physics_scene.h"

namespace engine::test {
namespace {

class CharacterControllerTest : public ::testing::Test, public PhysicsScene {
protected:
    CharacterControllerTest() {
        addFloor(0.0f);
        // A wall whose face is the plane x = 2.
        addStaticBox({2.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 20.0f}, "wall");
        GameObject& object = world.createObject("walker");
        object.transform().setPosition({0.0f, 0.01f, 0.0f});
        walker = &object.addComponent<CharacterController>();
        walker->radius = 0.3f;
        walker->height = 1.8f;
        walker->center = {0.0f, 0.9f, 0.0f};
        step();  // the colliders join the simulation
    }
    glm::vec3 at() const { return walker->transform().position(); }

    CharacterController* walker = nullptr;
};

TEST_F(CharacterControllerTest, WalksFreelyWhereNothingIsInTheWay) {
    const int flags = walker->move({0.0f, 0.0f, 1.5f});
    EXPECT_EQ(flags, CharacterController::None);
    EXPECT_NEAR(at().z, 1.5f, 1e-4f);
    EXPECT_FALSE(walker->isGrounded()) << "a level move touches no ground";
}

TEST_F(CharacterControllerTest, StopsAtAWallAndSlidesAlongIt) {
    // Diagonally into the wall: x is stopped at the wall's face less the radius, z goes on.
    const int flags = walker->move({3.0f, 0.0f, 3.0f});
    EXPECT_NE(flags & CharacterController::Sides, 0);
    EXPECT_LE(at().x, 2.0f - walker->radius + 1e-3f) << "never into the wall";
    EXPECT_GT(at().x, 2.0f - walker->radius - 0.05f) << "up against it";
    EXPECT_GT(at().z, 2.0f) << "the rest of the move slid along the wall";
    // Straight at it again: nothing to gain.
    const float x = at().x;
    walker->move({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(at().x, x, 1e-3f);
}

TEST_F(CharacterControllerTest, StandsOnTheFloorAndIsNotGroundedInTheAir) {
    walker->move({0.0f, -0.5f, 0.0f});
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_GE(at().y, -1e-3f) << "stopped on the floor";
    walker->transform().setPosition({0.0f, 3.0f, 0.0f});
    walker->move({0.0f, -0.5f, 0.0f});
    EXPECT_FALSE(walker->isGrounded()) << "still falling, nothing touched";
    EXPECT_NEAR(at().y, 2.5f, 1e-4f);
}

TEST_F(CharacterControllerTest, TriggersAndDynamicBodiesDoNotStopIt) {
    addTrigger({0.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 0.2f});
    addBox({0.0f, 1.0f, 2.0f}, {2.0f, 2.0f, 0.2f}).setKinematic(true);
    step();
    walker->move({0.0f, 0.0f, 3.0f});
    EXPECT_NEAR(at().z, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
