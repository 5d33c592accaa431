// The title scene's reward panels. See reward_panels.h.
#include "game/content/reward_panels.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/lobby_widgets.h"
#include "game/lobby/lobby_settings.h"
#include "game/services/fb_sdk.h"
#include "game/services/google_mobile_ads_demo_script.h"
#include "game/services/house_ad_panel.h"
#include "game/services/max_app_lovin_manager.h"
#include "game/services/rewards.h"
#include "game/services/soal_harian.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using engine::GameObject;
using namespace lobby_widgets;
using ui::placed;

// Lays out the daily missions menu and the full-screen house ad as trees of named UI objects, then
// attaches the components that work them. The builders only place things and set starting states:
// no click is handled and no coin is paid here. Only the answer field passes on handles to its
// texts; the other widgets are left to be found by name, so a renamed object is lost to whatever
// looks it up. The mission rows come from one shared helper, while the reward components go on a
// separate object that the caller supplies.
constexpr glm::vec4 kCard{0.04f, 0.04f, 0.1f, 1.0f};  // opaque: the lobby's title must not read through
constexpr glm::vec4 kRow{0.10f, 0.10f, 0.22f, 0.95f};
constexpr glm::vec4 kDone{0.08f, 0.30f, 0.16f, 0.95f};
constexpr glm::vec4 kGo{0.2f, 0.7f, 0.35f, 0.95f};
constexpr glm::vec4 kGold{1.0f, 0.85f, 0.2f, 1.0f};
// The rows start 120 apart, so a height of 104 leaves a gap of 16. A taller row needs the three
// offsets in buildMissionPanel moved too.
constexpr glm::vec2 kRowSize{820.0f, 104.0f};

std::string pays(int coins) { return "+" + std::to_string(coins) + " coins"; }

// One mission: its entry (what to do, the reward) and, in the same place, its done notice.
GameObject& missionRow(engine::World& world, GameObject& box, int number, float y, const std::string& task,
                       const std::string& reward) {
    const std::string index = std::to_string(number);
    GameObject& entry = card(world, "Misi" + index, box, {0.5f, 0.0f}, {0.0f, y}, kRowSize, kRow);
    // The task hangs from the row's top edge and the reward from its bottom edge: in a row 104
    // tall the task fills 12 to 56 and the reward 56 to 92, so the two lines meet without
    // overlapping.
    GameObject& what = placed(world, "Misi" + index + "Task", entry, {0.0f, 0.0f}, {24.0f, 12.0f}, {420.0f, 44.0f});
    text(world, what, "Misi" + index + "TaskText", task, 28.0f, glm::vec4(1.0f), engine::HorizontalAlign::Left);
    GameObject& paid = placed(world, "Misi" + index + "Reward", entry, {0.0f, 1.0f}, {24.0f, -12.0f}, {420.0f, 36.0f});
    text(world, paid, "Misi" + index + "RewardText", reward, 24.0f, kGold, engine::HorizontalAlign::Left);

    // Same anchor, offset and size as the entry, so swapping one for the other leaves the layout
    // still. Only the entry is returned; the notice has to be reached by its name, which ends in
    // the mission number.
    GameObject& notice = card(world, "MisiSelesaiInfo" + index, box, {0.5f, 0.0f}, {0.0f, y}, kRowSize, kDone);
    GameObject& line = placed(world, "MisiSelesaiInfo" + index + "Line", notice, {0.5f, 0.5f}, {0.0f, 0.0f}, {780.0f, 60.0f});
    text(world, line, "MisiSelesaiInfo" + index + "Text", "SELESAI  -  " + task + ": done today, back tomorrow", 26.0f,
         {0.8f, 1.0f, 0.85f, 1.0f});
    // The entry shows first; with both active they would lie one over the other.
    notice.setActive(false);
    // Callers hang their buttons on the entry, so hiding it takes those away as well.
    return entry;
}

// The answer's input: a light field with the typed number and a dim hint.
void answerField(engine::World& world, GameObject& entry) {
    // The row is packed from the right: the button fills 640 to 800, this field 470 to 620, and
    // the question text ends at 450. Widening one of them by more than 20 runs it into its
    // neighbour.
    GameObject& field = card(world, "jawaban", entry, {1.0f, 0.5f}, {-200.0f, 0.0f}, {150.0f, 64.0f},
                             {0.95f, 0.95f, 1.0f, 0.95f});
    auto& input = field.addComponent<engine::InputField>();
    input.characterLimit = 4;
    GameObject& typing = placed(world, "jawabanArea", field, {0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f, 50.0f});
    // The hint and the typed text share one area and so lie in the same spot; the field gets a
    // handle to each to tell them apart.
    input.placeholder = engine::Handle<engine::Text>(
        text(world, typing, "jawabanPlaceholder", "?", 28.0f, {0.05f, 0.05f, 0.1f, 0.38f}));
    input.display = engine::Handle<engine::Text>(text(world, typing, "jawabanText", "", 28.0f, {0.05f, 0.05f, 0.1f, 1.0f}));
}

}  // namespace

void buildMissionPanel(engine::World& world, GameObject& canvas) {
    GameObject& panel = menuPanel(world, canvas, "misi", false);
    GameObject& box = card(world, "misiCard", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 600.0f}, kCard);
    GameObject& heading = placed(world, "misiTitle", box, {0.5f, 0.0f}, {0.0f, 22.0f}, {860.0f, 56.0f});
    text(world, heading, "misiTitleText", "MISI HARIAN  -  DAILY MISSIONS", 40.0f, kAccent);

    GameObject& share = missionRow(world, box, 1, 96.0f, "Share the game", pays(rewards::kMissionCoins));
    button(world, share, "ShareLink", "SHARE", "", {1.0f, 0.5f}, {-20.0f, 0.0f}, {160.0f, 72.0f}, kGo);

    GameObject& question = missionRow(world, box, 2, 216.0f, "Answer:", pays(rewards::kMissionCoins));
    GameObject& asked = placed(world, "soalPlace", question, {0.0f, 0.0f}, {150.0f, 12.0f}, {300.0f, 44.0f});
    // Built empty, as the question is not part of the layout.
    text(world, asked, "soal", "", 30.0f, kAccent, engine::HorizontalAlign::Left);
    answerField(world, question);
    button(world, question, "Jawab", "ANSWER", "", {1.0f, 0.5f}, {-20.0f, 0.0f}, {160.0f, 72.0f}, kGo);

    // This row quotes kVideoCoins, where the other two quote kMissionCoins.
    GameObject& video = missionRow(world, box, 3, 336.0f, "Watch a video to the end", pays(rewards::kVideoCoins));
    button(world, video, "WatchAdMisi", "WATCH", "", {1.0f, 0.5f}, {-20.0f, 0.0f}, {160.0f, 72.0f}, kGo);

    GameObject& note = placed(world, "misiNote", box, {0.5f, 0.0f}, {0.0f, 452.0f}, {820.0f, 36.0f});
    text(world, note, "misiNoteText", "Each mission pays once a day. Out of coins? These get you racing again.", 22.0f,
         {0.8f, 0.8f, 0.9f, 1.0f});
    button(world, box, "Lobby", "BACK", "", {0.5f, 1.0f}, {0.0f, -22.0f}, {220.0f, 64.0f}, {0.2f, 0.45f, 0.9f, 0.95f});
    panel.addComponent<SoalHarian>();  // made at the panel's first showing, like the rows it finds
}

void buildHouseAdPanel(engine::World& world, GameObject& canvas) {
    GameObject& panel = placed(world, "HouseAd", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    // Stretching to the canvas takes over from the 1280 by 720 given above, so the ad is not tied
    // to one screen shape.
    panel.getComponent<engine::RectTransform>()->stretchToParent();
    panel.addComponent<engine::Image>().colour = {0.02f, 0.02f, 0.05f, 1.0f};  // a video covers the whole screen
    GameObject& tag = placed(world, "HouseAdTag", panel, {0.0f, 0.0f}, {30.0f, 24.0f}, {300.0f, 40.0f});
    text(world, tag, "HouseAdTagText", "SPONSORED", 26.0f, {0.7f, 0.7f, 0.8f, 1.0f}, engine::HorizontalAlign::Left);
    GameObject& promo = card(world, "HouseAdCard", panel, {0.5f, 0.5f}, {0.0f, -30.0f}, {900.0f, 380.0f},
                             {0.35f, 0.08f, 0.05f, 1.0f});
    GameObject& name = placed(world, "HouseAdName", promo, {0.5f, 0.0f}, {0.0f, 40.0f}, {860.0f, 110.0f});
    text(world, name, "HouseAdNameText", "GASPOL GARAGE", 88.0f, kAccent);
    GameObject& pitch = placed(world, "HouseAdPitch", promo, {0.5f, 0.0f}, {0.0f, 170.0f}, {820.0f, 120.0f});
    text(world, pitch, "HouseAdPitchText", "Bore up your engine, paint a new skin, pick your rims.\nSee you in the SHOWROOM!",
         32.0f, {1.0f, 0.95f, 0.9f, 1.0f});
    GameObject& left = placed(world, "HouseAdCountdownPlace", panel, {0.5f, 1.0f}, {0.0f, -90.0f}, {600.0f, 50.0f});
    text(world, left, "HouseAdCountdown", "", 34.0f, kGold);
    button(world, panel, "HouseAdClose", "CLOSE", "no reward", {1.0f, 0.0f}, {-30.0f, 24.0f}, {200.0f, 80.0f},
           {0.4f, 0.4f, 0.45f, 0.95f}, 26.0f);
    panel.setActive(false);
    // The presenter goes on the canvas because the panel has just been switched off, and a
    // component on it would be off too.
    canvas.addComponent<HouseAdPanel>();
}

void addRewardControllers(GameObject& controllers) {
    controllers.addComponent<MaxAppLovinManager>();
    controllers.addComponent<GoogleMobileAdsDemoScript>();
    controllers.addComponent<FBsdk>().storePage = LobbySettings::storePage().value_or("");
}

}  // namespace game
