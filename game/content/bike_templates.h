// The motorcycle templates of the race scenes: for each catalogue model a player template (manual
// gearbox) and a bot template (automatic), both filled from the model's tuning record
// (game/race/motor_tuning.h).
#pragma once

#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct MotorTuning;

struct BikeModel {
    const char* playerName;     // template name of the player's motorcycle
    const char* botName;        // template name of the bot's
    const char* motorType;      // suffix of the stat keys
    const MotorTuning* tuning;  // the model's record
};

const BikeModel& bikeModel(int index);  // 0..3

// A drag controller's motorcycle (`BikeControl` with the rider animation), named `name`.
engine::GameObject& buildDragMotorcycle(engine::World& world, const BikeModel& model, bool bot, const std::string& name);
// A road controller's motorcycle (`BikeControlRoad`; the player's with its `RoadRiderControls`),
// without the rider animation, which knows only the drag controller: its rider rides along.
engine::GameObject& buildRoadMotorcycle(engine::World& world, const BikeModel& model, bool bot, const std::string& name);

// Registers every motorcycle template under the resource paths the spawner uses.
void registerBikeTemplates(engine::World& world);

}  // namespace game
