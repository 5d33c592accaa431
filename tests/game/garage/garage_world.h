// The garage's test world: a profile store (in a folder of its own or one a test shares across
// "restarts"), the launcher and the wallet, optionally a web client with the launcher's server
// calls pointed at a URL, and scene 2 as a bare showroom: the objects the garage components
// look for, named as the scene names them, with the ShowRoom and btnBeliMotor controllers.
//
//   UIShowRoom   bikeName, motorPriceText, EngineStats, AeroDynamicStats, btnSwitch (label),
//                btnBeliMotor, btnPakaiMotor, btnUpgradeMotor, SewaMotor, PakaiSewa (+ label)
//   BodyModif, MesinModif, UIEngineUpgrade0..3, Motor0..3, Mesin0..3
//   ConfirmSwitch (hidden)  ConfirmYes, ConfirmNo, ConfirmText
//   KurangDuit, ResultBeli (+ ResultBeliText), hidden
//   Garage        ShowRoom, btnBeliMotor
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_client.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/backend/backend_launcher_server.h"
#include "game/backend/env.h"
#include "game/garage/btn_beli_motor.h"
#include "game/garage/motor_catalogue.h"
#include "game/garage/show_room.h"
#include "game/profile/launcher.h"
#include "game/profile/offline_profile.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"
#include "game/profile/utcp.h"
#include "game/ui/scene_lookup.h"
#include "tests/support/file_test_support.h"
#include "tests/support/scene_queries.h"

namespace game::test {

inline constexpr int kServerUserId = 42;

class GarageWorld {
public:
    static constexpr double kFrame = 0.025;

    // `serverUrl`: with one, the world has a web client and the launcher's server calls going
    // there; without, no game server is configured. `folder`: the store's folder (a restart
    // shares one), else a fresh one.
    explicit GarageWorld(std::optional<std::string> serverUrl = std::nullopt, const std::string& folder = {}) {
        store = std::make_unique<engine::ProfileStore>(folder.empty() ? ownFolder.path() : folder,
                                                       std::make_unique<engine::MemoryCredentialStore>());
        engine::installProfileStore(store.get());
        Launcher::player.reset();
        Env::reset();
        engine::Log::instance().startCapture();
        if (serverUrl) {
            Env::setBaseUrl(*serverUrl);
            world.addSystem(&web);
            world.addSystem(&launcherServer);
        }
        {
            engine::World::BuildScope scope(world);
            world.createObject("Launcher").addComponent<Launcher>();
            world.createObject("UTCP").addComponent<UTCP>();
        }
        world.registerScene(kLobbySceneNumber, "lobby", [](engine::World& w) { w.createObject("lobby"); });
        world.registerScene(kShowroomSceneNumber, "showroom", [this](engine::World& w) {
            ++showroomLoads;
            buildShowroom(w);
        });
    }
    ~GarageWorld() {
        engine::Log::instance().stopCapture();
        engine::installProfileStore(nullptr);
        Env::reset();
        Launcher::player.reset();
    }
    GarageWorld(const GarageWorld&) = delete;
    GarageWorld& operator=(const GarageWorld&) = delete;

    // An offline profile (sign-up) holding `coins`.
    void signUpOffline(int coins) {
        offlineSignUp("Budi");
        setCoins(coins);
    }
    // A server account (id 42) holding `coins`.
    void logInServerAccount(int coins) {
        store->writeInt(keys::kUserId, kServerUserId);
        store->writeText(keys::kEmail, "rider@example.com");
        store->writeText(keys::kPassword, "secret");
        PlayerInfo record(kServerUserId, "Rider", coins);
        record.item = offlineItemText();
        Launcher::SetPlayer(record);
        setCoins(coins);
    }
    void setCoins(int coins) {
        store->writeInt(keys::kScore, coins);
        Launcher::getPlayer().score = coins;
    }
    int coins() const { return Launcher::getPlayer().score; }

    void openShowroom() {
        world.loadScene(kShowroomSceneNumber);
        world.runFrame(kFrame);
    }
    void runSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.runFrame(kFrame);
    }
    // Frames until `done`, polling the network between them; false after 30 s of wall time.
    template <typename Done> bool runUntil(Done&& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            web.poll(5);
            world.runFrame(kFrame);
        }
        return true;
    }

    ShowRoom& showroom() { return *ShowRoom::Instance; }
    Launcher& launcher() { return *Launcher::instance; }
    btnBeliMotor& buyer() { return component<btnBeliMotor>("Garage"); }
    void click(const std::string& name) { component<engine::Button>(name).onClick.invoke(); }
    // The component T of the scene object `name`; throws when there is none.
    template <typename T> T& component(const std::string& name) const { return test::componentNamed<T>(world, name); }
    bool shown(const std::string& name) const { return test::shown(world, name); }
    std::string text(const std::string& name) const { return component<engine::Text>(name).text; }
    float fill(const std::string& name) const { return component<engine::Image>(name).fillAmount; }
    bool logged(std::string_view fragment) const { return engine::Log::instance().capturedContains(fragment); }

    engine::test::TempFolder ownFolder;
    std::unique_ptr<engine::ProfileStore> store;
    engine::WebClient web;
    BackendLauncherServer launcherServer;
    engine::World world;
    int showroomLoads = 0;

private:
    static engine::GameObject& uiObject(engine::World& w, const std::string& name, engine::GameObject* parent) {
        engine::GameObject& object = w.createObject(name, parent);
        object.addComponent<engine::RectTransform>();
        return object;
    }
    static engine::Text& label(engine::World& w, const std::string& name, engine::GameObject* parent) {
        return uiObject(w, name, parent).addComponent<engine::Text>();
    }
    static engine::GameObject& button(engine::World& w, const std::string& name, engine::GameObject* parent) {
        engine::GameObject& object = uiObject(w, name, parent);
        object.addComponent<engine::Button>();
        return object;
    }

    static void buildShowroom(engine::World& w) {
        engine::World::BuildScope scope(w);
        engine::GameObject& main = uiObject(w, "UIShowRoom", nullptr);
        engine::GameObject& confirm = uiObject(w, "ConfirmSwitch", nullptr);
        button(w, "ConfirmYes", &confirm);
        button(w, "ConfirmNo", &confirm);
        label(w, "ConfirmText", &confirm);
        confirm.setActive(false);
        uiObject(w, "KurangDuit", nullptr).setActive(false);
        engine::GameObject& result = uiObject(w, "ResultBeli", nullptr);
        label(w, "ResultBeliText", &result);
        result.setActive(false);

        engine::GameObject& controllers = w.createObject("Garage");
        auto& room = controllers.addComponent<ShowRoom>();
        room.bikeName = label(w, "bikeName", &main);
        room.motorPriceText = label(w, "motorPriceText", &main);
        room.btnSwitch = label(w, "btnSwitch", &main);
        room.EngineStats = uiObject(w, "EngineStats", &main).addComponent<engine::Image>();
        room.AeroDynamicStats = uiObject(w, "AeroDynamicStats", &main).addComponent<engine::Image>();
        room.btnBeliMotor = button(w, "btnBeliMotor", &main);
        room.btnPakaiMotor = button(w, "btnPakaiMotor", &main);
        room.btnUpgradeMotor = button(w, "btnUpgradeMotor", &main);
        button(w, "SewaMotor", &main);
        engine::GameObject& pakaiSewa = button(w, "PakaiSewa", &main);
        room.btnPakaiSewa = pakaiSewa;
        room.pakaiSewaText = label(w, "PakaiSewaText", &pakaiSewa);
        room.UIShowRoom = main;
        room.BodyModif = uiObject(w, "BodyModif", nullptr);
        room.MesinModif = uiObject(w, "MesinModif", nullptr);
        for (int i = 0; i < kMotorCount; ++i) {
            const std::string n = std::to_string(i);
            room.UIEngineUpgrade.push_back(uiObject(w, "UIEngineUpgrade" + n, nullptr));
            room.Motor.push_back(w.createObject("Motor" + n));
            engine::GameObject& engineModel = w.createObject("Mesin" + n);
            engineModel.setActive(false);
            room.Mesin.push_back(engineModel);
        }
        controllers.addComponent<btnBeliMotor>();

        // The buttons as the scene wires them: by name to the operations.
        const engine::Handle<ShowRoom> showroom(room);
        const engine::Handle<btnBeliMotor> buyer(*controllers.getComponent<btnBeliMotor>());
        auto on = [&w](const char* name, auto call) { bindButtons(w, name, call); };
        on("btnBeliMotor", [buyer] { if (auto* b = buyer.get()) b->BeliMotor(); });
        on("SewaMotor", [buyer] { if (auto* b = buyer.get()) b->SewaMotor(); });
        on("btnPakaiMotor", [showroom] { if (auto* s = showroom.get()) s->Pakaimotor(); });
        on("PakaiSewa", [showroom] { if (auto* s = showroom.get()) s->PakaiSewa(); });
    }
};

}  // namespace game::test
