// See main_gila.h.
#include "game/match/main_gila.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_client.h"
#include "game/backend/backend_api.h"
#include "game/backend/records.h"
#include "game/profile/launcher.h"
#include "game/ui/menu_manager.h"
#include "game/ui/scene_lookup.h"

namespace game {

// Runs one client's side of a duel as routines around shared seat and stake fields. onStart
// launches pairAndFollow, which gets a room, seats whoever is in it and then polls. Each answer
// goes through follow, which fills the second seat, records the other stake through setTaruhan and
// ends the setup once the server calls the room started. Button presses go the other way: a stake
// changes the local fields at once while a separate routine reports it. Pressing start only sends
// a request, and started_ changes when a later poll brings the new state.
engine::Handle<MainGila> MainGila::instance;

namespace {

// An absent object yields an empty handle, so onCreate can assign the result without a check.
engine::Handle<engine::Text> textNamed(const engine::World& world, const char* name) {
    engine::GameObject* object = findInScene(world, name);
    return engine::Handle<engine::Text>(object != nullptr ? object->getComponent<engine::Text>() : nullptr);
}

// An unset or destroyed widget is skipped, so the duel's state does not depend on its texts being
// in the scene.
void show(const engine::Handle<engine::Text>& widget, const std::string& text) {
    if (engine::Text* shown = widget.get()) shown->text = text;
}

void setShown(const engine::ObjectHandle& object, bool shown) {
    if (engine::GameObject* found = object.get()) found->setActive(shown);
}

engine::WebClient* webClient(const engine::World& world) { return world.findSystem<engine::WebClient>(); }

}  // namespace

void MainGila::onCreate() {
    // A later duel leaves the registration alone while the first is alive, and onDestroy clears it
    // only when it is its own.
    if (!instance) instance = engine::Handle<MainGila>(this);
    if (!player1name) player1name = textNamed(world(), "player1name");
    if (!player2name) player2name = textNamed(world(), "player2name");
    if (!player1taruhan) player1taruhan = textNamed(world(), "player1taruhan");
    if (!player2taruhan) player2taruhan = textNamed(world(), "player2taruhan");
    if (!info) info = textNamed(world(), "duelInfoText");
    if (loading.empty()) loading = findInScene(world(), "loadingDuel");
    if (taruhanPanel.empty()) taruhanPanel = findInScene(world(), "taruhanPanel");
    if (StartMainGilaPanel.empty()) StartMainGilaPanel = findInScene(world(), "StartMainGilaPanel");
    setShown(loading, true);
    // The callbacks hold a handle and resolve it at each press, so a press after this component is
    // gone does nothing.
    const engine::Handle<MainGila> self(this);
    for (const int stake : kDuelStakes) {
        bindButtons(world(), "Taruhan" + std::to_string(stake), [self, stake] {
            if (MainGila* duel = self.get()) duel->PlaceTaruhan(stake);
        });
    }
    bindButtons(world(), "buttonStart", [self] {
        if (MainGila* duel = self.get()) duel->StartMainGila();
    });
}

void MainGila::onStart() {
    if (pairOnStart) startRoutine("pairAndFollow", pairAndFollow());
}

void MainGila::onDestroy() {
    if (instance.get() == this) instance = {};
}

// 0 means no player is known. It is also the value of an empty seat, which is why leave rules it
// out before comparing it with the seats.
int MainGila::me() const { return Launcher::player ? Launcher::player->user_id : 0; }

void MainGila::InitPlayer1(int p1, const std::string& pname1, const std::string& room) {
    roomid = room;
    player1 = p1;
    show(player1name, pname1);
}

// Filling the second seat also opens the betting: the loading panel gives way to the stake panel.
void MainGila::InitPlayer2(int p2, const std::string& pname2, const std::string& room) {
    setShown(loading, false);
    setShown(taruhanPanel, true);
    roomid = room;
    player2 = p2;
    show(player2name, pname2);
}

// The stake goes to player 1 when the id matches that seat and to player 2 otherwise, so the seats
// have to be settled before a stake is recorded.
void MainGila::setTaruhan(int user_id, int jumlah) {
    engine::logInfo("setTaruhan ", user_id);
    if (user_id == player1) {
        p1taruhan = jumlah;
        show(player1taruhan, std::to_string(jumlah));
    } else {
        p2taruhan = jumlah;
        show(player2taruhan, std::to_string(jumlah));
    }
    // With 3000 against 1000 nothing happens; once the second stake is 3000 as well, 3000 becomes
    // the agreed stake and the start panel replaces the stake panel. The test for 0 keeps two
    // unset stakes from counting as agreement.
    if (p1taruhan != 0 && p1taruhan == p2taruhan) {
        taruhan_ = p1taruhan;
        setShown(StartMainGilaPanel, true);
        setShown(taruhanPanel, false);
    }
}

void MainGila::PlaceTaruhan(int amount) {
    const int user = me();
    startRoutine("PasangTaruhan", stakeReport(user, amount));
    // Recorded without waiting for the report, so the panels react at once; the report's outcome
    // touches stateMainGila only.
    setTaruhan(user, amount);
}

engine::Routine MainGila::stakeReport(int userId, int amount) {
    engine::logInfo("PasangTaruhan user_id ", userId, " taruhan ", amount, " player1 ", player1, " player2 ", player2);
    engine::WebClient* web = webClient(world());
    // Without a web client the request is null, which takes the same path below as a failed one.
    const auto request = web != nullptr ? backend::pasangTaruhan(*web, userId, amount, roomid, player1, player2) : nullptr;
    if (request) co_await engine::waitFor(request);
    if (!request || request->failed()) {
        engine::logInfo("gagal store token");
        co_return;
    }
    stateMainGila = "start";
}

void MainGila::StartMainGila() { startRoutine("StartMainGila", startReport(me())); }

engine::Routine MainGila::startReport(int userId) {
    engine::logInfo("StartMainGila player1 ", player1, " player2 ", player2);
    engine::WebClient* web = webClient(world());
    const auto request = web != nullptr ? backend::startMainGila(*web, userId, taruhan_, roomid, player1, player2) : nullptr;
    if (request) co_await engine::waitFor(request);
    if (!request || request->failed()) {
        engine::logInfo("gagal store token");
        if (MenuManager* menus = MenuManager::Instance.get()) menus->OpenAlertWithoutAds(kDuelStartFailed);
    }
}

// Only marks the launcher's player state; the room is kept and no request goes out.
void MainGila::StartAndLeave() {
    if (Launcher* launcher = Launcher::instance.get()) launcher->playerState = "readyrace";
}

void MainGila::leave() {
    // The player's own seat is given back whenever the room is known, so a player who leaves
    // before an opponent came leaves no empty promise for the next one paired there.
    const int user = me();
    if (!roomid.empty() && user != 0 && (user == player1 || user == player2)) {
        startRoutine("LeaveMainGilaRoom", leaveReport(user));
    }
    // Polling ends here so that no late answer can reseat or start a duel the player has walked
    // out of.
    stopRoutine("pairAndFollow");
    if (Launcher* launcher = Launcher::instance.get()) launcher->RestartGame();
}

engine::Routine MainGila::leaveReport(int userId) {
    engine::logInfo("LeaveMainGilaRoom player1 ", player1, " player2 ", player2);
    engine::WebClient* web = webClient(world());
    const auto request = web != nullptr ? backend::leaveMainGila(*web, userId, taruhan_, roomid, player1, player2) : nullptr;
    if (request) co_await engine::waitFor(request);
    if (!request || request->failed()) {
        engine::logInfo("gagal store token");
        if (MenuManager* menus = MenuManager::Instance.get()) menus->OpenAlertWithoutAds(kDuelStartFailed);
    }
}

// Takes the two players in either order. Ids 42 and 17 come out with 17 as player 1 and 42 as
// player 2; the names are swapped along with the ids so each stays with its owner.
void MainGila::seat(int a, std::string aName, int b, std::string bName) {
    // The lower user id is player 1 on both sides.
    if (b < a) {
        std::swap(a, b);
        std::swap(aName, bName);
    }
    // roomid is passed by reference and so assigned to itself inside, which std::string allows.
    InitPlayer1(a, aName, roomid);
    InitPlayer2(b, bName, roomid);
}

// The order is fixed: seats first, because setTaruhan picks the side by seat; then the stake,
// because the start reads the agreed amount from taruhan_; the start last.
void MainGila::follow(int opponent, const std::string& name, int stake, const std::string& state) {
    const int user = me();
    if (opponent != 0 && player2 == 0) {
        // Alone so far, the player sat as player 1 under the name the server gave.
        const engine::Text* shown = player1name.get();
        seat(user, shown != nullptr ? shown->text : std::string(), opponent, name);
    }
    const int opponentStake = opponent == player1 ? p1taruhan : p2taruhan;
    // Comparing with the recorded stake keeps the repeated polls from running setTaruhan, with its
    // log line and panel switches, when nothing changed. A stake of 0 means none yet.
    if (opponent != 0 && stake != 0 && stake != opponentStake) setTaruhan(opponent, stake);
    // started_ lets this block run once and also ends the loop in pairAndFollow.
    if (state == "started" && !started_) {
        started_ = true;
        StartAndLeave();
        if (Launcher* launcher = Launcher::instance.get()) launcher->taruhan = taruhan_;
        show(info, "DUEL DIMULAI!  taruhan " + std::to_string(taruhan_));
        engine::logInfo("MainGila started room ", roomid, " taruhan ", taruhan_);
    }
}

engine::Routine MainGila::pairAndFollow() {
    engine::WebClient* web = webClient(world());
    const int user = me();
    if (web == nullptr || user == 0) {
        engine::logInfo("failed get maingila request: no server or no player");
        co_return;
    }
    co_await backend::ensureSessionToken(*web);  // the pairing is a write: it needs the session token
    const auto pairing = backend::mainGilaPair(*web, user);
    co_await engine::waitFor(pairing);
    // A failed request and an unreadable body both become nullopt, so one check covers them. A
    // room without an id is refused too, since the later requests name the room.
    const auto room = pairing->failed() ? std::nullopt : MainGilaRoom::tryParse(pairing->body());
    if (!room || room->room.empty()) {
        engine::logInfo("failed get maingila request");
        show(info, "Gagal mencari room, periksa jaringan kamu");
        co_return;
    }
    roomid = room->room;
    InitPlayer1(room->player1, room->player1name, roomid);
    if (room->player2 != 0) InitPlayer2(room->player2, room->player2name, roomid);
    while (!started_) {
        // The wait opens each pass, so the continues below cannot turn into a loop without a
        // pause.
        co_await engine::waitSeconds(kDuelPollSeconds);
        const auto poll = backend::mainGilaCariLawan(*web, user, roomid);
        co_await engine::waitFor(poll);
        // One lost poll is tolerated: room and seats stand, and the next pass asks again.
        if (poll->failed()) {
            engine::logInfo("failed get maingila request");
            continue;
        }
        engine::logInfo("Received: ", poll->body());
        const auto answer = Carilawanresponse::tryParse(poll->body());
        if (!answer) {
            engine::logInfo("null");
            continue;
        }
        follow(answer->user_id, answer->name, answer->taruhan, answer->state);
        // A room that is gone ends the polling without a start; the answer's other fields have
        // been applied by then.
        if (answer->state == "gone") co_return;
    }
}

}  // namespace game
