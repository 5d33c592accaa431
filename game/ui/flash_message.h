// The short in-race text flash ("GOOD GEAR !!!"): shows a text and empties it after a delay.
//
// The first one created registers as `instance`; later ones leave it. Each flash empties the
// text after its own delay (a delayed call, not cancelled by a later flash, so a second flash
// inside the first one's delay is emptied early). The text is kept in `text` and shown on
// `message`, the object's own Text widget unless set.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class FlashMessage : public engine::Component {
public:
    static engine::Handle<FlashMessage> instance;

    std::string text;  // what is shown now
    engine::Handle<engine::Text> message;

    void onCreate() override;
    void onDestroy() override;
    void ShowFlashMessageonGame(const std::string& shown, float delay);

private:
    void show();
};

}  // namespace game
