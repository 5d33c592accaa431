// The title scene's account controller: title start, offline sign-up, the server
// registration with generated credentials and its login, the Play Games login, and the token
// and version checks.
//
// At creation (each time the title scene loads) it restores the stored profile: with an
// `email` and a `user_id` in the store it rebuilds the player record from the stored name and
// balance, opens menu "title" once a MenuManager is registered and makes the record current;
// without an `email` the scene's sign-up panel stays. A stored e-mail equal to the developer
// code (a setting, lobby_settings.h; unset = disabled) resets the balance to 30000.
//
// Scene objects, found by name when the fields are not set (hidden panels included): the
// input "inputNickNameField" (and "inputEmailField", "inputPasswordField", carried), the
// panels "loadingWIthInfo" and "loading", the buttons "ButtonLoginClick" (offline sign-up),
// "ButtonLoginRandom" (registration) and "ButtonLoginGooglePlay" (the game-services sign-in,
// which hands the account to RequestLoginGooglePlay).
//
// Every request goes through the backend client of the world (game/backend/backend_api.h)
// and has its time limits; every failure ends in an alert without ads and hides
// `loadingWIthInfo`, so nothing is left covered. Passwords and tokens never reach the log.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/input_field.h"
#include "game/profile/player_info.h"

namespace game {

class ButtonHandler : public engine::Component {
public:
    static engine::Handle<ButtonHandler> instance;
    static constexpr const char* kGameVersion = "1.2.7";
    static constexpr int kDeveloperCoins = 30000;
    static constexpr int kMaxNicknameCharacters = 32;  // the game server's bound on names

    engine::Handle<engine::InputField> inputEmailField, inputNickNameField, inputPasswordField;
    std::string url;  // the address of the last request sent, for the logs
    engine::ObjectHandle loading, loadingWIthInfo;

    void onCreate() override;
    void onDestroy() override;

    void ButtonLoginClick();
    // The nickname, without blanks at its ends and cut to kMaxNicknameCharacters, becomes the
    // offline profile; an empty or all-blank one shows an alert and stores nothing.
    void SignUpOfflineRevamp(const std::string& nickname);
    void ButtonLoginRandom();
    void RegisterUsingGooglePlay(const std::string& email, const std::string& password, const std::string& name);
    void RequestLoginGooglePlay(const std::string& email, const std::string& password, const std::string& name);
    // Asks the game services to sign in; the signed-in player's e-mail, proof (as the
    // password) and name go on to RequestLoginGooglePlay, and after the server's login the
    // starting score is posted only when the leaderboard's answer does not list the player.
    void LoginWithGameServices();
    // "ButtonLeaderboard": the same sign-in and server login, then the leaderboard screen.
    void ShowLeaderboard();
    void CheckToken(const std::string& token);
    void CheckVersion();
    void LaunchMenu(PlayerInfo record);

private:
    void titleStart();
    engine::Routine WaitMenuManagerStarted(PlayerInfo record);
    engine::Routine PostRequestRegister(std::string email, std::string password, std::string name);
    engine::Routine PostRequestLogin(std::string email, std::string password);
    engine::Routine PostRequestLoginGooglePlay(std::string email, std::string password, std::string name);
    engine::Routine checkToken(std::string token);
    engine::Routine checkVersion();
    engine::Routine launchMenu(PlayerInfo record);
    engine::Routine refreshSessionToken();

    void showCover(bool shown);
    // A login that gives no account: its alert, and the cover comes down.
    void refuseLogin(const char* alert);
    // The account a login gave: its id and name, with the credentials that were sent.
    void storeAccount(const PlayerInfo& record, const std::string& email, const std::string& password);
    void openTitle(PlayerInfo record);
};

}  // namespace game
