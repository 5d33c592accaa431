// The title screen's nickname and balance display.
//
// Registers itself as the class-wide `Instance` when created (the newest wins). For now it
// holds the texts it is shown; the title screen's widgets read them when that screen is built.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class TitleInfo : public engine::Component {
public:
    static engine::Handle<TitleInfo> Instance;

    std::string playerInfo;  // the nickname text
    std::string scoreText;   // the balance text

    void onCreate() override;
    void onDestroy() override;
    void ChangePlayerNickNameTxt(const std::string& nickName);
    // The balance in plain decimal digits, a minus sign for a negative balance.
    void UpdatePlayerScore(int score);
};

}  // namespace game
