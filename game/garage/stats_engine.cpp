// The stat store and its panels. See stats_engine.h.
#include "game/garage/stats_engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/store/profile_store.h"
#include "game/garage/type_stat.h"
#include "game/profile/profile_keys.h"
#include "game/race/motor_tuning.h"

namespace game {

// Keeps the upgrade levels in the profile store, one key for each stat and motor type, and writes
// them as texts on the panels' labels. A purchase enters through one of the Upgrade methods, which
// pass to raise: it stores the new level, switches the panel to that motor type, rewrites the
// labels and asks for the shake. No level is cached here, so what a label shows is as fresh as the
// last LoadStatUI.
engine::Handle<StatsEngine> StatsEngine::instance;
std::vector<engine::Handle<StatsEngine>> StatsEngine::panels_;

void StatsEngine::onCreate() {
    // The newest is the store; the earlier panels stay, each showing its own motorcycle.
    instance = engine::Handle<StatsEngine>(*this);
    panels_.emplace_back(*this);
}

void StatsEngine::onStart() { LoadStatUI(); }

void StatsEngine::onDestroy() {
    // Also drops handles whose panel is already gone, so the list does not fill up with dead
    // entries.
    std::erase_if(panels_, [this](const engine::Handle<StatsEngine>& panel) {
        return panel.get() == nullptr || panel.get() == this;
    });
}

StatsEngine* StatsEngine::forMotor(std::string_view motor) {
    for (auto panel = panels_.rbegin(); panel != panels_.rend(); ++panel) {
        StatsEngine* live = panel->get();
        if (live != nullptr && live->typeMotor == motor) return live;
    }
    return instance.get();
}

int StatsEngine::level(std::string_view type, std::string_view motor) {
    const std::string key = keys::statKey(type, motor);
    auto& store = engine::profileStore();
    return store.has(key) ? store.readInt(key) : 0;
}

int StatsEngine::maxLevel(std::string_view type, std::string_view motor) {
    const MotorTuning& tuning = motorTuning(motor);
    // Shock and frame have a cap of their own; the other stats, and any unknown text, get the
    // general one.
    return type == TypeStat::shock || type == TypeStat::frame ? tuning.maxWeightStatLevel : tuning.maxStatLevel;
}

std::string StatsEngine::levelLabel(int level, int cap) {
    std::string label = "+" + std::to_string(level);
    // A stored level above the cap reads MAX too: level 7 with cap 5 gives "+7 MAX".
    if (level >= cap) label += " MAX";
    return label;
}

int StatsEngine::getStat(const std::string& key) const {
    engine::logInfo("getStat ", key);
    auto& store = engine::profileStore();
    return store.has(key) ? store.readInt(key) : 0;
}

void StatsEngine::upgradeStat(std::string_view tipe, const std::string& motor, int val) {
    const std::string key = keys::statKey(tipe, motor);
    auto& store = engine::profileStore();
    const int now = store.has(key) ? store.readInt(key) : 0;
    // With cap 5, level 4 becomes min(4 + 1, 5) = 5, and level 5 is written as 5 again.
    store.writeInt(key, std::min(now + val, maxLevel(tipe, motor)));
}

void StatsEngine::LoadStatUI() {
    auto show = [&](const engine::Handle<engine::Text>& label, std::string_view type) {
        const int stored = getStat(keys::statKey(type, typeMotor));
        if (engine::Text* text = label.get()) text->text = levelLabel(stored, maxLevel(type, typeMotor));
    };
    show(engineStatText, TypeStat::engine);
    show(banStatText, TypeStat::ban);
    show(shockStatText, TypeStat::shock);
    show(frameStatText, TypeStat::frame);
}

void StatsEngine::raise(std::string_view tipe, const std::string& motor, const engine::ObjectHandle& shaken) {
    upgradeStat(tipe, motor, 1);
    // Must be set before LoadStatUI, which reads the levels of typeMotor; the panel goes on
    // showing this motor type afterwards.
    typeMotor = motor;
    LoadStatUI();
    if (ShakeObject* shaker = SO.get()) {
        shaker->shakeObject(shaken, ShakeObject::kTotalShakeDuration, ShakeObject::kDecreasePoint, true);
    }
}

void StatsEngine::UpgradeEngine(const std::string& motor) { raise(TypeStat::engine, motor, ObjectStatEngine); }
void StatsEngine::UpgradeBan(const std::string& motor) { raise(TypeStat::ban, motor, ObjectStatBan); }
void StatsEngine::UpgradeShock(const std::string& motor) { raise(TypeStat::shock, motor, ObjectStatShock); }
void StatsEngine::UpgradeFrame(const std::string& motor) { raise(TypeStat::frame, motor, ObjectStatFrame); }

}  // namespace game
