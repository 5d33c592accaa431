// Background music. See canvas_audio.h.
#include "game/settings/canvas_audio.h"

namespace game {

void canvasAudio::onStart() {
    if (!song) song = engine::Handle<engine::AudioSource>(getComponent<engine::AudioSource>());
    if (engine::AudioSource* source = song.get()) source->play();
}

}  // namespace game
