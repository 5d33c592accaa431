// Advertising on the desktop, where no advertising network runs: both networks serve the
// game's own "house ad". Loading always succeeds; showing hands the screen to the presenter
// the game registered (`setPresenter`), which tells when the house ad was watched to the end
// (Rewarded, then Closed) or closed early (Closed only). With no presenter a show fails
// (ShowFailed), as a phone's network does without a video.
//
// The banner is a plain strip at the top centre of the screen with an "ADVERTISEMENT" caption,
// the size of a phone's banner, so the screen's corners stay free; an object of its own with a
// canvas over every other, which a scene load takes away like the scene that showed it.
#pragma once

#include <map>
#include <memory>

#include "engine/core/handle.h"
#include "engine/sdk/advertising.h"

namespace engine {

class PlatformEvents;

class DesktopAdvertising : public Advertising {
public:
    DesktopAdvertising(World& world, PlatformEvents& events);
    ~DesktopAdvertising() override;

    AdNetwork& rewardedVideoNetwork() override;
    AdNetwork& mediationNetwork() override;
    void setPresenter(Presenter presenter) override { presenter_ = std::move(presenter); }

    class HouseNetwork;

private:
    Presenter presenter_;
    std::unique_ptr<HouseNetwork> video_;
    std::unique_ptr<HouseNetwork> mediation_;
};

// The strip's size in the canvas's reference units (1280 × 720).
inline constexpr float kDesktopBannerWidth = 420.0f;
inline constexpr float kDesktopBannerHeight = 56.0f;

}  // namespace engine
