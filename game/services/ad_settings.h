// The advertising settings, read like the server address (game/backend/env.h): an environment
// variable first, then the profile folder's settings.json. None is compiled in; an unset or
// malformed one is absent (logged once per read, without the value), and the component that
// needs it does without.
//
//   rewarded-video network, video unit   GASPOL_AD_VIDEO_UNIT         "ad_video_unit"
//   rewarded-video network, banner unit  GASPOL_AD_BANNER_UNIT        "ad_banner_unit"
//       each 38 characters: an 11-character prefix of letters and hyphens, a 16-digit
//       publisher number, "/" and a 10-digit unit number
//   mediation network, SDK key           GASPOL_MEDIATION_SDK_KEY     "mediation_sdk_key"
//       86 letters, digits, hyphens and underscores; registered with the log's redactor
//   mediation network, video unit        GASPOL_MEDIATION_VIDEO_UNIT  "mediation_video_unit"
//   mediation network, banner unit       GASPOL_MEDIATION_BANNER_UNIT "mediation_banner_unit"
//       each 16 hexadecimal digits
//   test device                          GASPOL_AD_TEST_DEVICE        "ad_test_device"
//       a UUID: 8-4-4-4-12 hexadecimal digits
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct AdSettings {
    static std::optional<std::string> videoUnit();
    static std::optional<std::string> videoBannerUnit();
    static std::optional<std::string> mediationSdkKey();
    static std::optional<std::string> mediationVideoUnit();
    static std::optional<std::string> mediationBannerUnit();
    static std::optional<std::string> testDevice();

    // The forms above, one test each.
    static bool isVideoNetworkUnit(std::string_view id);
    static bool isMediationSdkKey(std::string_view key);
    static bool isMediationUnit(std::string_view id);
    static bool isDeviceId(std::string_view id);
};

}  // namespace game
