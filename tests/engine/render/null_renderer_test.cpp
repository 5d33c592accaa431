// The null renderer of headless runs keeps the same lists as the GL one: cameras in depth
// order (enabled ones on active objects only), meshes, lights and particle systems as they are
// enabled, disabled, deactivated and destroyed, components enabled before it attached; debug
// lines last one frame; screenshots and views of another world fail with a message.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shapes.h"

namespace {

// The world owns the camera, so the reference is good only while its object lives. The depth is
// set after the component is added, when an attached renderer may already list it, so tests run a
// frame before they read the order.
engine::Camera& addCamera(engine::World& world, const char* name, float depth) {
    auto& camera = world.createObject(name).addComponent<engine::Camera>();
    camera.depth = depth;
    return camera;
}

TEST(NullRenderer, CamerasDrawLowestDepthFirstAndOnlyWhenEnabledAndActive) {
    engine::World world;
    engine::Renderer renderer(world, nullptr);
    EXPECT_TRUE(renderer.headless());
    // Depths are added as 2, -1, 0.5, so neither the order of creation nor its reverse passes for
    // the sorted order -1, 0.5, 2.
    auto& mirror = addCamera(world, "Mirror", 2.0f);
    auto& main = addCamera(world, "Main", -1.0f);
    auto& hud = addCamera(world, "Hud", 0.5f);
    world.runFrame(1.0 / 40.0);
    // A fatal check, because the lines after it index the list and would read past its end if a
    // camera were absent.
    ASSERT_EQ(renderer.camerasInOrder().size(), 3u);
    EXPECT_EQ(renderer.camerasInOrder()[0], &main);
    EXPECT_EQ(renderer.camerasInOrder()[1], &hud);
    EXPECT_EQ(renderer.camerasInOrder()[2], &mirror);

    // Two ways out of the list are tried together: switching off the component alone, and
    // deactivating the object that carries it.
    hud.setEnabled(false);
    mirror.gameObject().setActive(false);
    world.runFrame(1.0 / 40.0);
    ASSERT_EQ(renderer.camerasInOrder().size(), 1u);
    EXPECT_EQ(renderer.camerasInOrder()[0], &main);

    hud.setEnabled(true);
    mirror.gameObject().setActive(true);
    // The camera goes with its object, so the reference to it is not used from here on. The two
    // cameras switched back on must return in depth order, 0.5 before 2.
    world.destroy(engine::ObjectHandle(&main.gameObject()));
    world.runFrame(1.0 / 40.0);
    ASSERT_EQ(renderer.camerasInOrder().size(), 2u);
    EXPECT_EQ(renderer.camerasInOrder()[0], &hud);
    EXPECT_EQ(renderer.lastFrame().cameras, 2);
}

TEST(NullRenderer, ListsComponentsEnabledBeforeItAttachedAndForgetsInactiveOnes) {
    engine::World world;
    auto& parent = world.createObject("Bike");
    auto& body = world.createObject("Body", &parent);
    // A mesh without a material is still listed and counted.
    body.addComponent<engine::MeshRenderer>(engine::shapes::box(), nullptr);
    world.createObject("Exhaust", &parent).addComponent<engine::ParticleSystem>();
    world.createObject("BrakeLight", &parent).addComponent<engine::Light>(engine::Light::Type::Point);
    // This camera has no parent, so it stays active when the bike is switched off. The frame's
    // mesh figure counts a mesh once for each camera drawing it, so a camera is needed for the 1
    // expected below.
    addCamera(world, "Main", 0.0f);

    engine::Renderer renderer(world, nullptr);
    // Read before any frame has run: the constructor itself must gather the components that
    // already exist, since their enabling happened before there was a renderer to hear of it.
    EXPECT_EQ(renderer.meshCount(), 1u);
    EXPECT_EQ(renderer.particleSystemCount(), 1u);
    world.runFrame(1.0 / 40.0);
    EXPECT_EQ(renderer.lastFrame().meshes, 1);

    parent.setActive(false);  // the whole bike goes: its children leave the lists
    // The lists change within the call to setActive, without waiting for a frame.
    EXPECT_EQ(renderer.meshCount(), 0u);
    EXPECT_EQ(renderer.particleSystemCount(), 0u);
    world.runFrame(1.0 / 40.0);
    // The camera still draws, so the zero comes from the mesh having left the list.
    EXPECT_EQ(renderer.lastFrame().meshes, 0);
    parent.setActive(true);
    EXPECT_EQ(renderer.meshCount(), 1u);
}

TEST(NullRenderer, DebugLinesLastOneFrame) {
    engine::World world;
    engine::Renderer renderer(world, nullptr);
    renderer.debugLines().add({0, 0, 0}, {1, 0, 0});
    // The colour is optional; the line before leaves it out.
    renderer.debugLines().add({0, 0, 0}, {0, 1, 0}, {1, 0, 0, 1});
    world.runFrame(1.0 / 40.0);
    // The figure is taken before the frame empties the list, so it still reads 2 while the list
    // itself is already empty. Lines wanted for longer must be added again every frame.
    EXPECT_EQ(renderer.lastFrame().debugLines, 2);
    EXPECT_TRUE(renderer.debugLines().lines().empty());
    world.runFrame(1.0 / 40.0);
    EXPECT_EQ(renderer.lastFrame().debugLines, 0);
}

TEST(NullRenderer, ScreenshotsFailWithAMessage) {
    engine::World world;
    engine::Renderer renderer(world, nullptr);
    // The flag starts as true, so the false checked below can only come from the callback. The
    // callback captures these locals by reference, so they must outlive the frame that calls it.
    bool called = false, written = true;
    std::string message;
    renderer.requestScreenshot("never.png", [&](bool ok, const std::string& said) {
        called = true;
        written = ok;
        message = said;
    });
    world.runFrame(1.0 / 40.0);
    EXPECT_TRUE(called);
    EXPECT_FALSE(written);
    EXPECT_NE(message.find("headless"), std::string::npos) << message;
}

TEST(NullRenderer, AFrameAskedForInMemoryComesAsNothingWithTheReason) {
    engine::World world;
    engine::Renderer renderer(world, nullptr);
    // A counter instead of a flag, so that a second call for the same request would be noticed.
    int calls = 0;
    std::string message;
    renderer.requestFrame([&](const engine::RgbaImage* frame, const std::string& said) {
        ++calls;
        EXPECT_EQ(frame, nullptr);
        message = said;
    });
    world.runFrame(1.0 / 40.0);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(message.find("headless"), std::string::npos) << message;
}

TEST(NullRenderer, AnotherWorldsViewFailsWithAMessage) {
    engine::World world;
    engine::Renderer renderer(world, nullptr);
    engine::World preview;
    auto& camera = addCamera(preview, "Preview", 0.0f);
    engine::RgbaImage picture;
    std::string message;
    // Unlike the two requests above, this call answers at once through its return value, with no
    // frame run. The picture must stay empty on failure, even though a size of 64 by 36 was asked
    // for.
    EXPECT_FALSE(renderer.drawWorldView(preview, camera, {64, 36}, picture, &message));
    EXPECT_NE(message.find("headless"), std::string::npos) << message;
    EXPECT_TRUE(picture.pixels.empty());
}

TEST(NullRenderer, RemovedWithTheWorldStillAlive) {
    engine::World world;
    auto renderer = std::make_unique<engine::Renderer>(world, nullptr);
    auto& camera = addCamera(world, "Main", 0.0f);
    // The renderer goes first here, so its destructor has to take it out of the world's systems.
    // Disabling the camera and running a frame afterwards would otherwise use a deleted object.
    renderer.reset();
    EXPECT_EQ(world.findSystem<engine::Renderer>(), nullptr);
    camera.setEnabled(false);  // must not reach the removed renderer
    world.runFrame(1.0 / 40.0);
}

TEST(NullRenderer, OutlivesItsWorld) {
    auto world = std::make_unique<engine::World>();
    // The opposite order of destruction: the world is reset by hand, and the renderer's destructor
    // runs at the end of the test, when the world is already gone.
    engine::Renderer renderer(*world, nullptr);
    addCamera(*world, "Main", 0.0f);
    world->runFrame(1.0 / 40.0);
    ASSERT_EQ(renderer.camerasInOrder().size(), 1u);
    world.reset();  // its objects leave the lists; the renderer must not reach the world again
    EXPECT_TRUE(renderer.camerasInOrder().empty());
    EXPECT_EQ(renderer.meshCount(), 0u);
}

}  // namespace
