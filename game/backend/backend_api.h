// Every request of the game to the game server: path, method and form fields in wire order.
//
// Each call starts the request on the given web client and returns it for a routine to
// await; the caller applies the failure test (`failed()`) and reads the answer as the record
// named here. Passwords and tokens go as secret fields, so no log shows them. Writes that
// name a "user_id" carry an extra "token" field whenever the current player record
// (`Launcher::player`) holds one, which a server started with --require-token demands.
#pragma once

#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/net/web_client.h"
#include "game/profile/player_info.h"

namespace game::backend {

using Request = std::shared_ptr<engine::WebRequest>;

// The web client added to the current world; throws std::logic_error when there is none.
engine::WebClient& webClient();

// Reads a login, Play Games login or token-check answer as the player record and registers
// its token with the log's redactor, so no later line can show it.
PlayerInfo readPlayer(const engine::WebRequest& answer);

// Accounts. Answers: Response (signup); PlayerInfo, user_id <= 0 = refused (the others).
Request signup(engine::WebClient& web, const std::string& email, const std::string& password, const std::string& name);
Request login(engine::WebClient& web, const std::string& email, const std::string& password);
Request loginGooglePlay(engine::WebClient& web, const std::string& email, const std::string& password,
                        const std::string& name);
Request play(engine::WebClient& web, const std::string& token);
// Plain text, compared as a whole with the game's version.
Request version(engine::WebClient& web, const std::string& mine = "1.2.7");

// Purchases and the activity log. Answers: ResponseBuyMotor; not read.
Request buyMotor(engine::WebClient& web, int indexMotor, int userId);
Request history(engine::WebClient& web, int userId, const std::string& event, const std::string& data);

// The duel room. Answers: not read, except Carilawanresponse for the opponent's poll.
Request mainGila(engine::WebClient& web, int userId, const std::string& roomName);
Request pasangTaruhan(engine::WebClient& web, int userId, int taruhan, const std::string& roomName, int player1,
                      int player2);
Request startMainGila(engine::WebClient& web, int userId, int taruhan, const std::string& roomName, int player1,
                      int player2);
Request leaveMainGila(engine::WebClient& web, int userId, int taruhan, const std::string& roomName, int player1,
                      int player2);
Request mainGilaCariLawan(engine::WebClient& web, int userId, const std::string& roomName);
// Seats the player in a duel room that pairs two players. Answer: MainGilaRoom.
Request mainGilaPair(engine::WebClient& web, int userId);

// The current server account's session token, which the profile does not keep: when the
// current record names a server account but holds no token, logs in with the stored
// credentials and takes the answer's token. Nothing is sent for an offline profile.
engine::Routine ensureSessionToken(engine::WebClient& web);

// News and rankings. Answers: PesanDeveloper; JokiResponse (the other three).
Request info(engine::WebClient& web);
Request rankings(engine::WebClient& web);
Request historyRace(engine::WebClient& web);
Request myRank(engine::WebClient& web, int userId);

}  // namespace game::backend
