// The `screenshot` command against a real renderer in a window (under Xvfb with Mesa's
// software renderer when run by CTest): the picture is of the frame the commands before it
// made, never of what a later command does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/automation/renderer_screenshots.h"
#include "app/automation/run_script.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/image_file.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/file_test_support.h"

namespace {

// A window-filling red Panel and a blue Toggle button that turns the Panel green.
class ScreenshotWindow : public ::testing::Test {
protected:
    // Builds the scene once per test. The input system is added before the UI that reads its
    // input, and the renderer is given the UI's draw list so that the canvas appears in the
    // picture. Pure red, green and blue make the expected pixels exact.
    ScreenshotWindow() : ui(world, &inputSystem.input()) {
        window.attach(world);
        world.addSystem(&inputSystem);
        world.addSystem(&ui);
        ui.setWindowSize(glm::vec2(window.size()));
        renderer = std::make_unique<engine::Renderer>(world, &window);
        renderer->addUiDrawList(&ui.drawList());

        engine::GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& panel = world.createObject("Panel", &canvas);
        panel.addComponent<engine::RectTransform>().stretchToParent();
        auto& panelImage = panel.addComponent<engine::Image>();
        panelImage.colour = {1, 0, 0, 1};
        engine::GameObject& toggle = world.createObject("Toggle", &canvas);
        toggle.addComponent<engine::RectTransform>().anchorAt({0, 0}, {100, 100}, {200, 60});
        toggle.addComponent<engine::Image>().colour = {0, 0, 1, 1};
        // The handler keeps a reference to the panel's image, so that component must stay in place
        // as long as the button can be clicked.
        toggle.addComponent<engine::Button>().onClick.add([&panelImage] { panelImage.colour = {0, 1, 0, 1}; });
    }
    ~ScreenshotWindow() override {
        // The renderer refers to the world and to the UI's draw list, so it goes first. The world
        // is declared before both systems and outlives them; removing them here keeps it from
        // holding pointers to destroyed objects.
        renderer.reset();
        world.removeSystem(&ui);
        world.removeSystem(&inputSystem);
    }

    int run(const std::string& source) {
        const std::string path = folder.file("shots.gsc");
        // The temporary stream closes at the end of this statement, so the script is completely
        // written before `runScript` opens it.
        std::ofstream(path) << source;
        app::ScriptOptions options;
        options.hooks = app::rendererScreenshots(renderer.get());
        // Every frame advances the world by a fixed sixtieth of a second, however long rendering
        // really takes.
        options.runFrame = [this] { world.runFrame(1.0 / 60.0); };
        options.report = &report;
        return app::runScript(world, path, options);
    }

    // The colour in the middle of the panel, below the button, of a written PNG, as "r g b".
    std::string panelColour(const std::string& name) {
        engine::RgbaImage image;
        std::string error;
        // The error is returned in place of a colour, so a missing or broken picture shows its
        // reason in the failed comparison.
        if (!engine::readPng(folder.file(name), image, &error)) return "unreadable: " + error;
        // In an 800 by 600 picture this is the pixel at 400, 450.
        const std::uint8_t* p = image.at(image.width / 2, image.height * 3 / 4);
        return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
    }

    engine::Window window;
    engine::World world;
    engine::InputSystem inputSystem;
    engine::UiSystem ui;
    std::unique_ptr<engine::Renderer> renderer;
    engine::test::TempFolder folder;
    std::ostringstream report;
};

// Both shots and the click run in one script. A capture put off until after the click would make
// the first picture green, and one taken too early would leave the second red.
TEST_F(ScreenshotWindow, AShotShowsTheFrameBeforeTheClickThatFollowsIt) {
    const std::string before = folder.file("before.png");
    const std::string after = folder.file("after.png");
    ASSERT_EQ(run("screenshot " + before + "\nclick Toggle\nscreenshot " + after + "\n"), 0) << report.str();
    EXPECT_EQ(panelColour("before.png"), "255 0 0") << "the click after the screenshot shows in it";
    EXPECT_EQ(panelColour("after.png"), "0 255 0") << "the click before the screenshot is missing";
}

TEST_F(ScreenshotWindow, AShotThatCannotBeWrittenFailsItsLine) {
    const std::string nowhere = folder.file("no-such-folder/shot.png");
    // A failed command gives exit code 2, where a script that passes gives 0.
    EXPECT_EQ(run("screenshot " + nowhere + "\nclick Toggle\n"), 2);
    EXPECT_NE(report.str().find(":1: screenshot " + nowhere + "\n  the screenshot " + nowhere + " could not be written"),
              std::string::npos)
        << report.str();
}

}  // namespace
