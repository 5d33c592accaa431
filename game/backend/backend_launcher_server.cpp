// See backend_launcher_server.h.
#include "game/backend/backend_launcher_server.h"

#include "game/backend/backend_api.h"

namespace game {

// Turns each launcher call into the matching backend request. The web client is fetched anew on
// every call instead of being stored, so the class keeps no state, and the caller receives the
// request object that the backend function returns.
std::shared_ptr<engine::WebRequest> BackendLauncherServer::login(const std::string& email, const std::string& password) {
    return backend::login(backend::webClient(), email, password);
}

std::shared_ptr<engine::WebRequest> BackendLauncherServer::history(int user_id, const std::string& event,
                                                                   const std::string& data) {
    return backend::history(backend::webClient(), user_id, event, data);
}

std::shared_ptr<engine::WebRequest> BackendLauncherServer::mainGila(int user_id, const std::string& roomname) {
    return backend::mainGila(backend::webClient(), user_id, roomname);
}

}  // namespace game
