// The waypoint authoring aid: numbering in hierarchy order while a scene is edited, idle in a
// running game, and the chain it draws.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/debug_lines.h"
#include "game/street/waypoint_system.h"

namespace game::test {
namespace {

// Drives one WaypointSystem on a small tree through its two states. While disabledOnPlay is set,
// editorRefresh leaves the list empty and the names alone; once cleared, it fills the list and
// renames the objects in it. drawWaypoints runs after that refresh, so its line counts rest on the
// four waypoints already gathered.
TEST(WaypointSystem, NumbersTheHolderAndItsActiveDescendantsInOrder) {
    engine::World world;
    engine::GameObject& holder = world.createObject("road");
    engine::GameObject& a = world.createObject("a", &holder);
    engine::GameObject& a1 = world.createObject("a1", &a);
    engine::GameObject& off = world.createObject("off", &holder);
    engine::GameObject& b = world.createObject("b", &holder);
    // Switched off before the component is added, so neither refresh sees it active.
    off.setActive(false);
    auto& waypoints = holder.addComponent<WaypointSystem>();
    EXPECT_EQ(WaypointSystem::instance.get(), &waypoints);
    ASSERT_TRUE(waypoints.disabledOnPlay) << "a running game only registers it";
    waypoints.editorRefresh();
    EXPECT_TRUE(waypoints.waypoints.empty());
    EXPECT_EQ(a.name(), "a");

    waypoints.disabledOnPlay = false;  // as while the scene is edited
    waypoints.editorRefresh();
    ASSERT_EQ(waypoints.waypoints.size(), 4u);
    EXPECT_EQ(holder.name(), "Way_0") << "the holder itself is the first waypoint";
    EXPECT_EQ(a.name(), "Way_1");
    EXPECT_EQ(a1.name(), "Way_2") << "depth first";
    EXPECT_EQ(b.name(), "Way_3");
    EXPECT_EQ(off.name(), "off") << "inactive ones are left out";
    waypoints.editorRefresh();
    EXPECT_EQ(waypoints.waypoints.size(), 4u) << "rebuilt, not appended";

    engine::DebugLines lines;
    waypoints.drawWaypoints(lines);
    int red = 0;
    for (const auto& line : lines.lines()) red += line.colour == glm::vec4(1, 0, 0, 1) ? 1 : 0;
    EXPECT_EQ(red, 3) << "one red line from each waypoint to the next";
    // Beyond the 3 red lines there must be 4 * 3 * 16 = 192 others, 48 for each waypoint, which
    // makes 195 in all.
    EXPECT_EQ(lines.lines().size() - 3u, 4u * 3u * 16u) << "and a green sphere at each";

    // Adding a second component must not move the static instance.
    auto& second = b.addComponent<WaypointSystem>();
    EXPECT_EQ(WaypointSystem::instance.get(), &waypoints) << "the first one keeps the place";
    (void)second;
}

}  // namespace
}  // namespace game::test
