// The motorcycle templates of the race scenes, one tuning record per catalogue model. Player templates use the manual gearbox, bot templates the automatic
// one. The tuning values are first figures, to be held to measured time slips.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

struct BikeModel {
    const char* playerName;  // template name of the player's motorcycle
    const char* botName;     // template name of the bot's
    const char* motorType;   // suffix of the stat keys
    float mass;              // kg, rider included
    float power;             // bikePower
    float boostPower;        // shiftPower, while a balloon's boost runs
    float wheelWeight;       // kg: the wheels' spin inertia
    float stiffness;         // tyre grip base
};

const BikeModel& bikeModel(int index);  // 0..3

// Registers every motorcycle template under the resource paths the spawner uses.
void registerBikeTemplates(engine::World& world);

}  // namespace game
