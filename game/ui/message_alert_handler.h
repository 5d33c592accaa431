// The alerts' message text holder and their close buttons.
//
// The newest created registers as `Instance`. Without `messageText` set it logs
// "null null 18" and takes the Text of the scene object named "pesan". Buttons named
// "CloseAlert" and "CloseAlertWithoutAds" are bound to CloseMe and CloseMeWithoutAds; both
// close both alert kinds. Put it on an object that is active when the scene loads (an alert
// panel starts hidden, and a hidden object's components are not created yet).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class MessageAlertHandler : public engine::Component {
public:
    static engine::Handle<MessageAlertHandler> Instance;

    engine::Handle<engine::Text> messageText;

    void onCreate() override;
    void onDestroy() override;

    void CloseMe();
    void CloseMeWithoutAds();
    void SetMessage(const std::string& text);
    // What the alert shows now (empty without a text widget).
    std::string message() const;
};

}  // namespace game
