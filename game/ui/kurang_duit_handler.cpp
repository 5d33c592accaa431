// See kurang_duit_handler.h.
#include "game/ui/kurang_duit_handler.h"

#include "game/ui/own_button.h"

namespace game {

// Keeps a global handle to the panel's closer and binds its own button's click to CloseMe(), which
// does nothing if `m_panel` is empty.
engine::Handle<kurangDuitHandler> kurangDuitHandler::Instance;

void kurangDuitHandler::onCreate() {
    onOwnButtonClick(*this, [](kurangDuitHandler& self) { self.CloseMe(); });
}

void kurangDuitHandler::onStart() { Instance = this; }

void kurangDuitHandler::onDestroy() {
    // An older handler going away must not clear a newer one's registration.
    if (Instance.get() == this) Instance.reset();
}

void kurangDuitHandler::CloseMe() {
    if (engine::GameObject* panel = m_panel.get()) panel->setActive(false);
}

}  // namespace game
