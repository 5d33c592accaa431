// A loopback HTTP peer that answers each POST path with a fixed status and body, for the
// answers the real game server never gives (a refusal after an accepted sign-up, an error
// status with a record in its body, a body that is not JSON).
#pragma once

#include <httplib.h>

#include <map>
#include <string>
#include <thread>
#include <utility>

namespace game::test {

struct ScriptedAnswer {
    int status = 200;
    std::string body;
};

class ScriptedServer {
public:
    explicit ScriptedServer(std::map<std::string, ScriptedAnswer> answers) : answers_(std::move(answers)) {
        for (const auto& [path, answer] : answers_) {
            http_.Post(path, [&answer = answer](const httplib::Request&, httplib::Response& res) {
                res.status = answer.status;
                res.set_content(answer.body, "application/json");
            });
        }
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~ScriptedServer() {
        http_.stop();
        thread_.join();
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::map<std::string, ScriptedAnswer> answers_;
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace game::test
