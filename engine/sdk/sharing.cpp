// Sharing, and its desktop implementation. See sharing.h.
#include "engine/sdk/sharing.h"

#include <SDL.h>

#include "engine/sdk/platform_events.h"

namespace engine {

// Finds the world's sharing system, and on the desktop shares by copying title and link to the
// clipboard, with answers posted as events.
Sharing* Sharing::of(const World& world) { return world.findSystem<Sharing>(); }

void DesktopSharing::initialize(Initialised done, GameHidden) {
    events_.post([this, done = std::move(done)] {
        initialized_ = true;
        if (done) done();
    });
}

void DesktopSharing::shareLink(const ShareLinkRequest& request, ShareDone done) {
    ShareResult result;
    const std::string shared = request.title + "\n" + request.contentUrl;
    // The copy happens during the call and only its result waits for delivery. SDL returns 0 on
    // success, which leaves error unset.
    if (SDL_SetClipboardText(shared.c_str()) != 0) result.error = std::string("no clipboard: ") + SDL_GetError();
    events_.post([result = std::move(result), done = std::move(done)] {
        if (done) done(result);
    });
}

}  // namespace engine
