// Transforms: world and local values through a parent chain, Euler angles, directions,
// reparenting and finding by path.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "tests/engine/core/core_test_support.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Transform;

// Checks Transform against numbers worked out by hand: Euler angles set and read back, the order
// of turns, axis directions, and a chain of parent, child and grandchild. The fixtures create
// their objects in the inherited `world` and hold references to the transforms, and gtest builds a
// new fixture for each test, so changes in one test don't reach the next. Comparisons go through
// near, sameRotation or angleGap where rounding, or a second spelling of the same rotation, would
// defeat a plain equality.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kTolerance) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same rotation (q and -q are one rotation).
::testing::AssertionResult sameRotation(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so both 1
    // and -1 mean no difference. The cosine is flat near 1: a tolerance of 1e-4 corresponds to a
    // turn of about 1.6 degrees.
    if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= kTolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (dot " << glm::dot(a, b) << ")";
}

// Shortest way round between two angles in degrees, from 0 to 180. For 359.99 and 0 the remainder
// is 359.99 and the smaller side is 0.01, so readings on either side of the wrap count as close.
float angleGap(float a, float b) {
    const float gap = std::fmod(std::abs(a - b), 360.0f);
    return std::min(gap, 360.0f - gap);
}

struct EulerCase {
    glm::vec3 set;
    // May be a different triple from `set`, since several triples can describe one rotation.
    glm::vec3 readBack;
    const char* why;
    // gtest finds this friend through argument-dependent lookup and prints the reason instead of
    // the raw bytes of the row.
    friend void PrintTo(const EulerCase& row, std::ostream* out) { *out << row.why; }
};

class EulerReadBackTest : public WorldTest, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerReadBackTest, ReadsBackInZeroTo360) {
    const EulerCase& c = GetParam();
    Transform& transform = world.createObject("O").transform();
    transform.setEulerAngles(c.set);
    const glm::vec3 read = transform.eulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
        // The range needs its own checks because angleGap takes 360 and 0 as equal, so a reading
        // of 360 would pass the comparison below.
        EXPECT_GE(read[axis], 0.0f) << c.why;
        EXPECT_LT(read[axis], 360.0f) << c.why;
        EXPECT_LE(angleGap(read[axis], c.readBack[axis]), 1e-2f)
            << c.why << ": axis " << axis << " reads " << read[axis] << ", expected " << c.readBack[axis];
    }
    // Doesn't depend on the expected column: the angles read must rebuild the rotation that was
    // set, even where the triple differs, as {80, 180, 180} does from {100, 0, 0}.
    EXPECT_TRUE(sameRotation(Transform::fromEuler(read), Transform::fromEuler(c.set))) << c.why;
}

// At a pitch of 90 or -90 the yaw and roll axes line up and only one combined turn is left.
// Looking down that is 30 - 20 = 10, looking up 30 + 20 = 50, with roll read as 0. Test names come
// from the row index, so a row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerReadBackTest,
    ::testing::Values(EulerCase{{10, 20, 30}, {10, 20, 30}, "angles in range read back as set"},
                      EulerCase{{-10, 370, 0}, {350, 10, 0}, "negative and past-a-turn angles wrap"},
                      EulerCase{{0, -90, 0}, {0, 270, 0}, "a left turn reads as 270"},
                      EulerCase{{0, 0, -45}, {0, 0, 315}, "roll wraps too"},
                      EulerCase{{360, 720, -360}, {0, 0, 0}, "whole turns read as 0, never 360"},
                      EulerCase{{100, 0, 0}, {80, 180, 180}, "pitch past 90 reads as its twin below 90"},
                      EulerCase{{90, 30, 20}, {90, 10, 0}, "straight down: roll folds into yaw"},
                      EulerCase{{-90, 30, 20}, {270, 50, 0}, "straight up: roll folds into yaw"}),
    [](const auto& row) { return "Row" + std::to_string(row.index); });

TEST(EulerOrder, RollThenPitchThenYaw) {
    // Each check would come out differently were the order reversed.
    const glm::quat rollThenYaw = Transform::fromEuler({0, 90, 90});
    // With yaw first, (1, 0, 0) would go to (0, 0, -1) and the roll about z would leave it there.
    EXPECT_TRUE(near(rollThenYaw * glm::vec3(1, 0, 0), {0, 1, 0})) << "roll lifts the right side up, yaw keeps it";
    EXPECT_TRUE(near(rollThenYaw * glm::vec3(0, 0, 1), {1, 0, 0})) << "roll keeps the nose, yaw turns it right";
    const glm::quat pitchThenYaw = Transform::fromEuler({90, 90, 0});
    EXPECT_TRUE(near(pitchThenYaw * glm::vec3(0, 0, 1), {0, -1, 0})) << "pitch tips the nose down, yaw keeps it";
}

class TransformTest : public WorldTest {};

TEST_F(TransformTest, PositiveYawTurnsForwardToTheRight) {
    Transform& bike = world.createObject("Bike").transform();
    EXPECT_TRUE(near(bike.forward(), {0, 0, 1}));
    bike.setEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(bike.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(bike.right(), {0, 0, -1}));
    EXPECT_TRUE(near(bike.up(), {0, 1, 0}));

    bike.rotate({0, 90, 0});  // in its own frame, after the current rotation
    EXPECT_TRUE(near(bike.forward(), {0, 0, -1}));

    bike.setPosition({1, 0, 1});
    // lookAt takes a world point, not a direction. Standing at (1, 0, 1) makes the difference
    // show: the target minus the position is (0, 0, 5), then (-5, 0, 0) for the next target.
    bike.lookAt({1, 0, 6});
    EXPECT_TRUE(near(bike.forward(), {0, 0, 1}));
    bike.lookAt({-4, 0, 1});
    EXPECT_TRUE(near(bike.forward(), {-1, 0, 0}));
    EXPECT_NEAR(bike.eulerAngles().y, 270.0f, 1e-2f);
    EXPECT_TRUE(near(bike.up(), {0, 1, 0}));
}

// A parent at (1,2,3), turned 90 right, scaled (2,3,4): scale applies in the parent's own frame
// before its rotation.
class ParentChainTest : public TransformTest {
protected:
    // The parent has no parent of its own, so its world setters also fix its local values. Linking
    // with false leaves local values alone, and the child and grandchild are then placed purely in
    // their parent's frame.
    ParentChainTest() {
        parent.setPosition({1, 2, 3});
        parent.setEulerAngles({0, 90, 0});
        parent.setLocalScale({2, 3, 4});
        child.setParent(&parent, false);
        child.setLocalPosition({1, 1, 1});
        child.setLocalEulerAngles({0, 90, 0});
        grandchild.setParent(&child, false);
        grandchild.setLocalPosition({0, 0, 1});
    }
    // Initialised before the constructor body runs, which is why the body can already link them.
    Transform& parent = world.createObject("Parent").transform();
    Transform& child = world.createObject("Child").transform();
    Transform& grandchild = world.createObject("Grandchild").transform();
};

TEST_F(ParentChainTest, WorldValuesComeThroughTheChain) {
    // (1,1,1) scaled to (2,3,4), turned right to (4,3,-2), moved to (5,5,1).
    EXPECT_TRUE(near(child.position(), {5, 5, 1}));
    EXPECT_TRUE(near(child.eulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(near(child.forward(), {0, 0, -1}));
    // The child's +z is the parent's +x (the child is turned right): scaled by 2, then the
    // parent's turn takes it to world -z.
    EXPECT_TRUE(near(grandchild.position(), {5, 5, -1}));
    // The product of the scales component by component. The child's own turn doesn't swap x and z
    // here, although a point on its +z is stretched by the parent's 2.
    EXPECT_TRUE(near(child.lossyScale(), {2, 3, 4}));
}

TEST_F(ParentChainTest, SettingWorldValuesSolvesForLocalOnes) {
    const glm::vec3 targets[] = {{0, 0, 0}, {-3, 7, 2.5f}, {10, -1, 4}};
    for (const glm::vec3& target : targets) {
        grandchild.setPosition(target);
        EXPECT_TRUE(near(grandchild.position(), target));
        EXPECT_TRUE(near(child.inverseTransformPoint(target), grandchild.localPosition()));
        // For the target (0, 0, 0): subtracting the position gives (-1, -2, -3), undoing the turn
        // (3, -2, -1), and dividing by the scale (1.5, -0.667, -0.25).
        EXPECT_TRUE(near(parent.transformPoint(parent.inverseTransformPoint(target)), target));
    }
    const glm::quat heading = Transform::fromEuler({0, 30, 0});
    child.setRotation(heading);
    EXPECT_TRUE(sameRotation(child.rotation(), heading));
    // The parent already contributes 90, so the local yaw is 30 - 90 = -60, the same as 300.
    EXPECT_TRUE(sameRotation(child.localRotation(), Transform::fromEuler({0, 300, 0})));
}

TEST_F(ParentChainTest, ReparentingKeepsTheWorldPlacementOnlyWhenAsked) {
    Transform& loose = world.createObject("Loose").transform();
    loose.setPosition({5, 0, 0});
    loose.setEulerAngles({0, 45, 0});

    loose.setParent(&parent, true);
    EXPECT_EQ(loose.parent(), &parent);
    EXPECT_TRUE(near(loose.position(), {5, 0, 0}));
    EXPECT_NEAR(loose.eulerAngles().y, 45.0f, 1e-2f);
    // Reads 1 only if attaching divided the local scale by the parent's (2, 3, 4). The check after
    // detaching makes sure those fractions don't stay behind.
    EXPECT_TRUE(near(loose.lossyScale(), {1, 1, 1}));

    loose.setParent(nullptr, true);
    EXPECT_TRUE(near(loose.position(), {5, 0, 0}));
    EXPECT_TRUE(near(loose.localScale(), {1, 1, 1}));

    loose.setParent(&parent, false);  // the local values stay: the world ones move with the parent
    EXPECT_TRUE(near(loose.localPosition(), {5, 0, 0}));
    // (5, 0, 0) is scaled to (10, 0, 0), turned to (0, 0, -10) and moved to (1, 2, -7).
    EXPECT_TRUE(near(loose.position(), parent.transformPoint({5, 0, 0})));
}

TEST_F(ParentChainTest, ParentingUnderOwnDescendantIsRefused) {
    LogCapture log;
    parent.setParent(&grandchild);
    // The link would close a loop in which walking up the parents never ends. A refusal has to
    // leave both existing links as they were.
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(grandchild.parent(), &child);
    EXPECT_TRUE(log.contains("own descendant"));
}

TEST_F(ParentChainTest, FindsDescendantsByPath) {
    grandchild.gameObject().setActive(false);
    EXPECT_EQ(parent.find("Child"), &child);
    EXPECT_EQ(parent.find("Child/Grandchild"), &grandchild) << "inactive ones are found too";
    EXPECT_EQ(parent.find("Grandchild"), nullptr) << "only direct children match a one-part path";
    EXPECT_EQ(parent.find("Child/Nope"), nullptr);
    EXPECT_EQ(parent.find("Nope/Grandchild"), nullptr);
    EXPECT_EQ(&grandchild.root(), &parent);
    EXPECT_TRUE(grandchild.isChildOf(parent));
    EXPECT_FALSE(parent.isChildOf(grandchild));
}

TEST_F(ParentChainTest, PathSearchTriesEverySiblingOfTheSameName) {
    // Two children named "Child": only the second has a "Light".
    GameObject& light = world.createObject("Light");
    Transform& second = world.createObject("Child").transform();
    second.setParent(&parent, false);
    light.transform().setParent(&second, false);
    // The first "Child" matches the first part of the path but holds only the grandchild. A search
    // that settled on it would return nullptr, so find has to go on to the next sibling.
    EXPECT_EQ(parent.find("Child/Light"), &light.transform());
}

}  // namespace
}  // namespace coretest
