// The short in-race text flash ("GOOD GEAR !!!"): shows a text and empties it after a delay.
//
// The first one created registers as `instance`; later ones leave it. Each flash empties the
// text after its own delay (a delayed call, not cancelled by a later flash). The text is kept
// here and shown on the object's Text widget when it has one.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class FlashMessage : public engine::Component {
public:
    static engine::Handle<FlashMessage> instance;

    std::string text;  // what is shown now

    void onCreate() override;
    void onDestroy() override;
    void ShowFlashMessageonGame(const std::string& message, float delay);

private:
    void show();
};

}  // namespace game
