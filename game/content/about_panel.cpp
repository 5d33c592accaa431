// The ABOUT menu. See about_panel.h.
#include "game/content/about_panel.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/content/lobby_widgets.h"
#include "game/effects/about_pages.h"
#include "game/ui/widget_kit.h"

namespace game {

using engine::GameObject;
using namespace lobby_widgets;

// Builds a tree in which the panel holds the card and BACK, and the card holds the heading, body
// text, page label and two turning buttons. An AboutPages component on the panel gets handles to
// the three texts, and the buttons' click listeners reach that component through a handle of their
// own. The order matters: texts first, then the component, then the listeners that capture it.
void buildAboutPanel(engine::World& world, GameObject& canvas) {
    GameObject& panel = menuPanel(world, canvas, "about", false);
    // Opaque: the game's name must not read through the licence lines.
    GameObject& box = card(world, "aboutCard", panel, {0.5f, 0.56f}, {0.0f, 0.0f}, {1000.0f, 470.0f},
                           {0.07f, 0.07f, 0.15f, 1.0f});
    GameObject& heading = ui::placed(world, "aboutTitle", box, {0.5f, 0.0f}, {0.0f, 28.0f}, {940.0f, 56.0f});
    engine::Text& title = text(world, heading, "aboutTitleText", "ABOUT", 40.0f, kAccent);
    GameObject& content = ui::placed(world, "aboutBody", box, {0.5f, 0.0f}, {0.0f, 92.0f}, {920.0f, 320.0f});
    engine::Text& body = text(world, content, "aboutBodyText", "", 22.0f, {0.92f, 0.92f, 0.96f, 1.0f},
                              engine::HorizontalAlign::Left);
    // Pages of different lengths all begin at the same height under the heading.
    body.vertical = engine::VerticalAlign::Top;
    // The same -52 offset from the card's bottom edge as both turning buttons, so the three share
    // a row.
    GameObject& pageBox = ui::placed(world, "aboutPage", box, {0.5f, 1.0f}, {0.0f, -52.0f}, {200.0f, 40.0f});
    engine::Text& pageLabel = text(world, pageBox, "aboutPageText", "", 22.0f, {1.0f, 1.0f, 1.0f, 0.8f});

    auto& pages = panel.addComponent<AboutPages>();
    pages.title = engine::Handle<engine::Text>(title);
    pages.body = engine::Handle<engine::Text>(body);
    pages.pageLabel = engine::Handle<engine::Text>(pageLabel);
    const engine::Handle<AboutPages> pager(pages);

    const glm::vec4 kTurn{0.2f, 0.2f, 0.35f, 0.95f};
    GameObject& previous = button(world, box, "AboutPrevious", "< PREVIOUS", "", {0.0f, 1.0f}, {120.0f, -52.0f},
                                  {200.0f, 64.0f}, kTurn, 24.0f);
    if (auto* press = previous.getComponent<engine::Button>()) {
        // The handle is captured by value because this function's locals are gone by the time a
        // click arrives; if the pager no longer exists, the click does nothing.
        press->onClick.add([pager] {
            if (AboutPages* shown = pager.get()) shown->previous();
        });
    }
    GameObject& next = button(world, box, "AboutNext", "NEXT >", "", {1.0f, 1.0f}, {-120.0f, -52.0f}, {200.0f, 64.0f},
                              kTurn, 24.0f);
    if (auto* press = next.getComponent<engine::Button>()) {
        press->onClick.add([pager] {
            if (AboutPages* shown = pager.get()) shown->next();
        });
    }
    // A child of the panel, so it is anchored to the panel's bottom edge and not the card's.
    button(world, panel, "Lobby", "BACK", "", {0.5f, 1.0f}, {0.0f, -40.0f}, {220.0f, 70.0f},
           {0.2f, 0.45f, 0.9f, 0.95f});
}

}  // namespace game
