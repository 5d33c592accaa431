// Scriptable game services for tests: the test says what the next sign-in gives, which
// scores a look-up returns, and when the look-up answers (`answerScores`), so the order of
// a look-up and the code that waits for it can be tested. Answers go through PlatformEvents
// like a real platform's.
#pragma once

#include <deque>

#include "engine/sdk/game_services.h"
#include "engine/sdk/platform_events.h"

namespace engine {

class FakeGameServices : public GameServicesPlatform {
public:
    explicit FakeGameServices(PlatformEvents& events) : events_(events) {}

    // The next sign-ins: status and player (signed in on Success).
    SignInStatus signInStatus = SignInStatus::Success;
    GameServicesPlayer player{"g-player-1", "Rider", "rider@example.com", "proof-1"};
    // Scores of the next look-ups, held until answerScores() when `holdScores` is set.
    std::vector<LeaderboardScore> scores;
    bool holdScores = false;
    bool scoresSucceed = true;  // false: the look-ups fail
    bool reportsSucceed = true;

    void authenticate(bool mayPrompt, SignInDone done) override;
    std::optional<GameServicesPlayer> localPlayer() const override { return signedIn_; }
    void reportScore(const std::string& leaderboardId, long long score, ReportDone done) override;
    void reportProgress(const std::string& achievementId, double percent, ReportDone done) override;
    void loadScores(const std::string& leaderboardId, ScoresLoaded done) override;
    void showLeaderboard(const std::string& leaderboardId) override { leaderboardsShown.push_back(leaderboardId); }
    void showAchievements() override { ++achievementScreens; }

    // Lets the held look-ups answer with `scores`; returns how many answered.
    int answerScores();

    // What the game asked for.
    std::vector<bool> prompts;  // mayPrompt of each sign-in
    std::vector<std::pair<std::string, long long>> reportedScores;
    std::vector<std::pair<std::string, double>> reportedProgress;
    std::vector<std::string> leaderboardsShown;
    int achievementScreens = 0;
    int scoreLookups = 0;

private:
    PlatformEvents& events_;
    std::optional<GameServicesPlayer> signedIn_;
    std::deque<ScoresLoaded> heldLookups_;
};

}  // namespace engine
