// A headless title scene for tests: the panels and buttons scene 0 supplies, built bare (no
// look), and clicks on them by name.
//
//   Canvas (MenuManager, MessageAlertHandler, TitleInfo)
//     signup      Menu "signup", shown: inputNickNameField, ButtonLoginClick, ButtonLoginRandom,
//                 ButtonLoginGooglePlay
//     title       Menu "title": playerInfo, scoreText, ScoreDisplay "balance", the lobby buttons
//     joki, selectmap, inventory, about, misi, maingila   Menus of those names, each with a "Lobby" button
//     pesanalert  Menu "pesanalert": the message text "pesan", a "CloseAlert" button
//     pesanalertwithoutads  Menu "pesanalertwithoutads": a "CloseAlertWithoutAds" button
//     loading, loadingWIthInfo  hidden panels
//   Controllers   the components a test asks for, created last
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/menu.h"
#include "game/ui/menu_manager.h"
#include "game/ui/message_alert_handler.h"
#include "game/ui/scene_lookup.h"
#include "game/ui/title_info.h"
#include "tests/support/scene_queries.h"

namespace game::test {

inline const std::vector<std::string> kLobbyButtons = {
    "FindRoom", "FindRoomResmi", "FindRoom4player", "FindStreetRace", "FindPractice", "ShowAreaTaruhan",
    "ShowRoom", "Joki", "SelectMap", "ShowInventory", "About", "Misi", "ButtonIde"};

inline engine::GameObject& uiObject(engine::World& world, const std::string& name, engine::GameObject& parent) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.addComponent<engine::RectTransform>().stretchToParent();
    return object;
}

inline engine::GameObject& button(engine::World& world, const std::string& name, engine::GameObject& parent) {
    engine::GameObject& object = uiObject(world, name, parent);
    object.addComponent<engine::Button>();
    return object;
}

inline engine::GameObject& panel(engine::World& world, const std::string& menuName, engine::GameObject& canvas,
                                 bool shown = false) {
    engine::GameObject& object = uiObject(world, menuName, canvas);
    object.addComponent<Menu>().menuName = menuName;
    object.setActive(shown);
    return object;
}

// Builds the stage; `controllers` adds the components under test to the "Controllers" object
// (inside the same build scope, so their onCreate sees the whole stage).
template <typename AddControllers>
void buildTitleStage(engine::World& world, AddControllers&& controllers) {
    engine::World::BuildScope scope(world);
    engine::GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<MenuManager>();
    canvas.addComponent<MessageAlertHandler>();
    canvas.addComponent<TitleInfo>();

    engine::GameObject& signup = panel(world, "signup", canvas, /*shown=*/true);
    engine::GameObject& nickname = uiObject(world, "inputNickNameField", signup);
    nickname.addComponent<engine::InputField>();
    for (const char* name : {"ButtonLoginClick", "ButtonLoginRandom", "ButtonLoginGooglePlay"}) button(world, name, signup);

    engine::GameObject& title = panel(world, "title", canvas);
    uiObject(world, "playerInfo", title).addComponent<engine::Text>();
    uiObject(world, "scoreText", title).addComponent<engine::Text>();
    for (const std::string& name : kLobbyButtons) button(world, name, title);
    for (const char* name : {"joki", "selectmap", "inventory", "about", "misi", "maingila"}) {
        button(world, "Lobby", panel(world, name, canvas));
    }
    engine::GameObject& alert = panel(world, kAlertWithAds, canvas);
    uiObject(world, "pesan", alert).addComponent<engine::Text>();
    button(world, "CloseAlert", alert);
    button(world, "CloseAlertWithoutAds", panel(world, kAlertWithoutAds, canvas));
    uiObject(world, "loading", canvas).setActive(false);
    uiObject(world, "loadingWIthInfo", canvas).setActive(false);

    controllers(world.createObject("Controllers"));
}

// The names of the open menus, in list order.
inline std::vector<std::string> openMenus() {
    std::vector<std::string> names;
    for (const auto& entry : MenuManager::Instance->menus) {
        if (const Menu* menu = entry.get(); menu != nullptr && menu->open) names.push_back(menu->menuName);
    }
    return names;
}

inline std::string alertText() { return MessageAlertHandler::Instance->message(); }

// A click as a player makes it: only on a button that is shown; the listeners run inside
// the world's guard like the UI system's.
inline void click(engine::World& world, const std::string& name) {
    engine::GameObject* object = nullptr;
    for (engine::GameObject* candidate : findAllInScene(world, name)) {
        if (candidate->activeInHierarchy()) object = candidate;
    }
    ASSERT_NE(object, nullptr) << "no shown button " << name;
    auto* pressed = object->getComponent<engine::Button>();
    ASSERT_NE(pressed, nullptr) << name << " is not a button";
    world.guard(pressed, "onClick", [&] { pressed->onClick.invoke(); });
}

}  // namespace game::test
