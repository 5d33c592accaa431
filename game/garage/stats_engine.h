// The stat store and one engine-upgrade panel: the four upgrade levels of one motor type, each
// shown as "+N" ("+N MAX" once it reaches the model's cap), raised one level at a time after the
// purchase front end (PurchasingSystem) has taken the coin.
//
// Every engine-upgrade panel has its own StatsEngine with its own `typeMotor`; the newest one
// is `instance`, the store the purchase front end raises, but an earlier one keeps living: each
// panel shows its own motorcycle. A raise shakes the stat's object through `SO`, which refuses a
// new shake while one runs. The levels live in the profile store (type_stat.h for the keys).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "game/ui/shake_object.h"

namespace game {

class StatsEngine : public engine::Component {
public:
    static engine::Handle<StatsEngine> instance;  // the newest panel

    // Level labels (set in the scene layout).
    engine::Handle<engine::Text> engineStatText;
    engine::Handle<engine::Text> banStatText;
    engine::Handle<engine::Text> shockStatText;
    engine::Handle<engine::Text> frameStatText;
    // The objects shaken when their stat rises (set in the scene layout).
    engine::ObjectHandle ObjectStatEngine;
    engine::ObjectHandle ObjectStatBan;
    engine::ObjectHandle ObjectStatShock;
    engine::ObjectHandle ObjectStatFrame;
    engine::Handle<ShakeObject> SO;  // the shaker (set in the scene layout)
    std::string typeMotor;           // the motor type whose levels the labels show

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // The live panel of motor type `motor` (the newest when several show it), else `instance`.
    static StatsEngine* forMotor(std::string_view motor);

    // Raise one level of the stat for motor type `motor`, then show `motor`'s levels and shake
    // the stat's object. A level at the cap stays where it is.
    void UpgradeEngine(const std::string& motor);
    void UpgradeBan(const std::string& motor);
    void UpgradeShock(const std::string& motor);
    void UpgradeFrame(const std::string& motor);

    // The stored level of `type` for `motor` (0 when absent) and the highest level a purchase
    // of it reaches for that motor type (game/race/motor_tuning.h).
    static int level(std::string_view type, std::string_view motor);
    static int maxLevel(std::string_view type, std::string_view motor);
    static bool atCap(std::string_view type, std::string_view motor) {
        return level(type, motor) >= maxLevel(type, motor);
    }
    // The label text of a level: "+N", and "+N MAX" at the cap.
    static std::string levelLabel(int level, int cap);

private:
    int getStat(const std::string& key) const;
    void upgradeStat(std::string_view tipe, const std::string& motor, int val);
    void LoadStatUI();
    void raise(std::string_view tipe, const std::string& motor, const engine::ObjectHandle& shaken);
    static std::vector<engine::Handle<StatsEngine>> panels_;  // every live panel, oldest first
};

}  // namespace game
