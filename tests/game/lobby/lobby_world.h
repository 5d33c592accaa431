// The lobby's test world: a fresh profile store, the launcher and wallet holders, the web
// client with the launcher's server calls, fake platform services, stand-in race scenes
// (each just names itself) and scene 0 as the bare title stage with the lobby's controllers.
// Optionally the real game server on loopback.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_client.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "game/backend/backend_launcher_server.h"
#include "game/backend/env.h"
#include "game/lobby/button_handler.h"
#include "game/lobby/button_lobby_handler.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/profile/utcp.h"
#include "engine/sdk/game_services_fake.h"
#include "engine/sdk/platform_events.h"
#include "game/services/playgameservices.h"
#include "game/services/system_browser.h"
#include "tests/support/file_test_support.h"
#include "tests/support/game_server_rig.h"
#include "tests/support/title_stage.h"

namespace game::test {

using test_support::GameServerRig;

class FakeBrowser : public SystemBrowser {
public:
    std::vector<std::string> opened;
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class LobbyWorld {
public:
    static constexpr double kFrame = 0.025;

    // `serverUrl`: where the game's requests go (a dead port when no server runs).
    explicit LobbyWorld(const std::string& serverUrl = "http://127.0.0.1:9") {
        auto credentials = std::make_unique<engine::MemoryCredentialStore>();
        store = std::make_unique<engine::ProfileStore>(folder.path(), std::move(credentials));
        engine::installProfileStore(store.get());
        Launcher::player.reset();
        Env::reset();
        Env::setBaseUrl(serverUrl);
        engine::Log::instance().clearSecrets();
        engine::Log::instance().startCapture();
        world.random().reseed(7);
        world.addSystem(&web);
        world.addSystem(&launcherServer);
        world.addSystem(&events);
        world.addSystem(&playGames);
        world.addSystem(&browser);
        {
            engine::World::BuildScope scope(world);
            world.createObject("Launcher").addComponent<Launcher>();
            world.createObject("UTCP").addComponent<UTCP>();
        }
        world.registerScene(0, "title", [](engine::World& w) {
            buildTitleStage(w, [](engine::GameObject& controllers) {
                controllers.addComponent<ButtonLobbyHandler>();
                controllers.addComponent<ButtonHandler>();
            });
        });
        for (int scene = 1; scene <= 5; ++scene) {
            world.registerScene(scene, "stand-in", [scene](engine::World& w) { w.createObject("scene" + std::to_string(scene)); });
        }
    }
    ~LobbyWorld() {
        engine::Log::instance().stopCapture();
        engine::installProfileStore(nullptr);
        Env::reset();
        Launcher::player.reset();
    }

    void loadTitle() { world.loadScene(0); }
    void runSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.runFrame(kFrame);
    }
    // Frames until `done`, waiting for the network between them; false after 30 s of wall time.
    template <typename Done> bool runUntil(Done&& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            web.poll(5);
            world.runFrame(kFrame);
        }
        return true;
    }
    bool logged(std::string_view fragment) const { return engine::Log::instance().capturedContains(fragment); }
    Launcher& launcher() { return *Launcher::instance; }
    void type(const char* field, const std::string& text) { componentNamed<engine::InputField>(world, field).setText(text); }

    engine::test::TempFolder folder;
    std::unique_ptr<engine::ProfileStore> store;
    // The systems outlive the world that uses them.
    engine::WebClient web;
    BackendLauncherServer launcherServer;
    engine::PlatformEvents events;
    engine::FakeGameServices services{events};  // scripted game services
    Playgameservices playGames{services, GameServicesIds{"board-1", "achievement-1"}};
    FakeBrowser browser;
    engine::World world;
};

}  // namespace game::test
