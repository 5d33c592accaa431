// The title screen's nickname and balance display. See title_info.h.
#include "game/ui/title_info.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {
// A name that is not in the scene gives an empty handle instead of an error; the update methods
// then skip the widget.
engine::Handle<engine::Text> textNamed(const engine::World& world, const char* name) {
    engine::GameObject* object = findInScene(world, name);
    return engine::Handle<engine::Text>(object != nullptr ? object->getComponent<engine::Text>() : nullptr);
}
}  // namespace

engine::Handle<TitleInfo> TitleInfo::Instance;

void TitleInfo::onCreate() {
    Instance = this;
    engine::logInfo("Title info initialize");
    // Looks up a label by name only when none was set beforehand, so an assigned widget is kept.
    if (playerInfoLabel.empty()) playerInfoLabel = textNamed(world(), "playerInfo");
    if (scoreLabel.empty()) scoreLabel = textNamed(world(), "scoreText");
}

void TitleInfo::onStart() {
    if (engine::GameObject* news = infoDariDev.get()) news->setActive(true);
}

void TitleInfo::onDestroy() {
    // A newer TitleInfo may already have taken over Instance, and destroying the older one must
    // not clear it.
    if (Instance.get() == this) Instance.reset();
}

void TitleInfo::ChangePlayerNickNameTxt(const std::string& nickName) {
    // The string is stored even without a label, so it stays readable from the component.
    playerInfo = nickName;
    if (engine::Text* label = playerInfoLabel.get()) label->text = playerInfo;
}

void TitleInfo::UpdatePlayerScore(int score) {
    scoreText = std::to_string(score);
    if (engine::Text* label = scoreLabel.get()) label->text = scoreText;
}

}  // namespace game
