// What the launcher's server calls go through: the backend implements it as a world system
// (game/backend/backend_launcher_server.h), so the launcher, which the backend's requests
// read the current player from, needs no backend code. Without one in the world the launcher
// keeps its activity reports locally and skips the reload.
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/net/web_request.h"

namespace game {

class LauncherServer : public engine::WorldSystem {
public:
    // POST /players/login: the player reload.
    virtual std::shared_ptr<engine::WebRequest> login(const std::string& email, const std::string& password) = 0;
    // POST /players/history: the activity report.
    virtual std::shared_ptr<engine::WebRequest> history(int user_id, const std::string& event,
                                                        const std::string& data) = 0;
    // POST /players/maingila: the find-opponent call.
    virtual std::shared_ptr<engine::WebRequest> mainGila(int user_id, const std::string& roomname) = 0;
};

}  // namespace game
