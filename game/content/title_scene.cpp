// The title scene. See title_scene.h.
#include "game/content/title_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/about_panel.h"
#include "game/content/lobby_widgets.h"
#include "game/content/map_menu.h"
#include "game/content/reward_panels.h"
#include "game/content/screenshot_button.h"
#include "game/content/sound_bank.h"
#include "game/garage/inventory_panel.h"
#include "game/lobby/button_handler.h"
#include "game/lobby/button_lobby_handler.h"
#include "game/lobby/entry_cost.h"
#include "game/lobby/lobby_modes.h"
#include "game/lobby/login.h"
#include "game/match/main_gila.h"
#include "game/match/start_panel_main_gila.h"
#include "game/match/waiting_enemy.h"
#include "game/profile/race_mode.h"
#include "game/services/info_dari_dev.h"
#include "game/services/joki_list.h"
#include "game/services/rewards.h"
#include "game/settings/lobby_settings_menu.h"
#include "game/ui/loading_spinner.h"
#include "game/ui/menu.h"
#include "game/ui/menu_manager.h"
#include "game/ui/message_alert_handler.h"
#include "game/ui/scene_lookup.h"
#include "game/ui/title_info.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using engine::GameObject;

// The night street behind the title: a sky that deepens upward, a skyline with lit windows,
// and a road running to the horizon with its lane lines glowing.
const engine::UiImage& backdropImage() {
    // Built on the first call and kept for the rest of the run. The canvas image holds a plain
    // pointer to it, so it has to stay at one address, which a function static guarantees.
    static const engine::UiImage backdrop = [] {
        // Rows count down from the top: 0 to 111 are sky and buildings, 112 to 179 are road.
        constexpr int kWidth = 320, kHeight = 180, kHorizon = 112;
        engine::UiImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.pixels.resize(kWidth * kHeight * 4);
        // The fixed seed makes the picture come out alike each time. The skyline and the windows
        // draw from this one sequence in turn, so an extra draw, or a different loop order,
        // changes all that is drawn after it.
        engine::Random random(17);
        std::vector<int> skyline(kWidth);
        // The outer loop has no step of its own: the inner one moves x on by a building's width.
        // That width is at least 6, so the loop always advances, and the last building is cut off
        // at the right edge instead of writing past the vector.
        for (int x = 0; x < kWidth;) {
            const int width = 6 + random.intInclusive(0, 14);
            // Heights run from 14 to 60 rows. What is stored is the roof's row, not the height: a
            // building 30 high stores 112 - 30 = 82 and fills rows 82 to 111.
            const int height = 14 + random.intInclusive(0, 46);
            for (int i = 0; i < width && x < kWidth; ++i, ++x) skyline[static_cast<std::size_t>(x)] = kHorizon - height;
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                float r, g, b;
                if (y < kHorizon) {
                    const float t = static_cast<float>(y) / kHorizon;
                    // Red grows with the square of t, so the warm glow stays near the horizon.
                    // Halfway down, at t = 0.5, it is 0.04 + 0.30 * 0.25 = 0.115, where a straight
                    // ramp would already give 0.19.
                    r = 0.04f + 0.30f * t * t;
                    g = 0.03f + 0.08f * t;
                    b = 0.12f + 0.22f * t;
                    if (y >= skyline[static_cast<std::size_t>(x)]) {
                        r = 0.05f, g = 0.05f, b = 0.09f;
                        // A window can sit on one column in four and one row in five, and three
                        // draws in ten (0, 1 or 2 out of 0 to 9) light it. The draw comes last in
                        // the condition, so the pixels between windows use up no random numbers.
                        if ((x % 4 == 1) && (y % 5 == 2) && random.intInclusive(0, 9) < 3) r = 0.95f, g = 0.75f, b = 0.35f;
                    }
                } else {
                    // The road: asphalt narrowing to the vanishing point at the middle.
                    const float depth = static_cast<float>(y - kHorizon) / (kHeight - kHorizon);
                    // Half the road's width in pixels: 8 at the horizon and about 195 on the
                    // bottom row. The picture's own half is 160, which is passed at depth 0.8, so
                    // from row 167 down the asphalt fills the full width.
                    const float half = 8.0f + depth * 190.0f;
                    // Distance from the middle column with its sign dropped, so each line tested
                    // below is painted on both sides of the road.
                    const float offset = std::abs(static_cast<float>(x) - kWidth / 2.0f);
                    r = g = b = 0.03f;
                    if (offset < half) {
                        r = g = 0.10f + 0.05f * depth, b = 0.12f + 0.05f * depth;
                        // The distance as a share of the road's half width, 0 at the middle and 1
                        // at the edge. Lines set at a fixed share run together towards the horizon
                        // without any projection.
                        const float lane = offset / half;
                        // The lane line widens as it nears the viewer. On row 146 depth is 0.5,
                        // half is 103 and the tolerance 0.017, so the pixels 33 to 35 from the
                        // middle are lit. The edge line covers shares above 0.96 and ends where
                        // the asphalt does.
                        if (std::abs(lane - 0.33f) < 0.012f + 0.01f * depth ||
                            std::abs(lane - 0.98f) < 0.02f) {
                            r = 0.95f, g = 0.9f, b = 0.7f;
                        }
                    }
                }
                std::uint8_t* p = image.pixels.data() + (y * kWidth + x) * 4;
                // Clamped before the cast, because converting a float that does not fit the byte
                // is undefined in C++. The cast cuts the fraction off: 0.95 gives 242.25 and is
                // stored as 242.
                p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f);
                p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f);
                p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f);
                p[3] = 255;
            }
        }
        image.revision = 1;
        return image;
    }();
    return backdrop;
}

using ui::placed;
using namespace lobby_widgets;

// A lobby sub-menu: its title, what it holds, and the way back to the lobby.
void subMenu(engine::World& world, GameObject& canvas, const char* name, const std::string& title,
             const std::string& body) {
    GameObject& panel = menuPanel(world, canvas, name, false);
    // Each object's name is built from the menu's own, as in leaderboardCard and leaderboardTitle,
    // so two sub-menus need different names to stay apart in a lookup by name.
    GameObject& box = card(world, std::string(name) + "Card", panel, {0.5f, 0.55f}, {0.0f, 0.0f}, {760.0f, 440.0f}, kPanel);
    GameObject& heading = placed(world, std::string(name) + "Title", box, {0.5f, 0.0f}, {0.0f, 30.0f}, {700.0f, 60.0f});
    text(world, heading, std::string(name) + "TitleText", title, 44.0f, kAccent);
    GameObject& content = placed(world, std::string(name) + "Body", box, {0.5f, 0.5f}, {0.0f, 0.0f}, {660.0f, 200.0f});
    text(world, content, std::string(name) + "BodyText", body, 24.0f, {0.9f, 0.9f, 0.95f, 1.0f});
    // No click handler is attached here. The button is told apart by its object name, the same one
    // the rankings panel gives its BACK button.
    button(world, box, "Lobby", "BACK", "", {0.5f, 1.0f}, {0.0f, -26.0f}, {220.0f, 70.0f}, {0.2f, 0.45f, 0.9f, 0.95f});
}

// The lobby's opaque cards: the title's name must not read through a panel of text.
constexpr glm::vec4 kOpaquePanel{0.07f, 0.07f, 0.15f, 1.0f};

// The rankings (menu "joki"): the server's top riders and latest races side by side, the
// player's own rank under them, and the way to the game services' leaderboard. The texts are
// filled by jokiList when the panel first opens.
void addRankingsPanel(engine::World& world, GameObject& canvas) {
    GameObject& panel = menuPanel(world, canvas, "joki", false);
    GameObject& box = card(world, "jokiCard", panel, {0.5f, 0.55f}, {0.0f, 0.0f}, {1000.0f, 560.0f}, kOpaquePanel);
    GameObject& heading = placed(world, "jokiTitle", box, {0.5f, 0.0f}, {0.0f, 26.0f}, {900.0f, 56.0f});
    text(world, heading, "jokiTitleText", "RANKINGS", 44.0f, kAccent);
    const glm::vec4 light{0.9f, 0.9f, 0.95f, 1.0f};
    // One row for each column, so both are laid out by the same loop. They are 440 wide and
    // centred 240 either side of the middle, which leaves a gap of 40 between them and 40 to each
    // edge of the 1000-wide card.
    const struct Column {
        const char* name;
        const char* caption;
        const char* textName;
        float x;
    } columns[] = {{"jokiTop", "TOP RIDERS", "JokiText", -240.0f}, {"jokiHistory", "LATEST RACES", "historyText", 240.0f}};
    for (const Column& column : columns) {
        GameObject& captionRow = placed(world, std::string(column.name) + "Caption", box, {0.5f, 0.0f},
                                        {column.x, 92.0f}, {440.0f, 36.0f});
        text(world, captionRow, std::string(column.name) + "CaptionText", column.caption, 24.0f, kAccent);
        // The list takes 130 to 400 down the 560-high card, and the rank line starts at 560 - 114
        // - 40 = 406. Making the list taller pushes it into that line.
        GameObject& list = placed(world, column.name, box, {0.5f, 0.0f}, {column.x, 130.0f}, {440.0f, 270.0f});
        engine::Text& lines = text(world, list, column.textName, "...", 19.0f, light);
        // Long lines break inside the column's 440 instead of running across into the other list.
        lines.wrap = true;
        lines.vertical = engine::VerticalAlign::Top;  // a long list runs down from its caption
    }
    GameObject& rank = placed(world, "rankPlayer", box, {0.5f, 1.0f}, {0.0f, -114.0f}, {900.0f, 40.0f});
    text(world, rank, "rankPlayerText", "", 28.0f, {1.0f, 0.85f, 0.2f, 1.0f});
    button(world, box, "ButtonLeaderboard", "LEADERBOARD", "game services", {0.5f, 1.0f}, {-150.0f, -20.0f},
           {280.0f, 88.0f}, {0.2f, 0.7f, 0.35f, 0.95f});
    button(world, box, "Lobby", "BACK", "", {0.5f, 1.0f}, {150.0f, -26.0f}, {220.0f, 70.0f}, {0.2f, 0.45f, 0.9f, 0.95f});
    // Attached once both lists and the rank line exist, since it is the one that writes into them.
    panel.addComponent<jokiList>();
}

// The betting duel (menu "maingila"): the two seats with their names and stakes, the stake
// buttons, the start panel once the stakes agree, and the waiting panel over it all until
// the second player is known. MainGila pairs the player with the server when it first shows.
void addDuelPanel(engine::World& world, GameObject& canvas) {
    GameObject& panel = menuPanel(world, canvas, "maingila", false);
    GameObject& box = card(world, "mainGilaCard", panel, {0.5f, 0.55f}, {0.0f, 0.0f}, {1000.0f, 560.0f}, kOpaquePanel);
    GameObject& heading = placed(world, "mainGilaTitle", box, {0.5f, 0.0f}, {0.0f, 26.0f}, {900.0f, 56.0f});
    text(world, heading, "mainGilaTitleText", "MAIN GILA  -  BETTING DUEL", 40.0f, kAccent);
    const glm::vec4 light{0.95f, 0.95f, 1.0f, 1.0f}, gold{1.0f, 0.85f, 0.2f, 1.0f};
    for (int seat = 1; seat <= 2; ++seat) {
        // The prefix for all of a seat's names. The row object player1Name and the text
        // player1name differ by one capital, so a lookup has to match the case exactly.
        const std::string p = "player" + std::to_string(seat);
        const float x = seat == 1 ? -250.0f : 250.0f;
        GameObject& seatCard = card(world, p + "Seat", box, {0.5f, 0.0f}, {x, 100.0f}, {400.0f, 170.0f},
                                    {0.12f, 0.12f, 0.24f, 0.95f});
        GameObject& name = placed(world, p + "Name", seatCard, {0.5f, 0.0f}, {0.0f, 40.0f}, {380.0f, 50.0f});
        // The player's own seat starts with dots, the other with "waiting for an opponent" in
        // Indonesian, until the real names are known.
        text(world, name, p + "name", seat == 1 ? "..." : "menunggu lawan", 32.0f, light);
        GameObject& stake = placed(world, p + "Stake", seatCard, {0.5f, 1.0f}, {0.0f, -40.0f}, {380.0f, 50.0f});
        text(world, stake, p + "taruhan", "-", 32.0f, gold);
    }
    GameObject& versus = placed(world, "mainGilaVs", box, {0.5f, 0.0f}, {0.0f, 155.0f}, {90.0f, 60.0f});
    text(world, versus, "mainGilaVsText", "VS", 40.0f, kAccent);
    GameObject& stakes = placed(world, "taruhanPanel", box, {0.5f, 1.0f}, {0.0f, -150.0f}, {900.0f, 90.0f});
    // The amount is part of the button's name: a stake of 500 would make Taruhan500. Centres fall
    // at -260, 0 and 260, which suits three stakes; a fourth would be centred at 520, outside the
    // 900-wide row that ends at 450.
    for (std::size_t i = 0; i < std::size(kDuelStakes); ++i) {
        const std::string amount = std::to_string(kDuelStakes[i]);
        button(world, stakes, "Taruhan" + amount, amount, "taruhan", {0.5f, 0.5f},
               {-260.0f + 260.0f * static_cast<float>(i), 0.0f}, {220.0f, 84.0f}, {0.95f, 0.45f, 0.1f, 0.95f});
    }
    // The stake row and the start panel below are both built closed. They share one place, 150
    // above the card's bottom edge, so opening both together would lay START over the stakes.
    stakes.setActive(false);
    GameObject& start = placed(world, "StartMainGilaPanel", box, {0.5f, 1.0f}, {0.0f, -150.0f}, {900.0f, 100.0f});
    button(world, start, "buttonStart", "START", "taruhan sepakat", {0.5f, 0.5f}, {-160.0f, 0.0f}, {260.0f, 90.0f},
           {0.2f, 0.7f, 0.35f, 0.95f});
    GameObject& blink = placed(world, "infoStartDuel", start, {0.5f, 0.5f}, {200.0f, 0.0f}, {380.0f, 60.0f});
    text(world, blink, "infoStartDuelText", "Taruhan sepakat!", 28.0f, gold);
    // The component gets a handle to the line beside START, so it can work on that text without
    // searching for it by name.
    start.addComponent<StartPanelMainGila>().Info = engine::ObjectHandle(blink);
    start.setActive(false);
    GameObject& infoLine = placed(world, "duelInfo", box, {0.5f, 1.0f}, {0.0f, -100.0f}, {900.0f, 40.0f});
    text(world, infoLine, "duelInfoText", "", 26.0f, gold);
    button(world, box, "BackToLobby", "BACK", "", {0.5f, 1.0f}, {0.0f, -26.0f}, {220.0f, 64.0f},
           {0.2f, 0.45f, 0.9f, 0.95f});
    // The waiting panel covers the seats until the second one is known.
    GameObject& waiting = card(world, "loadingDuel", box, {0.5f, 0.0f}, {0.0f, 95.0f}, {920.0f, 180.0f},
                               {0.05f, 0.05f, 0.12f, 1.0f});  // opaque: no seat text shows through
    // The card behind this caption spans 95 to 275 down the box and the seats span 100 to 270, so
    // it hides both completely. Moving the seats means moving it too.
    GameObject& searching = placed(world, "loadingDuelText", waiting, {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 60.0f});
    text(world, searching, "loadingDuelCaption", "Mencari lawan duel...  (finding a rival)", 32.0f, kAccent);
    GameObject& notFound = placed(world, "infoEnemyNotFound", box, {0.5f, 0.0f}, {0.0f, 290.0f}, {880.0f, 50.0f});
    text(world, notFound, "infoEnemyNotFoundText", "Lawan belum ditemukan  (no rival yet)", 30.0f, light);
    notFound.setActive(false);
    GameObject& again = button(world, box, "buttonReSearch", "CARI LAGI", "search again", {0.5f, 1.0f}, {0.0f, -150.0f},
                               {260.0f, 76.0f}, {0.95f, 0.45f, 0.1f, 0.95f});
    // Closed at first, like the "no rival" line above. It stands where the stake row and the start
    // panel do, so it too has to take turns with them.
    again.setActive(false);
    // Both components sit on the panel itself and are added after its seats, stakes and waiting
    // card, so those are there to be found when the duel starts up.
    panel.addComponent<MainGila>();
    panel.addComponent<WaitingEnemy>();
}

// The alert text is one widget that both alerts show: it stands over them and is there while
// either is open.
class AlertMessageShown : public engine::Component {
public:
    // The two alerts are watched and the message is switched. Handles are used instead of
    // references, and each one is tested before use, so a target that is not there is passed over.
    engine::ObjectHandle withAds, withoutAds, message;
    void onLateUpdate() override {
        GameObject* shown = message.get();
        if (shown == nullptr) return;
        // Looks at the alerts each frame instead of being told, so the message follows however an
        // alert was opened or closed, and the code that does so need not know about the text.
        const bool open = (withAds && withAds->activeSelf()) || (withoutAds && withoutAds->activeSelf());
        // Switches on a change and not on each frame, so setActive is not called again for a state
        // the message already has.
        if (shown->activeSelf() != open) shown->setActive(open);
    }
};

// Builds one of the two alerts. withAds picks the three-button row over a single OK, and closeName
// keeps the two closing buttons apart by name. The box has no message of its own, because both
// alerts share the one made in addAlerts.
GameObject& alertPanel(engine::World& world, GameObject& canvas, const char* name, const char* closeName,
                       bool withAds) {
    GameObject& panel = menuPanel(world, canvas, name, false);
    GameObject& dim = placed(world, std::string(name) + "Dim", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    // The size given above is just a starting value: stretching makes the dimming cover the whole
    // panel whatever the window's shape.
    dim.getComponent<engine::RectTransform>()->stretchToParent();
    dim.addComponent<engine::Image>().colour = {0.0f, 0.0f, 0.0f, 0.55f};
    // Opaque, so the lobby's captions do not show through the message.
    GameObject& box = card(world, std::string(name) + "Card", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 320.0f},
                           {0.08f, 0.08f, 0.16f, 1.0f});
    GameObject& heading = placed(world, std::string(name) + "Title", box, {0.5f, 0.0f}, {0.0f, 18.0f}, {600.0f, 50.0f});
    text(world, heading, std::string(name) + "TitleText", "PESAN", 34.0f, kAccent);
    if (withAds) {
        // The ways back for a player short of coins: a rewarded video and the daily missions.
        button(world, box, "WatchAd", "WATCH AD", "+" + std::to_string(rewards::kVideoCoins) + " coins", {0.0f, 1.0f}, {24.0f, -24.0f}, {190.0f, 92.0f},
               {0.2f, 0.7f, 0.35f, 0.95f});
        // Three buttons of 190 fit the 640-wide card closely: they take 24 to 214, 225 to 415 and
        // 426 to 616, with 11 between them. Wider buttons would overlap. The reward comes from the
        // same constant the rewards code declares, so the caption follows a change there.
        button(world, box, "AlertMisi", "MISSIONS", "+" + std::to_string(rewards::kMissionCoins) + " coins", {0.5f, 1.0f}, {0.0f, -24.0f}, {190.0f, 92.0f},
               {0.75f, 0.5f, 0.1f, 0.95f});
        button(world, box, closeName, "CLOSE", "", {1.0f, 1.0f}, {-24.0f, -24.0f}, {190.0f, 92.0f}, {0.55f, 0.2f, 0.2f, 0.95f});
    } else {
        button(world, box, closeName, "OK", "", {0.5f, 1.0f}, {0.0f, -24.0f}, {250.0f, 76.0f}, {0.2f, 0.45f, 0.9f, 0.95f});
    }
    return panel;
}

// Builds a full-window cover with a caption and a spinner, and leaves it closed. Whoever shows it
// later finds it by the name given here.
GameObject& loadingPanel(engine::World& world, GameObject& canvas, const char* name, const std::string& caption) {
    GameObject& panel = placed(world, name, canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    panel.getComponent<engine::RectTransform>()->stretchToParent();
    panel.addComponent<engine::Image>().colour = {0.0f, 0.0f, 0.02f, 0.92f};  // the lobby must not read through
    GameObject& line = placed(world, std::string(name) + "Text", panel, {0.5f, 0.5f}, {0.0f, 40.0f}, {800.0f, 80.0f});
    text(world, line, std::string(name) + "Caption", caption, 40.0f, kAccent);
    // The spinner's centre is 64 above the middle and it is 104 across, so it ends 12 above the
    // middle, while the caption's row starts at the middle. A spinner larger than 128 would run
    // into the text.
    addLoadingSpinner(world, panel, std::string(name) + "Spinner", {0.5f, 0.5f}, {0.0f, -64.0f}, 104.0f, kAccent);
    panel.setActive(false);
    return panel;
}

// The game's name over the skyline.
void addGameName(engine::World& world, GameObject& canvasObject) {
    GameObject& name = placed(world, "GameName", canvasObject, {0.5f, 0.0f}, {0.0f, 28.0f}, {900.0f, 110.0f});
    text(world, name, "GameNameText", "GASPOL", 104.0f, kAccent);
    GameObject& tagline = placed(world, "Tagline", canvasObject, {0.5f, 0.0f}, {0.0f, 132.0f}, {900.0f, 40.0f});
    text(world, tagline, "TaglineText", "Drag race jalanan  -  street drag racing", 24.0f, {0.95f, 0.9f, 0.85f, 0.9f});
}

// Sign-up, shown when there is no profile yet.
void addSignUpPanel(engine::World& world, GameObject& canvasObject) {
    GameObject& signup = menuPanel(world, canvasObject, "signup", true);
    GameObject& box = card(world, "SignUpCard", signup, {0.5f, 0.62f}, {0.0f, 0.0f}, {620.0f, 360.0f}, kPanel);
    GameObject& welcome = placed(world, "SignUpTitle", box, {0.5f, 0.0f}, {0.0f, 22.0f}, {580.0f, 50.0f});
    text(world, welcome, "SignUpTitleText", "Pick your rider name", 32.0f);
    GameObject& field = card(world, "inputNickNameField", box, {0.5f, 0.0f}, {0.0f, 92.0f}, {500.0f, 76.0f},
                             {0.95f, 0.95f, 1.0f, 0.95f});
    auto& input = field.addComponent<engine::InputField>();
    input.characterLimit = 32;
    // Left-aligned inside a margin, so the caret and the hint start where typing starts.
    GameObject& typing = placed(world, "inputNickNameArea", field, {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 60.0f});
    // The hint and the typed text share one parent, size and alignment, so they fall on the same
    // spot. The hint is the same dark colour at 0.38 alpha, which keeps it from passing for a
    // typed name.
    input.placeholder = engine::Handle<engine::Text>(text(world, typing, "inputNickNamePlaceholder", "nickname", 30.0f,
                                                          {0.05f, 0.05f, 0.1f, 0.38f}, engine::HorizontalAlign::Left));
    input.display = engine::Handle<engine::Text>(
        text(world, typing, "inputNickNameText", "", 30.0f, {0.05f, 0.05f, 0.1f, 1.0f}, engine::HorizontalAlign::Left));
    button(world, box, "ButtonLoginClick", "PLAY", "offline profile", {0.0f, 1.0f}, {40.0f, -30.0f}, {250.0f, 100.0f},
           {0.95f, 0.45f, 0.1f, 0.95f});
    button(world, box, "ButtonLoginRandom", "REGISTER", "online account", {1.0f, 1.0f}, {-40.0f, -30.0f},
           {250.0f, 100.0f}, {0.2f, 0.45f, 0.9f, 0.95f});
}

// The lobby: the player's bar, the race modes, the side buttons.
void addLobbyPanel(engine::World& world, GameObject& canvasObject) {
    // The name "title" is looked up again in addControllers to hang the news check on this panel.
    // If it is changed here alone, that lookup finds nothing and the news check is silently left
    // out.
    GameObject& lobby = menuPanel(world, canvasObject, "title", false);
    GameObject& bar = card(world, "PlayerBar", lobby, {0.0f, 0.0f}, {24.0f, 24.0f}, {330.0f, 96.0f}, kPanel);
    GameObject& nick = placed(world, "PlayerName", bar, {0.0f, 0.0f}, {20.0f, 10.0f}, {290.0f, 40.0f});
    text(world, nick, "playerInfo", "", 30.0f, {1.0f, 1.0f, 1.0f, 1.0f}, engine::HorizontalAlign::Left);
    GameObject& coins = placed(world, "PlayerCoins", bar, {0.0f, 0.0f}, {20.0f, 50.0f}, {290.0f, 36.0f});
    text(world, coins, "scoreText", "", 28.0f, {1.0f, 0.85f, 0.2f, 1.0f}, engine::HorizontalAlign::Left);
    for (std::size_t i = 0; i < kLobbyModes.size(); ++i) {
        // Centres are 250 apart starting at -500, so five modes make a row centred on the lobby
        // (-500 to 500), with 20 between buttons 230 wide. A different number of modes needs a
        // different start.
        const float x = -500.0f + 250.0f * static_cast<float>(i);
        const LobbyMode& mode = kLobbyModes[i];
        GameObject& entry = button(world, lobby, mode.button, mode.caption, mode.line, {0.5f, 0.5f}, {x, 40.0f},
                                   {230.0f, 150.0f}, mode.colour, 28.0f, entryCostLine(mode.row));
        // A mode whose scene this build does not have keeps its button and its place in the row,
        // and is marked instead of left out.
        if (!world.hasScene(mode.row.scene)) markNotInThisBuild(entry);
    }
    // Entries that give no scene keep the default of -1, which means that the button opens
    // something inside the lobby and has no scene to check for.
    struct Side {
        const char* name;
        const char* caption;
        int scene = -1;  // the scene it loads, if any
    };
    const Side sides[] = {{"ShowRoom", "SHOWROOM", kShowroomSceneNumber},
                          {"ShowAreaTaruhan", "BETTING"},
                          {"Misi", "MISSIONS"},
                          {"Joki", "RANKINGS"},
                          {"SelectMap", "MAP"},
                          {"ShowInventory", "INVENTORY"},
                          {"About", "ABOUT"},
                          {"ButtonIde", "IDEAS"}};
    // The count is written out and has to match the table above. Eight buttons, 150 apart from
    // -525, end at 525 and so stay centred; a ninth entry would need a new count, start and
    // spacing.
    for (int i = 0; i < 8; ++i) {
        const float x = -525.0f + 150.0f * static_cast<float>(i);
        GameObject& side = button(world, lobby, sides[i].name, sides[i].caption, "", {0.5f, 1.0f}, {x, -36.0f},
                                  {140.0f, 72.0f}, {0.1f, 0.1f, 0.2f, 0.9f}, 21.0f);
        // The sign is tested first, so -1 is not passed to hasScene as though it were a scene
        // number.
        if (sides[i].scene >= 0 && !world.hasScene(sides[i].scene)) markNotInThisBuild(side);
    }
    addScreenshotButton(world, lobby);  // the camera, top right; its shots hide this panel
    // The brawl yard, under the race modes.
    GameObject& brawl = button(world, lobby, "Brawl", "BRAWL", "", {0.5f, 0.5f}, {0.0f, 170.0f}, {230.0f, 64.0f},
                               {0.7f, 0.12f, 0.12f, 0.95f}, 26.0f);
    // Wired on the spot, unlike the other lobby buttons, which are given just a name here. The
    // lambda keeps a reference to the world, so the world has to outlive the button; it does, as
    // the button is one of its objects.
    if (auto* go = brawl.getComponent<engine::Button>()) go->onClick.add([&world] { world.loadScene(kBrawlSceneNumber); });
}

// The lobby's menus.
void addSubMenus(engine::World& world, GameObject& canvasObject) {
    addRankingsPanel(world, canvasObject);
    addDuelPanel(world, canvasObject);
    // The body is empty, so this panel shows a heading and BACK. It is separate from the rankings,
    // which are the menu "joki".
    subMenu(world, canvasObject, "leaderboard", "LEADERBOARD", "");  // the desktop's game-services screens
    buildMapMenu(world, canvasObject);  // the venues, their pictures and their modes
    buildInventoryPanel(world, canvasObject);  // the motorcycles owned, their upgrades and the rental
    buildAboutPanel(world, canvasObject);  // the version, the controls, the libraries and their licences
    buildMissionPanel(world, canvasObject);  // the daily missions (game/services/soal_harian.h)
}

// The alerts and their one message; returns the message's text.
engine::Text& addAlerts(engine::World& world, GameObject& canvasObject) {
    GameObject& withAds = alertPanel(world, canvasObject, "pesanalert", "CloseAlert", true);
    GameObject& withoutAds = alertPanel(world, canvasObject, "pesanalertwithoutads", "CloseAlertWithoutAds", false);
    // A child of the canvas and not of either alert, so that it can serve both. It is made after
    // them, and one text to fill is enough whichever alert is opened.
    GameObject& message = placed(world, "AlertMessage", canvasObject, {0.5f, 0.5f}, {0.0f, -20.0f}, {560.0f, 150.0f});
    auto& pesan = text(world, message, "pesan", "", 28.0f);
    message.setActive(false);
    // Sits on the canvas and not on the message, so the object it switches off is not the one it
    // runs on.
    auto& follower = canvasObject.addComponent<AlertMessageShown>();
    follower.withAds = engine::ObjectHandle(withAds);
    follower.withoutAds = engine::ObjectHandle(withoutAds);
    follower.message = engine::ObjectHandle(message);
    return pesan;
}

// The controllers, after the panels: their creation finds everything by name.
void addControllers(engine::World& world, GameObject& canvasObject, engine::Text& pesan) {
    auto& alerts = canvasObject.addComponent<MessageAlertHandler>();
    // The text is handed over directly, since addAlerts already returned it. The handle is set
    // after the component has been added, so it is not yet there while the component is being
    // created.
    alerts.messageText = engine::Handle<engine::Text>(pesan);
    canvasObject.addComponent<MenuManager>();
    canvasObject.addComponent<TitleInfo>();
    // The news check starts when the lobby first shows.
    if (GameObject* lobby = findInScene(world, "title")) {
        // A bare 1 by 1 object with no image. It exists to carry the component as a child of the
        // lobby, so that it becomes active together with the lobby and not when the scene is
        // built.
        placed(world, "infoDariDev", *lobby, {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}).addComponent<infoDariDev>();
    }
    // These components draw nothing, so they get an object of their own outside the canvas.
    GameObject& controllers = world.createObject("TitleControllers");
    controllers.addComponent<ButtonLobbyHandler>();
    controllers.addComponent<ButtonHandler>();
    controllers.addComponent<Login>();
    addRewardControllers(controllers);
}

}  // namespace

// Builds the whole scene in one pass, and the order of calls matters. The background and panels
// come first, from the name and sign-up to the covers that lie over them, and the controllers come
// last because they look the panels up by name. A new panel that a controller needs belongs before
// addControllers.
void buildTitleScene(engine::World& world) {
    GameObject& canvasObject = world.createObject("TitleCanvas");
    canvasObject.addComponent<engine::Canvas>();
    canvasObject.addComponent<engine::Image>().sprite = &backdropImage();  // fills the window
    addGameName(world, canvasObject);
    addSignUpPanel(world, canvasObject);
    addLobbyPanel(world, canvasObject);
    addSubMenus(world, canvasObject);
    buildLobbySettings(world, canvasObject, &sounds::lobbyTune());  // the "Settings" button, its menu, the music
    // Kept for addControllers, which gives it to the alert handler; it is the one piece passed
    // between these steps directly instead of being found by name.
    engine::Text& pesan = addAlerts(world, canvasObject);
    // The returned panels are dropped, so their names are the one way to reach them later. The
    // unusual capitals in the second name are part of it and have to be matched as written.
    loadingPanel(world, canvasObject, "loading", "Mencari lawan...  (finding a rival)");
    loadingPanel(world, canvasObject, "loadingWIthInfo", "Memuat profil...  (loading your profile)");
    buildHouseAdPanel(world, canvasObject);  // over everything: a video covers the screen
    addControllers(world, canvasObject, pesan);
}

}  // namespace game
