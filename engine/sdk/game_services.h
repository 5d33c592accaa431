// The game-services platform (sign-in, leaderboards, achievements) as a phone gives it to a
// game, behind an interface of our own.
//
// Every answer comes back as an event on the main loop through the world's PlatformEvents,
// never inside the call that asked for it, so a caller sees the same order of events on every
// platform. `DesktopGameServices` (game_services_desktop.h) keeps a local player in the
// profile folder; `FakeGameServices` (game_services_fake.h) is scripted by tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The signed-in player. `proof` lets a game server check the sign-in without trusting the
// client (the platform's signature over the e-mail); it serves as the account's password at
// the game server, so it is a secret: never logged.
struct GameServicesPlayer {
    std::string id;
    std::string name;
    std::string email;
    std::string proof;
};

enum class SignInStatus { Success, Canceled, Failed };
const char* signInStatusName(SignInStatus status);

struct LeaderboardScore {
    std::string playerId;
    std::string playerName;
    long long score = 0;
    int rank = 0;  // 1 = best
};

// What a platform screen shows; the desktop hands it to the game to draw.
struct LeaderboardScreen {
    std::string leaderboardId;
    std::vector<LeaderboardScore> scores;
};

struct AchievementState {
    std::string id;
    double percent = 0.0;
};

class GameServicesPlatform {
public:
    using SignInDone = std::function<void(SignInStatus, const std::optional<GameServicesPlayer>&)>;
    using ReportDone = std::function<void(bool ok)>;
    // `ok` false: the look-up failed (the list is empty then); an empty board is ok and empty.
    using ScoresLoaded = std::function<void(bool ok, const std::vector<LeaderboardScore>&)>;

    virtual ~GameServicesPlatform() = default;

    // `mayPrompt`: the player may be asked (an interactive sign-in); a quiet sign-in never asks.
    virtual void authenticate(bool mayPrompt, SignInDone done) = 0;
    // The signed-in player, or nothing before a successful sign-in.
    virtual std::optional<GameServicesPlayer> localPlayer() const = 0;
    virtual void reportScore(const std::string& leaderboardId, long long score, ReportDone done) = 0;
    virtual void reportProgress(const std::string& achievementId, double percent, ReportDone done) = 0;
    virtual void loadScores(const std::string& leaderboardId, ScoresLoaded done) = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void showAchievements() = 0;
};

}  // namespace engine
