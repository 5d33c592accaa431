// Sharing for tests: the test says what initialising and sharing answer and reads what was
// asked. Answers go through the world's PlatformEvents like a platform's, so they arrive at the
// next frame's start.
#pragma once

#include <vector>

#include "engine/sdk/platform_events.h"
#include "engine/sdk/sharing.h"

namespace engine {

class FakeSharing : public Sharing {
public:
    explicit FakeSharing(PlatformEvents& events) : events_(events) {}

    bool initializes = true;  // whether initialise ends initialised
    ShareResult answer;       // what every share answers; success by default
    bool hidesGame = false;   // whether a share hides the game for a frame before it answers

    bool initialized = false;
    int activations = 0;
    std::vector<ShareLinkRequest> shared;

    bool isInitialized() const override { return initialized; }
    void initialize(Initialised done, GameHidden hidden) override {
        hidden_ = std::move(hidden);
        events_.post([this, done = std::move(done)] {
            initialized = initializes;
            if (done) done();
        });
    }
    void activateApp() override { ++activations; }
    void shareLink(const ShareLinkRequest& request, ShareDone done) override {
        shared.push_back(request);
        if (!hidesGame || !hidden_) {
            events_.post([result = answer, done = std::move(done)] {
                if (done) done(result);
            });
            return;
        }
        // The platform's screens cover the game for a frame, then the answer comes.
        events_.post([this, result = answer, done = std::move(done)]() mutable {
            hidden_(true);
            events_.post([this, result, done = std::move(done)] {
                hidden_(false);
                if (done) done(result);
            });
        });
    }

private:
    PlatformEvents& events_;
    GameHidden hidden_;
};

}  // namespace engine
