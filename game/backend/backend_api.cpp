// The game server's requests. See backend_api.h.
#include "game/backend/backend_api.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/store/profile_store.h"
#include "game/backend/env.h"
#include "game/profile/launcher.h"
#include "game/profile/offline_profile.h"
#include "game/profile/profile_keys.h"

namespace game::backend {

namespace {

// Builds the game server's requests: each call fills a form or query, joins its path to the
// configured base address and returns the started request without waiting for it. The calls share
// the current player record, from which withToken takes the session token. ensureSessionToken
// closes the loop by logging in with the stored credentials and writing the token into that
// record, so writes built afterwards carry it.
std::string url(const char* path) { return Env::base_url() + path; }

// The token of the current record, as the last field of a write that names a user.
engine::FormFields& withToken(engine::FormFields& fields) {
    // The record is read when the form is built, so a write made before the token arrives goes
    // without one. Call this after adding the other fields, as the token has to come last.
    if (Launcher::player && !Launcher::player->token.empty()) fields.addSecret("token", Launcher::player->token);
    return fields;
}

// The three duel reports send the same fields in the same order and differ only in their path.
Request duelReport(engine::WebClient& web, const char* path, int userId, int taruhan, const std::string& roomName,
                   int player1, int player2) {
    engine::FormFields fields;
    fields.add("user_id", userId).add("taruhan", taruhan).add("roomname", roomName).add("player1", player1).add("player2", player2);
    return web.postForm(url(path), withToken(fields));
}

}  // namespace

engine::WebClient& webClient() {
    auto* world = engine::World::current();
    auto* client = world ? world->findSystem<engine::WebClient>() : nullptr;
    // Having no current world and having a world without a web client end in the same exception.
    if (!client) throw std::logic_error("no web client in the current world");
    return *client;
}

PlayerInfo readPlayer(const engine::WebRequest& answer) {
    PlayerInfo player = PlayerInfo::fromJson(answer.body());
    // Registered before the record is returned, so a caller has no chance to log the token first.
    // An empty token is left out, as there is nothing to hide. This function does not test for
    // failure; callers do that before they read the answer.
    if (!player.token.empty()) engine::Log::instance().addSecret(player.token);
    return player;
}

Request signup(engine::WebClient& web, const std::string& email, const std::string& password, const std::string& name) {
    engine::FormFields fields;
    fields.add("email", email).addSecret("password", password).add("name", name);
    return web.postForm(url("/players/signup"), fields);
}

Request login(engine::WebClient& web, const std::string& email, const std::string& password) {
    engine::FormFields fields;
    fields.add("email", email).addSecret("password", password);
    return web.postForm(url("/players/login"), fields);
}

Request loginGooglePlay(engine::WebClient& web, const std::string& email, const std::string& password,
                        const std::string& name) {
    engine::FormFields fields;
    // The email is sent twice, once as the account's address and once as the "googleplay" value.
    fields.add("email", email).addSecret("password", password).add("name", name).add("googleplay", email);
    return web.postForm(url("/players/logingoogleplay"), fields);
}

Request play(engine::WebClient& web, const std::string& token) {
    engine::FormFields fields;
    // Uses the caller's token rather than the current record's, and sends the field even when it
    // is empty.
    fields.addSecret("token", token);
    return web.postForm(url("/play"), fields);
}

Request version(engine::WebClient& web, const std::string& mine) {
    // Only the value is encoded, so a character such as '&' or a space inside it cannot split the
    // query.
    return web.get(url("/version?mine=") + engine::formEncode(mine));
}

Request buyMotor(engine::WebClient& web, int indexMotor, int userId) {
    engine::FormFields fields;
    fields.add("indexmotor", indexMotor).add("user_id", userId);
    return web.postForm(url("/players/buymotor"), withToken(fields));
}

Request history(engine::WebClient& web, int userId, const std::string& event, const std::string& data) {
    engine::FormFields fields;
    fields.add("user_id", userId).add("event", event).add("data", data);
    return web.postForm(url("/players/history"), withToken(fields));
}

Request mainGila(engine::WebClient& web, int userId, const std::string& roomName) {
    engine::FormFields fields;
    fields.add("user_id", userId).add("roomname", roomName);
    return web.postForm(url("/players/maingila"), withToken(fields));
}

Request pasangTaruhan(engine::WebClient& web, int userId, int taruhan, const std::string& roomName, int player1,
                      int player2) {
    return duelReport(web, "/players/pasangtaruhan", userId, taruhan, roomName, player1, player2);
}

Request startMainGila(engine::WebClient& web, int userId, int taruhan, const std::string& roomName, int player1,
                      int player2) {
    return duelReport(web, "/players/startmaingila", userId, taruhan, roomName, player1, player2);
}

Request leaveMainGila(engine::WebClient& web, int userId, int taruhan, const std::string& roomName, int player1,
                      int player2) {
    return duelReport(web, "/players/leavemaingila", userId, taruhan, roomName, player1, player2);
}

Request mainGilaPair(engine::WebClient& web, int userId) {
    engine::FormFields fields;
    fields.add("user_id", userId);
    return web.postForm(url("/players/maingilapair"), withToken(fields));
}

Request mainGilaCariLawan(engine::WebClient& web, int userId, const std::string& roomName) {
    engine::FormFields fields;
    fields.add("user_id", userId).add("roomname", roomName);
    return web.postForm(url("/players/maingilacarilawan"), withToken(fields));
}

Request info(engine::WebClient& web) { return web.get(url("/info")); }
Request rankings(engine::WebClient& web) { return web.get(url("/players/")); }
Request historyRace(engine::WebClient& web) { return web.get(url("/players/gethistoryrace")); }

Request myRank(engine::WebClient& web, int userId) {
    // Unlike the other calls that send a "user_id", this one adds no token.
    engine::FormFields fields;
    fields.add("user_id", userId);
    return web.postForm(url("/players/myrank"), fields);
}

engine::Routine ensureSessionToken(engine::WebClient& web) {
    // Reads the current record afresh on each call, because it is asked again after the wait. The
    // null test comes first, as the later conditions dereference the record.
    const auto needsToken = [] {
        return Launcher::player && Launcher::player->token.empty() && Launcher::IsConnected() &&
               Launcher::player->user_id != kOfflineUserId;
    };
    if (!needsToken()) co_return;
    const auto& store = engine::profileStore();
    const auto request = login(web, store.readText(keys::kEmail), store.readText(keys::kPassword));
    // The routine is suspended here while the game goes on, so the player record may be replaced,
    // removed or given a token in the meantime. `web` is held by reference and must outlive the
    // routine.
    co_await engine::waitFor(request);
    if (request->failed()) co_return;
    const PlayerInfo fresh = readPlayer(*request);
    // If the login was for user 12 and the record now names user 15, the token is dropped rather
    // than given to the wrong account. needsToken runs first, so the record is known to exist
    // before its id is read, and a token set meanwhile is not overwritten.
    if (needsToken() && fresh.user_id == Launcher::player->user_id) Launcher::player->token = fresh.token;
}

}  // namespace game::backend
