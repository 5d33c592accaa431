// The lobby's settings. See lobby_settings_menu.h.
#include "game/settings/lobby_settings_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/settings/canvas_audio.h"
#include "game/settings/settings_panel.h"
#include "game/settings/settings_widgets.h"
#include "game/ui/menu.h"
#include "game/ui/menu_manager.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {

// Adds the settings screen, its way in and out, and optional music to the lobby scene. Buttons and
// menus are tied together by name only: the panel's Menu is called "settings", and each click asks
// the MenuManager for a name, so a renamed menu must be changed in both places.
constexpr float kMusicVolume = 0.8f;  // under the effects, which carry the race

// Looks the manager up at the click, because it does not exist yet while the scene is being built.
void openMenu(const char* name) {
    if (MenuManager* menus = MenuManager::Instance.get()) menus->OpenMenu(name);
}

// Takes a plain function pointer, so only lambdas without captures fit. A missing object or button
// is passed over silently.
void onClick(const engine::ObjectHandle& object, void (*call)()) {
    if (engine::GameObject* found = object.get()) {
        if (auto* button = found->getComponent<engine::Button>()) button->onClick.add(call);
    }
}

}  // namespace

void buildLobbySettings(engine::World& world, engine::GameObject& canvas, const engine::AudioClip* music) {
    const SettingsPanel settings = buildSettingsPanel(world, canvas);
    settings.panel->addComponent<Menu>().menuName = "settings";
    // Without a "title" object there is no button to open the settings, but the panel, its close
    // button and the controllers are still made.
    if (engine::GameObject* lobby = findInScene(world, "title")) {
        const engine::ObjectHandle open(settings_ui::button(world, *lobby, "Settings", "SETTINGS", {1.0f, 0.0f},
                                                            {-24.0f, 24.0f}, {200.0f, 64.0f}, settings_ui::kGrey, 24.0f));
        onClick(open, [] { openMenu("settings"); });
    }
    onClick(settings.close, [] { openMenu("title"); });
    addSettingsControllers(world);
    if (music != nullptr) {
        engine::GameObject& player = world.createObject("LobbyMusic");
        auto& song = player.addComponent<engine::AudioSource>();
        // The source keeps the caller's pointer, so the clip must outlive the lobby's music.
        song.clip = music;
        song.loop = true;
        song.volume = kMusicVolume;
        song.bus = engine::AudioBus::music;
        player.addComponent<canvasAudio>().song = engine::Handle<engine::AudioSource>(song);
    }
}

}  // namespace game
