// The player manager's spawning. See player_manager.h.
#include "game/match/player_manager.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/street/car_ai_driver_resmi.h"

namespace game {

namespace {

// Start positions (world coordinates).
const glm::vec3 kLiarPlayer{-65.93f, 0.47f, -8.53f};
const glm::vec3 kLiarBot{-65.93f, 0.47f, -13.19f};
const float kRumbleLanes[4] = {-4.85f, -7.8f, -11.47f, -15.53f};
const glm::vec3 kResmiLanes[4] = {{-16.721f, 3.28f, 5.37f}, {-9.946004f, 3.28f, 5.44f}, {-3.59f, 3.28f, 5.44f},
                                  {3.16f, 3.28f, 5.44f}};
const glm::vec3 kStreetLanes[4] = {{-4.2f, 14.0f, 481.7f}, {6.07f, 14.0f, 479.1f}, {-4.2f, 14.0f, 467.8f},
                                   {5.48f, 14.0f, 456.7f}};
const glm::vec3 kPracticeStart{0.0f, 0.782f, 0.0f};
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Facing +x along the drag strip.
glm::quat dragRotation() { return engine::Transform::fromEuler({0.097f, 89.182f, 1.244f}); }

// A spawn that names no template ends the spawning (street bots excepted).
engine::ObjectHandle spawn(engine::World& world, const std::string& path, const glm::vec3& at, const glm::quat& turn) {
    engine::ObjectHandle made = world.instantiate(path, at, turn);
    if (made.empty()) throw std::runtime_error("no template " + path);
    return made;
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

void PlayerManager::CreateController() {
    engine::logInfo("create controller");
    int motor = 0;
    auto& store = engine::profileStore();
    if (store.has(keys::kSelectedMotor)) motor = store.readInt(keys::kSelectedMotor);
    if (motor < 0 || motor > 3 || list_motor[static_cast<std::size_t>(motor)].empty()) {
        // Outside the catalogue: ride the motorcycle everyone owns.
        if (motor < 0 || motor > 3) engine::logWarning("selectedMotor ", motor, " is not a motorcycle; riding 0");
        motor = 0;
    }
    const int bot = GetEnemy(motor);
    engine::logInfo("botSelecetedMotor ", bot);
    const std::string& player = list_motor[static_cast<std::size_t>(motor)];
    const std::string& botName = list_motor_bot[static_cast<std::size_t>(bot)];
    const std::string mode = Launcher::instance ? Launcher::instance->RaceMode : std::string();
    engine::World& w = world();
    auto& random = w.random();

    if (mode == "liar") {
        spawn(w, "PhotonPrefabs/" + player, kLiarPlayer, dragRotation());
        engine::logInfo("Spawn bot");
        spawn(w, "PhotonPrefabs/resmi/" + botName, kLiarBot, dragRotation());
    } else if (mode == "royalrumble") {
        const int lane = random.intInclusive(0, 3);
        for (int n = 0; n < 4; ++n) {
            if (n == lane) {
                spawn(w, "PhotonPrefabs/" + player, {kLiarPlayer.x, kLiarPlayer.y, kRumbleLanes[n]}, dragRotation());
            } else {
                engine::logInfo("revamp ", botName);
            }
        }
    } else if (mode == "resmi") {
        (void)random.intInclusive(0, 3);  // drawn and unused, as the lane table has no use for it
        spawn(w, "PhotonPrefabs/resmi/Resmi_" + player, kResmiLanes[0], kIdentity);
        engine::ObjectHandle rival = spawn(w, "PhotonPrefabs/resmi/Resmi_" + botName, kResmiLanes[1], kIdentity);
        if (auto* driver = rival->getComponentInChildren<CarAIDriverResmi>(true)) driver->SetPosition(1);
    } else if (mode == "streetrace") {
        engine::logInfo("spawn streetrace");
        (void)random.intInclusive(0, 3);
        for (int lane = 0; lane < 3; ++lane) {
            if (w.instantiate("PhotonPrefabs/long-race/Street_" + botName, kStreetLanes[lane], kIdentity).empty()) {
                engine::logInfo("Error spawn resmi");
            }
        }
        spawn(w, "PhotonPrefabs/long-race/Street_" + player, kStreetLanes[3], kIdentity);
    } else if (mode == "practice") {
        engine::logInfo("spawn practice");
        spawn(w, "PhotonPrefabs/resmi/Resmi_" + player, kPracticeStart, kIdentity);
    } else {
        spawn(w, "PhotonPrefabs/" + player, kLiarPlayer, dragRotation());
        engine::logInfo("Spawn bot");
        spawn(w, "PhotonPrefabs/" + botName, kLiarBot, dragRotation());
    }
}

}  // namespace game
