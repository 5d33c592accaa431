// The wallet operation. See utcp.h.
#include "game/profile/utcp.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/profile/score_reporter.h"

namespace game {

// Applies a coin credit or debit to the stored balance and then has the launcher redraw it.
// SendMessage works in a fixed order: read, clamp, write the balance with its win flag, refresh
// the display. It does not go on to ConnectToTCP, which only passes the same three values to a
// score reporter if the world has one.
engine::Handle<UTCP> UTCP::Instance;

void UTCP::onCreate() {
    // A duplicate returns before the registration below, so `Instance` keeps pointing at the first
    // component.
    if (UTCP* existing = Instance.get(); existing != nullptr && existing != this) {
        world().destroy(engine::ObjectHandle(gameObject()));
        return;
    }
    Instance = this;
    world().keepAcrossScenes(gameObject());
}

void UTCP::onDestroy() {
    // A duplicate being destroyed must not clear the survivor's registration.
    if (Instance.get() == this) Instance.reset();
}

void UTCP::SendMessage(int user_win, int amount, int user_lose) {
    (void)user_lose;
    auto& store = engine::profileStore();
    const bool credit = user_win != 0;
    // In 64 bits and clamped: a balance must not wrap around to the other sign.
    const std::int64_t wide = static_cast<std::int64_t>(store.readInt(keys::kScore)) + (credit ? amount : -static_cast<std::int64_t>(amount));
    // A stored -2147483600 less 100 gives -2147483700, which is held at -2147483648.
    const int balance = static_cast<int>(std::clamp<std::int64_t>(wide, std::numeric_limits<int>::min(),
                                                                  std::numeric_limits<int>::max()));
    {
        engine::ProfileStore::Batch batch(store);  // the balance and its win flag together
        store.writeInt(keys::kScore, balance);
        store.writeInt(keys::kWinRace, credit ? 1 : 0);
    }
    engine::logInfo(credit ? "score add " : "score deduct ", amount);
    engine::logInfo("score now  ", balance);
    // The balance is already stored here, so an exception costs the display refresh and not the
    // transfer.
    try {
        Launcher& launcher = *Launcher::instance;
        launcher.RefreshScoreText();
        engine::logInfo("UTCP SendMessage disabled, due to offline");
    } catch (const std::exception& failure) {
        engine::logInfo("On client connect exception ", failure.what());
    }
}

void UTCP::ConnectToTCP(int user_win, int amount, int user_lose) {
    if (ScoreReporter* reporter = world().findSystem<ScoreReporter>()) {
        reporter->reportScore(user_win, amount, user_lose);
    } else {
        engine::logWarning("ConnectToTCP: no score socket in this world");
    }
}

}  // namespace game
