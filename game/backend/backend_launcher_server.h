// The launcher's server calls over the game server's requests (backend_api.h), on the web
// client of the current world. Add one to the world beside the WebClient:
//
//   engine::WebClient web;            world.addSystem(&web);
//   game::BackendLauncherServer calls; world.addSystem(&calls);
#pragma once

#include "game/profile/launcher_server.h"

namespace game {

class BackendLauncherServer : public LauncherServer {
public:
    std::shared_ptr<engine::WebRequest> login(const std::string& email, const std::string& password) override;
    std::shared_ptr<engine::WebRequest> history(int user_id, const std::string& event, const std::string& data) override;
    std::shared_ptr<engine::WebRequest> mainGila(int user_id, const std::string& roomname) override;
};

}  // namespace game
