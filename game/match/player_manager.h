// The player manager: puts the motorcycles of a race on their start positions, once, before
// its first frame. Which templates and where come from the launcher's race mode and the
// profile's selected motorcycle (the start table in player_manager.cpp).
#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "game/match/motor_templates.h"

namespace game {

class PlayerManager : public engine::Component {
public:
    // Template names by motorcycle index.
    std::array<std::string, 4> list_motor = motorTemplateNames(&MotorTemplates::player);
    std::array<std::string, 4> list_motor_bot = motorTemplateNames(&MotorTemplates::bot);
    // Carried; the official race builds its bot's name from list_motor_bot.
    std::array<std::string, 4> list_motor_bot_resmi{"Resmi_cb_100_bot", "Resmi_metic_modif_bot",
                                                    "Resmi_MotorBeat_backup_bot", "Resmi_Ninja_Modif_bot"};

    void onStart() override;

    // Spawns the motorcycles again (nothing in the game calls it).
    void Die() { CreateController(); }
    // The bot's motorcycle index: always 3.
    static int GetEnemy(int playerMotorIndex);
    // The profile key "last_race" is above 0 (nothing writes it).
    static bool LastRaceWin();

    void CreateController();
};

}  // namespace game
