// The lobby's buttons: the race-mode entries, the betting area's coin test, the showroom,
// the other lobby menus and the makers' social page.
//
// At creation it binds itself to the scene's buttons by name (hidden panels included):
// "FindRoom", "FindRoomResmi", "FindRoom4player", "FindStreetRace", "FindPractice",
// "ShowAreaTaruhan", "ShowRoom", "Joki", "SelectMap", "ShowInventory", "About", "Lobby",
// "Misi", "ButtonIde". `loading` is the panel shown while the opponent search runs (the scene
// object "loading" unless set).
//
// A mode entry tests `Launcher::player->score` against the mode's threshold (race_mode.h);
// below it the alert with ads says "Coin is not enough !! add more coin" and nothing else
// changes. Otherwise it writes the mode to the launcher, shows `loading` and starts the
// search. The liar entry also checks the selected motorcycle (rented or owned, else motor
// 0), uses one race of an active rental and draws the bot's grade (bot_grade.h). An entry
// while a search is running is ignored, so a second press cannot use a rental twice. No coins
// move here: the entry fee is taken when the race starts.
#pragma once

#include <string_view>

#include "engine/core/component.h"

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
    // Steps shared by every entry: the search test and the threshold; false = refused.
    bool mayEnter(std::string_view mode);
    void plainEntry(std::string_view mode);
    void startSearch(std::string_view mode, int botGrade);
    void openMenu(std::string_view name);
};

}  // namespace game
