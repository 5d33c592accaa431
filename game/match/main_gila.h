// The betting duel (main gila): two players in one server room each name a stake; when both
// stakes are equal and not zero the start panel shows, and either player can start the duel.
// The room and the stakes live on the game server; the client reports each stake, the start
// and the leaving, and moves no coins itself.
//
// When its panel first shows (the lobby's betting area) it asks the server for a room that
// pairs two players (POST /players/maingilapair): player 1 is the lower user id, so both
// players see the same seats. Then it follows the room once a second (POST
// /players/maingilacarilawan): the opponent's arrival fills the second seat, the opponent's
// stake is recorded as theirs, and a started room ends the duel's setup on both sides.
//
// Scene objects, found by name when the fields are not set (hidden ones included): the texts
// "player1name", "player2name", "player1taruhan", "player2taruhan", "duelInfoText"; the panels
// "loadingDuel", "taruhanPanel", "StartMainGilaPanel"; the stake buttons "Taruhan1000",
// "Taruhan3000", "Taruhan5000" and the start button "buttonStart".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

inline constexpr int kDuelStakes[] = {1000, 3000, 5000};
inline constexpr float kDuelPollSeconds = 1.0f;
inline constexpr const char* kDuelStartFailed = "Gagal start Game, mohon ulangi atau kembali";

class MainGila : public engine::Component {
public:
    static engine::Handle<MainGila> instance;

    int player1 = 0, player2 = 0;  // user ids; 0 = empty seat
    std::string roomid;
    engine::Handle<engine::Text> player1name, player2name, player1taruhan, player2taruhan, info;
    int p1taruhan = 0, p2taruhan = 0;  // 0 = none yet
    engine::ObjectHandle loading, taruhanPanel, StartMainGilaPanel;
    std::string stateMainGila;  // "start" once the server accepted a stake
    bool pairOnStart = true;    // ask the server for a room when the panel first shows

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void InitPlayer1(int p1, const std::string& pname1, const std::string& room);
    void InitPlayer2(int p2, const std::string& pname2, const std::string& room);
    void setTaruhan(int user_id, int jumlah);
    void PlaceTaruhan(int amount);
    void StartMainGila();
    void StartAndLeave();
    void leave();

    int taruhan() const { return taruhan_; }
    bool started() const { return started_; }

private:
    engine::Routine pairAndFollow();
    engine::Routine stakeReport(int userId, int amount);
    engine::Routine startReport(int userId);
    engine::Routine leaveReport(int userId);
    // One poll's answer: seats, the opponent's stake, the room's start.
    void follow(int opponent, const std::string& name, int stake, const std::string& state);
    void seat(int a, std::string aName, int b, std::string bName);
    int me() const;

    int taruhan_ = 1000;  // the agreed stake
    bool started_ = false;
};

}  // namespace game
