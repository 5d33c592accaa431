// What a motorcycle looks like: the visible meshes on a motorcycle template's pieces. The
// body panels, seat, engine, forks and exhaust on the visible body; tyre, rim and spokes
// under each visible wheel (so the controller's spin shows) and that wheel kept on its axle
// (wheel_on_axle.h); the bar, grips and mirrors on the handlebar; a lens by each brake light
// that glows with it (lamp_glow.h); the rider's jacket, jeans, boots and helmet on the ragdoll
// limbs, so a thrown rider tumbles as he is seen.
//
// Each model has a silhouette (the scooters, the commuter, the faired sports bike) and its
// colours; the rival bots ride in black and orange, so the player's bike always stands out.
// Nothing here collides or weighs anything: the template's physics is untouched.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

enum class BikeSilhouette { scooter, sportScooter, naked, faired };

struct BikeLookColours {
    glm::vec3 paint;         // the bodywork
    glm::vec3 accent;        // stripes and trim
    glm::vec3 rims;          // the wheels' spokes
    glm::vec3 jacket, jacketAccent, trousers, helmet;
};

// By the model's stat suffix (BikeModel::motorType): "beat", "metic", "cb100", "ninja";
// anything else is drawn as the commuter.
BikeSilhouette bikeSilhouette(std::string_view motorType);
// The player's colours for the model, or the rival's (bots).
BikeLookColours bikeLookColours(std::string_view motorType, bool bot);

// Adds the look to a motorcycle being built: `root` carries the BikeControl, `body` is its
// visible body (MainBody). Call after addBikeParts (bike_parts.h): the rider's limbs and the
// brake lights must exist. Pieces that are missing are skipped; a motorcycle that has its look
// already is left as it is.
void addBikeLook(engine::World& world, engine::GameObject& root, engine::GameObject& body, BikeSilhouette silhouette,
                 const BikeLookColours& colours);
// The same with the model's silhouette and the player's or the rival's colours.
void addBikeLook(engine::World& world, engine::GameObject& root, engine::GameObject& body, std::string_view motorType,
                 bool bot);

}  // namespace game
