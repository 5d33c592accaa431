// The launcher: the scene-surviving holder of the current player record and the race context.
//
// `player` is class-wide: every scene and instance shares it, and it is empty until sign-up,
// title start or a login sets it. It is replaced whole, except `score`, which only the
// wallet's refresh changes. The registered launcher (`instance`, the newest created; an older
// one is destroyed) survives scene loads and carries what the lobby set for the race scenes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/profile/player_info.h"

namespace game {

class Launcher : public engine::Component {
public:
    static std::optional<PlayerInfo> player;
    static engine::Handle<Launcher> instance;

    // The race context.
    std::string RaceMode;       // "liar", "resmi", "royalrumble", "streetrace", "practice" or empty
    int selectedMotorBot = 0;   // bot grade 0, 1 or 2
    std::string playerState;    // "", "race", "readyrace", "joinedlobby"
    int taruhan = 0;            // stake of the next race; 0 = the controllers' own
    int currentLevel = 0;       // the scene the player is in; 0 once back in the lobby

    void onCreate() override;
    void onDestroy() override;

    // The current record; throws std::logic_error when there is none yet.
    static PlayerInfo& getPlayer();
    // Makes `p` current and shows it on the title screen when one is loaded.
    static void SetPlayer(PlayerInfo p);
    // Makes `p` current and shows it on the title screen (which must be loaded).
    static void JoinGame(PlayerInfo p);
    // A server account id or the offline id (greater than 1).
    static bool IsConnected();
    // Reads the balance from the store into the current record and the title screen;
    // ignores every failure.
    void RefreshScoreText();

    // The activity report ("race"/"win", ...). Kept here in the order made; sending it to
    // the game server comes with the launcher's server calls.
    struct ActivityReport {
        int user_id;
        std::string event;
        std::string data;
    };
    std::vector<ActivityReport> activityReports;
    void PostActivity(int user_id, const std::string& event, const std::string& data);
};

}  // namespace game
