// The game services of a desktop: one local player, leaderboards and achievements kept as
// JSON files in the profile folder's "game_services" folder, and the platform's screens
// handed to the game to draw (`onLeaderboardScreen`, `onAchievementsScreen`).
//
// The player is made at the first interactive sign-in (a quiet one finds none before that)
// and signed with a key of this machine, "game_services/signing.key", created readable by
// the user only: the proof is the hex HMAC-SHA256 of the e-mail under that key
// (`signPlayer`), which a game server holding the same key can check. A key file that others
// may read is refused, and the sign-in fails, rather than sign with a key that leaked.
#pragma once

#include <map>
#include <string>

#include "engine/sdk/game_services.h"
#include "engine/sdk/platform_events.h"

namespace engine {

class DesktopGameServices : public GameServicesPlatform {
public:
    // `folder`: the profile folder; `playerName`: the name a new local player takes.
    DesktopGameServices(PlatformEvents& events, std::string folder, std::string playerName);

    void authenticate(bool mayPrompt, SignInDone done) override;
    // Only once signed in: the stored player without its proof is not.
    std::optional<GameServicesPlayer> localPlayer() const override {
        return player_ && !player_->proof.empty() ? player_ : std::nullopt;
    }
    void reportScore(const std::string& leaderboardId, long long score, ReportDone done) override;
    void reportProgress(const std::string& achievementId, double percent, ReportDone done) override;
    void loadScores(const std::string& leaderboardId, ScoresLoaded done) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;

    std::function<void(const LeaderboardScreen&)> onLeaderboardScreen;
    std::function<void(const std::vector<AchievementState>&)> onAchievementsScreen;

    // The proof of a player under `keyHex` (64 hex digits); empty when the key is not one.
    static std::string signPlayer(const std::string& keyHex, const std::string& email);
    // The key file of a profile folder.
    static std::string keyPath(const std::string& folder);

private:
    std::string path(const char* file) const;
    std::optional<std::string> signingKey();  // read or created; nothing when unsafe
    std::vector<LeaderboardScore> ranked(const std::string& leaderboardId) const;
    void load();
    void save() const;

    PlatformEvents& events_;
    std::string folder_;
    std::string playerName_;
    std::optional<GameServicesPlayer> player_;
    // board id -> player id -> (name, best score)
    std::map<std::string, std::map<std::string, std::pair<std::string, long long>>> boards_;
    std::map<std::string, double> achievements_;
};

}  // namespace engine
