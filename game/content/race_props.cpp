// The race scene's driven props. See race_props.h.
#include "game/content/race_props.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/camera_sweep.h"
#include "game/content/crowd.h"
#include "game/content/light_tree.h"
#include "game/content/look_kit.h"
#include "game/content/show_while_active.h"
#include "game/content/sound_bank.h"
#include "game/content/strip_look.h"
#include "game/race/after_game_handler.h"
#include "game/race/lampu_controller.h"
#include "game/race/race_cameras.h"
#include "game/ui/scene_lookup.h"

namespace game::look {

namespace {

constexpr float kBikesWaitAlong = -4.0f;  // the spawns stand about 4 m behind the start line

engine::ObjectHandle soundObject(engine::World& world, const char* name, engine::GameObject& parent,
                                 const engine::AudioClip& clip) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.addComponent<engine::AudioSource>().clip = &clip;
    return engine::ObjectHandle(object);
}

void addStartLamps(engine::World& world, const StripLayout& layout, engine::GameObject& strip) {
    // This scene's rig, not an older race's: that one outlives its scene (it is named "lights"
    // too) until this scene's controller, once created, removes it.
    LampuController* controller = nullptr;
    for (LampuController* candidate : world.findComponents<LampuController>()) {
        if (!candidate->gameObject().keptAcrossScenes()) controller = candidate;
    }
    if (controller == nullptr) return;
    engine::GameObject& rig = controller->gameObject();
    addLightTree(world, rig, layout, strip);
    controller->TingSound = soundObject(world, "TingSound", rig, sounds::startLightChime());
}

// A balloon on its string, tied to the bobbing balloon object.
void addBalloonSkin(engine::World& world, const Shapes& shapes, const char* name, glm::vec3 colour) {
    engine::GameObject* balloon = world.find(name).get();
    if (balloon == nullptr) return;
    Palette palette;
    ShapeBatch skin;
    skin.add(*shapes.sphere, placed({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), {1.0f, 1.15f, 1.0f}), palette.uv(colour));
    skin.add(*shapes.cylinder, placed({0.0f, -0.6f, 0.0f}, glm::vec3(0.0f), {0.12f, 0.1f, 0.12f}), palette.uv(colour * 0.8f));
    skin.add(*shapes.box, placed({0.0f, -1.1f, 0.0f}, glm::vec3(0.0f), {0.012f, 1.0f, 0.012f}), palette.uv(glm::vec3(0.9f)));
    auto material = palette.material(true);
    material->emission = colour * 0.3f;  // a little glow of its own, so it reads at night
    skin.emit(world, *balloon, "skin", material);
}

// A camera object that starts inactive: the race switches it on.

void addPreviewCamera(engine::World& world, const StripLayout& layout, engine::GameObject& strip) {
    auto* preview = componentOn<CameraPreview>(world, "preview");
    if (preview == nullptr) return;
    engine::GameObject& eye = sweepingCamera(world, "previewCamera", 1.0f);
    auto& sweep = *eye.getComponent<CameraSweep>();
    // In front of the motorcycles on the line, from one side of the strip to the other.
    sweep.centre = strip.transform().transformPoint({0.0f, 0.9f, kBikesWaitAlong});
    sweep.radius = 8.5f;
    sweep.height = 1.6f;
    sweep.fromHeading = layout.yaw - 70.0f;
    sweep.toHeading = layout.yaw + 70.0f;
    sweep.seconds = 3.5f;
    preview->camera = engine::ObjectHandle(eye);
}

void addAfterGame(engine::World& world, const StripLayout& layout, engine::GameObject& strip) {
    auto* handler = componentOn<afterGameHandler>(world, "afterGame");
    if (handler == nullptr) return;
    const float finish = layout.finishAlong.value_or(layout.markAlong.value_or(200.0f));
    const float barrier = barrierOffset(layout);

    engine::GameObject& eye = sweepingCamera(world, "afterGameCamera", 2.0f);
    auto& sweep = *eye.getComponent<CameraSweep>();
    // Past the line, looking back at the finish gantry, the crowd on both sides and the crew.
    sweep.centre = strip.transform().transformPoint({0.0f, 1.4f, finish - 2.0f});
    sweep.radius = std::max(22.0f, 1.65f * barrier);  // wide strips need a step back
    sweep.height = 3.2f;
    sweep.fromHeading = layout.yaw + 10.0f;
    sweep.toHeading = layout.yaw;
    sweep.seconds = 12.0f;
    handler->CameraAfterGame = engine::ObjectHandle(eye);

    const Shapes shapes = Shapes::make();
    Palette palette;
    auto material = std::make_shared<engine::Material>();
    engine::GameObject& crowd = world.createObject("afterGameCrowd", &strip);
    engine::Random random(layout.seed + 101u);
    // The crowd at the barriers either side, just before the line, each its own animator and
    // phase.
    int index = 0;
    for (const float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 5; ++i, ++index) {
            const glm::vec3 at{(barrier + 1.1f + 0.4f * static_cast<float>(i % 2)) * side, 0.0f,
                               finish - 11.0f + 2.2f * static_cast<float>(i)};
            const float facing = side < 0.0f ? 90.0f : -90.0f;
            engine::Animator& animator = addCrowdGroup(
                world, crowd, "fan", at, facing + random.floatRange(-20.0f, 20.0f), {glm::vec4(0.0f)},
                {randomFigureColours(random)}, shapes, palette, material, static_cast<float>(index) * 0.37f);
            handler->Crowds.emplace_back(&animator);
        }
    }
    // The rival's crew: three in the rival team's black and orange, on the shoulder past the
    // line on the rival's side, facing the strip.
    const FigureColours crew{{0.06f, 0.06f, 0.07f}, {0.06f, 0.06f, 0.07f}, {0.55f, 0.4f, 0.28f}, {1.0f, 0.45f, 0.05f}};
    const FigureColours boss{{1.0f, 0.45f, 0.05f}, {0.06f, 0.06f, 0.07f}, {0.6f, 0.44f, 0.3f}, {0.04f, 0.04f, 0.04f}};
    engine::Animator& rivals = addCrowdGroup(
        world, crowd, "rivalCrew", {std::min(layout.halfWidth - 1.6f, 8.0f), 0.0f, finish + 5.0f}, -90.0f,
        {glm::vec4(-0.8f, 0.0f, 0.0f, 10.0f), glm::vec4(0.0f, 0.0f, 0.6f, 0.0f), glm::vec4(0.8f, 0.0f, 0.0f, -10.0f)},
        {crew, boss, crew}, shapes, palette, material, 0.2f);
    handler->temanMusuh = engine::Handle<engine::Animator>(&rivals);
    material->texture = palette.texture();
    // Built inactive: it shows with the after-race camera.
    crowd.setActive(false);
    eye.addComponent<ShowWhileActive>().shown = engine::ObjectHandle(crowd);

    handler->hurraySound = soundObject(world, "hurraySound", handler->gameObject(), sounds::crowdCheer());
    handler->booSound = soundObject(world, "booSound", handler->gameObject(), sounds::crowdBoo());
}

}  // namespace

void addRaceProps(engine::World& world, const StripLayout& layout, engine::GameObject& strip) {
    addStartLamps(world, layout, strip);
    const Shapes shapes = Shapes::make();
    addBalloonSkin(world, shapes, "BalonHijau", {0.1f, 0.85f, 0.2f});
    addBalloonSkin(world, shapes, "BalonMerah", {0.9f, 0.08f, 0.06f});
    addPreviewCamera(world, layout, strip);
    addAfterGame(world, layout, strip);
}

engine::GameObject& sweepingCamera(engine::World& world, const char* name, float depth) {
    engine::GameObject& object = world.createObject(name);
    auto& camera = object.addComponent<engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.farClip = 400.0f;  // the haze hides what is farther (arena_look.h), and it is not drawn
    camera.depth = depth;  // over the race camera while it is on
    object.addComponent<CameraSweep>();
    object.setActive(false);
    return object;
}

}  // namespace game::look
