// The showroom's buy and rent controller. See btn_beli_motor.h.
#include "game/garage/btn_beli_motor.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_client.h"
#include "engine/store/profile_store.h"
#include "game/backend/backend_api.h"
#include "game/backend/records.h"
#include "game/garage/motor_catalogue.h"
#include "game/garage/show_room.h"
#include "game/profile/launcher.h"
#include "game/profile/offline_profile.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"
#include "game/profile/utcp.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {

// Takes the showroom's purchase and rental from button press to result message and showroom
// reload. Buying passes through the confirmation dialog to finalBuyMotor, which debits first and
// then either settles on the spot or starts buyOnServer, whose answer keeps the motorcycle or
// leads to the refund. Renting has no dialog and writes the profile straight away. The helpers
// below read the current user, the motorcycle on show and the wallet at the moment they are
// called, so values needed after a wait are passed along as arguments.
constexpr std::string_view kResultPanelName = "ResultBeli";
constexpr std::string_view kResultTextName = "ResultBeliText";

int currentUserId() { return Launcher::player ? Launcher::player->user_id : 0; }

// Without a showroom this falls back to motorcycle 0.
int showroomIndex() {
    const ShowRoom* showroom = ShowRoom::Instance.get();
    return showroom != nullptr ? showroom->GetCurrentShowMotor() : 0;
}

bool ownsMotor(int indexMotor) { return Launcher::player && Launcher::player->getItems().isMotorOwned(indexMotor); }

void postActivity(const std::string& data) {
    if (Launcher* launcher = Launcher::instance.get()) launcher->PostActivity(currentUserId(), "item", data);
}

// A debit (user_win 0) or a credit (any other user_win) through the wallet.
void walletDebit(int amount) {
    if (UTCP* wallet = UTCP::Instance.get()) wallet->SendMessage(0, amount, currentUserId());
}
void walletCredit(int amount) {
    // An id of 0 would turn the credit into a debit, so with no user known the call passes 1
    // instead.
    const int user = currentUserId();
    if (UTCP* wallet = UTCP::Instance.get()) wallet->SendMessage(user != 0 ? user : 1, amount, 0);
}

}  // namespace

void btnBeliMotor::onStart() {
    dialog_.panel();  // looks up "ConfirmSwitch" when the layout left it empty
    if (m_PanelResultBeli.empty()) m_PanelResultBeli = findInScene(world(), kResultPanelName);
    if (m_textResultbeli.empty()) {
        engine::GameObject* text = findInScene(world(), kResultTextName);
        m_textResultbeli = engine::Handle<engine::Text>(text != nullptr ? text->getComponent<engine::Text>() : nullptr);
    }
}

void btnBeliMotor::BeliMotor() {
    const int indexMotor = showroomIndex();
    if (ownsMotor(indexMotor)) {
        engine::logInfo("motor sudah dimiliki ", indexMotor);
        return;
    }
    const GaragePrice& price = garagePrice(GaragePurchase::BuyMotor);
    if (!dialog_.affordable(price, /*logShortfall=*/true)) return;
    // The callbacks hold a handle and check it on each call, so they do nothing once it no longer
    // leads to a controller. indexMotor is copied, so browsing on while the dialog is open does
    // not change what is bought.
    const engine::Handle<btnBeliMotor> self(this);
    dialog_.open(
        purchaseSummary(MotorShowRoom(indexMotor).Name, price.price),
        [self, indexMotor] {
            if (btnBeliMotor* controller = self.get()) controller->finalBuyMotor(indexMotor);
        },
        [self] {
            if (btnBeliMotor* controller = self.get()) controller->RejectFunction();
        });
}

void btnBeliMotor::RejectFunction() { dialog_.reject(); }

void btnBeliMotor::finalBuyMotor(int indexMotor) {
    // The dialog may be confirmed from a stale panel; an owned motorcycle is never paid twice.
    if (ownsMotor(indexMotor)) return;
    postActivity("beli motor");
    // Taken before the outcome is known. On the server path a failed or refused request has to
    // give it back through refund; the local path has no refusal and needs no refund.
    walletDebit(garagePrice(GaragePurchase::BuyMotor).price);
    if (engine::GameObject* panel = dialog_.panel()) panel->setActive(false);

    engine::WebClient* web = world().findSystem<engine::WebClient>();
    const bool onServer = web != nullptr && Launcher::IsConnected() && currentUserId() != kOfflineUserId;
    if (!onServer) {
        settleLocally(indexMotor);
        return;
    }
    // Both numbers are passed by value: the routine keeps the motorcycle and user of the moment of
    // confirming, even if the player record is replaced while it waits.
    startRoutine("buyMotor", buyOnServer(indexMotor, currentUserId()));
}

void btnBeliMotor::settleLocally(int indexMotor) {
    keepOwnedMotor(indexMotor);
    showResult(kBoughtText);
    startRoutine("reloadShowroom", reloadShowroomLater(indexMotor));
}

// Reads the same table row as the debit in finalBuyMotor, so the two amounts match: 20000 out,
// 20000 back.
void btnBeliMotor::refund() { walletCredit(garagePrice(GaragePurchase::BuyMotor).price); }

engine::Routine btnBeliMotor::buyOnServer(int indexMotor, int userId) {
    engine::WebClient* web = world().findSystem<engine::WebClient>();
    const backend::Request request = backend::buyMotor(*web, indexMotor, userId);
    co_await engine::waitFor(request);
    // Failure is checked in two stages: first the request itself, then the content of its answer.
    // Both end in the same refund and message, and the routine stops before the motorcycle is
    // kept.
    if (request->failed()) {
        engine::logInfo("gagl beli");
        refund();
        showResult(kRefusedText);
        co_return;
    }
    const auto answer = ResponseBuyMotor::tryParse(request->body());
    // An answer that cannot be parsed counts as a refusal; only the extra log line tells the two
    // apart.
    if (!answer || !answer->success) {
        if (!answer) engine::logInfo("buy motor answer unreadable");
        refund();
        showResult(kRefusedText);
        co_return;
    }
    // The server owns it now; keep it in the profile at once, the reload then brings the
    // server's own record.
    keepOwnedMotor(indexMotor);
    showResult(kBoughtText);
    if (Launcher* launcher = Launcher::instance.get()) launcher->ReloadPlayer();
    startRoutine("reloadShowroom", reloadShowroomLater(indexMotor));
}

// Rents the motorcycle on show with no confirmation step and no wait for a server answer, so the
// result text appears in the same call.
void btnBeliMotor::SewaMotor() {
    const GaragePrice& price = garagePrice(GaragePurchase::RentMotor);
    if (!dialog_.affordable(price, /*logShortfall=*/true)) return;
    const int indexMotor = showroomIndex();
    {
        auto& store = engine::profileStore();
        // The inner block sets the batch's lifetime: it ends before the result is shown and the
        // player reload is requested.
        engine::ProfileStore::Batch batch(store);  // the rental and its payment together
        store.writeInt(keys::kSewa, indexMotor);
        // The count is overwritten, not added to: renting again with 3 races left gives 5, not 8.
        store.writeInt(keys::kSewaRemain, kRentalRaces);
        walletDebit(price.price);
    }
    showResult(kRentedText);
    postActivity("sewa motor");
    const bool onServer = world().findSystem<engine::WebClient>() != nullptr && Launcher::IsConnected() &&
                          currentUserId() != kOfflineUserId;
    if (Launcher* launcher = Launcher::instance.get(); launcher != nullptr && onServer) launcher->ReloadPlayer();
    // Nothing was bought, and -1 makes the routine skip its item text step.
    startRoutine("reloadShowroom", reloadShowroomLater(-1));
}

engine::Routine btnBeliMotor::reloadShowroomLater(int boughtMotor) {
    co_await engine::waitSeconds(kReloadDelaySeconds);
    // A player reload that has come back carries the server's item text: keep that one.
    if (boughtMotor >= 0 && Launcher::player && Launcher::player->getItems().isMotorOwned(boughtMotor)) {
        engine::profileStore().writeText(keys::kItem, Launcher::player->item);
    }
    // The launcher opens the showroom when there is one; otherwise the scene is loaded directly by
    // number.
    if (Launcher* launcher = Launcher::instance.get()) {
        launcher->ShowRoom();
    } else {
        world().loadScene(kShowroomSceneNumber);
    }
}

void btnBeliMotor::showResult(const char* text) {
    if (engine::GameObject* panel = m_PanelResultBeli.get()) panel->setActive(true);
    if (engine::Text* label = m_textResultbeli.get()) label->text = text;
}

}  // namespace game
