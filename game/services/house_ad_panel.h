// The game's own "house ad": what a rewarded video is on a platform without an advertising
// network (the desktop, engine/sdk/desktop_advertising.h). Registered as the advertising's
// presenter, it shows `panel` full screen over everything with a countdown of
// `kHouseAdSeconds` real seconds; at the end it hides and reports the video watched (the
// network then pays the reward). `Close` (the button "HouseAdClose") hides it early and
// reports it not watched: nothing is paid.
//
// Objects it finds by name when a field is empty: the panel "HouseAd" and the text
// "HouseAdCountdown". Real seconds, so the house ad runs while the game is paused.
#pragma once

#include "engine/core/component.h"
#include "engine/sdk/advertising.h"
#include "engine/ui/text.h"

namespace game {

class HouseAdPanel : public engine::Component {
public:
    static constexpr float kHouseAdSeconds = 5.0f;

    engine::ObjectHandle panel;
    engine::Handle<engine::Text> countdown;

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

    void present(engine::Advertising::Finish finish);
    void Close();
    bool playing() const { return static_cast<bool>(finish_); }

private:
    engine::Advertising::Finish finish_;
    float remaining_ = 0.0f;
    int shownSeconds_ = -1;
    void end(bool watched);
    void showRemaining();
};

}  // namespace game
