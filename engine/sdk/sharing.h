// Sharing a link with the player's friends, as a phone platform offers it: initialise, report
// the app as activated, share a link and hear the result. The answers reach the game on the
// main loop through the world's PlatformEvents (platform_events.h), never inside the call.
//
// A world system: the game session adds the desktop implementation (the link goes to the
// clipboard), tests add `FakeSharing` (fake_sharing.h); a world without one has no sharing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/world.h"

namespace engine {

class PlatformEvents;

struct ShareLinkRequest {
    std::string contentUrl;
    std::string title;
    std::string description;
    std::string pictureUrl;  // empty: no picture
};

// What the platform says of one share: cancelled by the player, failed with an error text, or
// done (a post identifier when the platform names the post it made).
struct ShareResult {
    bool cancelled = false;
    std::string error;
    std::string postId;
};

class Sharing : public WorldSystem {
public:
    using Initialised = std::function<void()>;
    // true while the platform's own screens hide the game, false when it shows again.
    using GameHidden = std::function<void(bool hidden)>;
    using ShareDone = std::function<void(const ShareResult&)>;

    virtual bool isInitialized() const = 0;
    virtual void initialize(Initialised done, GameHidden hidden) = 0;
    virtual void activateApp() = 0;
    virtual void shareLink(const ShareLinkRequest& request, ShareDone done) = 0;

    // The world's sharing, or nullptr when it has none.
    static Sharing* of(const World& world);
};

// The desktop: initialising always succeeds, and a share puts the link and the title on the
// clipboard (SDL) and reports success; without a clipboard (no video device) it reports the
// error.
class DesktopSharing : public Sharing {
public:
    explicit DesktopSharing(PlatformEvents& events) : events_(events) {}

    bool isInitialized() const override { return initialized_; }
    void initialize(Initialised done, GameHidden hidden) override;
    void activateApp() override {}
    void shareLink(const ShareLinkRequest& request, ShareDone done) override;

private:
    PlatformEvents& events_;
    bool initialized_ = false;
};

}  // namespace engine
