// Spectators. See crowd.h.
#include "game/content/crowd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace game::look {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

// The figure's measures, metres from its feet.
constexpr glm::vec3 kLegs{0.34f, 0.84f, 0.2f};
constexpr glm::vec3 kTorso{0.44f, 0.58f, 0.24f};
// The torso spans 0.84 to 1.42 m: it starts exactly where the legs end and stops just under the
// neck.
constexpr float kTorsoMiddle = 1.13f;
constexpr float kNeck = 1.44f;
constexpr float kHead = 0.25f;  // diameter
// Half the torso's width plus half an arm's is 0.275, so an arm hangs beside the body without
// cutting into it.
constexpr float kShoulderHeight = 1.38f, kShoulderWidth = 0.28f;
constexpr glm::vec3 kArm{0.11f, 0.6f, 0.13f};

constexpr std::array kShirts = {glm::vec3(0.75f, 0.1f, 0.1f),   glm::vec3(0.85f, 0.85f, 0.82f), glm::vec3(0.08f, 0.08f, 0.09f),
                                glm::vec3(0.12f, 0.25f, 0.62f), glm::vec3(0.88f, 0.7f, 0.1f),   glm::vec3(0.15f, 0.5f, 0.22f),
                                glm::vec3(0.92f, 0.42f, 0.08f), glm::vec3(0.42f, 0.42f, 0.45f), glm::vec3(0.45f, 0.08f, 0.2f)};
constexpr std::array kTrousers = {glm::vec3(0.12f, 0.16f, 0.3f), glm::vec3(0.06f, 0.06f, 0.07f), glm::vec3(0.45f, 0.38f, 0.25f),
                                  glm::vec3(0.3f, 0.3f, 0.32f)};
constexpr std::array kSkins = {glm::vec3(0.62f, 0.45f, 0.32f), glm::vec3(0.5f, 0.35f, 0.24f), glm::vec3(0.72f, 0.55f, 0.4f)};
// CrowdAtlas tells caps from hair by a red value above 0.5, so a new entry has to keep to the
// right side of that.
constexpr std::array kHair = {glm::vec3(0.04f, 0.035f, 0.03f), glm::vec3(0.12f, 0.08f, 0.05f), glm::vec3(0.75f, 0.1f, 0.1f),
                              glm::vec3(0.9f, 0.9f, 0.9f)};  // the last two: caps

// The upper bound is exclusive, so the index stays inside the table whatever its length. Each call
// takes one draw from the generator.
template <typename Table> glm::vec3 pick(engine::Random& random, const Table& table) {
    return table[static_cast<std::size_t>(random.intExclusive(0, static_cast<int>(table.size())))];
}

// The part is sized and turned in the figure's own frame first, and the placement then carries it
// to its spot.
glm::mat4 moved(const glm::mat4& placement, glm::vec3 at, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f)) {
    return placement * placed(at, euler, size);
}

// Both legs are a single box.
void addLegsAndTorso(ShapeBatch& batch, Palette& palette, const Shapes& shapes, const glm::mat4& placement,
                     const FigureColours& colours) {
    batch.add(*shapes.box, moved(placement, {0.0f, kLegs.y * 0.5f, 0.0f}, kLegs), palette.uv(colours.trousers));
    batch.add(*shapes.box, moved(placement, {0.0f, kTorsoMiddle, 0.0f}, kTorso), palette.uv(colours.shirt));
}

// Head and hair, from the neck.
void addHead(ShapeBatch& batch, Palette& palette, const Shapes& shapes, const glm::mat4& neck, const FigureColours& colours) {
    // Everything is measured from the neck, so turning the finished mesh about its origin nods the
    // head. addArm does the same from the shoulder.
    batch.add(*shapes.ball, moved(neck, {0.0f, kHead * 0.5f, 0.0f}, glm::vec3(kHead)), palette.uv(colours.skin));
    batch.add(*shapes.box, moved(neck, {0.0f, kHead - 0.02f, -0.01f}, {0.24f, 0.07f, 0.24f}), palette.uv(colours.hair));
}

// An arm hanging from the shoulder, the hand at its end.
void addArm(ShapeBatch& batch, Palette& palette, const Shapes& shapes, const glm::mat4& shoulder, const FigureColours& colours) {
    batch.add(*shapes.box, moved(shoulder, {0.0f, -kArm.y * 0.5f, 0.0f}, kArm), palette.uv(colours.shirt));
    batch.add(*shapes.box, moved(shoulder, {0.0f, -kArm.y - 0.05f, 0.0f}, glm::vec3(0.09f)), palette.uv(colours.skin));
}

// Keeps the fractional part, so 0.8 with a phase of 0.5 gives 0.3. Because floor rounds down, a
// negative sum wraps round as well: -0.2 becomes 0.8.
float cycle(float normalizedTime, float phase) { return normalizedTime + phase - std::floor(normalizedTime + phase); }

// Positions are in the figure's frame, metres from its feet. A name other than "hurray" or "sad"
// gets the idle pose. The jump is stored only as the height of the feet, from which CrowdPose
// works out how far to lift the body.
engine::Pose crowdPose(std::string_view state, float normalizedTime, float phase) {
    using engine::IKGoal;
    const float t = cycle(normalizedTime, phase);
    const float wave = std::sin(kTwoPi * t);
    engine::Pose pose;
    float lift = 0.0f;
    glm::vec3 hand;  // the right hand; the left mirrors it
    if (state == "hurray") {
        // Half a sine wave: zero at both ends of the cycle and 0.28 m in the middle, so the feet
        // never go below the ground.
        lift = 0.28f * std::sin(kPi * t);  // one jump a cycle
        hand = {0.4f, 2.05f + 0.1f * wave, 0.1f};
        pose.headPitch = -20.0f;  // looking up, cheering
    } else if (state == "sad") {
        hand = {0.12f, 0.86f, 0.2f};
        pose.headPitch = 40.0f + 4.0f * wave;
        pose.torsoPitch = 10.0f;
    } else {
        hand = {0.3f, 0.78f + 0.02f * wave, 0.03f * wave};
        pose.headPitch = 4.0f * wave;
    }
    pose.limb(IKGoal::RightHand).position = hand;
    pose.limb(IKGoal::LeftHand).position = {-hand.x, hand.y, hand.z};
    pose.limb(IKGoal::RightFoot).position = {0.1f, lift, 0.0f};
    pose.limb(IKGoal::LeftFoot).position = {-0.1f, lift, 0.0f};
    return pose;
}

engine::GameObject& meshObject(engine::World& world, const char* name, engine::GameObject& parent, glm::vec3 at,
                               ShapeBatch& batch, const engine::MaterialPtr& material) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.transform().setLocalPosition(at);
    object.addComponent<engine::MeshRenderer>(batch.mesh(), material);
    return object;
}

// Turns an arm, which hangs along -y from its shoulder, toward a point.
glm::quat pointing(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    // With shoulder and hand at the same point there is no direction to take, and the division
    // below would fail; the arm is left hanging.
    if (length < 1e-4f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The shortest turn between two unit vectors, hence the division. Only the direction counts,
    // as the arm doesn't stretch: in idle the hand is 0.02 m out and 0.6 m down, a tilt of about 2
    // degrees.
    return glm::quat(glm::vec3(0.0f, -1.0f, 0.0f), along / length);
}

}  // namespace

// Braces evaluate left to right, so the four draws come in a fixed order and the same generator
// state gives the same figure. Reordering them or resizing a table changes the crowd a seed
// produces.
FigureColours randomFigureColours(engine::Random& random) {
    return {pick(random, kShirts), pick(random, kTrousers), pick(random, kSkins), pick(random, kHair)};
}

namespace {

// The atlas' rows, top down: hair, skin, shirt, trousers.
constexpr int kAtlasRows = 32;
// Each end is exclusive: hair has rows 0-1, skin 2-7, shirt 8-15 and trousers 16-31.
constexpr int kHairEnd = 2, kSkinEnd = 8, kShirtEnd = 16;

float row(int texel) { return static_cast<float>(texel) / kAtlasRows; }

// A unit box (centred, 1 m) with its front (+z), sides and top; the side faces' v runs 0 at
// the top edge to 1 at the bottom, the top face's is 0; u is 0 throughout.
std::shared_ptr<engine::Mesh> frontBox() {
    auto mesh = std::make_shared<engine::Mesh>();
    auto quad = [&mesh](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, float vTop, float vBottom) {
        // Read before the four corners are added, since the indices below count from it. Corners
        // aren't shared between faces, which lets each face keep its own flat normal and v.
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        // a, b on the top edge; c, d under them.
        mesh->vertices.push_back({a, normal, {0.0f, vTop}});
        mesh->vertices.push_back({b, normal, {0.0f, vTop}});
        mesh->vertices.push_back({c, normal, {0.0f, vBottom}});
        mesh->vertices.push_back({d, normal, {0.0f, vBottom}});
        const glm::vec3 face = glm::cross(b - a, c - a);
        // Picks the winding so that every face is counter-clockwise from outside, whichever way
        // its corners were listed. For the front, the cross product points to -z against a normal
        // of +z, so the second order is used.
        if (glm::dot(face, normal) > 0.0f) {
            mesh->indices.insert(mesh->indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        } else {
            mesh->indices.insert(mesh->indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        }
    };
    const float h = 0.5f;
    quad({-h, h, h}, {h, h, h}, {h, -h, h}, {-h, -h, h}, {0, 0, 1}, 0.0f, 1.0f);     // front
    quad({-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-h, -h, -h}, {-1, 0, 0}, 0.0f, 1.0f); // left
    quad({h, h, h}, {h, h, -h}, {h, -h, -h}, {h, -h, h}, {1, 0, 0}, 0.0f, 1.0f);      // right
    quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0}, 0.0f, 0.0f);      // top
    return mesh;
}

}  // namespace

// Builds a texture with one column for each kind of spectator, so figures of different colours can
// share one material and one batch. The same seed gives the same columns.
CrowdAtlas::CrowdAtlas(unsigned seed) : front_(frontBox()) {
    engine::Random random(seed);
    // Filled with 255 because the loop writes only red, green and blue; alpha stays opaque.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kKinds * kAtlasRows * 4), 255);
    for (int kind = 0; kind < kKinds; ++kind) {
        const FigureColours colours = randomFigureColours(random);
        // Caps are rarer than the colour table makes them: most show their hair.
        const glm::vec3 hair = colours.hair.r > 0.5f && random.value01() < 0.6f ? kHair[0] : colours.hair;
        for (int y = 0; y < kAtlasRows; ++y) {
            const glm::vec3 colour = y < kHairEnd ? hair : y < kSkinEnd ? colours.skin : y < kShirtEnd ? colours.shirt : colours.trousers;
            std::uint8_t* p = pixels.data() + static_cast<std::size_t>((y * kKinds + kind) * 4);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f));
        }
    }
    auto texture = std::make_shared<engine::Texture>(kKinds, kAtlasRows, std::move(pixels));
    // Without smoothing, neighbouring columns and rows don't bleed into each other.
    texture->smooth = false;
    texture->repeats = false;
    material_ = std::make_shared<engine::Material>();
    material_->texture = texture;
}

glm::vec2 CrowdAtlas::column(int kind) const {
    // In C++ the remainder of a negative number is negative, so adding kKinds and taking it again
    // keeps any kind in range: -1 picks the last column.
    const int wrapped = ((kind % kKinds) + kKinds) % kKinds;
    // The half moves u to the middle of the texel, away from the next kind's column.
    return {(static_cast<float>(wrapped) + 0.5f) / kKinds, 0.0f};
}

void CrowdAtlas::addStandingFigure(ShapeBatch& batch, const glm::mat4& placement, int kind, ArmsRaised arms) const {
    const float u = column(kind).x;
    // Adds the box and maps its v (0 top .. 1 bottom) onto rows [top, bottom) of the column.
    auto add = [&](glm::vec3 at, glm::vec3 size, int top, int bottom, glm::vec3 euler = glm::vec3(0.0f)) {
        // Taken before the box is added, so that scaleUv touches only the new vertices and leaves
        // the earlier figures alone.
        const std::size_t first = batch.vertexCount();
        batch.add(*front_, placement * placed(at, euler, size));
        // A quarter texel is trimmed at both ends so that an edge can't pick up the next row. For
        // the body, rows 8 to 32 become 8.25 to 31.75, and the change to trousers falls about 0.92
        // m above the feet.
        const float from = row(top) + 0.25f / kAtlasRows, to = row(bottom) - 0.25f / kAtlasRows;
        // Scaling u by zero puts the whole box on the one column.
        batch.scaleUv(first, {0.0f, to - from}, {u, from});
    };
    // The body from the feet to the shoulders: its texture from the shirt to the trousers'
    // hems, so the shirt ends about the hips.
    add({0.0f, kShoulderHeight * 0.5f, 0.0f}, {kTorso.x + 0.1f, kShoulderHeight, kTorso.z}, kSkinEnd, kAtlasRows);
    add({0.0f, kNeck + kHead * 0.5f, 0.0f}, {0.21f, kHead + 0.02f, 0.22f}, 0, kSkinEnd);
    for (const float side : {-1.0f, 1.0f}) {
        // A single raised arm is the right one, at +x. Lowered arms aren't drawn; the body box is
        // 0.1 m wider than the torso instead.
        if (arms == ArmsRaised::both || (arms == ArmsRaised::one && side > 0.0f)) {
            add({(kShoulderWidth + 0.04f) * side, kShoulderHeight + 0.28f, 0.0f}, kArm, kSkinEnd, kShirtEnd,
                {0.0f, 0.0f, -12.0f * side});
        }
    }
}

void addCrowdStates(engine::Animator& animator, float phase) {
    struct State {
        const char* name;
        float seconds;
    };
    // idle first: the default state.
    for (const State state : {State{"idle", 2.4f}, State{"hurray", 0.6f}, State{"sad", 3.0f}}) {
        // The callback keeps its own copies of the name and the phase, because the animator calls
        // it long after this loop has ended. The names must match those crowdPose compares.
        animator.addState(
            state.name, [name = std::string(state.name), phase](const engine::Animator&, float t) { return crowdPose(name, t, phase); },
            state.seconds, true);
    }
}

// Needs the Animator on the same object, as addCrowdGroup sets it up; without one the handle stays
// empty and the update does nothing.
void CrowdPose::onStart() { animator_ = engine::Handle<engine::Animator>(getComponent<engine::Animator>()); }

void CrowdPose::onLateUpdate() {
    const engine::Animator* animator = animator_.get();
    if (animator == nullptr) return;
    using engine::IKGoal;
    const engine::Pose& pose = animator->pose();
    // The lower foot decides, so the body rises only when both feet are off the ground, and it
    // never sinks below it.
    const float lift = std::max(0.0f, std::min(pose.limb(IKGoal::LeftFoot).position.y, pose.limb(IKGoal::RightFoot).position.y));
    // The body turns about the feet, legs included, so only 40% of the pitch is used: the sad
    // pose's 10 degrees become 4, which moves the neck about 0.1 m forward.
    const glm::quat slump = engine::Transform::fromEuler({pose.torsoPitch * 0.4f, 0.0f, 0.0f});
    const glm::quat nod = engine::Transform::fromEuler({pose.headPitch, 0.0f, 0.0f});
    for (const FigureRig& figure : figures) {
        // Each part is checked by itself, so a figure that has lost one still moves the others.
        if (engine::GameObject* body = figure.body.get()) {
            body->transform().setLocalPosition({0.0f, lift, 0.0f});
            body->transform().setLocalRotation(slump);
        }
        if (engine::GameObject* head = figure.head.get()) head->transform().setLocalRotation(nod);
        // The hands are in the figure's frame; the shoulders ride on the lifted body.
        for (const auto& [arm, goal, side] : {std::tuple{figure.leftArm, IKGoal::LeftHand, -1.0f},
                                              std::tuple{figure.rightArm, IKGoal::RightHand, 1.0f}}) {
            if (engine::GameObject* limb = arm.get()) {
                const glm::vec3 shoulder(kShoulderWidth * side, kShoulderHeight + lift, 0.0f);
                // The arm is a child of the leaning body, while the direction is in the figure's
                // frame. Undoing the slump first keeps the lean from being applied twice.
                limb->transform().setLocalRotation(glm::inverse(slump) * pointing(shoulder, pose.limb(goal).position));
            }
        }
    }
}

// The root holds the figure's place and yaw, and CrowdPose moves only the body beneath it, so a
// jump never shifts where the spectator stands. Head and arms are children of the body and follow
// it.
FigureRig addMovingFigure(engine::World& world, engine::GameObject& parent, const Shapes& shapes, Palette& palette,
                          const engine::MaterialPtr& material, glm::vec3 at, float yaw, const FigureColours& colours) {
    engine::GameObject& root = world.createObject("spectator", &parent);
    root.transform().setLocalPosition(at);
    root.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    ShapeBatch body, head, leftArm, rightArm;
    // The identity placement leaves each mesh's origin at its joint; the object made from it below
    // supplies the position.
    addLegsAndTorso(body, palette, shapes, glm::mat4(1.0f), colours);
    addHead(head, palette, shapes, glm::mat4(1.0f), colours);
    addArm(leftArm, palette, shapes, glm::mat4(1.0f), colours);
    addArm(rightArm, palette, shapes, glm::mat4(1.0f), colours);
    engine::GameObject& torso = meshObject(world, "body", root, {0.0f, 0.0f, 0.0f}, body, material);
    FigureRig rig;
    rig.body = engine::ObjectHandle(torso);
    rig.head = engine::ObjectHandle(meshObject(world, "head", torso, {0.0f, kNeck, 0.0f}, head, material));
    rig.leftArm = engine::ObjectHandle(
        meshObject(world, "leftArm", torso, {-kShoulderWidth, kShoulderHeight, 0.0f}, leftArm, material));
    rig.rightArm = engine::ObjectHandle(
        meshObject(world, "rightArm", torso, {kShoulderWidth, kShoulderHeight, 0.0f}, rightArm, material));
    return rig;
}

// One animator drives the whole group, so its figures move in step, and the phase sets one group
// apart from another. The returned animator lets the caller change the state for all of them.
engine::Animator& addCrowdGroup(engine::World& world, engine::GameObject& parent, const char* name, glm::vec3 at,
                                float yaw, const std::vector<glm::vec4>& placesAndYaws,
                                const std::vector<FigureColours>& colours, const Shapes& shapes, Palette& palette,
                                const engine::MaterialPtr& material, float phase) {
    engine::GameObject& group = world.createObject(name, &parent);
    group.transform().setLocalPosition(at);
    group.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    auto& animator = group.addComponent<engine::Animator>();
    addCrowdStates(animator, phase);
    auto& pose = group.addComponent<CrowdPose>();
    for (std::size_t i = 0; i < placesAndYaws.size(); ++i) {
        const glm::vec4& place = placesAndYaws[i];
        // The first three values are the place in the group's frame and w is the yaw in degrees.
        // Colours repeat when there are fewer than places: with three, the sixth figure takes the
        // third. The list must not be empty if there are places, or the remainder divides by zero.
        pose.figures.push_back(addMovingFigure(world, group, shapes, palette, material, glm::vec3(place), place.w,
                                               colours[i % colours.size()]));
    }
    return animator;
}

}  // namespace game::look
