// The title screen's nickname and balance display.
//
// Registers itself as the class-wide `Instance` when created (the newest wins) and logs
// "Title info initialize". `playerInfo` and `scoreText` hold what is shown; the scene's Text
// widgets `playerInfoLabel` and `scoreLabel` show them (taken from the scene objects named
// "playerInfo" and "scoreText" when not set). Before its first frame it activates
// `infoDariDev`, the developer-news object, which starts the daily news check.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class TitleInfo : public engine::Component {
public:
    static engine::Handle<TitleInfo> Instance;

    std::string playerInfo;  // the nickname shown
    std::string scoreText;   // the balance shown
    engine::Handle<engine::Text> playerInfoLabel;
    engine::Handle<engine::Text> scoreLabel;
    engine::ObjectHandle infoDariDev;  // inactive until the title screen starts

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void ChangePlayerNickNameTxt(const std::string& nickName);
    // The balance in plain decimal digits, a minus sign for a negative balance.
    void UpdatePlayerScore(int score);
};

}  // namespace game
