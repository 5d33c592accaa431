// The player manager's spawning. See player_manager.h.
#include "game/match/player_manager.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/match/lane_keeper.h"
#include "game/profile/launcher.h"
#include "game/profile/motor_index.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"

namespace game {

namespace {

// Places a race's motorcycles when the component starts. CreateController turns the stored
// motorcycle index and the launcher's race mode into two template names and a lineup, and
// placeLineup walks the lanes, spawning the player on one and bots on others. A missing template
// throws out of that walk and onStart logs it, so motorcycles already placed stay and later lanes
// get none. Guarded bots are the exception: their failure is logged and the walk goes on.
const glm::quat kUnturned{1.0f, 0.0f, 0.0f, 0.0f};

// Facing +x along the drag strip.
glm::quat dragRotation() { return engine::Transform::fromEuler({0.097f, 89.182f, 1.244f}); }

// A spawn that names no template ends the spawning (street bots excepted).
engine::ObjectHandle spawn(engine::World& world, const std::string& path, const glm::vec3& at, const glm::quat& turn) {
    engine::ObjectHandle made = world.instantiate(path, at, turn);
    if (made.empty()) throw std::runtime_error("no template " + path);
    return made;
}

// Puts the riders of a mode on its lanes, in lane order. The bots take the lanes the player
// does not, as many as there are; a lane nobody takes may be logged.
void placeLineup(engine::World& w, const Lineup& lineup, const std::string& player, const std::string& botName) {
    const glm::quat turn = lineup.facingAlongX ? dragRotation() : kUnturned;
    if (!lineup.spawnLog.empty()) engine::logInfo(lineup.spawnLog);
    // The random source is used only when the lineup asks for a draw. The draw covers 0 to 3, so
    // such a lineup needs four lanes for the player to be sure of a place.
    const int drawn = lineup.drawsLane ? w.random().intInclusive(0, 3) : 0;
    const int playerLane = lineup.playerLane == kDrawnLane ? drawn : lineup.playerLane;
    int botsLeft = lineup.bots;
    // With four lanes, the player on lane 2 and two bots, the bots take lanes 0 and 1, the player
    // lane 2, and lane 3 stays empty.
    for (int lane = 0; lane < lineup.laneCount; ++lane) {
        const glm::vec3& at = lineup.lanes[static_cast<std::size_t>(lane)];
        if (lane == playerLane) {
            spawn(w, std::string(lineup.playerFolder) + player, at, turn);
        } else if (botsLeft > 0) {
            // Counted before the spawn, so a guarded bot that fails uses up its place and is not
            // tried again on the next lane.
            --botsLeft;
            if (!lineup.botLog.empty()) engine::logInfo(lineup.botLog);
            const std::string path = std::string(lineup.botFolder) + botName;
            engine::ObjectHandle rival;
            if (lineup.botsGuarded) {
                rival = w.instantiate(path, at, turn);
                if (rival.empty()) engine::logInfo("Error spawn resmi");
            } else {
                rival = spawn(w, path, at, turn);
            }
            if (lineup.officialBot && !rival.empty()) {
                if (auto* driver = rival->getComponentInChildren<LaneKeeper>(true)) driver->SetPosition(lane);
            }
        } else if (!lineup.emptyLaneLog.empty()) {
            engine::logInfo(lineup.emptyLaneLog, botName);
        }
    }
}

}  // namespace

int PlayerManager::GetEnemy(int) { return 3; }

bool PlayerManager::LastRaceWin() {
    auto& store = engine::profileStore();
    return store.has("last_race") && store.readInt("last_race") > 0;
}

void PlayerManager::onStart() {
    engine::logInfo("PlayerManger Spawn");
    try {
        CreateController();
    } catch (const std::exception& failure) {
        engine::logError("spawn stopped: ", failure.what());
    }
}

// Lets the exception of a missing template through to its caller; onStart is the one that catches
// it.
void PlayerManager::CreateController() {
    engine::logInfo("create controller");
    const int stored = engine::profileStore().readInt(keys::kSelectedMotor);
    int motor = clampedMotorIndex(stored);
    if (motor != stored) engine::logWarning("selectedMotor ", stored, " is not a motorcycle; riding 0");
    // An empty name in the list falls back to model 0, so the path is not left as a bare folder.
    if (list_motor[static_cast<std::size_t>(motor)].empty()) motor = 0;
    const int bot = GetEnemy(motor);
    engine::logInfo("botSelecetedMotor ", bot);
    const std::string& player = list_motor[static_cast<std::size_t>(motor)];
    const std::string& botName = list_motor_bot[static_cast<std::size_t>(bot)];
    const RaceModeInfo& track = Launcher::instance ? raceModeInfo(Launcher::instance->RaceMode) : kOtherRaceMode;
    placeLineup(world(), track.lineup, player, botName);
}

}  // namespace game
