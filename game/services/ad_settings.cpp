// See ad_settings.h.
#include "game/services/ad_settings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "game/backend/env.h"

namespace game {

namespace {

// Fetches each advertising setting by variable and key, and lets it through only when its text has
// the expected shape. The public getters go through `read`, which takes the shape test as a
// function pointer; the tests are public too and depend on nothing but their argument. An absent
// and a malformed setting both come back as nullopt, told apart only by the warning. No value is
// kept here, so a getter asks Env again on each call.
bool all(std::string_view text, int (*test)(int)) {
    // The cast matters: the <cctype> tests are undefined for a negative char. An empty text
    // passes, so callers check the length themselves.
    return std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

int isLetterOrHyphen(int c) { return std::isalpha(c) != 0 || c == '-'; }
int isKeyCharacter(int c) { return std::isalnum(c) != 0 || c == '-' || c == '_'; }

using Form = bool (*)(std::string_view);

std::optional<std::string> read(const char* variable, const char* key, Form form) {
    auto value = Env::setting(variable, key);
    if (!value) return std::nullopt;
    if (!form(*value)) {
        engine::logWarning("setting ", key, " ignored: not in the expected form");
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool AdSettings::isVideoNetworkUnit(std::string_view id) {
    constexpr std::size_t kPrefix = 11, kPublisher = 16, kUnit = 10;
    // 11 + 16 + 1 + 10 = 38. Checked first, since it makes the slash at index 27 and the unit
    // number from index 28 valid to read.
    if (id.size() != kPrefix + kPublisher + 1 + kUnit) return false;
    return all(id.substr(0, kPrefix), isLetterOrHyphen) && all(id.substr(kPrefix, kPublisher), isdigit) &&
           id[kPrefix + kPublisher] == '/' && all(id.substr(kPrefix + kPublisher + 1), isdigit);
}

bool AdSettings::isMediationSdkKey(std::string_view key) { return key.size() == 86 && all(key, isKeyCharacter); }

bool AdSettings::isMediationUnit(std::string_view id) { return id.size() == 16 && all(id, isxdigit); }

bool AdSettings::isDeviceId(std::string_view id) {
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes at these indexes; the other 32 must be
        // hexadecimal.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : std::isxdigit(static_cast<unsigned char>(id[i])) == 0) return false;
    }
    return true;
}

std::optional<std::string> AdSettings::videoUnit() {
    return read("GASPOL_AD_VIDEO_UNIT", "ad_video_unit", isVideoNetworkUnit);
}
std::optional<std::string> AdSettings::videoBannerUnit() {
    return read("GASPOL_AD_BANNER_UNIT", "ad_banner_unit", isVideoNetworkUnit);
}
std::optional<std::string> AdSettings::mediationSdkKey() {
    auto key = read("GASPOL_MEDIATION_SDK_KEY", "mediation_sdk_key", isMediationSdkKey);
    if (key) engine::Log::instance().addSecret(*key);  // it identifies the account that is paid
    return key;
}
std::optional<std::string> AdSettings::mediationVideoUnit() {
    return read("GASPOL_MEDIATION_VIDEO_UNIT", "mediation_video_unit", isMediationUnit);
}
std::optional<std::string> AdSettings::mediationBannerUnit() {
    return read("GASPOL_MEDIATION_BANNER_UNIT", "mediation_banner_unit", isMediationUnit);
}
std::optional<std::string> AdSettings::testDevice() { return read("GASPOL_AD_TEST_DEVICE", "ad_test_device", isDeviceId); }

}  // namespace game
