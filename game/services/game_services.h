// The game-services platform (sign-in, leaderboard) as the game sees it.
//
// A world system: a phone build adds the SDK's implementation, tests add a fake. A world
// without one uses the desktop implementation, which has no account: sign-in reports no
// account, the rank is unknown (0) and scores are not sent anywhere.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/world.h"

namespace game {

// The signed-in player, as the platform gives it.
struct GameServicesAccount {
    std::string email;
    std::string playerId;  // serves as the game server password of a Play Games login
    std::string name;
};

// The score a player without a leaderboard rank starts with.
inline constexpr long long kDefaultLeaderboardScore = 4500;

class GameServices : public engine::WorldSystem {
public:
    using SignInDone = std::function<void(const std::optional<GameServicesAccount>&)>;
    // Interactive sign-in; `done` runs on the main thread, now or later, with the account or
    // nothing when the player is not signed in.
    virtual void signIn(SignInDone done) = 0;
    // The signed-in player's leaderboard rank if known by now, else 0.
    virtual int currentUserRank() = 0;
    virtual void reportScore(long long score) = 0;
};

class DesktopGameServices : public GameServices {
public:
    void signIn(SignInDone done) override;
    int currentUserRank() override { return 0; }
    void reportScore(long long score) override;
};

// The world's game services, or the desktop ones.
GameServices& gameServices(const engine::World& world);

}  // namespace game
