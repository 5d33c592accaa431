// Whether the best run rides beside the player as a ghost: the player's choice, kept in the
// profile under "ghost" (1 on, 0 off). Where the profile has none, the settings file's
// "ghost" (docs/settings.md) decides, and without that too the ghost rides. The command line's
// --ghost / --no-ghost hold for their run whatever is stored.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// The stored choice, else `fallback` (the settings file's, or true).
bool ghostChoice(bool fallback);
void storeGhostChoice(bool on);
const char* ghostSwitchText(bool on);  // "ON" / "OFF"

// The switch: a button "GhostSwitch" of the scene flips the stored choice; its caption
// "GhostSwitchText" shows it, and the button is green while on, grey while off. Takes effect from the next race (a race already running keeps
// the ghost it started with).
class GhostSwitch : public engine::Component {
public:
    bool fallback = true;  // shown when the profile has no choice yet

    void onStart() override;
    void flip();

private:
    void show();
    engine::Handle<engine::Text> caption_;
    engine::Handle<engine::Image> face_;  // green while on, grey while off
};

}  // namespace game
