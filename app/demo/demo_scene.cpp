// The demo scene's layout. Distances in metres; the road runs from z = -20 to about z = 260,
// bending gently to the right; the bike rides it and the camera follows from behind.
#include "app/demo/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"

namespace app::demo {

namespace {

using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshPtr;
namespace shapes = engine::shapes;

// Builds a night street out of simple shapes and keeps it moving. buildDemoScene lays road,
// pavement, lamps and buildings along one curve, adds props, camera and bike, and hands the HUD's
// quad list to the renderer. After that two components do the work of each frame: DemoRide carries
// the bike along the same curve with the camera behind it, and DemoHud refills the quad list.
// DemoRide finds the bike's parts by the names buildBike gave them, so those names must agree. The
// random generators here have fixed seeds, so the layout repeats from run to run.
constexpr float kRoadWidth = 10.0f;
constexpr float kRideSpeed = 9.0f;      // metres a second
// At 9 metres a second a lap takes about 17.8 seconds. The camera looks 10 m further ahead, so the
// curve has to be at least 170 m long or its target stops at the road's end.
constexpr float kRideLength = 160.0f;   // the bike loops back after this far
// Close to a quarter of kRoadWidth (2.5 m), so a change of the road's width calls for a change
// here too.
constexpr float kLaneOffset = 2.4f;     // the left lane's middle, left of the centre line

// Makes a new material on each call; parts that should share one must be passed the same pointer.
MaterialPtr material(const glm::vec3& colour, const glm::vec3& emission = glm::vec3(0.0f)) {
    auto made = std::make_shared<engine::Material>(glm::vec4(colour, 1.0f));
    made->emission = emission;
    return made;
}

// Unlit, so the colour shows at full strength in the dark. It casts no light on its surroundings,
// which is why lamps also get a separate Light object.
MaterialPtr glowing(const glm::vec3& colour) {
    auto made = std::make_shared<engine::Material>(glm::vec4(colour, 1.0f));
    made->lit = false;
    return made;
}

// Places an object in its parent's space, or in the world when the parent is null. A null mesh
// makes a bare pivot or group without a renderer, and the material is then ignored.
GameObject& part(engine::World& world, const char* name, GameObject* parent, const MeshPtr& mesh,
                 const MaterialPtr& look, const glm::vec3& localPosition, const glm::vec3& localEuler = glm::vec3(0.0f),
                 const glm::vec3& localScale = glm::vec3(1.0f)) {
    GameObject& object = world.createObject(name, parent);
    object.transform().setLocalPosition(localPosition);
    object.transform().setLocalEulerAngles(localEuler);
    object.transform().setLocalScale(localScale);
    if (mesh) object.addComponent<engine::MeshRenderer>(mesh, look);
    return object;
}

// Asphalt: grain, a dashed white centre line and solid edge lines. u across, v along.
engine::TexturePtr asphaltTexture() {
    constexpr int kWidth = 128, kHeight = 256;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
    engine::Random grain(5);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Adding half a pixel samples pixel centres, which keeps the painted lines symmetric
            // about the middle.
            const float u = (static_cast<float>(x) + 0.5f) / kWidth, v = (static_cast<float>(y) + 0.5f) / kHeight;
            // Grey runs from 0.16 to 0.22. The grain is drawn for painted pixels too, so moving a
            // line leaves the rest of the pattern unchanged.
            float shade = 0.16f + grain.value01() * 0.06f;
            glm::vec3 colour(shade, shade, shade * 1.05f);
            // The centre line is 4 pixels wide (x 62 to 65). Paint covers the first 45 percent of
            // the texture's length and the rest is the gap, so repeating the texture makes the
            // dashes.
            if (std::abs(u - 0.5f) < 0.012f && v < 0.45f) colour = glm::vec3(0.85f);
            // Each edge line comes out 2 pixels wide, at x 4 and 5 and at x 122 and 123.
            if (std::abs(u - 0.04f) < 0.01f || std::abs(u - 0.96f) < 0.01f) colour = glm::vec3(0.85f, 0.75f, 0.35f);
            std::uint8_t* p = pixels.data() + static_cast<std::size_t>((y * kWidth + x) * 4);
            // The cast cuts off the fraction, so 0.85 becomes 216. Colours must stay within 0 to
            // 1, as a byte holds no more than 255.
            p[0] = static_cast<std::uint8_t>(colour.r * 255.0f);
            p[1] = static_cast<std::uint8_t>(colour.g * 255.0f);
            p[2] = static_cast<std::uint8_t>(colour.b * 255.0f);
            p[3] = 255;
        }
    }
    return std::make_shared<engine::Texture>(kWidth, kHeight, std::move(pixels));
}

// A building front at night: a dark wall with a grid of windows, some lit warm, some blue (TV).
engine::TexturePtr windowsTexture(std::uint64_t seed) {
    constexpr int kWidth = 64, kHeight = 128, kCell = 8;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
    engine::Random lights(seed);
    // One colour for each window: 8 columns by 16 rows, 128 in all, chosen before any pixel is
    // painted so that a window has a single colour.
    std::vector<glm::vec3> cells(static_cast<std::size_t>((kWidth / kCell) * (kHeight / kCell)));
    for (glm::vec3& cell : cells) {
        // A single draw decides the window: below 0.22 warm, from there to 0.28 blue, and dark for
        // the remaining 72 percent.
        const float draw = lights.value01();
        cell = draw < 0.22f ? glm::vec3(0.85f, 0.62f, 0.32f) : draw < 0.28f ? glm::vec3(0.35f, 0.45f, 0.8f)
                                                                              : glm::vec3(0.04f, 0.045f, 0.07f);
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // In each 8 by 8 cell the window takes columns 2 to 5 and rows 2 to 6; the rest is
            // wall.
            const bool inWindow = x % kCell >= 2 && x % kCell <= 5 && y % kCell >= 2 && y % kCell <= 6;
            // Pixel (19, 10) lies in column 2 of row 1, so it takes cell 1 * 8 + 2 = 10.
            const glm::vec3 colour = inWindow ? cells[static_cast<std::size_t>((y / kCell) * (kWidth / kCell) + x / kCell)]
                                              : glm::vec3(0.09f, 0.08f, 0.10f);
            std::uint8_t* p = pixels.data() + static_cast<std::size_t>((y * kWidth + x) * 4);
            p[0] = static_cast<std::uint8_t>(colour.r * 255.0f);
            p[1] = static_cast<std::uint8_t>(colour.g * 255.0f);
            p[2] = static_cast<std::uint8_t>(colour.b * 255.0f);
            p[3] = 255;
        }
    }
    auto texture = std::make_shared<engine::Texture>(kWidth, kHeight, std::move(pixels));
    // Windows are only 4 by 5 pixels, and smoothing would blur them into the wall.
    texture->smooth = false;
    return texture;
}

// One set of meshes shared by all parts. They are about one unit in size, so the scale given to
// part() reads as metres: a wheel scaled by 0.64 is 0.64 m across.
struct Kit {
    MeshPtr box = shapes::box();
    MeshPtr wedge = shapes::wedge();
    MeshPtr cylinder = shapes::cylinder(0.5f, 1.0f, 20);
    MeshPtr wheel = shapes::cylinder(0.5f, 1.0f, 28);
    MeshPtr sphere = shapes::sphere(0.5f, 20, 12);
    MeshPtr capsule = shapes::capsule(0.5f, 2.0f, 16, 8);
};

// The motorcycle and its rider, facing +z, origin on the ground between the wheels.
GameObject& buildBike(engine::World& world, const Kit& kit, DemoScene& scene) {
    GameObject& bike = world.createObject("Bike");
    const auto paint = material({0.85f, 0.12f, 0.10f});
    const auto black = material({0.04f, 0.04f, 0.05f});
    const auto chrome = material({0.7f, 0.7f, 0.75f});
    const auto jacket = material({0.12f, 0.22f, 0.55f});
    const auto helmet = material({0.95f, 0.85f, 0.15f});
    for (float z : {-0.65f, 0.65f}) {
        // An empty pivot at the axle, for DemoRide to turn. Its height of 0.32 is the tyre's
        // radius, so the wheel just touches the ground.
        GameObject& spin = part(world, z < 0 ? "RearWheel" : "FrontWheel", &bike, nullptr, nullptr, {0, 0.32f, z});
        // The quarter turn about z lays the cylinder on its side. It sits on the child, so the
        // pivot's own x axis remains the axle.
        part(world, "Tyre", &spin, kit.wheel, black, {0, 0, 0}, {0, 0, 90}, {0.64f, 0.12f, 0.64f});
        // A centimetre wider than the tyre, so the rim stands out 5 mm on each side instead of
        // being hidden inside it.
        part(world, "Rim", &spin, kit.wheel, chrome, {0, 0, 0}, {0, 0, 90}, {0.4f, 0.13f, 0.4f});
    }
    part(world, "Frame", &bike, kit.box, black, {0, 0.5f, 0}, {-8, 0, 0}, {0.18f, 0.16f, 1.2f});
    part(world, "Tank", &bike, kit.capsule, paint, {0, 0.78f, 0.25f}, {90, 0, 0}, {0.34f, 0.25f, 0.3f});
    part(world, "Seat", &bike, kit.box, black, {0, 0.8f, -0.3f}, {0, 0, 0}, {0.28f, 0.1f, 0.6f});
    part(world, "Tail", &bike, kit.wedge, paint, {0, 0.82f, -0.72f}, {0, 180, 0}, {0.26f, 0.14f, 0.3f});
    part(world, "Fork", &bike, kit.cylinder, chrome, {0, 0.62f, 0.58f}, {-25, 0, 0}, {0.06f, 0.6f, 0.06f});
    part(world, "Handlebar", &bike, kit.cylinder, chrome, {0, 0.98f, 0.48f}, {0, 0, 90}, {0.04f, 0.7f, 0.04f});
    part(world, "Exhaust", &bike, kit.cylinder, chrome, {0.16f, 0.36f, -0.5f}, {80, 0, 0}, {0.08f, 0.5f, 0.08f});
    part(world, "Headlamp", &bike, kit.sphere, glowing({1.0f, 0.95f, 0.8f}), {0, 0.9f, 0.66f}, {}, {0.16f, 0.16f, 0.1f});
    part(world, "TailLamp", &bike, kit.box, glowing({1.0f, 0.05f, 0.05f}), {0, 0.86f, -0.88f}, {}, {0.16f, 0.06f, 0.04f});

    // The rider: body and arms (capsules), head (helmet sphere), legs along the bike.
    GameObject& rider = part(world, "Rider", &bike, nullptr, nullptr, {0, 0, 0});
    part(world, "Torso", &rider, kit.capsule, jacket, {0, 1.15f, -0.1f}, {35, 0, 0}, {0.34f, 0.3f, 0.26f});
    part(world, "Head", &rider, kit.sphere, helmet, {0, 1.5f, 0.12f}, {}, {0.3f, 0.3f, 0.32f});
    // A smaller sphere pushed forward: its front reaches z 0.31 and the helmet's only 0.28, so
    // just the face strip shows.
    part(world, "Visor", &rider, kit.sphere, black, {0, 1.5f, 0.2f}, {}, {0.24f, 0.12f, 0.22f});
    for (float x : {-0.17f, 0.17f}) {
        part(world, "Arm", &rider, kit.capsule, jacket, {x * 1.3f, 1.12f, 0.28f}, {60, 0, 0}, {0.1f, 0.22f, 0.1f});
        part(world, "Leg", &rider, kit.capsule, black, {x * 1.2f, 0.7f, -0.05f}, {70, 0, 0}, {0.13f, 0.3f, 0.13f});
    }

    GameObject& brake = part(world, "BrakeLight", &bike, nullptr, nullptr, {0, 0.86f, -0.95f});
    auto& brakeLight = brake.addComponent<engine::Light>(engine::Light::Type::Point);
    brakeLight.colour = {1.0f, 0.08f, 0.05f};
    // Holds only until the first update, when DemoRide begins to set the intensity each frame.
    brakeLight.intensity = 2.0f;
    brakeLight.range = 5.0f;
    brakeLight.glowSize = 0.9f;
    GameObject& head = part(world, "HeadLight", &bike, nullptr, nullptr, {0, 0.9f, 1.3f});
    auto& headLight = head.addComponent<engine::Light>(engine::Light::Type::Point);
    headLight.colour = {1.0f, 0.95f, 0.8f};
    headLight.intensity = 2.0f;
    headLight.range = 12.0f;
    headLight.glowSize = 0.7f;

    // Exhaust smoke: leaves the pipe backwards (the object turned to face -z), rises, fades.
    GameObject& pipe = part(world, "ExhaustSmoke", &bike, nullptr, nullptr, {0.16f, 0.36f, -0.78f}, {-10, 180, 0});
    engine::ParticleSettings smoke;
    smoke.emissionRate = 60.0f;
    smoke.lifetime = 1.6f;
    smoke.lifetimeSpread = 0.4f;
    smoke.startSpeed = 1.5f;
    smoke.speedSpread = 0.5f;
    smoke.coneAngle = 20.0f;
    smoke.startSize = 0.3f;
    smoke.endSize = 1.8f;
    smoke.startColour = {0.7f, 0.7f, 0.75f, 0.4f};
    // Alpha ends at zero, so a puff fades out and does not vanish at a visible size.
    smoke.endColour = {0.4f, 0.4f, 0.45f, 0.0f};
    smoke.acceleration = {0.0f, 0.5f, 0.0f};
    // At 60 puffs a second living about 1.6 seconds, some 96 exist at once, well under this cap.
    smoke.maxParticles = 200;
    pipe.addComponent<engine::ParticleSystem>(smoke);

    // Stored for code that gets only the DemoScene, such as buildDemoWidgets and the option hooks.
    scene.bike = bike;
    scene.brakeLight = brake;
    scene.exhaust = pipe;
    return bike;
}

// A parked car, facing +z.
void buildCar(engine::World& world, const Kit& kit, const glm::vec3& at, float yaw, const glm::vec3& colour) {
    GameObject& car = part(world, "Car", nullptr, nullptr, nullptr, at, {0, yaw, 0});
    const auto body = material(colour);
    const auto glass = material({0.05f, 0.07f, 0.1f});
    const auto tyre = material({0.03f, 0.03f, 0.03f});
    part(world, "Body", &car, kit.box, body, {0, 0.6f, 0}, {}, {1.8f, 0.6f, 4.2f});
    part(world, "Cabin", &car, kit.box, glass, {0, 1.15f, -0.3f}, {}, {1.6f, 0.55f, 2.2f});
    part(world, "Bonnet", &car, kit.wedge, body, {0, 0.98f, 1.1f}, {0, 180, 0}, {1.6f, 0.2f, 0.6f});
    for (float x : {-0.85f, 0.85f}) {
        for (float z : {-1.35f, 1.35f}) part(world, "Wheel", &car, kit.wheel, tyre, {x, 0.34f, z}, {0, 0, 90}, {0.68f, 0.22f, 0.68f});
        // The lamp's centre is 1 cm behind the body's rear face at z -2.1, so it shows through.
        // The factor brings it in to 0.72 m from the middle, within the body's 0.9.
        part(world, "TailLight", &car, kit.box, glowing({0.9f, 0.05f, 0.05f}), {x * 0.85f, 0.72f, -2.11f}, {}, {0.3f, 0.12f, 0.04f});
    }
}

// A street lamp: pole, arm over the road, a glowing head and its light.
void buildLamp(engine::World& world, const Kit& kit, const glm::vec3& at, float side) {
    GameObject& lamp = part(world, "StreetLamp", nullptr, nullptr, nullptr, at);
    const auto steel = material({0.25f, 0.26f, 0.28f});
    part(world, "Pole", &lamp, kit.cylinder, steel, {0, 3.5f, 0}, {}, {0.16f, 7.0f, 0.16f});
    // side is 1 for a lamp on the right and -1 on the left, and the minus turns the arm back over
    // the road. For side 1 it spans x 0 to -2, with the head near its end.
    part(world, "Arm", &lamp, kit.box, steel, {-side * 1.0f, 6.95f, 0}, {}, {2.0f, 0.12f, 0.12f});
    part(world, "Head", &lamp, kit.box, glowing({1.0f, 0.8f, 0.45f}), {-side * 1.9f, 6.85f, 0}, {}, {0.6f, 0.12f, 0.3f});
    // Hangs below the head's box, whose underside is at 6.79 m, so the light source is not inside
    // it.
    GameObject& bulb = part(world, "Bulb", &lamp, nullptr, nullptr, {-side * 1.9f, 6.6f, 0});
    auto& light = bulb.addComponent<engine::Light>(engine::Light::Type::Point);
    light.colour = {1.0f, 0.72f, 0.38f};
    light.intensity = 2.2f;
    light.range = 18.0f;
    light.glowSize = 2.4f;
}

// Moves the bike along the road centre line, turns its wheels, blinks the brake light when it
// slows for the loop, and keeps the camera behind it.
class DemoRide : public engine::Component {
public:
    // The path's points must be in riding order, since distances are measured from the first one.
    // The vector is taken by value, so the ride keeps its own copy.
    DemoRide(std::vector<glm::vec3> path, engine::ObjectHandle cameraObject)
        : path_(std::move(path)), camera_(cameraObject) {}

    void onUpdate() override {
        travelled_ += kRideSpeed * world().time().deltaTime;
        // Subtracting keeps the overshoot: 160.1 becomes 0.1, and the speed stays even across the
        // jump.
        if (travelled_ > kRideLength) travelled_ -= kRideLength;
        const glm::vec3 here = pointAt(travelled_), ahead = pointAt(travelled_ + 2.0f);
        transform().setPosition(here);
        transform().lookAt(ahead);
        // Distance divided by radius gives the angle. At 60 frames a second the bike moves 0.15 m,
        // and 0.15 / 0.32 is 0.47 radians or about 27 degrees. The 0.32 must match the wheel
        // radius in buildBike.
        const float wheelTurn = glm::degrees(kRideSpeed * world().time().deltaTime / 0.32f);
        for (const char* wheel : {"RearWheel", "FrontWheel"}) {
            // A wheel that is not found under this name is skipped without a word, so a renamed
            // part simply stops turning.
            if (engine::Transform* spin = transform().find(wheel)) spin->rotate({wheelTurn, 0, 0});
        }
        if (engine::Transform* brake = transform().find("BrakeLight")) {
            // Brakes on for the last stretch before the loop.
            if (auto* light = brake->gameObject().getComponent<engine::Light>()) {
                // The bright stretch runs from 135 m to the loop at 160 m.
                light->intensity = travelled_ > kRideLength - 25.0f ? 3.5f : 1.2f;
            }
        }
        if (camera_) {
            // Follows 6.5 m behind. Near the start the distance is held at zero, because a
            // negative one would give a point before the road begins. The offset is along the
            // world's axes and does not turn with the bike.
            const glm::vec3 behind = pointAt(std::max(travelled_ - 6.5f, 0.0f)) + glm::vec3(0.9f, 2.3f, 0.0f);
            camera_->transform().setPosition(behind);
            // Aiming 10 m ahead rather than at the bike turns the view into a bend early.
            camera_->transform().lookAt(pointAt(travelled_ + 10.0f) + glm::vec3(0.0f, 0.6f, 0.0f));
        }
    }

    void setTravelled(float metres) { travelled_ = metres; }

private:
    // A point of the left lane (traffic keeps left), `metres` along the road.
    glm::vec3 pointAt(float metres) const {
        // What remains of the distance after the segments already passed. With segments of 5 m, 12
        // m leaves 2 m in the third, a fraction of 0.4.
        float left = metres;
        for (std::size_t i = 1; i < path_.size(); ++i) {
            const glm::vec3 step = path_[i] - path_[i - 1];
            const float span = glm::length(step);
            // The last segment takes whatever is left, and the fraction below is capped at 1, so
            // distances past the end stop at the final point.
            if (left <= span || i + 1 == path_.size()) {
                // Up crossed with the direction of travel points right: for a road along +z it
                // gives +x. Subtracting it puts the point in the left lane.
                const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), step));
                return glm::mix(path_[i - 1], path_[i], span > 0.0f ? std::min(left / span, 1.0f) : 0.0f) -
                       right * kLaneOffset;
            }
            left -= span;
        }
        // Reached only when the loop does not run, as with a path of a single point.
        return path_.back();
    }
    std::vector<glm::vec3> path_;
    engine::ObjectHandle camera_;
    float travelled_ = 0.0f;
};

// A component that rebuilds the HUD quads each frame from the bike's state.
class DemoHud : public engine::Component {
public:
    // Keeps a reference, so the scene must outlive this component. A frame adds 31 quads, so the
    // space reserved here saves the list from growing later.
    explicit DemoHud(DemoScene& scene) : scene_(scene) { scene_.hud.quads.reserve(64); }

    void onLateUpdate() override {
        auto& quads = scene_.hud.quads;
        // The list is refilled from nothing each frame; clearing keeps its memory.
        quads.clear();
        const float t = static_cast<float>(world().time().time);
        // The order of the calls matters: each panel is added before the things that lie on it.
        // Positions suit a 1280 by 720 layout with y growing downwards.
        auto add = [&](glm::vec2 min, glm::vec2 max, glm::vec4 colour, const engine::UiImage* image = nullptr) {
            engine::UiQuad quad;
            quad.min = min;
            quad.max = max;
            quad.colour = colour;
            quad.image = image;
            quads.push_back(quad);
        };
        // Speed and revs panel, bottom left: a dark panel, a gear strip, the rev bar filling up.
        add({24, 600}, {424, 696}, {0.02f, 0.02f, 0.05f, 0.7f});
        add({24, 600}, {424, 604}, {1.0f, 0.55f, 0.1f, 1.0f});
        // The product of two sines of different speed wanders unevenly between -1 and 1, so revs
        // stay between 0.15 and 0.95.
        const float revs = 0.55f + 0.4f * std::sin(t * 1.7f) * std::sin(t * 0.6f);
        for (int i = 0; i < 20; ++i) {
            const float x = 40.0f + static_cast<float>(i) * 18.5f;
            // With revs at 0.5, bars 0 to 9 are lit.
            const bool lit = static_cast<float>(i) / 20.0f < revs;
            const glm::vec4 colour = i >= 16 ? glm::vec4(1.0f, 0.15f, 0.1f, 1.0f)
                                   : i >= 12 ? glm::vec4(1.0f, 0.75f, 0.1f, 1.0f)
                                             : glm::vec4(0.2f, 0.9f, 0.45f, 1.0f);
            // Each bar starts 1.2 higher than the one before, from 650 up to 627.2, on a common
            // base line at 680. Unlit bars keep a quarter of their colour.
            add({x, 650 - static_cast<float>(i) * 1.2f}, {x + 14, 680}, lit ? colour : colour * glm::vec4(0.25f, 0.25f, 0.25f, 0.8f));
        }
        add({40, 616}, {60, 636}, {1.0f, 1.0f, 1.0f, 0.9f});
        add({66, 616}, {400, 636}, {0.15f, 0.15f, 0.2f, 0.8f});
        // Fills from left to right in 12.5 seconds and then starts again; 334 is the full width
        // from 66 to 400.
        add({66, 616}, {66 + 334 * std::fmod(t * 0.08f, 1.0f), 636}, {1.0f, 0.55f, 0.1f, 0.9f});
        // The start-light tree, top right: three lamps on a dark board, lighting in turn.
        add({1140, 24}, {1256, 200}, {0.02f, 0.02f, 0.04f, 0.75f});
        // Four phases of two thirds of a second each, one more than there are lamps.
        const int phase = static_cast<int>(t * 1.5f) % 4;
        const glm::vec4 lampColours[3] = {{1.0f, 0.1f, 0.1f, 1.0f}, {1.0f, 0.8f, 0.1f, 1.0f}, {0.1f, 1.0f, 0.3f, 1.0f}};
        for (int i = 0; i < 3; ++i) {
            const float y = 36.0f + static_cast<float>(i) * 54.0f;
            // The spare phase keeps the last lamp lit, so green lasts twice as long as red or
            // yellow. At t = 2.2 the phase is 3 and green is on.
            const bool lit = phase == i || (phase == 3 && i == 2);
            add({1170, y}, {1226, y + 48}, lit ? lampColours[i] : lampColours[i] * glm::vec4(0.2f, 0.2f, 0.2f, 1.0f),
                &scene_.roundImage);
        }
        // A title bar, top left.
        add({24, 24}, {344, 72}, {0.02f, 0.02f, 0.05f, 0.7f});
        add({24, 24}, {32, 72}, {1.0f, 0.55f, 0.1f, 1.0f});
    }

private:
    DemoScene& scene_;
};

}  // namespace

// Fills the world and returns the scene that belongs to it. The HUD component and the renderer's
// draw list both point into that scene, so the caller must keep it for as long as they are in use.
std::unique_ptr<DemoScene> buildDemoScene(engine::World& world, engine::Renderer& renderer) {
    // Lives on the heap from the start, so the addresses taken below stay valid when the pointer
    // is returned.
    auto scene = std::make_unique<DemoScene>();
    scene->world = &world;
    scene->renderer = &renderer;
    // Stays in force until the function returns, so all the objects below are created inside it.
    engine::World::BuildScope building(world);
    const Kit kit;

    engine::Environment& environment = renderer.environment();
    environment.skyZenith = {0.015f, 0.02f, 0.07f};
    environment.skyHorizon = {0.42f, 0.2f, 0.26f};   // the glow of the city on low cloud
    environment.ground = {0.03f, 0.025f, 0.035f};
    environment.ambient = {0.07f, 0.07f, 0.11f};
    environment.fog = true;
    environment.fogColour = {0.17f, 0.1f, 0.15f};
    environment.fogDensity = 0.011f;

    GameObject& moon = world.createObject("Moon");
    moon.transform().setEulerAngles({35, -30, 0});
    auto& moonLight = moon.addComponent<engine::Light>(engine::Light::Type::Directional);
    moonLight.colour = {0.35f, 0.42f, 0.65f};
    moonLight.intensity = 0.5f;

    // The road: a curve through control points, bending right in the distance.
    const std::vector<glm::vec3> controls = {{0, 0, -20}, {0, 0, 40}, {2, 0, 100}, {14, 0, 170}, {40, 0, 240}, {75, 0, 290}};
    // Code below uses fixed indices into this curve, up to centre[27]; fewer control points or
    // coarser steps could leave those out of range, and would also move the props.
    const std::vector<glm::vec3> centre = shapes::catmullRom(controls, 12);
    std::vector<glm::vec3> raised = centre;
    // Road, pavement and ground lie at heights 0.03, 0 and -0.05. Surfaces at the same height
    // would flicker through each other.
    for (glm::vec3& point : raised) point.y = 0.03f;
    auto asphalt = std::make_shared<engine::Material>();
    asphalt->texture = asphaltTexture();
    part(world, "Road", nullptr, shapes::roadRibbon(raised, kRoadWidth, 12.0f), asphalt, {0, 0, 0});
    std::vector<glm::vec3> kerbLine = centre;
    for (glm::vec3& point : kerbLine) point.y = 0.0f;
    const auto pavement = material({0.32f, 0.3f, 0.3f});
    // Pavements: a wider ribbon just under the road.
    part(world, "Pavement", nullptr, shapes::roadRibbon(kerbLine, kRoadWidth + 7.0f, 4.0f), pavement, {0, 0, 0});
    part(world, "Ground", nullptr, shapes::plane(600.0f, 700.0f, 1, 1), material({0.05f, 0.06f, 0.05f}), {0, -0.05f, 130});

    // Along the road: lamps on alternate sides, buildings behind the pavements, a few cars.
    engine::Random layout(3);
    // The bounds keep both neighbours in range, because the road's direction at a point is taken
    // from the point before to the point after.
    for (std::size_t i = 2; i + 1 < centre.size(); ++i) {
        const glm::vec3 along = glm::normalize(centre[i + 1] - centre[i - 1]);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
        // Measured from +z, the way the models face: a direction of (0, 0, 1) gives 0 degrees and
        // (1, 0, 1) gives 45.
        const float yaw = glm::degrees(std::atan2(along.x, along.z));
        if (i % 3 == 0) {
            // Point 3 gives the left side, point 6 the right, point 9 the left again.
            const float side = (i / 3) % 2 == 0 ? 1.0f : -1.0f;
            buildLamp(world, kit, centre[i] + right * side * (kRoadWidth * 0.5f + 0.9f), side);
        }
        for (float side : {-1.0f, 1.0f}) {
            // Odd points never get a building and use up no random number; at even points each
            // side stays empty one time in five.
            if (i % 2 == 1 || layout.value01() < 0.2f) continue;  // gaps between the blocks
            const float height = 5.0f + layout.value01() * 14.0f;
            const float depth = 8.0f + layout.value01() * 6.0f;
            auto front = std::make_shared<engine::Material>();
            // The seed comes from the layout's generator, so buildings differ from each other yet
            // look the same in each run.
            front->texture = windowsTexture(layout.nextU64());
            front->lit = false;
            // The near wall stands 5 + 3.5 = 8.5 m from the centre line, just where the 17 m wide
            // pavement ends. Half the depth is added because a box is placed by its middle: a
            // depth of 10 puts it at 13.5.
            const glm::vec3 at = centre[i] + right * side * (kRoadWidth * 0.5f + 3.5f + depth * 0.5f);
            part(world, "Building", nullptr, kit.box, front, at + glm::vec3(0, height * 0.5f, 0), {0, yaw, 0},
                 {depth, height, 7.0f + layout.value01() * 3.0f});
        }
    }
    // The cars are shifted along the world's x axis, not across the curve. This one's inner side
    // is 3.5 m left of the centre line, clear of the bike's track at 2.4 m.
    buildCar(world, kit, centre[10] + glm::vec3(-4.4f, 0, 0), 0.0f, {0.2f, 0.35f, 0.7f});
    buildCar(world, kit, centre[20] + glm::vec3(4.4f, 0, 0), 180.0f, {0.85f, 0.85f, 0.8f});
    buildCar(world, kit, centre[27] + glm::vec3(-4.6f, 0, 2), 4.0f, {0.15f, 0.6f, 0.3f});

    // Props: traffic cones and a ramp by the roadside, a food cart with steam.
    const auto orange = material({1.0f, 0.4f, 0.05f});
    const auto stripe = material({0.95f, 0.95f, 0.95f});
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 at = centre[5] + glm::vec3(-4.5f, 0.0f, static_cast<float>(i) * 2.2f);
        GameObject& cone = part(world, "Cone", nullptr, kit.cylinder, orange, at + glm::vec3(0, 0.35f, 0), {}, {0.3f, 0.7f, 0.3f});
        // A child of the scaled cone, so these numbers are shares of its size: 1.05 of 0.3 m is
        // slightly wider than the cone, and 0.15 of 0.7 m makes a band about 10 cm high.
        part(world, "Stripe", &cone, kit.cylinder, stripe, {0, 0.15f, 0}, {}, {1.05f, 0.15f, 1.05f});
    }
    part(world, "Ramp", nullptr, kit.wedge, material({0.5f, 0.45f, 0.35f}), centre[14] + glm::vec3(3.9f, 0.3f, 0),
         {0, 0, 0}, {1.6f, 0.6f, 2.4f});
    GameObject& cart = part(world, "FoodCart", nullptr, kit.box, material({0.55f, 0.3f, 0.12f}),
                            centre[8] + glm::vec3(5.4f, 0.7f, 0), {0, 90, 0}, {1.0f, 1.0f, 1.0f});
    // Replaces the scale given to part() just above. After the quarter turn the 2.2 m side runs
    // along the road.
    cart.transform().setLocalScale({2.2f, 1.0f, 1.0f});
    part(world, "Canopy", nullptr, kit.box, material({0.9f, 0.15f, 0.1f}), centre[8] + glm::vec3(5.4f, 2.1f, 0), {0, 90, 0},
         {2.6f, 0.1f, 1.4f});
    part(world, "Lantern", nullptr, kit.sphere, glowing({1.0f, 0.85f, 0.5f}), centre[8] + glm::vec3(5.0f, 1.8f, 0), {},
         glm::vec3(0.25f));
    GameObject& lantern = part(world, "LanternLight", nullptr, nullptr, nullptr, centre[8] + glm::vec3(5.0f, 1.75f, 0));
    auto& lanternLight = lantern.addComponent<engine::Light>(engine::Light::Type::Point);
    lanternLight.colour = {1.0f, 0.7f, 0.35f};
    lanternLight.range = 7.0f;
    lanternLight.glowSize = 1.0f;
    // Tipped by 90 degrees about x so that the steam leaves upwards.
    GameObject& steamPot = part(world, "Steam", nullptr, nullptr, nullptr, centre[8] + glm::vec3(5.6f, 1.25f, 0), {-90, 0, 0});
    engine::ParticleSettings steam;
    steam.emissionRate = 30.0f;
    steam.lifetime = 2.5f;
    steam.startSpeed = 0.8f;
    steam.coneAngle = 12.0f;
    steam.startSize = 0.2f;
    steam.endSize = 1.4f;
    steam.startColour = {0.9f, 0.9f, 0.95f, 0.35f};
    steam.endColour = {0.8f, 0.8f, 0.9f, 0.0f};
    // 30 a second for 2.5 seconds makes about 75 at once, below the cap.
    steam.maxParticles = 120;
    steamPot.addComponent<engine::ParticleSystem>(steam);
    // Fireflies of neon dust around the start line: additive sparks drifting up.
    GameObject& sparks = part(world, "StartLineSparks", nullptr, nullptr, nullptr, centre[3] + glm::vec3(0, 0.1f, 0), {-90, 0, 0});
    engine::ParticleSettings glow;
    glow.emissionRate = 40.0f;
    glow.lifetime = 1.2f;
    glow.startSpeed = 2.5f;
    glow.speedSpread = 1.0f;
    glow.coneAngle = 50.0f;
    glow.startSize = 0.12f;
    glow.endSize = 0.02f;
    glow.startColour = {1.0f, 0.6f, 0.15f, 1.0f};
    glow.endColour = {1.0f, 0.2f, 0.05f, 0.0f};
    // Pulls the sparks back gently: one sent straight up at 2.5 still climbs at 0.7 when its 1.2
    // seconds are over, so it fades before it would fall.
    glow.acceleration = {0, -1.5f, 0};
    glow.additive = true;
    glow.maxParticles = 100;
    sparks.addComponent<engine::ParticleSystem>(glow);
    // A start line across the road: a bright strip and a gantry.
    part(world, "StartLine", nullptr, kit.box, glowing({0.95f, 0.95f, 0.95f}), centre[3] + glm::vec3(0, 0.02f, 0), {},
         {kRoadWidth - 1.0f, 0.02f, 0.4f});
    const auto gantry = material({0.2f, 0.2f, 0.22f});
    // The posts stand 5.6 m to each side, clear of the 10 m road; the beam reaches 5.8 m and so
    // covers their tops.
    for (float x : {-1.0f, 1.0f}) {
        part(world, "GantryPost", nullptr, kit.box, gantry, centre[3] + glm::vec3(x * (kRoadWidth * 0.5f + 0.6f), 3.0f, 0), {},
             {0.3f, 6.0f, 0.3f});
    }
    part(world, "GantryBeam", nullptr, kit.box, gantry, centre[3] + glm::vec3(0, 6.0f, 0), {}, {kRoadWidth + 1.6f, 0.5f, 0.4f});
    part(world, "Banner", nullptr, kit.box, glowing({1.0f, 0.45f, 0.05f}), centre[3] + glm::vec3(0, 5.3f, 0), {},
         {6.0f, 0.9f, 0.1f});

    // Made before the bike because DemoRide needs its handle. It gets no position here; the ride's
    // first update sets one.
    GameObject& eye = world.createObject("MainCamera");
    auto& camera = eye.addComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    camera.farClip = 600.0f;
    scene->camera = eye;

    GameObject& bike = buildBike(world, kit, *scene);
    auto& ride = bike.addComponent<DemoRide>(centre, scene->camera);
    // Starting 10 m in leaves room for the camera, which then begins at 3.5 m instead of being
    // held at the road's start.
    ride.setTravelled(10.0f);

    // The HUD: a soft round image for its lamps, refreshed by a component each frame.
    constexpr int kDisc = 32;
    scene->roundImage.width = kDisc;
    scene->roundImage.height = kDisc;
    scene->roundImage.channels = 1;
    scene->roundImage.revision = 1;
    for (int y = 0; y < kDisc; ++y) {
        for (int x = 0; x < kDisc; ++x) {
            // Distance from the middle as a share of the radius: 0 at the centre, 1 at the rim,
            // more in the corners.
            const float d = glm::length(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - glm::vec2(kDisc * 0.5f)) /
                            (kDisc * 0.5f);
            // Solid out to three quarters of the radius, then a soft edge: at 0.9 the value is
            // 0.4, or about 102. The clamp also turns the corners' negative values to 0 before the
            // cast. Pixels are appended row by row, so the loop order matters.
            scene->roundImage.pixels.push_back(static_cast<std::uint8_t>(std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f) * 255.0f));
        }
    }
    world.createObject("Hud").addComponent<DemoHud>(*scene);
    // The renderer is given the list's address once; DemoHud changes the contents in place, so no
    // further call is needed.
    renderer.setUiDrawList(&scene->hud);
    return scene;
}

}  // namespace app::demo
