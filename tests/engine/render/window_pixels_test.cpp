// The real-window test: opens an SDL window with a GL context (under Xvfb with Mesa's software
// renderer when run by CTest), draws a known scene and reads its pixels: the sky colour at the
// top, a red box in the middle, UI quads in the corners (a plain one and one through an
// alpha-only image), a clipped quad, and the same picture after a screenshot round trip, a
// window resize and at the lowest and highest quality levels.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/program_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/shapes.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace {

using engine::RgbaImage;

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult near(const RgbaImage& image, int x, int y, Rgb want, int tolerance = 12) {
    const std::uint8_t* p = image.at(x, y);
    if (std::abs(p[0] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance && std::abs(p[2] - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") of " << image.width << "x" << image.height
                                         << " is (" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2])
                                         << "), wanted (" << want.r << ", " << want.g << ", " << want.b << ")";
}

constexpr Rgb kZenith{26, 51, 204};    // the sky straight up: (0.1, 0.2, 0.8)
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kYellow{255, 255, 0};

class WindowPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::WindowSettings settings;
        settings.title = "gaspol render test";
        settings.resizable = true;
        window = new engine::Window(settings);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    void SetUp() override {
        window->resize(1280, 720);
        startRenderer();

        auto& eye = world.createObject("Camera");
        auto& camera = eye.addComponent<engine::Camera>();
        camera.fieldOfView = 60.0f;
        // An unlit red box 5 m straight ahead, 2 m wide: it fills the middle of the picture.
        auto& box = world.createObject("Box");
        box.transform().setPosition({0.0f, 0.0f, 5.0f});
        auto red = std::make_shared<engine::Material>(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
        red->lit = false;
        box.addComponent<engine::MeshRenderer>(engine::shapes::box(glm::vec3(2.0f)), red);

        // UI: a green square at the top left; yellow through an alpha image at the bottom
        // right (left half transparent, right half opaque); a blue quad clipped to nothing
        // but its left half.
        alphaImage.width = 2;
        alphaImage.height = 1;
        alphaImage.channels = 1;
        alphaImage.pixels = {0, 255};
        alphaImage.revision = 1;
        engine::UiQuad green;
        green.min = {10, 10};
        green.max = {110, 110};
        green.colour = {0, 1, 0, 1};
        engine::UiQuad yellow;
        yellow.min = {1180, 620};
        yellow.max = {1270, 710};
        yellow.colour = {1, 1, 0, 1};
        yellow.image = &alphaImage;
        engine::UiQuad clipped;
        clipped.min = {10, 600};
        clipped.max = {110, 700};
        clipped.colour = {0, 0, 1, 1};
        clipped.clipMin = {0, 0};
        clipped.clipMax = {60, 720};
        ui.quads = {green, yellow, clipped};
    }

    // A new renderer (its programs compiled or loaded again) drawing the fixture's world and UI.
    void startRenderer() {
        renderer.reset();
        renderer = std::make_unique<engine::Renderer>(world, window, engine::kDefaultQuality);
        engine::Environment& environment = renderer->environment();
        environment.skyZenith = {0.1f, 0.2f, 0.8f};
        // One colour above and below the horizon, so every background pixel reads the same.
        environment.skyHorizon = {0.1f, 0.2f, 0.8f};
        environment.ground = {0.1f, 0.2f, 0.8f};
        environment.fog = false;
        renderer->setUiDrawList(&ui);
    }

    void TearDown() override { renderer.reset(); }

    static engine::Window* window;
    engine::World world;
    std::unique_ptr<engine::Renderer> renderer;
    engine::UiImage alphaImage;
    engine::UiDrawList ui;
};
engine::Window* WindowPixels::window = nullptr;

RgbaImage frameThroughPng(engine::World& world, engine::Renderer& renderer, const std::string& path) {
    bool written = false;
    std::string message;
    renderer.requestScreenshot(path, [&](bool ok, const std::string& said) {
        written = ok;
        message = said;
    });
    world.runFrame(1.0 / 60.0);
    EXPECT_TRUE(written) << message;
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(engine::readPng(path, image, &error)) << error;
    std::filesystem::remove(path);
    return image;
}

void expectKnownScene(const RgbaImage& image, int width, int height) {
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    const float sx = static_cast<float>(width) / 1280.0f, sy = static_cast<float>(height) / 720.0f;
    auto px = [&](int x) { return static_cast<int>(static_cast<float>(x) * sx); };
    auto py = [&](int y) { return static_cast<int>(static_cast<float>(y) * sy); };
    EXPECT_TRUE(near(image, width / 2, 5, kZenith)) << "sky at the top";
    EXPECT_TRUE(near(image, width / 2, height / 2, kRed)) << "box in the middle";
    EXPECT_TRUE(near(image, px(200), height / 2, kZenith)) << "sky left of the box";
    EXPECT_TRUE(near(image, px(60), py(60), kGreen)) << "UI quad at the top left";
    EXPECT_TRUE(near(image, px(1250), py(665), kYellow)) << "opaque half of the alpha image";
    EXPECT_TRUE(near(image, px(1195), py(665), kZenith)) << "transparent half of the alpha image";
    EXPECT_TRUE(near(image, px(30), py(650), {0, 0, 255})) << "clipped quad, inside the clip";
    EXPECT_TRUE(near(image, px(90), py(650), kZenith)) << "clipped quad, outside the clip";
}

TEST_F(WindowPixels, KnownSceneThroughAScreenshotFile) {
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_test.png").string();
    const RgbaImage image = frameThroughPng(world, *renderer, path);
    expectKnownScene(image, 1280, 720);
    EXPECT_EQ(renderer->lastFrame().cameras, 1);
    EXPECT_EQ(renderer->lastFrame().meshes, 1);
    EXPECT_EQ(renderer->lastFrame().uiQuads, 3);
}

TEST_F(WindowPixels, AFrameHandedOverInMemoryIsTheFrameTheFileGets) {
    RgbaImage handed;
    int calls = 0;
    renderer->requestFrame([&](const RgbaImage* frame, const std::string& error) {
        ++calls;
        ASSERT_NE(frame, nullptr) << error;
        handed = *frame;
    });
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_frame.png").string();
    renderer->requestScreenshot(path);  // the same frame, through a file
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(calls, 1);
    RgbaImage filed;
    std::string error;
    ASSERT_TRUE(engine::readPng(path, filed, &error)) << error;
    std::filesystem::remove(path);
    expectKnownScene(handed, 1280, 720);
    EXPECT_EQ(handed.pixels, filed.pixels);
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(calls, 1) << "one request, one frame";
}
TEST_F(WindowPixels, DisabledCameraDrawsNothingAndTheLaterCameraDrawsOver) {
    auto& second = world.createObject("SecondCamera");
    second.transform().setPosition({0.0f, 0.0f, 20.0f});  // past the box: it sees only sky
    auto& secondCamera = second.addComponent<engine::Camera>();
    secondCamera.depth = 1.0f;
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_cameras.png").string();
    RgbaImage image = frameThroughPng(world, *renderer, path);
    EXPECT_TRUE(near(image, 640, 360, kZenith)) << "the higher-depth camera draws last, over the first";
    secondCamera.setEnabled(false);
    image = frameThroughPng(world, *renderer, path);
    EXPECT_TRUE(near(image, 640, 360, kRed)) << "a disabled camera does not draw";
}

TEST_F(WindowPixels, WithoutACameraTheUiDrawsOverBlackAtEveryLevel) {
    // A scene of only UI (the title) is cleared straight in the window, with no off-screen
    // target at any level; a camera enabled again brings the scene back.
    world.find("Camera")->getComponent<engine::Camera>()->setEnabled(false);
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_no_camera.png").string();
    for (int level : {0, 5}) {
        renderer->setQualityLevel(level);
        const RgbaImage image = frameThroughPng(world, *renderer, path);
        EXPECT_TRUE(near(image, 640, 360, {0, 0, 0})) << "quality " << level << ": nothing but the clear";
        EXPECT_TRUE(near(image, 60, 60, kGreen)) << "quality " << level << ": the UI over it";
        EXPECT_TRUE(near(image, 1250, 665, kYellow)) << "quality " << level;
        EXPECT_EQ(renderer->lastFrame().cameras, 0);
    }
    world.find("Camera")->getComponent<engine::Camera>()->setEnabled(true);
    expectKnownScene(frameThroughPng(world, *renderer, path), 1280, 720);
}

TEST_F(WindowPixels, AMinifiedImageReadsAsTheAverageOfItsPixels) {
    // A black and white checkerboard drawn at a tenth of its size reads mid-grey through its
    // smaller levels. Without them (or with a level of the wrong size, which leaves the
    // texture incomplete and black) the samples land on one square or the other.
    engine::UiImage board;
    board.width = board.height = 64;
    board.channels = 4;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t v = (x + y) % 2 == 0 ? 255 : 0;
            board.pixels.insert(board.pixels.end(), {v, v, v, 255});
        }
    }
    board.revision = 1;
    engine::UiQuad quad;
    quad.min = {600, 300};
    quad.max = {606, 306};
    quad.colour = {1, 1, 1, 1};
    quad.image = &board;
    ui.quads = {quad};
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_minified.png").string();
    const RgbaImage image = frameThroughPng(world, *renderer, path);
    for (int y = 300; y < 306; ++y) {
        for (int x = 600; x < 606; ++x) EXPECT_TRUE(near(image, x, y, {128, 128, 128}));
    }
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::filesystem::file_size(path)));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// A program linked from these sources, its binary retrievable for the cache.
GLuint linkForCache(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] : {std::pair{GL_VERTEX_SHADER, &vertexSource}, {GL_FRAGMENT_SHADER, &fragmentSource}}) {
        const GLuint shader = glCreateShader(type);
        const char* text = source->c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    return program;
}

GLint linked(GLuint program) {
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status;
}

TEST_F(WindowPixels, TheProgramCacheGivesBackWhatItKeptAndNothingForABadEntry) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gaspol_program_cache_test" / "programs";
    std::filesystem::remove_all(folder.parent_path());
    const engine::ProgramCache cache(folder.string(), "test driver");
    if (!cache.enabled()) GTEST_SKIP() << "the driver offers no program binary format (Mesa's own cache is off)";
    const std::string vertex = "#version 330 core\nlayout(location = 0) in vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
    const std::string fragment = "#version 330 core\nuniform vec4 uColour;\nout vec4 colour;\nvoid main() { colour = uColour; }\n";
    if (window->openGles()) GTEST_SKIP() << "the sources here are GLSL 3.30";
    const GLuint compiled = linkForCache(vertex, fragment);
    ASSERT_EQ(linked(compiled), GL_TRUE);
    EXPECT_EQ(cache.load(vertex, fragment), 0u) << "nothing kept yet";
    cache.store(vertex, fragment, compiled);
    const std::string path = cache.entryPath(vertex, fragment);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);

    const GLuint loaded = cache.load(vertex, fragment);
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(linked(loaded), GL_TRUE);
    EXPECT_EQ(glGetUniformLocation(loaded, "uColour"), glGetUniformLocation(compiled, "uColour"));
    glDeleteProgram(loaded);
    EXPECT_EQ(engine::ProgramCache(folder.string(), "another driver").load(vertex, fragment), 0u)
        << "stale: another driver's entry is another file";
    EXPECT_EQ(cache.load(vertex, fragment + " "), 0u) << "stale: other sources";

    auto overwrite = [&](const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const std::vector<std::uint8_t> file = fileBytes(path);
    std::vector<std::uint8_t> damaged = file;
    damaged.back() ^= 0x01;
    overwrite(damaged);
    EXPECT_EQ(cache.load(vertex, fragment), 0u) << "a damaged file";
    // Whole and matching, but bytes the driver refuses: glProgramBinary fails, nothing leaks out.
    engine::ProgramBinary refused;
    refused.format = engine::decodeProgramEntry(file, "test driver", engine::programSourcesHash(vertex, fragment))->format;
    refused.bytes.assign(200, 0x5a);
    overwrite(engine::encodeProgramEntry("test driver", engine::programSourcesHash(vertex, fragment), refused));
    EXPECT_EQ(cache.load(vertex, fragment), 0u) << "a binary the driver refuses";
    glDeleteProgram(compiled);
    std::filesystem::remove_all(folder.parent_path());
}

TEST_F(WindowPixels, TheRendererDrawsTheSameFromCachedProgramsAndAfterTheyAreDamaged) {
    // The renderer's own programs: compiled and kept, then loaded, then compiled again once
    // every entry is damaged. Each time the picture is the known one.
    const std::filesystem::path cacheHome = std::filesystem::temp_directory_path() / "gaspol_renderer_cache_test";
    std::filesystem::remove_all(cacheHome);
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string kept = saved ? saved : "";
    ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_cached.png").string();
    const std::filesystem::path folder = engine::defaultProgramCacheFolder();
    // Each entry's inode: an entry written again is a new file renamed over the old one.
    auto entries = [&] {
        std::map<std::string, ino_t> found;
        if (!std::filesystem::exists(folder)) return found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            struct stat about {};
            if (::stat(entry.path().c_str(), &about) == 0) found[entry.path().filename().string()] = about.st_ino;
        }
        return found;
    };
    std::map<std::string, ino_t> before;
    for (const char* round : {"compiled and kept", "loaded from the cache", "damaged, compiled again"}) {
        SCOPED_TRACE(round);
        const std::string name = round;
        if (name == "damaged, compiled again") {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                std::filesystem::resize_file(entry.path(), std::filesystem::file_size(entry.path()) / 2);
            }
        }
        startRenderer();
        expectKnownScene(frameThroughPng(world, *renderer, path), 1280, 720);
        const std::map<std::string, ino_t> after = entries();
        const bool cacheOn = engine::ProgramCache(folder.string(), "").enabled();
        if (!cacheOn) continue;  // no binary format: every round compiles, as it should
        if (name == "compiled and kept") {
            EXPECT_FALSE(after.empty()) << "the renderer kept its programs";
        }
        if (name == "loaded from the cache") {
            EXPECT_EQ(after, before) << "an entry was compiled and written again";
        }
        if (name == "damaged, compiled again") {
            EXPECT_EQ(after.size(), before.size());
            for (const auto& [file, inode] : after) {
                EXPECT_NE(inode, before[file]) << file << " was not written again";
                EXPECT_GT(std::filesystem::file_size(folder / file), 64u) << file;
            }
        }
        before = after;
    }
    saved ? ::setenv("XDG_CACHE_HOME", kept.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    std::filesystem::remove_all(cacheHome);
}

TEST_F(WindowPixels, ResizedWindowKeepsTheSceneInPlace) {
    window->resize(640, 360);
    world.runFrame(1.0 / 60.0);
    const glm::ivec2 drawable = window->drawableSize();
    ASSERT_EQ(drawable, glm::ivec2(640, 360));
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_resized.png").string();
    const RgbaImage image = frameThroughPng(world, *renderer, path);
    EXPECT_TRUE(near(image, 320, 5, kZenith));
    EXPECT_TRUE(near(image, 320, 180, kRed));
    // The UI is laid out in window units and keeps its place (top-left square at 10..110).
    EXPECT_TRUE(near(image, 60, 60, kGreen));
}

TEST_F(WindowPixels, MeshesOutsideTheViewAreSkipped) {
    auto plain = std::make_shared<engine::Material>(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    plain->lit = false;
    // Behind the eye, and far off to the side: neither is drawn. One straddling the left
    // edge of the view is.
    for (const glm::vec3 at : {glm::vec3(0, 0, -5), glm::vec3(60, 0, 5), glm::vec3(-4.2f, 0, 5)}) {
        auto& prop = world.createObject("Prop");
        prop.transform().setPosition(at);
        prop.addComponent<engine::MeshRenderer>(engine::shapes::box(glm::vec3(1.0f)), plain);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_culling.png").string();
    const RgbaImage image = frameThroughPng(world, *renderer, path);
    EXPECT_EQ(renderer->meshCount(), 4u);
    EXPECT_EQ(renderer->lastFrame().meshes, 2) << "the red box and the one at the edge";
    EXPECT_TRUE(near(image, 640, 360, kRed));
    EXPECT_TRUE(near(image, 2, 360, kGreen)) << "the box at the left edge is drawn";
}

TEST_F(WindowPixels, DebugLinesDrawForOneFrame) {
    // A yellow line across the view 2.5 m up at 5 m: 60° field of view puts it about 48
    // pixels below the top edge (2.5 / (5 · tan 30°) = 0.866 of the half height).
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_lines.png").string();
    renderer->debugLines().add({-10, 2.5f, 5}, {10, 2.5f, 5}, {1, 1, 0, 1});
    RgbaImage image = frameThroughPng(world, *renderer, path);
    auto lineAt = [&](const RgbaImage& picture) {
        for (int y = 46; y <= 50; ++y) {
            if (near(picture, 640, y, kYellow)) return true;
        }
        return false;
    };
    EXPECT_TRUE(lineAt(image));
    image = frameThroughPng(world, *renderer, path);
    EXPECT_FALSE(lineAt(image)) << "the line lasted beyond its frame";
}

TEST_F(WindowPixels, FogFadesSurfacesTowardsTheFogColour) {
    engine::Environment& environment = renderer->environment();
    environment.fog = true;
    environment.fogColour = {1.0f, 1.0f, 1.0f};
    environment.fogDensity = 0.2f;
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_fog.png").string();
    const RgbaImage image = frameThroughPng(world, *renderer, path);
    // The box's face is 4 m away: 1 - exp(-(0.2 · 4)²) = 0.47 of the way from red to white.
    const std::uint8_t* fogged = image.at(640, 360);
    EXPECT_GE(fogged[0], 245);
    EXPECT_NEAR(fogged[1], 0.473 * 255, 12);
    EXPECT_NEAR(fogged[2], 0.473 * 255, 12);
}

TEST_F(WindowPixels, EachKindOfSurfaceGetsItsOwnShadingInOneFrame) {
    // Four boxes in a row, each a different mix of texture, sunlight and a point light, drawn
    // in one frame: a part left out of one surface's program must not show on it, and one
    // surface's uniforms must not leak into another's.
    world.find("Box")->setActive(false);
    engine::Environment& environment = renderer->environment();
    environment.ambient = {0.2f, 0.2f, 0.2f};
    auto& sun = world.createObject("Sun").addComponent<engine::Light>(engine::Light::Type::Directional);
    sun.colour = {0.5f, 0.5f, 0.5f};  // travelling along +z, straight onto the boxes' faces
    auto& lamp = world.createObject("Lamp");
    lamp.transform().setPosition({3.0f, 0.0f, 4.0f});  // half a metre before the right box
    auto& point = lamp.addComponent<engine::Light>(engine::Light::Type::Point);
    point.colour = {0.0f, 1.0f, 0.0f};
    point.range = 1.2f;  // reaches the right box only

    auto white = [] { return std::make_shared<engine::Material>(glm::vec4(1.0f)); };
    auto textured = white();
    textured->lit = false;
    textured->texture = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>{0, 0, 255, 255});
    auto plain = white();
    plain->lit = false;
    struct Case {
        float x;
        engine::MaterialPtr material;
        Rgb want;
        const char* why;
    };
    const Case cases[] = {
        {-3.0f, plain, {255, 255, 255}, "unlit, untextured: the colour as it is"},
        {-1.0f, textured, {0, 0, 255}, "unlit, textured: the texture's blue"},
        {1.0f, white(), {178, 178, 178}, "lit by the sun: ambient 0.2 and the sun's 0.5; no green from the lamp"},
    };
    for (const Case& c : cases) {
        auto& box = world.createObject("Kind");
        box.transform().setPosition({c.x, 0.0f, 5.0f});
        box.addComponent<engine::MeshRenderer>(engine::shapes::box(glm::vec3(1.0f)), c.material);
    }
    auto& lit = world.createObject("PointLit");
    lit.transform().setPosition({3.0f, 0.0f, 5.0f});
    lit.addComponent<engine::MeshRenderer>(engine::shapes::box(glm::vec3(1.0f)), white());

    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_kinds.png").string();
    const RgbaImage image = frameThroughPng(world, *renderer, path);
    // A face centre at x, 4.5 m ahead, through a 60° field at 16:9.
    auto column = [](float x) { return 640 + static_cast<int>(x / (4.5f * std::tan(glm::radians(30.0f)) * (16.0f / 9.0f)) * 640.0f); };
    for (const Case& c : cases) EXPECT_TRUE(near(image, column(c.x), 360, c.want)) << c.why;
    const std::uint8_t* greenLit = image.at(column(3.0f), 360);
    EXPECT_NEAR(greenLit[0], 178, 12) << "the lamp adds no red";
    EXPECT_GE(greenLit[1], 240) << "the lamp's green on top of the sun";
}

TEST_F(WindowPixels, AnotherWorldsViewIsDrawnIntoAPictureOfItsOwn) {
    // A preview world: a green box ahead of its own camera, which need not be enabled. The
    // main world's red box must not show in it, and the main frame must not change.
    engine::World* main = engine::World::current();
    RgbaImage picture;
    {
        engine::World preview;
        auto& eye = preview.createObject("PreviewCamera");
        eye.transform().setPosition({0.0f, 0.0f, -30.0f});
        auto& camera = eye.addComponent<engine::Camera>();
        camera.setEnabled(false);
        auto green = std::make_shared<engine::Material>(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
        green->lit = false;
        auto& box = preview.createObject("GreenBox");
        box.transform().setPosition({2.0f, 0.0f, -25.0f});  // right of the middle
        box.addComponent<engine::MeshRenderer>(engine::shapes::box(glm::vec3(2.0f)), green);
        auto& hidden = preview.createObject("HiddenBox");
        hidden.transform().setPosition({-2.0f, 0.0f, -25.0f});
        hidden.addComponent<engine::MeshRenderer>(engine::shapes::box(glm::vec3(2.0f)), green);
        hidden.setActive(false);
        std::string error;
        ASSERT_TRUE(renderer->drawWorldView(preview, camera, {320, 180}, picture, &error)) << error;
        main->makeCurrent();
    }
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 180);
    // 2 m right at 5 m with a 60° field: a third of the half width right of the middle.
    EXPECT_TRUE(near(picture, 215, 90, kGreen)) << "the preview's box, rows from the top";
    EXPECT_TRUE(near(picture, 160, 5, kZenith)) << "the renderer's sky";
    EXPECT_TRUE(near(picture, 105, 90, kZenith)) << "an inactive object is not drawn";
    EXPECT_TRUE(near(picture, 160, 170, kZenith)) << "nothing of the main world";
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_after_preview.png").string();
    expectKnownScene(frameThroughPng(world, *renderer, path), 1280, 720);
}

class QualityPixels : public WindowPixels, public ::testing::WithParamInterface<int> {};

TEST_P(QualityPixels, EveryLevelDrawsTheSamePicture) {
    renderer->setQualityLevel(GetParam());
    const std::string path = (std::filesystem::temp_directory_path() / "gaspol_render_quality.png").string();
    const RgbaImage image = frameThroughPng(world, *renderer, path);
    expectKnownScene(image, 1280, 720);
}
INSTANTIATE_TEST_SUITE_P(Levels, QualityPixels, ::testing::Values(0, 5));

}  // namespace
