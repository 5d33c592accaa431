// The per-frame balance display. See score_display.h.
#include "game/ui/score_display.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "game/profile/launcher.h"

namespace game {

void ScoreDisplay::onCreate() {
    if (scoreText.empty()) scoreText = engine::Handle<engine::Text>(gameObject().getComponent<engine::Text>());
}

void ScoreDisplay::onUpdate() {
    engine::Text* widget = scoreText.get();
    if (widget == nullptr || !Launcher::player) return;
    // Formatted in place: a per-frame display must not allocate once the text holds its digits.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, Launcher::player->score).ptr;
    widget->text.assign(digits, end);
}

}  // namespace game
