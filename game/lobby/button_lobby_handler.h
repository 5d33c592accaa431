// The lobby's buttons: the race-mode entries, the betting area's coin test, the showroom,
// the other lobby menus and the makers' social page.
//
// At creation it binds itself to the scene's buttons by name (hidden panels included):
// "FindRoom", "FindRoomResmi", "FindRoom4player", "FindStreetRace", "FindPractice",
// "ShowAreaTaruhan", "ShowRoom", "Joki", "SelectMap", "ShowInventory", "About", "Lobby",
// "Misi" (and "AlertMisi", the alert's way to it), "ButtonIde", and the MAP menu's "MapMode_<mode>" for every row of the track table
// (lobby_modes.h), each the same entry as that mode's lobby button. `loading` is the panel shown while the opponent search runs (the scene
// object "loading" unless set).
//
// A mode entry goes through the race entry (race_entry.h), as `gaspol race` does: the
// mode's threshold (race_mode.h; below it the alert with ads says "Coin is not enough !! add
// more coin" and nothing else changes), the liar entry's check of the selected motorcycle and
// its rental race, the bot's grade and the launcher's fields. Then it shows `loading` and
// starts the search. An entry while a search is running is ignored, so a second press cannot
// use a rental twice. No coins move here: the entry fee is taken when the race starts.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "game/profile/race_mode.h"

namespace game {

class ButtonLobbyHandler : public engine::Component {
public:
    engine::ObjectHandle loading;

    void onCreate() override;
    void onStart() override;

    void FindRoom();  // "liar"
    void FindRoomResmi();
    void FindRoom4player();
    void FindStreetRace();
    void FindPractice();
    void ShowAreaTaruhan();
    void ShowRoom();
    void Joki();
    void SelectMap();
    void ShowInventory();
    void About();
    void Lobby();
    void Misi();
    void ButtonIde();

private:
    // Every mode entry: ignored while a search runs, then the race entry (race_entry.h); a
    // refusal shows its alert, an entry the loading panel and starts the search.
    void enter(const RaceModeInfo& mode);
    void openMenu(std::string_view name);
};

}  // namespace game
