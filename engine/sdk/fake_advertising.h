// Advertising for tests: each network's answers are scripted and what the game asked for is
// recorded. Events go through the world's PlatformEvents like a platform's, so they arrive at
// the next frame's start.
//
//   FakeAdvertising ads(events);
//   ads.mediation.fakeVideos.loadAnswers = {204, 204};  // two failed loads (error 204), then loads
//   ads.video.fakeVideos.showAnswer = FakeVideos::Show::ClosedEarly;
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/sdk/advertising.h"
#include "engine/sdk/platform_events.h"

namespace engine {

class FakeVideos : public RewardedVideos {
public:
    enum class Show { Watched, ClosedEarly, Fails };

    explicit FakeVideos(PlatformEvents& events) : events_(events) {}

    std::deque<int> loadAnswers;  // one per load, in order: 0 loads, else the error code; then loads
    bool loadAnswersAtAll = true; // false: a load never answers (a network that hangs)
    Show showAnswer = Show::Watched;

    std::vector<std::string> loads;  // the unit of every load asked for
    std::vector<std::string> shows;  // the unit of every show asked for
    bool ready = false;

    void load(const std::string& unitId) override {
        loads.push_back(unitId);
        if (!loadAnswersAtAll) return;
        const int code = loadAnswers.empty() ? 0 : loadAnswers.front();
        if (!loadAnswers.empty()) loadAnswers.pop_front();
        events_.post([this, unitId, code] {
            ready = code == 0;
            if (code == 0) emit({VideoEvent::Kind::Loaded, unitId});
            else emit({VideoEvent::Kind::LoadFailed, unitId, code, "no fill"});
        });
    }
    bool isReady(const std::string&) const override { return ready; }
    void show(const std::string& unitId) override {
        shows.push_back(unitId);
        const Show answer = ready ? showAnswer : Show::Fails;
        ready = false;
        events_.post([this, unitId, answer] {
            if (answer == Show::Fails) {
                emit({VideoEvent::Kind::ShowFailed, unitId, 3, "not ready"});
                return;
            }
            emit({VideoEvent::Kind::Opened, unitId});
            if (answer == Show::Watched) emit({VideoEvent::Kind::Rewarded, unitId});
            emit({VideoEvent::Kind::Closed, unitId});
        });
    }

private:
    PlatformEvents& events_;
};

class FakeBanner : public Banners {
public:
    explicit FakeBanner(PlatformEvents& events) : events_(events) {}

    int loadErrorCode = 0;  // 0: a shown banner loads, else it fails with this code

    std::vector<std::string> created;
    std::array<float, 4> background{};
    int shows = 0;
    int hides = 0;
    bool visible = false;

    void create(const std::string& unitId, const std::array<float, 4>& colour) override {
        created.push_back(unitId);
        background = colour;
    }
    void show() override {
        ++shows;
        visible = true;
        const std::string unit = created.empty() ? std::string() : created.back();
        events_.post([this, unit, code = loadErrorCode] {
            if (code == 0) emit({BannerEvent::Kind::Loaded, unit});
            else emit({BannerEvent::Kind::LoadFailed, unit, code, "no fill"});
        });
    }
    void hide() override {
        ++hides;
        visible = false;
    }
    bool showing() const override { return visible; }

private:
    PlatformEvents& events_;
};

class FakeAdNetwork : public AdNetwork {
public:
    explicit FakeAdNetwork(PlatformEvents& events) : fakeVideos(events), fakeBanner(events), events_(events) {}

    std::vector<AdNetworkSetup> setups;  // every initialise asked for
    bool isInitialized = false;

    void initialize(const AdNetworkSetup& setup, Initialised done) override {
        setups.push_back(setup);
        events_.post([this, done = std::move(done)] {
            isInitialized = true;
            if (done) done();
        });
    }
    bool initialized() const override { return isInitialized; }
    RewardedVideos& videos() override { return fakeVideos; }
    Banners& banner() override { return fakeBanner; }

    FakeVideos fakeVideos;
    FakeBanner fakeBanner;

private:
    PlatformEvents& events_;
};

class FakeAdvertising : public Advertising {
public:
    explicit FakeAdvertising(PlatformEvents& events) : video(events), mediation(events) {}

    FakeAdNetwork video;      // the rewarded-video network
    FakeAdNetwork mediation;  // the mediation network

    AdNetwork& rewardedVideoNetwork() override { return video; }
    AdNetwork& mediationNetwork() override { return mediation; }
};

}  // namespace engine
