// The title screen's nickname and balance display. See title_info.h.
#include "game/ui/title_info.h"

#include "engine/core/log.h"

namespace game {

engine::Handle<TitleInfo> TitleInfo::Instance;

void TitleInfo::onCreate() {
    Instance = this;
    engine::logInfo("Title info initialize");
}

void TitleInfo::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void TitleInfo::ChangePlayerNickNameTxt(const std::string& nickName) { playerInfo = nickName; }

void TitleInfo::UpdatePlayerScore(int score) { scoreText = std::to_string(score); }

}  // namespace game
