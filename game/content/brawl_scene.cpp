// The brawl yard. See brawl_scene.h.
#include "game/content/brawl_scene.h"

#include <array>
#include <string>

#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_grid.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/brawl/brawl_round.h"
#include "game/brawl/camera_follow.h"
#include "game/brawl/enemy_controller.h"
#include "game/brawl/fighter_keys.h"
#include "game/brawl/figura_controller.h"
#include "game/brawl/joystick_player.h"
#include "game/content/fighter_look.h"
#include "game/content/lobby_widgets.h"
#include "game/content/look_kit.h"
#include "game/profile/race_mode.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using engine::GameObject;

// The yard's scene settings.
constexpr float kYardHalf = 14.0f;          // the walls' inner faces, metres from the centre
// Full height: the walls are centred at half of it, 1.2 m, so they stand on the ground's top at y
// = 0.
constexpr float kWallHeight = 2.4f;
constexpr float kPlayerSpeed = 3.0f;        // m/s on the stick
constexpr float kEnemySpeed = 2.2f;         // m/s: slower than the player, who can back off
constexpr float kEnemyReach = 1.0f;         // the agents' stopping distance: a strike's reach
constexpr float kEnemyStrikePause = 1.6f;   // seconds an enemy waits between strikes
const glm::vec3 kCameraOffset{0.0f, 7.0f, -6.8f};

// A static block: a collider and a box of one colour.
GameObject& block(engine::World& world, const look::Shapes& shapes, const std::string& name, const glm::vec3& centre,
                  const glm::vec3& size, const glm::vec3& colour, float yaw = 0.0f) {
    // The returned object keeps a scale of one and only its Look child is stretched, so whatever
    // is parented to the block takes its position and size in metres, yet still turns with the
    // block's yaw.
    GameObject& object = world.createObject(name);
    object.transform().setPosition(centre);
    object.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    object.addComponent<engine::BoxCollider>().size = size;
    GameObject& look = world.createObject(name + "Look", &object);
    look.transform().setLocalScale(size);
    look.addComponent<engine::MeshRenderer>(shapes.box, look::colourMaterial(colour));
    return object;
}

// A shape with no collider, for what sits on a block.
void decoration(engine::World& world, GameObject& parent, const engine::MeshPtr& shape, const glm::vec3& at,
                const glm::vec3& size, const glm::vec3& colour, bool lit = true) {
    // The position is in the parent's frame, which for a block is measured from its centre and not
    // its foot: on a block 1 m high the top face lies at 0.5.
    GameObject& object = world.createObject("deco", &parent);
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(size);
    object.addComponent<engine::MeshRenderer>(shape, look::colourMaterial(colour, lit, lit ? glm::vec3(0.0f) : colour));
}

// The slab is centred half its thickness below zero, which puts its top at y = 0, the height that
// walls, lamps and fighters stand on. It reaches 30 m from the centre, beyond the walls at 14 m
// and the far side of the shops at 19 m.
void addGround(engine::World& world, const look::Shapes& shapes) {
    GameObject& ground = block(world, shapes, "yardGround", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, {0.3f, 0.29f, 0.31f});
    // Worn parking lines and a drain: something for the eye to read the ground by.
    for (int i = -2; i <= 2; ++i) {
        // Five lines at x = -6.4 to 6.4, running from z = 7.5 to 11.5. A centre of 0.505 on a slab
        // whose top is at 0.5 leaves the 1 cm strip lying on the ground, its upper face clear of
        // the surface so the two don't flicker together. Having no collider, it can't trip a
        // fighter.
        decoration(world, ground, shapes.box, {static_cast<float>(i) * 3.2f, 0.505f, 9.5f}, {0.12f, 0.01f, 4.0f},
                   {0.55f, 0.5f, 0.25f});
    }
    decoration(world, ground, shapes.box, {0.0f, 0.505f, -2.0f}, {3.0f, 0.01f, 0.5f}, {0.06f, 0.06f, 0.07f});
}

void addWalls(engine::World& world, const look::Shapes& shapes) {
    const glm::vec3 brick{0.42f, 0.2f, 0.16f};
    // The span of 28.8 m adds a wall's thickness of 0.4 m at both ends, so neighbouring walls
    // overlap at the corners and leave no gap to slip through.
    const float along = 2.0f * kYardHalf + 0.8f;
    // The centre is pushed out by half the 0.4 m thickness: 14.2 - 0.2 puts the inner face exactly
    // at kYardHalf, which is also where the navigation grid ends.
    block(world, shapes, "wallNorth", {0.0f, kWallHeight * 0.5f, kYardHalf + 0.2f}, {along, kWallHeight, 0.4f}, brick);
    block(world, shapes, "wallSouth", {0.0f, kWallHeight * 0.5f, -kYardHalf - 0.2f}, {along, kWallHeight, 0.4f}, brick);
    block(world, shapes, "wallWest", {-kYardHalf - 0.2f, kWallHeight * 0.5f, 0.0f}, {0.4f, kWallHeight, along}, brick);
    block(world, shapes, "wallEast", {kYardHalf + 0.2f, kWallHeight * 0.5f, 0.0f}, {0.4f, kWallHeight, along}, brick);
    // Shop fronts behind the north wall, their lit windows over it.
    const std::array<glm::vec3, 4> signs{{{0.9f, 0.2f, 0.3f}, {0.2f, 0.8f, 0.9f}, {1.0f, 0.7f, 0.2f}, {0.4f, 0.9f, 0.3f}}};
    for (int i = 0; i < 4; ++i) {
        // Centres at -10.5, -3.5, 3.5 and 10.5. With fronts 6.6 m wide that leaves 0.4 m between
        // shops, and their 6 m height rises well over the wall.
        const float x = -10.5f + 7.0f * static_cast<float>(i);
        GameObject& shop = block(world, shapes, "shop" + std::to_string(i), {x, 3.0f, kYardHalf + 3.0f}, {6.6f, 6.0f, 4.0f},
                                 {0.2f, 0.19f, 0.22f});
        decoration(world, shop, shapes.box, {0.0f, 0.18f, -0.505f}, {0.55f, 0.1f, 0.01f}, signs[static_cast<std::size_t>(i)], false);
        decoration(world, shop, shapes.box, {-0.22f, 0.35f, -0.505f}, {0.22f, 0.12f, 0.01f}, {0.95f, 0.8f, 0.45f}, false);
        decoration(world, shop, shapes.box, {0.22f, 0.35f, -0.505f}, {0.22f, 0.12f, 0.01f}, {0.95f, 0.8f, 0.45f}, false);
    }
}

void addObstacles(engine::World& world, const look::Shapes& shapes) {
    // A parked car: its body, its cabin and its wheels.
    GameObject& car = block(world, shapes, "parkedCar", {-7.0f, 0.75f, 1.5f}, {1.9f, 1.5f, 4.3f}, {0.15f, 0.3f, 0.55f}, 12.0f);
    decoration(world, car, shapes.box, {0.0f, 0.7f, -0.05f}, {0.9f, 0.5f, 0.5f}, {0.1f, 0.12f, 0.16f});
    decoration(world, car, shapes.box, {0.0f, 0.1f, 0.505f}, {0.85f, 0.12f, 0.01f}, {1.0f, 0.95f, 0.7f}, false);
    // Crates, a food cart with its awning, oil drums.
    block(world, shapes, "crateA", {6.5f, 0.5f, -2.5f}, {1.0f, 1.0f, 1.0f}, {0.55f, 0.38f, 0.2f}, 20.0f);
    // As with the car and the cart, the centre's height is half the block's own, here 0.45 for
    // 0.9, so it neither floats nor sinks. The yaw turns the collider along with the visible box.
    block(world, shapes, "crateB", {7.4f, 0.45f, -1.4f}, {0.9f, 0.9f, 0.9f}, {0.5f, 0.34f, 0.18f}, -8.0f);
    GameObject& cart = block(world, shapes, "warungCart", {4.5f, 0.55f, 7.5f}, {2.2f, 1.1f, 1.0f}, {0.75f, 0.55f, 0.2f});
    // The awning hangs at 0.55 + 1.2 = 1.75 m above the ground. It is decoration, so only the 1.1
    // m high box of the cart is solid.
    decoration(world, cart, shapes.box, {0.0f, 1.2f, 0.0f}, {1.15f, 0.08f, 1.3f}, {0.8f, 0.12f, 0.12f});
    // The cart is 1 m deep with its front face at z = -0.5, so this panel sits directly on that
    // face, on the side toward the player's start.
    decoration(world, cart, shapes.box, {0.0f, 0.05f, -0.505f}, {0.8f, 0.3f, 0.01f}, {1.0f, 0.85f, 0.3f}, false);
    // Built by hand because block() would draw a box. The drums stand in a slanting row at x = -4,
    // -3.25 and -2.5; boxes 0.6 m wide leave 0.15 m between them along x.
    for (int i = 0; i < 3; ++i) {
        GameObject& drum = world.createObject("oilDrum" + std::to_string(i));
        drum.transform().setPosition({-4.0f + 0.75f * static_cast<float>(i), 0.45f, -8.0f + 0.3f * static_cast<float>(i)});
        drum.addComponent<engine::BoxCollider>().size = {0.6f, 0.9f, 0.6f};
        decoration(world, drum, shapes.cylinder, glm::vec3(0.0f), {0.6f, 0.9f, 0.6f}, {0.2f, 0.35f, 0.25f});
    }
}

void addLamps(engine::World& world, const look::Shapes& shapes) {
    // Round the walls, so no corner of the yard is black; the renderer takes the nearest eight.
    const std::array<glm::vec2, 6> at{{{-11.0f, -11.0f}, {11.0f, -11.0f}, {-11.0f, 11.0f}, {11.0f, 11.0f}, {-13.0f, 0.0f},
                                       {13.0f, 0.0f}}};
    for (std::size_t i = 0; i < at.size(); ++i) {
        GameObject& pole = world.createObject("yardLamp" + std::to_string(i));
        // Unlike a block, a lamp has its origin at its foot, so the collider, the pole and the
        // lamp head below are each raised by their own offset.
        pole.transform().setPosition({at[i].x, 0.0f, at[i].y});
        auto& post = pole.addComponent<engine::BoxCollider>();
        post.size = {0.3f, 5.0f, 0.3f};
        // Half of the 5 m height; left at zero, the box would be buried to its middle.
        post.center = {0.0f, 2.5f, 0.0f};
        decoration(world, pole, shapes.pole, {0.0f, 2.5f, 0.0f}, {0.18f, 5.0f, 0.18f}, {0.3f, 0.3f, 0.32f});
        decoration(world, pole, shapes.box, {0.0f, 5.0f, 0.0f}, {0.5f, 0.12f, 0.5f}, {1.0f, 0.85f, 0.55f}, false);
        // The light gets its own child so that it can sit at 4.8 m, just under the lamp head at 5
        // m, while the pole's origin stays on the ground.
        GameObject& bulb = world.createObject("yardLight" + std::to_string(i), &pole);
        bulb.transform().setLocalPosition({0.0f, 4.8f, 0.0f});
        auto& light = bulb.addComponent<engine::Light>(engine::Light::Type::Point);
        light.colour = {1.0f, 0.8f, 0.55f};
        light.intensity = 3.2f;
        light.range = 24.0f;
        light.glowSize = 1.6f;
    }
}

// Plain pointers to components that belong to the world's objects, used only while the scene is
// being built. Whatever has to keep a fighter longer, such as the round or the strike buttons,
// takes a handle instead.
struct Fighters {
    figuraController* player = nullptr;
    std::array<figuraController*, 3> enemies{};
};

// The player is built first because each enemy is given a handle to it as its target. Both
// pointers and array are filled on return, and addCamera and addHud dereference the player without
// a check.
Fighters addFighters(engine::World& world, const look::Shapes& shapes) {
    Fighters f;
    FighterColours hero;  // blue shirt, white band
    // The player faces +z, toward the enemies, who are turned by 180 degrees to face back. The
    // nearest, Enemy1, starts about 11.2 m away.
    f.player = &buildFighter(world, shapes, "PlayerFighter", kPlayerFighterTag, {0.0f, 0.0f, -8.0f}, 0.0f, hero);
    GameObject& player = f.player->gameObject();
    auto& body = player.addComponent<engine::CharacterController>();
    body.radius = kFighterRadius;
    body.height = kFighterHeight;
    // The object's origin is at the feet, so the capsule is lifted by half its height, plus 5 cm
    // that keep its lower end off the ground at the start.
    body.center = {0.0f, kFighterHeight * 0.5f + 0.05f, 0.0f};
    player.addComponent<JoystickPlayerExample>().speed = kPlayerSpeed;
    player.addComponent<FighterKeys>();

    struct Foe {
        const char* name;
        glm::vec3 at;
        FighterColours colours;
    };
    const std::array<Foe, 3> foes{{
        {"Enemy1", {-5.0f, 0.0f, 2.0f}, {{0.75f, 0.15f, 0.12f}, {0.2f, 0.18f, 0.15f}, {0.62f, 0.44f, 0.3f}, {0.1f, 0.1f, 0.1f}}},
        {"Enemy2", {5.5f, 0.0f, 4.5f}, {{0.85f, 0.5f, 0.1f}, {0.15f, 0.15f, 0.2f}, {0.7f, 0.5f, 0.34f}, {0.8f, 0.1f, 0.1f}}},
        {"Enemy3", {0.5f, 0.0f, 10.0f}, {{0.2f, 0.55f, 0.25f}, {0.25f, 0.2f, 0.12f}, {0.55f, 0.38f, 0.26f}, {0.9f, 0.8f, 0.2f}}},
    }};
    // The index runs through both this table and f.enemies, so a fourth foe needs both arrays
    // enlarged; with only this one grown, the write below would run past the end.
    for (std::size_t i = 0; i < foes.size(); ++i) {
        figuraController& enemy = buildFighter(world, shapes, foes[i].name, kEnemyFighterTag, foes[i].at, 180.0f, foes[i].colours);
        // Enemies get a navigation agent where the player has a character controller: they find
        // their way over the yard's grid, and the stick moves only the player.
        auto& agent = enemy.gameObject().addComponent<engine::NavAgent>();
        agent.speed = kEnemySpeed;
        agent.stoppingDistance = kEnemyReach;
        agent.angularSpeed = 540.0f;
        auto& mind = enemy.gameObject().addComponent<EnemyController>();
        mind.target = engine::ObjectHandle(player);
        mind.strikePause = kEnemyStrikePause;
        enemy.strikesBack = false;  // the player's blows land unanswered; the player's still answer
        f.enemies[i] = &enemy;
    }
    return f;
}

void addCamera(engine::World& world, const figuraController& player) {
    GameObject& eye = world.createObject("brawlCamera");
    // The same constant gives the start position and the follow's offset, so the view is already
    // framed on the player before CameraFollow takes over.
    eye.transform().setPosition(player.transform().position() + kCameraOffset);
    eye.transform().setLocalEulerAngles({43.0f, 0.0f, 0.0f});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    // Far enough for the whole ground, whose diagonal is about 85 m.
    camera.farClip = 120.0f;
    auto& follow = eye.addComponent<CameraFollow>();
    follow.target = engine::ObjectHandle(player.gameObject());
    follow.offset = kCameraOffset;
}

// The stick, bottom left: a pad, its knob, and four named edge points for scripts to press.
void addJoystick(engine::World& world, GameObject& canvas, JoystickPlayerExample& walker) {
    // Canvas y runs downward: the anchor {0, 1} is the bottom left corner, and the offset of -40
    // lifts the pad away from the edge.
    GameObject& pad = ui::placed(world, "variableJoystick", canvas, {0.0f, 1.0f}, {40.0f, -40.0f}, {230.0f, 230.0f});
    auto& face = pad.addComponent<engine::Image>();
    face.sprite = &ui::discSprite();
    face.colour = {0.08f, 0.08f, 0.14f, 0.55f};
    GameObject& knob = ui::placed(world, "JoystickHandle", pad, {0.5f, 0.5f}, {0.0f, 0.0f}, {96.0f, 96.0f});
    auto& knobFace = knob.addComponent<engine::Image>();
    knobFace.sprite = &ui::discSprite();
    knobFace.colour = {0.85f, 0.85f, 0.95f, 0.8f};
    auto& stick = pad.addComponent<engine::Joystick>();
    stick.handle = engine::Handle<engine::RectTransform>(knob.getComponent<engine::RectTransform>());
    stick.handleRange = 0.6f;
    struct Edge {
        const char* name;
        glm::vec2 anchor;
    };
    // With y running down, Up has the small y. On the 230-unit pad, 0.06 is 13.8 units in from an
    // edge, about 101 from the centre.
    for (const Edge& edge : {Edge{"variableJoystickUp", {0.5f, 0.06f}}, Edge{"variableJoystickDown", {0.5f, 0.94f}},
                             Edge{"variableJoystickLeft", {0.06f, 0.5f}}, Edge{"variableJoystickRight", {0.94f, 0.5f}}}) {
        GameObject& point = ui::placed(world, edge.name, pad, edge.anchor, {0.0f, 0.0f}, {12.0f, 12.0f});
        point.addComponent<engine::Image>().colour = {1.0f, 1.0f, 1.0f, 0.35f};
    }
    // Done last, once the stick has its knob; this handle is what connects the pad on the screen
    // with the player's walking.
    walker.variableJoystick = engine::Handle<engine::Joystick>(stick);
}

void addStrikeButtons(engine::World& world, GameObject& canvas, figuraController& player) {
    using lobby_widgets::button;
    // The two buttons are 190 apart and 170 wide, which leaves 20 between them, with the kick
    // nearer the corner.
    GameObject& punch = button(world, canvas, "Punch", "PUKUL", "punch  (J)", {1.0f, 1.0f}, {-230.0f, -40.0f},
                               {170.0f, 120.0f}, {0.75f, 0.16f, 0.14f, 0.9f});
    GameObject& kick = button(world, canvas, "Kick", "TENDANG", "kick  (K)", {1.0f, 1.0f}, {-40.0f, -40.0f},
                              {170.0f, 120.0f}, {0.9f, 0.5f, 0.1f, 0.9f});
    // Both callbacks copy this handle and test it before striking, so a press after the fighter is
    // gone does nothing.
    engine::Handle<figuraController> fighter(&player);
    if (auto* button = punch.getComponent<engine::Button>()) {
        // Bound to the press and not to the finished click that the lobby buttons use, so the blow
        // starts as soon as the finger lands.
        button->onPointerDown.add([fighter] {
            if (fighter) fighter->Pouching();
        });
    }
    if (auto* button = kick.getComponent<engine::Button>()) {
        button->onPointerDown.add([fighter] {
            if (fighter) fighter->Kicking();
        });
    }
}

void addHud(engine::World& world, const Fighters& fighters) {
    GameObject& canvas = world.createObject("BrawlCanvas");
    canvas.addComponent<engine::Canvas>();
    // The health bar, top left.
    GameObject& frame = lobby_widgets::card(world, "hpBarFrame", canvas, {0.0f, 0.0f}, {24.0f, 24.0f}, {380.0f, 58.0f},
                                            lobby_widgets::kPanel);
    GameObject& label = ui::placed(world, "hpLabel", frame, {0.0f, 0.5f}, {14.0f, 0.0f}, {50.0f, 40.0f});
    ui::caption(world, label, "hpLabelText", "HP", 26.0f, {1.0f, 0.85f, 0.3f, 1.0f});
    GameObject& back = ui::placed(world, "hpBarBack", frame, {0.0f, 0.5f}, {70.0f, 0.0f}, {290.0f, 26.0f});
    back.addComponent<engine::Image>().colour = {0.25f, 0.05f, 0.05f, 1.0f};
    // The same size as the dark red bar behind it: as the green fill shrinks toward the left, the
    // red shows the health lost.
    GameObject& bar = ui::placed(world, "hpBar", back, {0.0f, 0.5f}, {0.0f, 0.0f}, {290.0f, 26.0f});
    auto& fill = bar.addComponent<engine::Image>();
    fill.colour = {0.2f, 0.85f, 0.3f, 1.0f};
    fill.fill = engine::Image::Fill::HorizontalFromLeft;
    // The const on fighters covers its pointers only, so the player behind them can still be given
    // its bar.
    fighters.player->hpBar = engine::Handle<engine::Image>(fill);
    // What to do, bottom centre.
    GameObject& hint = ui::placed(world, "BrawlHint", canvas, {0.5f, 1.0f}, {0.0f, -20.0f}, {560.0f, 30.0f});
    ui::caption(world, hint, "BrawlHintText", "WASD / arrows walk   J punch   K kick", 20.0f, {1.0f, 1.0f, 1.0f, 0.75f});
    // The enemies left, top centre.
    GameObject& left = ui::placed(world, "EnemiesLeft", canvas, {0.5f, 0.0f}, {0.0f, 24.0f}, {360.0f, 44.0f});
    // Starts empty; BrawlRound gets a handle to it below.
    auto& leftText = ui::caption(world, left, "EnemiesLeftText", "", 30.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    if (auto* walker = fighters.player->gameObject().getComponent<JoystickPlayerExample>()) addJoystick(world, canvas, *walker);
    addStrikeButtons(world, canvas, *fighters.player);
    // The way back, top right, and the round's message with its own way back.
    GameObject& lobby = lobby_widgets::button(world, canvas, "BrawlLobby", "LOBBY", "", {1.0f, 0.0f}, {-24.0f, 24.0f},
                                              {170.0f, 58.0f}, {0.2f, 0.45f, 0.9f, 0.95f}, 24.0f);
    GameObject& message = lobby_widgets::card(world, "BrawlMessage", canvas, {0.5f, 0.5f}, {0.0f, -150.0f}, {560.0f, 220.0f},
                                              lobby_widgets::kPanel);
    GameObject& words = ui::placed(world, "BrawlMessageLine", message, {0.5f, 0.0f}, {0.0f, 30.0f}, {520.0f, 70.0f});
    auto& messageText = ui::caption(world, words, "BrawlMessageText", "", 44.0f, lobby_widgets::kAccent);
    GameObject& again = lobby_widgets::button(world, message, "BrawlMessageLobby", "KEMBALI KE LOBBY", "", {0.5f, 1.0f},
                                              {0.0f, -24.0f}, {320.0f, 70.0f}, {0.2f, 0.45f, 0.9f, 0.95f}, 24.0f);
    // Hiding the card hides its button too, so until the message is shown the LOBBY button in the
    // corner is the only way back on the screen.
    message.setActive(false);
    for (GameObject* way : {&lobby, &again}) {
        if (auto* button = way->getComponent<engine::Button>()) {
            // The world is captured by reference, which holds because the buttons live in that
            // same world.
            button->onClick.add([&world] { world.loadScene(kLobbySceneNumber); });
        }
    }
    // Added last because it needs handles to the fighters, the card and both texts, all of which
    // exist by now.
    auto& round = canvas.addComponent<BrawlRound>();
    round.player = engine::Handle<figuraController>(fighters.player);
    for (figuraController* enemy : fighters.enemies) round.enemies.emplace_back(enemy);
    round.message = engine::ObjectHandle(message);
    round.messageText = engine::Handle<engine::Text>(messageText);
    round.enemiesText = engine::Handle<engine::Text>(leftText);
}

}  // namespace

// The order matters: the fighters must exist before the camera and the HUD, which are wired to the
// player.
void buildBrawlYard(engine::World& world) {
    const look::Shapes shapes = look::Shapes::make();
    addGround(world, shapes);
    addWalls(world, shapes);
    addObstacles(world, shapes);
    addLamps(world, shapes);
    // At this point every static collider of the yard is in place and no fighter is, so the grid
    // is created around the obstacles alone.
    auto& grid = world.createObject("yardNavGrid").addComponent<engine::NavGrid>();
    grid.minCorner = {-kYardHalf, -kYardHalf};
    grid.size = {2.0f * kYardHalf, 2.0f * kYardHalf};
    // 28 m at 0.5 m a cell gives 56 cells a side.
    grid.cellSize = 0.5f;
    grid.agentRadius = kFighterRadius;
    const Fighters fighters = addFighters(world, shapes);
    addCamera(world, *fighters.player);
    addHud(world, fighters);
}

}  // namespace game
