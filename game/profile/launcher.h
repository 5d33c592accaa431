// The launcher: the scene-surviving holder of the current player record and the race
// context, and the match flow's scene changes.
//
// `player` is class-wide: every scene and instance shares it, and it is empty until sign-up,
// title start or a login sets it. It is replaced whole, except `score`, which only the
// wallet's refresh changes. The registered launcher (`instance`, the newest created; an older
// one is destroyed) survives scene loads and carries what the lobby set for the race scenes.
//
// The opponent search (FindRoom) waits 4 seconds, then, no other player being able to join,
// loads the race scene of `RaceMode` (game/profile/race_mode.h); it is a routine of the
// launcher, so it goes on across scene loads. Server calls (player reload, activity report,
// find-opponent) go through the world's LauncherServer and never block play.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/profile/player_info.h"
#include "game/profile/race_outcome.h"

namespace game {

class Launcher : public engine::Component {
public:
    static std::optional<PlayerInfo> player;
    static engine::Handle<Launcher> instance;
    static constexpr float kSearchSeconds = 4.0f;
    static constexpr float kRestartSeconds = 2.0f;

    // The race context.
    std::string RaceMode;       // "liar", "resmi", "royalrumble", "streetrace", "practice" or empty
    int selectedMotorBot = 0;   // bot grade 0, 1 or 2
    std::string playerState;    // "", "race", "readyrace", "joinedlobby"
    int taruhan = 0;            // stake of the next race; 0 = the controllers' own
    int currentLevel = 0;       // the scene the player is in; 0 once back in the lobby
    RaceOutcome outcome;        // of the current (or last) race; afresh at each race scene load

    // The scene's loading panels, hidden by the offline lobby join.
    engine::ObjectHandle loading, loadingWIthInfo;
    bool hasPlayer = false;     // an opponent joined; nothing sets it in this game
    std::string playerRoom;     // carried
    bool offline = false;       // read by the Play Games login

    void onCreate() override;
    void onStart() override;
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

    // Scene changes.
    // Empties `playerState`, keeps the bot grade and starts the opponent search.
    void FindRoom(int selectedMotorBot);
    bool isSearching() const { return searching_; }
    void BackToLobby();
    void LeaveRoom();
    void BackToLobbyFromGame();  // also sets currentLevel to 0
    void RestartGame();          // back to the lobby after kRestartSeconds
    void ShowRoom();             // the showroom
    // The lobby without a server: state "joinedlobby", menu "title", the record shown, the
    // loading panels hidden (loadingWIthInfo destroyed).
    void JoinLobbyOffline();

    // Server calls.
    // Logs in again with the stored e-mail and password; an accepted answer becomes the
    // current record (the store and the title screen are not touched).
    void ReloadPlayer();
    // The activity report ("race"/"win", "item"/"beli motor", ...): kept in `activityReports`
    // in the order made, and sent (fire-and-forget) when a player is connected.
    struct ActivityReport {
        int user_id;
        std::string event;
        std::string data;
    };
    std::vector<ActivityReport> activityReports;
    void PostActivity(int user_id, const std::string& event, const std::string& data);
    // Joins a duel room on the server; the answer is not read.
    void cariLawan(int user_id, const std::string& roomname);

private:
    engine::Routine searchOpponent();
    engine::Routine restartAfterDelay();
    engine::Routine reloadPlayer(std::string email, std::string password);
    engine::Routine sendActivity(int user_id, std::string event, std::string data);
    engine::Routine joinDuelRoom(int user_id, std::string roomname);
    bool searching_ = false;
};

}  // namespace game
