// The title's warm-up thread. See title_warm_up.h.
#include "game/content/title_warm_up.h"

#include <exception>

#include "engine/net/curl_library.h"
#include "game/content/sound_bank.h"

namespace game {

TitleWarmUp::TitleWarmUp()
    : thread_([] {
          sounds::lobbyTune();
          // Nothing else calls libcurl meanwhile, and its global set-up is thread-safe from
          // 7.84 on (the "threadsafe" feature); the web client waits for this first call.
          try {
              engine::curl::api();
          } catch (const std::exception&) {
              // Left for the web client to meet again on the main thread, which reports it.
          }
      }) {}

TitleWarmUp::~TitleWarmUp() { thread_.join(); }

}  // namespace game
