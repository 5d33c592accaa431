// Advertising as a phone platform offers it: two networks (a rewarded-video network and a
// mediation network), each with rewarded videos by unit id and a banner along the top.
//
// The engine part only loads, says whether a video is ready and says "show it now"; what a
// video looks like is the network's business (on the desktop, the game's own house ad, drawn
// by whoever registers as the presenter). Every event reaches the network's listener on the
// main loop through the world's PlatformEvents (platform_events.h), in the order it happened,
// never inside the call that caused it.
//
// A world system: the game session adds `DesktopAdvertising` (desktop_advertising.h), tests
// add `FakeAdvertising` (fake_advertising.h); a world without one shows no advertisements.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

struct VideoEvent {
    enum class Kind {
        Loaded,
        LoadFailed,   // errorCode, message
        Opened,       // the video is on screen
        ShowFailed,   // errorCode, message
        Rewarded,     // watched to the end: the player earned the reward
        Closed,       // off the screen again, rewarded or not
        Clicked,
        RevenuePaid,
    };
    Kind kind;
    std::string unitId{};
    int errorCode = 0;
    std::string message{};
};

struct BannerEvent {
    enum class Kind { Loaded, LoadFailed, Clicked, RevenuePaid };
    Kind kind;
    std::string unitId{};
    int errorCode = 0;
    std::string message{};
};

struct AdNetworkSetup {
    std::string sdkKey;                       // empty for a network that needs none
    std::vector<std::string> testDeviceIds;   // devices that get test advertisements
};

class RewardedVideos {
public:
    using Listener = std::function<void(const VideoEvent&)>;
    virtual ~RewardedVideos() = default;

    virtual void load(const std::string& unitId) = 0;
    virtual bool isReady(const std::string& unitId) const = 0;
    // Shows the loaded video of that unit; one not loaded answers ShowFailed.
    virtual void show(const std::string& unitId) = 0;

    // Where the events go (one listener; a later call replaces it, an empty one drops it).
    void setListener(Listener listener) { listener_ = std::move(listener); }

protected:
    void emit(const VideoEvent& event) const {
        if (listener_) listener_(event);
    }

private:
    Listener listener_;
};

// One banner along the top of the screen per network.
class Banners {
public:
    using Listener = std::function<void(const BannerEvent&)>;
    virtual ~Banners() = default;

    // Makes the banner of that unit with that background (red, green, blue, alpha in 0..1).
    virtual void create(const std::string& unitId, const std::array<float, 4>& background) = 0;
    virtual void show() = 0;  // loads it when needed
    virtual void hide() = 0;
    virtual bool showing() const = 0;

    void setListener(Listener listener) { listener_ = std::move(listener); }

protected:
    void emit(const BannerEvent& event) const {
        if (listener_) listener_(event);
    }

private:
    Listener listener_;
};

class AdNetwork {
public:
    using Initialised = std::function<void()>;
    virtual ~AdNetwork() = default;

    virtual void initialize(const AdNetworkSetup& setup, Initialised done) = 0;
    virtual bool initialized() const = 0;
    virtual RewardedVideos& videos() = 0;
    virtual Banners& banner() = 0;
};

class Advertising : public WorldSystem {
public:
    // A house ad on the screen: call `finish(true)` when it was watched to the end, `finish(false)`
    // when the player closed it early. Call it once.
    using Finish = std::function<void(bool watched)>;
    using Presenter = std::function<void(Finish finish)>;

    virtual AdNetwork& rewardedVideoNetwork() = 0;
    virtual AdNetwork& mediationNetwork() = 0;
    // Who draws the house ad where the platform has no video of its own (the desktop); the
    // platforms that draw their own ignore it. An empty presenter: none.
    virtual void setPresenter(Presenter) {}

    // The world's advertising, or nullptr when it has none.
    static Advertising* of(const World& world);
};

}  // namespace engine
