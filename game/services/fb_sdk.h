// The share reward (mission 1): sharing a link to the game pays 1000 coins once a day.
//
// On creation it starts the world's sharing platform (engine/sdk/sharing.h): initialised
// already, the app is reported activated; else it is initialised and, once that completes,
// reported activated (or the failure logged). While the platform's own screens hide the game,
// the game is paused (time scale 0, "FBSDK timeScale 0") and runs again when it shows
// ("FBSDK timeScale 1").
//
// `ShareLink` (the button "ShareLink") shares `storePage` with the title
// "ayo main moskara. \n #moskaragame". A cancel or an error: "ShareLink Error: " is logged and
// the alert says "GAGAL , Maaf kamu gagal share link"; a post identifier: it is logged and
// nothing is paid; otherwise "ShareLink success!", the mission is done today and pays 1000
// coins (not twice on one day). Without a sharing platform it logs so and does nothing.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class FBsdk : public engine::Component {
public:
    // The game's page in the store (the "store_url" setting; the scene sets it). Shared only
    // when it is an http(s) address.
    std::string storePage;

    static constexpr const char* kShareTitle = "ayo main moskara. \n #moskaragame";

    void onCreate() override;
    void ShareLink();

private:
    void startPlatform();
};

}  // namespace game
