// See game_services_fake.h.
#include "engine/sdk/game_services_fake.h"

namespace engine {

// Records what was asked and answers from the public fields as they stand at the call, through the
// event queue; changing a field later does not alter an answer already posted. Score look-ups can
// instead be held until answerScores releases them.
void FakeGameServices::authenticate(bool mayPrompt, SignInDone done) {
    prompts.push_back(mayPrompt);
    const SignInStatus status = signInStatus;
    if (status == SignInStatus::Success) signedIn_ = player;
    const std::optional<GameServicesPlayer> result = status == SignInStatus::Success ? signedIn_ : std::nullopt;
    events_.post([done = std::move(done), status, result] {
        if (done) done(status, result);
    });
}

void FakeGameServices::reportScore(const std::string& leaderboardId, long long score, ReportDone done) {
    reportedScores.emplace_back(leaderboardId, score);
    events_.post([done = std::move(done), ok = reportsSucceed] {
        if (done) done(ok);
    });
}

void FakeGameServices::reportProgress(const std::string& achievementId, double percent, ReportDone done) {
    reportedProgress.emplace_back(achievementId, percent);
    events_.post([done = std::move(done), ok = reportsSucceed] {
        if (done) done(ok);
    });
}

void FakeGameServices::loadScores(const std::string&, ScoresLoaded done) {
    ++scoreLookups;
    // A held look-up is counted but posts nothing; only its callback is kept, not the board it
    // asked for.
    if (holdScores) {
        heldLookups_.push_back(std::move(done));
        return;
    }
    events_.post([done = std::move(done), ok = scoresSucceed, answer = scores] {
        if (done) done(ok, ok ? answer : std::vector<LeaderboardScore>{});
    });
}

int FakeGameServices::answerScores() {
    int answered = 0;
    // Releases the oldest first, each with the scores and success flag set now, not those in place
    // when it was asked.
    while (!heldLookups_.empty()) {
        events_.post([done = std::move(heldLookups_.front()), ok = scoresSucceed, answer = scores] {
            if (done) done(ok, ok ? answer : std::vector<LeaderboardScore>{});
        });
        heldLookups_.pop_front();
        ++answered;
    }
    return answered;
}

}  // namespace engine
