// The account controller. See button_handler.h.
#include "game/lobby/button_handler.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/json/bounded_json.h"
#include "engine/store/profile_store.h"
#include "game/backend/backend_api.h"
#include "game/backend/records.h"
#include "game/lobby/lobby_alerts.h"
#include "game/lobby/lobby_settings.h"
#include "game/lobby/random_credentials.h"
#include "game/profile/launcher.h"
#include "game/profile/offline_profile.h"
#include "game/profile/profile_keys.h"
#include "game/services/playgameservices.h"
#include "game/services/system_browser.h"
#include "game/ui/menu_manager.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {

// Signs the player in: from the stored profile at start, by an offline sign-up, by a register call
// followed by a login, or through the platform's game services. The server logins run as routines
// that wait for the request, check for failure, then check the answer's content, and only then
// write the profile. They share url, the address of the latest request, and the cover object,
// which goes up before a login request and has to come down on each way out.
constexpr float kAnswerPause = 1.5f;   // after a login answer, before acting on it
constexpr float kMenuPoll = 0.5f;      // while waiting for the menu manager
constexpr float kLaunchDelay = 1.0f;

// Does nothing while no menu manager lives, which is why WaitMenuManagerStarted waits for one
// before it calls this.
void openMenu(const char* name) {
    if (MenuManager* menus = MenuManager::Instance.get()) menus->OpenMenu(name);
}

// The world's web client, or nullptr (then the request counts as failed on the network).
engine::WebClient* webClientOrNull() {
    auto* world = engine::World::current();
    return world != nullptr ? world->findSystem<engine::WebClient>() : nullptr;
}

// Lets the login routines tell an account record from other text, such as a bare null.
bool isJsonObject(const std::string& text) {
    return engine::readBoundedJson(text).isObject();
}

// At most `limit` UTF-8 characters of `text`.
std::string firstCharacters(const std::string& text, int limit) {
    std::size_t at = 0;
    for (int count = 0; at < text.size() && count < limit; ++count) {
        // Steps over one lead byte, and the loop below over its continuation bytes, so the cut
        // never falls inside a character. For "éa" with limit 1, at goes 0, 1, 2 and both bytes of
        // "é" are kept.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(0, at);
}

// `text` without the blanks (spaces, tabs, line breaks) at either end.
std::string trimmedBlanks(const std::string& text) {
    constexpr const char* kBlanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // For a text of blanks only, first is npos and substr would throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A typed nickname as the account keeps it: without blanks at either end, cut to the limit.
// Blanks around a name are slips of the thumb; a name of blanks only comes out empty.
std::string cleanNickname(const std::string& typed) {
    // The first trim keeps leading blanks from using up the limit, the second removes a blank the
    // cut leaves at the end. With a limit of 5, "  abcd ef" becomes "abcd ef", then "abcd ", then
    // "abcd".
    return trimmedBlanks(firstCharacters(trimmedBlanks(typed), ButtonHandler::kMaxNicknameCharacters));
}

template <typename T> engine::Handle<T> componentNamed(const engine::World& world, const char* name) {
    // A missing object and an object without a T are treated alike: the handle is built from a
    // null pointer.
    engine::GameObject* object = findInScene(world, name);
    return engine::Handle<T>(object != nullptr ? object->getComponent<T>() : nullptr);
}

}  // namespace

engine::Handle<ButtonHandler> ButtonHandler::instance;

void ButtonHandler::onCreate() {
    // A controller that already holds instance keeps it; a later one still binds the buttons and
    // runs titleStart.
    if (instance.empty()) instance = this;
    engine::logInfo("revamp check login");
    // Fields that are already set are kept; the lookup by name only fills the empty ones.
    if (inputNickNameField.empty()) inputNickNameField = componentNamed<engine::InputField>(world(), "inputNickNameField");
    if (inputEmailField.empty()) inputEmailField = componentNamed<engine::InputField>(world(), "inputEmailField");
    if (inputPasswordField.empty()) inputPasswordField = componentNamed<engine::InputField>(world(), "inputPasswordField");
    // A limit other than 0 is left alone, so the field may let through a longer name;
    // cleanNickname still cuts it to kMaxNicknameCharacters.
    if (engine::InputField* nickname = inputNickNameField.get(); nickname != nullptr && nickname->characterLimit == 0) {
        nickname->characterLimit = kMaxNicknameCharacters;
    }
    if (loading.empty()) loading = findInScene(world(), "loading");
    if (loadingWIthInfo.empty()) loadingWIthInfo = findInScene(world(), "loadingWIthInfo");

    // A button may be pressed after this controller is gone, so each callback holds a handle and
    // checks it at the press.
    const engine::Handle<ButtonHandler> self(this);
    auto bind = [this, self](const char* name, void (ButtonHandler::*operation)()) {
        bindButtons(world(), name, [self, operation] {
            if (ButtonHandler* handler = self.get()) (handler->*operation)();
        });
    };
    bind("ButtonLoginClick", &ButtonHandler::ButtonLoginClick);
    bind("ButtonLoginRandom", &ButtonHandler::ButtonLoginRandom);
    bind("ButtonLoginGooglePlay", &ButtonHandler::LoginWithGameServices);
    bind("ButtonLeaderboard", &ButtonHandler::ShowLeaderboard);
    // Comes last because titleStart may raise the cover, which needs loadingWIthInfo looked up
    // above.
    titleStart();
}

void ButtonHandler::onDestroy() {
    // Another controller may hold instance, so it is cleared only when it points here.
    if (instance.get() == this) instance.reset();
}

// Reopens a stored account without waiting for the server. The email tells that there is an
// account, the user id that it is complete; the record is built from the offline template, then
// given the stored id and items. A routine takes it from there, since the menu manager may not
// exist yet.
void ButtonHandler::titleStart() {
    auto& store = engine::profileStore();
    if (!store.has(keys::kEmail)) {
        engine::logInfo("Belum ada email exist");
        return;
    }
    showCover(true);
    engine::logInfo("ButtonHandler initialized");
    const std::string email = store.readText(keys::kEmail);
    const std::string name = store.readText(keys::kName);
    // Written before the score is read below, so the record built in this run already holds
    // kDeveloperCoins.
    if (const auto code = LobbySettings::developerCode(); code && email == *code) {
        store.writeInt(keys::kScore, kDeveloperCoins);
    }
    const int score = store.readInt(keys::kScore);
    if (store.has(keys::kUserId)) {
        engine::logInfo("revamp check user_id ok");
        engine::logInfo("no need to relogin");
        showCover(false);
        engine::logInfo("trace menu title Open");
        const std::string profile = offlineProfileTemplate(name, score);
        engine::logInfo(profile);
        PlayerInfo record = PlayerInfo::fromJson(profile);
        // The account's own id, so a server account's reports name it (the template's id is
        // the offline one, which is what an offline profile stores anyway).
        record.user_id = store.readInt(keys::kUserId);
        record.item = storedItemText();  // the motorcycles bought, kept across restarts
        startRoutine("WaitMenuManagerStarted", WaitMenuManagerStarted(std::move(record)));
    } else {
        // Never written this way by the game: leave the sign-up panel usable, not covered.
        engine::logInfo("revamp check user_id not ok");
        showCover(false);
    }
    engine::logInfo("waiting is done");
}

// Checks for the menu manager every kMenuPoll seconds, with no upper limit. The record is taken by
// value because the routine goes on after titleStart has returned.
engine::Routine ButtonHandler::WaitMenuManagerStarted(PlayerInfo record) {
    while (MenuManager::Instance.empty()) co_await engine::waitSeconds(kMenuPoll);
    engine::logInfo("revamp ", record.name);
    openMenu("title");
    Launcher::SetPlayer(std::move(record));
    // The server takes a write for an account only with its session token, which the profile
    // does not keep: a server account logs in again at start for a fresh one.
    startRoutine("RefreshSessionToken", refreshSessionToken());
}

engine::Routine ButtonHandler::refreshSessionToken() {
    // No result is read here, so a refresh that brings no token leaves the opened title menu as it
    // is.
    if (engine::WebClient* web = webClientOrNull()) co_await backend::ensureSessionToken(*web);
}

void ButtonHandler::ButtonLoginClick() {
    const engine::InputField* field = inputNickNameField.get();
    // A missing field counts as an empty nickname, which the sign-up refuses with an alert.
    SignUpOfflineRevamp(field != nullptr ? field->text() : std::string());
}

void ButtonHandler::SignUpOfflineRevamp(const std::string& nickname) {
    // A name of blanks only would be a profile nobody can see: refused before anything is stored.
    const std::string name = cleanNickname(nickname);
    if (name.empty()) {
        engine::logInfo("offline sign-up refused: empty nickname");
        alerts::openWithAds(alerts::kNicknameEmpty);
        return;
    }
    offlineSignUp(name);
    showCover(false);
    engine::logInfo("trace menu title Open");
    openMenu("title");
}

// Registers a server account under the typed nickname with a generated address and password, so
// the player types neither. The nickname is checked first: a refused one costs no generated
// credentials.
void ButtonHandler::ButtonLoginRandom() {
    const engine::InputField* field = inputNickNameField.get();
    const std::string nickname = cleanNickname(field != nullptr ? field->text() : std::string());
    if (nickname.empty()) {
        alerts::openWithoutAds(alerts::kNicknameRequired);
        return;
    }
    std::string email, password;
    // If either generator throws, password at least is still empty, so the check below ends the
    // sign-up before a request is made.
    try {
        email = generatedEmail();
        password = GenerateRandomAlphaNumericStr(8);
    } catch (const std::exception& failure) {
        engine::logWarning("no secure random source: ", failure.what());
    }
    if (email.empty() || password.empty()) {
        alerts::openWithoutAds(alerts::kCredentialsRequired);
        return;
    }
    startRoutine("PostRequestRegister", PostRequestRegister(email, password, nickname));
}

void ButtonHandler::RegisterUsingGooglePlay(const std::string& email, const std::string& password,
                                            const std::string& name) {
    startRoutine("PostRequestRegister", PostRequestRegister(email, password, name));
}

// Registers the account and, on success, starts a login with the same email and password; the
// profile is written by that login, not here. The texts are taken by value because the routine
// outlives the call that started it.
engine::Routine ButtonHandler::PostRequestRegister(std::string email, std::string password, std::string name) {
    engine::WebClient* web = webClientOrNull();
    if (web == nullptr) {
        alerts::openWithoutAds(alerts::kLoginNetworkFailed);
        co_return;
    }
    const auto request = backend::signup(*web, email, password, name);
    url = request->url();
    co_await engine::waitFor(request);
    // A refusal by status counts as failed too, so a 409 ends here and not at the parsed answer
    // below.
    if (request->failed()) {
        engine::logInfo("register failed: status ", request->status(), " ", request->error());
        // The server refuses a taken address with 409: that is an answer, not the network.
        alerts::openWithoutAds(request->status() == 409 ? alerts::kEmailAlreadyRegistered : alerts::kLoginNetworkFailed);
        co_return;
    }
    engine::logInfo("Received: ", request->body());
    // An answer that cannot be parsed is handled like one whose success is false.
    const auto answer = Response::tryParse(request->body());
    if (answer && answer->success) {
        alerts::openWithoutAds(alerts::kRegisterSuccess);
        startRoutine("PostRequestLogin", PostRequestLogin(email, password));
    } else {
        alerts::openWithoutAds(alerts::kEmailAlreadyRegistered);
    }
}

// Logs in by email and password, stores the account and opens the title menu. A failed request, a
// body that is no JSON object and a user id of 0 or less each end in refuseLogin, before anything
// is stored.
engine::Routine ButtonHandler::PostRequestLogin(std::string email, std::string password) {
    engine::logInfo("init login");
    engine::WebClient* web = webClientOrNull();
    showCover(true);
    // Without a web client the request is null and counts as a failed login; the cover is already
    // up, so this case has to reach refuseLogin as well.
    const auto request = web != nullptr ? backend::login(*web, email, password) : nullptr;
    if (request) {
        url = request->url();
        co_await engine::waitFor(request);
    }
    if (!request || request->failed()) {
        engine::logInfo("gagl login");
        refuseLogin(alerts::kLoginFailed);
        co_return;
    }
    const PlayerInfo record = backend::readPlayer(*request);
    engine::logInfo("Received: ", request->body());
    co_await engine::waitSeconds(kAnswerPause);
    // A request that went through is not yet a login: a record with user_id 0 is refused here even
    // when its body is a proper object.
    if (!isJsonObject(request->body()) || record.user_id <= 0) {
        engine::logInfo(isJsonObject(request->body()) ? "user_id " + std::to_string(record.user_id) : "null");
        refuseLogin(alerts::kEmailAlreadyRegistered);
        co_return;
    }
    {
        auto& store = engine::profileStore();
        // The enclosing block ends this batch before openTitle shows the menu and hands the record
        // on. storeAccount opens its own batch inside this one.
        engine::ProfileStore::Batch batch(store);  // the account with its items and coins
        storeAccount(record, email, password);
        store.writeText(keys::kItem, record.item);
        store.writeInt(keys::kScore, record.score);
    }
    openTitle(record);
}

void ButtonHandler::RequestLoginGooglePlay(const std::string& email, const std::string& password,
                                           const std::string& name) {
    startRoutine("PostRequestLoginGooglePlay", PostRequestLoginGooglePlay(email, password, name));
}

void ButtonHandler::LoginWithGameServices() {
    Playgameservices* services = Playgameservices::of(world());
    if (services == nullptr) {
        engine::logInfo("Play Games sign-in: no game services on this platform");
        return;
    }
    const engine::Handle<ButtonHandler> self(this);
    // The platform's proof of the sign-in is the password: the server checks it, and the
    // player id, which anyone can learn, is never sent as one.
    services->InitializeFromButton([self](const engine::GameServicesPlayer& player) {
        if (ButtonHandler* handler = self.get()) handler->RequestLoginGooglePlay(player.email, player.proof, player.name);
    });
}

void ButtonHandler::ShowLeaderboard() {
    Playgameservices* services = Playgameservices::of(world());
    if (services == nullptr) {
        engine::logInfo("showleaderboard: no game services on this platform");
        return;
    }
    const engine::Handle<ButtonHandler> self(this);
    // The callback takes the same login path as the sign-in button, so asking for the leaderboard
    // can also log the player in.
    services->InitLeaderboard([self](const engine::GameServicesPlayer& player) {
        if (ButtonHandler* handler = self.get()) handler->RequestLoginGooglePlay(player.email, player.proof, player.name);
    });
}

// Follows the steps of PostRequestLogin with the platform's proof in the password's place. An
// accepted login is also marked "google" in the profile, and ends in the title menu or in a join,
// depending on the launcher.
engine::Routine ButtonHandler::PostRequestLoginGooglePlay(std::string email, std::string password, std::string name) {
    engine::WebClient* web = webClientOrNull();
    showCover(true);
    const auto request = web != nullptr ? backend::loginGooglePlay(*web, email, password, name) : nullptr;
    if (request) {
        url = request->url();
        engine::logInfo("RequestLoginGooglePlay ", email);
        engine::logInfo("RequestLoginGooglePlay url ", url);
        co_await engine::waitFor(request);
    }
    if (!request || request->failed()) {
        // A null request counts as a network error and not as an HTTP one. The two flags only feed
        // the log line; the alert is the same for both.
        const bool networkError = !request || request->networkError();
        const bool httpError = request && request->status() >= 400;
        engine::logInfo("gagl login uwr.isNetworkError ", networkError ? "True" : "False", " uwr.isHttpError ",
                        httpError ? "True" : "False");
        refuseLogin(alerts::kLoginFailed);
        co_return;
    }
    const PlayerInfo record = backend::readPlayer(*request);
    engine::logInfo("Received: ", request->body());
    co_await engine::waitSeconds(kAnswerPause);
    if (!isJsonObject(request->body()) || record.user_id <= 0) {
        engine::logInfo(isJsonObject(request->body()) ? "user_id " + std::to_string(record.user_id) : "null");
        refuseLogin(alerts::kEmailAlreadyRegistered);
        co_return;
    }
    // Placed after the checks on the record, so a refused login posts no score.
    if (Playgameservices* services = Playgameservices::of(world())) services->postDefaultScoreUnlessRanked();
    storeAccount(record, email, password);
    engine::profileStore().writeText(keys::kLoginWith, "google");
    const Launcher* launcher = Launcher::instance.get();
    // A launcher that is connected or offline goes straight to the title menu. Otherwise the
    // record goes to JoinGame, and the cover is lowered here because openTitle, which would do it,
    // is not called.
    if (Launcher::IsConnected() || (launcher != nullptr && launcher->offline)) {
        openTitle(record);
    } else {
        showCover(false);
        Launcher::JoinGame(record);
    }
}

void ButtonHandler::CheckToken(const std::string& token) { startRoutine("CheckToken", checkToken(token)); }

// Trades a token for a player record and joins with it. A failed request joins with the fallback
// record instead, while an answer whose user id is 0 or less is only logged and joins nothing.
engine::Routine ButtonHandler::checkToken(std::string token) {
    engine::WebClient* web = webClientOrNull();
    const auto request = web != nullptr ? backend::play(*web, token) : nullptr;
    if (request) {
        url = request->url();
        co_await engine::waitFor(request);
    }
    if (!request || request->failed()) {
        engine::logInfo("Error While Sending: ", request ? request->error() : std::string("no web client"));
        Launcher::JoinGame(PlayerInfo(1, "", 0));  // the fallback record
        co_return;
    }
    const PlayerInfo record = backend::readPlayer(*request);
    engine::logInfo("Received: ", request->body());
    if (record.user_id <= 0) {
        engine::logInfo("login failed");
        co_return;
    }
    Launcher::JoinGame(record);
}

void ButtonHandler::CheckVersion() { startRoutine("CheckVersion", checkVersion()); }

engine::Routine ButtonHandler::checkVersion() {
    engine::logInfo("CheckVersion");
    engine::WebClient* web = webClientOrNull();
    const auto request = web != nullptr ? backend::version(*web, kGameVersion) : nullptr;
    if (request) {
        url = request->url();
        co_await engine::waitFor(request);
    }
    if (!request || request->failed()) {
        alerts::openWithoutAds(alerts::kLoginNetworkFailed);
        co_return;
    }
    try {
        // The body is compared as plain text, so any difference counts as an update, even a line
        // break at its end.
        if (request->body() == kGameVersion) {
            engine::logInfo("Versi Game Sama");
            co_return;
        }
        const Launcher* launcher = Launcher::instance.get();
        // The notice is dropped, not put off: it takes another CheckVersion to bring it up.
        if (launcher != nullptr && launcher->playerState == "readyrace") co_return;  // mid-duel: not now
        alerts::openWithoutAds(alerts::kUpdateAvailable);
        // The alert is opened first, so it is requested even when no store page is set or opening
        // the page throws, which the handler below only logs.
        if (const auto store = LobbySettings::storePage()) {
            systemBrowser(world()).openUrl(*store);
        } else {
            engine::logInfo("CheckVersion: no store page set (store_url)");
        }
    } catch (const std::exception& failure) {
        engine::logInfo("Gagal check versi game: ", failure.what());
    }
}

void ButtonHandler::LaunchMenu(PlayerInfo record) { startRoutine("LaunchMenu", launchMenu(std::move(record))); }

// Takes the steps of openTitle after a pause of kLaunchDelay seconds; the record is held by value
// so that it lasts through the wait.
engine::Routine ButtonHandler::launchMenu(PlayerInfo record) {
    co_await engine::waitSeconds(kLaunchDelay);
    engine::logInfo("Launch menu");
    showCover(false);
    openMenu("title");
    Launcher::SetPlayer(std::move(record));
}

void ButtonHandler::showCover(bool shown) {
    // A scene without a cover object is accepted, so callers need no check of their own.
    if (engine::GameObject* cover = loadingWIthInfo.get()) cover->setActive(shown);
}

// The common way out of a refused login. Both login routines raise the cover before their request,
// so it would stay up if it were not lowered here.
void ButtonHandler::refuseLogin(const char* alert) {
    alerts::openWithoutAds(alert);
    showCover(false);
}

// titleStart needs both the email and the user id to reopen the account, so the two belong in one
// batch. The name stored is the one in the server's record, not the one typed.
void ButtonHandler::storeAccount(const PlayerInfo& record, const std::string& email, const std::string& password) {
    auto& store = engine::profileStore();
    engine::ProfileStore::Batch batch(store);  // the account whole or not at all
    store.writeInt(keys::kUserId, record.user_id);
    store.writeText(keys::kEmail, email);
    store.writeText(keys::kPassword, password);
    store.writeText(keys::kName, record.name);
}

// The login routines pass a const record, which is copied into the parameter; the move below hands
// that copy on to Launcher.
void ButtonHandler::openTitle(PlayerInfo record) {
    showCover(false);
    engine::logInfo("trace menu title Open");
    openMenu("title");
    Launcher::SetPlayer(std::move(record));
}

}  // namespace game
