// The game's use of the game-services platform (engine/sdk/game_services.h): the quiet
// sign-in at start, the interactive sign-in that logs the player in at the game server, the
// leaderboard and achievements screens, the starting score and the one achievement.
//
// A world system made by the app with the platform and the ids it has from the settings
// ("leaderboard_id", "achievement_id"; see docs/services.md). Without an id the leaderboard or
// the achievement operations log that none is set and do nothing.
//
// The starting score (4500) is posted only once a rank look-up has answered and not listed
// the player; a look-up that has not answered, or failed, posts nothing, so a known player's
// score is never replaced by the starting one.
#pragma once

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/sdk/game_services.h"

namespace game {

// The score a player without a leaderboard rank starts with.
inline constexpr long long kDefaultLeaderboardScore = 4500;
// How long after the interactive sign-in the leaderboard screen opens.
inline constexpr double kLeaderboardScreenDelay = 3.0;

struct GameServicesIds {
    std::string leaderboard;
    std::string achievement;
};

class Playgameservices : public engine::WorldSystem {
public:
    // Hands the signed-in player to the title screen's game-server login.
    using SignedIn = std::function<void(const engine::GameServicesPlayer&)>;

    Playgameservices(engine::GameServicesPlatform& platform, GameServicesIds ids);

    void Initialize();                           // quiet sign-in, before the first frame
    void InitializeFromButton(SignedIn signedIn);  // interactive sign-in
    // Interactive sign-in, then the leaderboard screen 3 seconds later.
    void InitLeaderboard(SignedIn signedIn);
    void showleaderboard();
    void achievementcompleted();
    void showacievementui();
    void postscoretoleaderboardDefault();
    // The rank kept by the last look-up that found the player, else 0; starts another look-up.
    int getCurrentUserRank();
    // After a server login: looks the player's rank up and posts the starting score when the
    // answer does not list the player.
    void postDefaultScoreUnlessRanked();

    void beginFrame(engine::World& world) override;

    const GameServicesIds& ids() const { return ids_; }
    engine::GameServicesPlatform& platform() { return platform_; }

    // The world's game services, or nullptr when the app made none.
    static Playgameservices* of(const engine::World& world);

private:
    void signupfromButton(SignedIn signedIn);
    // Passes the rank of `user` to `rank` when the look-up lists the player; otherwise
    // `notListed` runs (when given) once the answer came and did not list them.
    void GetUserRank(const std::string& user, std::function<void(int)> rank, std::function<void()> notListed = {});

    engine::GameServicesPlatform& platform_;
    GameServicesIds ids_;
    int keptRank_ = 0;
    double leaderboardDueAt_ = -1.0;  // game time of a pending leaderboard screen
    bool leaderboardDue_ = false;
};

}  // namespace game
