// The rewarded-video network's banner along the top of the screen (engine/sdk/advertising.h).
//
// Before its first frame it initialises the network (nothing waits for it), makes the banner
// for the "ad_banner_unit" setting (ad_settings.h), logs a failed load
// ("HandleRewardedAdFailedToShow event received with message: ") and shows it. The banner goes
// when the component does.
#pragma once

#include "engine/core/component.h"
#include "engine/sdk/advertising.h"

namespace game {

class googleads : public engine::Component {
public:
    engine::Banners* bannerView = nullptr;  // the network's banner while this shows it

    void onStart() override;
    void onDestroy() override;
};

}  // namespace game
