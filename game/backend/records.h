// The answer records of the game server, read leniently from JSON.
//
// Absent keys leave false, 0 or empty; extra keys are ignored; a value of the wrong type
// reads as absent. `tryParse` tells a readable answer from one that is not a JSON object
// at all (some callers act on that); `fromJson` gives the empty record then. The player
// record is `PlayerInfo` (game/profile), which reads the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct Response {
    bool success = false;
    std::vector<std::string> data;
    static std::optional<Response> tryParse(std::string_view text);
    static Response fromJson(std::string_view text) { return tryParse(text).value_or(Response{}); }
};

struct ResponseBuyMotor {
    bool success = false;
    std::string data;
    static std::optional<ResponseBuyMotor> tryParse(std::string_view text);
    static ResponseBuyMotor fromJson(std::string_view text) { return tryParse(text).value_or(ResponseBuyMotor{}); }
};

// The developer message: `info` says one is present.
struct PesanDeveloper {
    bool info = false;
    int id = 0;
    std::string text;
    static std::optional<PesanDeveloper> tryParse(std::string_view text);
    static PesanDeveloper fromJson(std::string_view text) { return tryParse(text).value_or(PesanDeveloper{}); }
};

// Rankings, race history and own rank: a text shown as is.
struct JokiResponse {
    std::string result;
    static std::optional<JokiResponse> tryParse(std::string_view text);
    static JokiResponse fromJson(std::string_view text) { return tryParse(text).value_or(JokiResponse{}); }
};

// The duel's opponent-search answer: the opponent (0 = none yet), their name and stake, and
// the room's state ("open", "started", "gone").
struct Carilawanresponse {
    int user_id = 0;
    std::string room;
    std::string name;
    int taruhan = 0;
    std::string state;
    static std::optional<Carilawanresponse> tryParse(std::string_view text);
    static Carilawanresponse fromJson(std::string_view text) { return tryParse(text).value_or(Carilawanresponse{}); }
};

// The duel room the server seated the player in: both seats (0 = empty) and their names.
struct MainGilaRoom {
    std::string room;
    int player1 = 0;
    std::string player1name;
    int player2 = 0;
    std::string player2name;
    static std::optional<MainGilaRoom> tryParse(std::string_view text);
};

}  // namespace game
