// The motorcycle templates of the race scenes: for each catalogue model a player template (manual
// gearbox) and a bot template (automatic), both filled from the model's tuning record
// (game/race/motor_tuning.h).
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

struct MotorTuning;

struct BikeModel {
    const char* playerName;     // template name of the player's motorcycle
    const char* botName;        // template name of the bot's
    const char* motorType;      // suffix of the stat keys
    const MotorTuning* tuning;  // the model's record
};

const BikeModel& bikeModel(int index);  // 0..3

// Registers every motorcycle template under the resource paths the spawner uses.
void registerBikeTemplates(engine::World& world);

}  // namespace game
