// The showroom's display models. See showroom_models.h.
#include "game/content/showroom_models.h"

#include "engine/core/world.h"
#include "game/content/bike_look.h"
#include "game/content/bike_templates.h"
#include "game/content/engine_model.h"
#include "game/garage/body_init.h"
#include "game/garage/velg_init.h"

namespace game {

namespace {

// The visible body's frame as the race templates have it (bike_look.cpp): its origin this high
// over the road, the wheels' middles on their axles 0.23 below it and 0.65 either way.
constexpr float kBodyHeight = 0.53f;
constexpr float kWheelHeight = -0.23f;
constexpr float kWheelAlong = 0.65f;

engine::GameObject& part(engine::World& world, const char* name, engine::GameObject& parent, glm::vec3 at) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.transform().setLocalPosition(at);
    return object;
}

}  // namespace

engine::GameObject& addDisplayMotorcycle(engine::World& world, engine::GameObject& parent, const char* name, int index) {
    const BikeModel& model = bikeModel(index);
    engine::GameObject& root = world.createObject(name, &parent);
    engine::GameObject& body = part(world, "MainBody", root, {0.0f, kBodyHeight, 0.0f});
    // The look finds these by name when there is no controller to point at them. Without the
    // controller's suspension the wheels stay where they are laid out, so they are laid out on
    // their axles, standing on the turntable.
    part(world, "wheelFront", body, {0.0f, kWheelHeight, kWheelAlong});
    part(world, "wheelBack", body, {0.0f, kWheelHeight, -kWheelAlong});
    part(world, "AxleFront", body, {0.0f, kWheelHeight, kWheelAlong});
    part(world, "AxleBack", body, {0.0f, kWheelHeight, -kWheelAlong});
    part(world, "handlebar", body, {0.0f, 0.55f, 0.5f});
    addBikeLook(world, root, body, model.motorType, false);

    // The skin on the body and a colour on each rim, as the race motorcycles carry them: what
    // the body-tuning panel sells shows here.
    root.addComponent<body_init>().target = engine::ObjectHandle(root);
    root.addComponent<Velg_init_Back>().target = engine::ObjectHandle(root);
    root.addComponent<Velg_init_Front>().target = engine::ObjectHandle(root);
    return root;
}

engine::GameObject& addDisplayEngine(engine::World& world, engine::GameObject& parent, const char* name, int index) {
    return addEngineModel(world, parent, name, engineKind(bikeModel(index).motorType));
}

}  // namespace game
