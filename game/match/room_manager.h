// The room manager: survives scene loads, creates the player manager in every race scene and
// counts the finishes of one race (the first finisher wins).
//
// One lives at a time (a later one destroys itself at creation). Its count starts afresh
// whenever a race scene loads, so a room manager that lives on into the next race (a race left
// without its back button) does not hand that race's first finisher a loss.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace game {

inline constexpr const char* kPlayerManagerTemplate = "PhotonPrefabs/PlayerManager";

class RoomManager : public engine::Component {
public:
    static engine::Handle<RoomManager> Instance;

    bool gameDone = false;
    int playerFinish = 0;

    // True only for the first finish report of the race; the second sets gameDone.
    bool Finish();
    bool GameDone() const { return gameDone; }
    void DestroyMe();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void OnSceneLoaded(int buildIndex);
    std::uint64_t listener_ = 0;
};

}  // namespace game
