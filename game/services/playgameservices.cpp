// See playgameservices.h.
#include "game/services/playgameservices.h"

#include <memory>

#include "engine/core/log.h"

namespace game {

Playgameservices::Playgameservices(engine::GameServicesPlatform& platform, GameServicesIds ids)
    : platform_(platform), ids_(std::move(ids)) {}

Playgameservices* Playgameservices::of(const engine::World& world) { return world.findSystem<Playgameservices>(); }

void Playgameservices::Initialize() {
    // Passing false asks for the quiet sign-in. Its result is only logged, and no game-server
    // login follows from here.
    platform_.authenticate(false, [](engine::SignInStatus status, const std::optional<engine::GameServicesPlayer>& player) {
        if (status != engine::SignInStatus::Success || !player) {
            engine::logInfo("moskara_debug not success ", engine::signInStatusName(status));
            return;
        }
        for (int i = 0; i < 3; ++i) engine::logInfo("moskara_debug  success ");
        engine::logInfo("moskara_debug email user ", player->email, "username ", player->name, " id  ", player->id);
    });
}

// signedIn runs only when the status is Success and a player came with it; any other outcome is
// logged and the caller hears nothing. It is moved into the callback because the answer may come
// after this method has returned.
void Playgameservices::signupfromButton(SignedIn signedIn) {
    platform_.authenticate(true, [signedIn = std::move(signedIn)](engine::SignInStatus status,
                                                                  const std::optional<engine::GameServicesPlayer>& player) {
        if (status != engine::SignInStatus::Success || !player) {
            engine::logInfo("moskara_debug not success ", engine::signInStatusName(status));
            return;
        }
        engine::logInfo("moskara_debug  success ");
        if (signedIn) signedIn(*player);
    });
}

void Playgameservices::InitializeFromButton(SignedIn signedIn) { signupfromButton(std::move(signedIn)); }

void Playgameservices::InitLeaderboard(SignedIn signedIn) {
    signupfromButton(std::move(signedIn));
    leaderboardDue_ = true;
    // No world is at hand here to read the time from, so -1 marks the due time as not yet set and
    // beginFrame fills it in. Calling again while a screen is pending restarts the delay. The
    // countdown does not depend on the sign-in's answer.
    leaderboardDueAt_ = -1.0;  // counted from the next frame's time
}

void Playgameservices::beginFrame(engine::World& world) {
    if (!leaderboardDue_) return;
    // If the first frame after the request is at 10.0 s, the screen is due at 13.0 s.
    if (leaderboardDueAt_ < 0.0) leaderboardDueAt_ = world.time().time + kLeaderboardScreenDelay;
    // The slack accepts a frame that falls short of the due time by a rounding error, instead of
    // waiting one frame more.
    if (world.time().time + engine::Time::kDueSlack < leaderboardDueAt_) return;
    // Cleared before the screen opens, so each request opens it once.
    leaderboardDue_ = false;
    showleaderboard();
}

void Playgameservices::showleaderboard() {
    engine::logInfo("showleaderboard");
    if (ids_.leaderboard.empty()) {
        engine::logInfo("game services: no leaderboard id set (leaderboard_id)");
        return;
    }
    platform_.showLeaderboard(ids_.leaderboard);
}

void Playgameservices::achievementcompleted() {
    if (ids_.achievement.empty()) {
        engine::logInfo("game services: no achievement id set (achievement_id)");
        return;
    }
    // Reports the achievement as complete in one step, at 100 percent, and ignores the platform's
    // answer.
    platform_.reportProgress(ids_.achievement, 100.0, [](bool) {});
}

void Playgameservices::showacievementui() { platform_.showAchievements(); }

void Playgameservices::postscoretoleaderboardDefault() {
    if (ids_.leaderboard.empty()) {
        engine::logInfo("game services: no leaderboard id set (leaderboard_id)");
        return;
    }
    platform_.reportScore(ids_.leaderboard, kDefaultLeaderboardScore, [](bool ok) {
        engine::logInfo(ok ? "successfully add score to leaderboard" : "not successfull");
    });
}

void Playgameservices::GetUserRank(const std::string& user, std::function<void(int)> rank,
                                   std::function<void()> notListed) {
    // Without a leaderboard id neither callback runs, so callers cannot take the silence for "not
    // listed".
    if (ids_.leaderboard.empty()) {
        engine::logInfo("game services: no leaderboard id set (leaderboard_id)");
        return;
    }
    // The user id is copied and the callbacks are moved into the lambda, since the answer may
    // arrive after the caller's arguments are gone.
    platform_.loadScores(ids_.leaderboard, [user, rank = std::move(rank), notListed = std::move(notListed)](
                                               bool ok, const std::vector<engine::LeaderboardScore>& scores) {
        if (!ok) {
            // A failed look-up says nothing about the player: no rank, and no starting score.
            engine::logInfo("Failed to retrieved score");
            return;
        }
        engine::logInfo("Retrieved ", scores.size(), " scores");
        for (const engine::LeaderboardScore& score : scores) {
            if (score.playerId == user) {
                if (rank) rank(score.rank);
                // Leaves the whole callback at the first match, which is what keeps notListed from
                // running for a listed player.
                return;
            }
        }
        // Reached only after a successful answer without this player, an empty list included.
        if (notListed) notListed();
    });
}

// Returns what earlier look-ups found and does not wait for the one it starts, so a new rank
// normally shows up in a later call. A failed look-up, or one that does not list the player,
// leaves keptRank_ as it was.
int Playgameservices::getCurrentUserRank() {
    const auto player = platform_.localPlayer();
    if (!player) return keptRank_;
    GetUserRank(player->id, [this](int rank) { keptRank_ = rank; });
    engine::logInfo(player->id, "'s rank is: ", keptRank_);
    return keptRank_;
}

void Playgameservices::postDefaultScoreUnlessRanked() {
    const auto player = platform_.localPlayer();
    if (!player) return;
    // The two callbacks exclude each other: a listed player only has the rank kept, and an
    // unlisted one gets the starting score. Posting straight away, without the look-up, could put
    // 4500 in place of a score the player has earned.
    GetUserRank(
        player->id, [this](int rank) { keptRank_ = rank; }, [this] { postscoretoleaderboardDefault(); });
}

}  // namespace game
