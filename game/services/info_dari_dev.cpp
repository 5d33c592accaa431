// See info_dari_dev.h.
#include "game/services/info_dari_dev.h"

#include <ctime>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_client.h"
#include "engine/store/profile_store.h"
#include "game/backend/backend_api.h"
#include "game/backend/records.h"
#include "game/profile/profile_keys.h"
#include "game/ui/menu_manager.h"

namespace game {

std::string infoDariDev::localMonthDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // "MM/dd" takes five characters and the terminator, so eight are enough.
    char day[8];
    std::strftime(day, sizeof day, "%m/%d", &local);
    return day;
}

void infoDariDev::onStart() {
    // An empty `today` function falls back to the machine's date.
    const std::string day = today ? today() : localMonthDay();
    auto& store = engine::profileStore();
    if (store.has(keys::kLastCheckInfo) && store.readText(keys::kLastCheckInfo) == day) {
        engine::logInfo("infoDariDev start sudah ada");
        return;
    }
    startRoutine("checkNews", checkNews(day));
}

// The day is taken by value because the routine outlives onStart's local string. It stays the day
// read at the start, even if midnight passes during the delay.
engine::Routine infoDariDev::checkNews(std::string day) {
    co_await engine::waitSeconds(kNewsCheckDelaySeconds);
    auto& store = engine::profileStore();
    // Written before the web client is looked up, so a world without one also counts as checked
    // for the day.
    store.writeText(keys::kLastCheckInfo, day);
    engine::WebClient* web = world().findSystem<engine::WebClient>();
    if (web == nullptr) co_return;
    const auto request = backend::info(*web);
    co_await engine::waitFor(request);
    if (request->failed()) co_return;
    const auto message = PesanDeveloper::tryParse(request->body());
    if (!message) {
        engine::logInfo("Gagal check versi game");
        co_return;
    }
    if (!message->info) co_return;
    engine::logInfo("pesanDeveloper ", message->text);
    // The stored number is the lowest id still to show. After message 7 it is 8, so 7 is skipped
    // and 8 is shown; with nothing stored, any id passes.
    if (store.has(keys::kIdPesan) && message->id < store.readInt(keys::kIdPesan)) co_return;
    engine::logInfo("pesanDeveloper showing alert");
    // Stored before the alert opens, so the message counts as shown even when there is no menu
    // manager to show it.
    store.writeInt(keys::kIdPesan, message->id + 1);
    if (MenuManager* menus = MenuManager::Instance.get()) menus->OpenAlertWithoutAds(message->text);
}

}  // namespace game
