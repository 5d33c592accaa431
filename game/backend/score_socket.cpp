// The TCP score message. See score_socket.h.
#include "game/backend/score_socket.h"

#include <thread>

#include "engine/core/log.h"
#include "engine/net/tcp_client.h"
#include "game/backend/env.h"

namespace game {

// Sends a score over TCP on a detached worker and hands the log lines back to the main loop.
// ConnectToTCP builds the text, for example "7:500:12", and send() starts the worker and keeps its
// exchange in `pending_`. The worker adds lines and the reply under the exchange's mutex and
// raises `done_` last. flushLog() then logs the finished exchanges and lets go of them.
std::string scoreMessage(int user_win, int amount, int user_lose) {
    return std::to_string(user_win) + ":" + std::to_string(amount) + ":" + std::to_string(user_lose);
}

std::vector<std::string> ScoreExchange::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::string ScoreExchange::reply() const {
    std::lock_guard lock(mutex_);
    return reply_;
}

void ScoreExchange::note(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

// Exchanges still running are released without their lines being logged; their workers carry on
// with their own reference.
ScoreSocket::~ScoreSocket() { flushLog(); }

std::string ScoreSocket::hostOf(const std::string& url) {
    std::string rest = url.substr(url.find("://") == std::string::npos ? 0 : url.find("://") + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    // Has to come before the colon cut, because an IPv6 address contains colons itself.
    if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

std::shared_ptr<ScoreExchange> ScoreSocket::ConnectToTCP(int user_win, int amount, int user_lose) {
    return send(hostOf(Env::base_url()), scoreMessage(user_win, amount, user_lose));
}

std::shared_ptr<ScoreExchange> ScoreSocket::send(const std::string& host, const std::string& message) {
    auto exchange = std::make_shared<ScoreExchange>();
    pending_.push_back(exchange);
    exchange->note("ConnectToTCP");
    // The thread holds the exchange, so it may outlive this system safely.
    std::thread([exchange, host, message, limits = limits_] {
        try {
            engine::TcpConnection connection(host, limits.port, limits.connect);
            connection.sendAll(message, limits.io);
            exchange->note("Client sent his message - should be received by server -> " + message);
            exchange->note(message);
            bool received = false;
            for (;;) {
                std::string bytes;
                try {
                    bytes = connection.receive(1024, limits.io);
                } catch (const engine::TcpError& failure) {
                    exchange->note(std::string("Error reading data from ") + host + ": " + failure.what());
                    break;
                }
                // The first non-empty chunk becomes the reply. The loop then reads once more, and
                // whatever that read brings ends the exchange without changing the reply.
                if (bytes.empty() || received) {
                    exchange->note("done send and recv");
                    break;
                }
                for (char& c : bytes) {
                    if (static_cast<unsigned char>(c) > 0x7F) c = '?';  // decoded as ASCII
                }
                {
                    // This scope must close before note() is called, since note() locks the same
                    // non-recursive mutex.
                    std::lock_guard lock(exchange->mutex_);
                    exchange->reply_ = bytes;
                }
                exchange->note("server message received as: " + bytes);
                received = true;
            }
        } catch (const std::exception& failure) {
            // An exception leaving a thread's function would terminate the program, so a failed
            // connect or send becomes a log line instead.
            exchange->note(std::string("Socket exception: ") + failure.what());
        }
        // Stored after the last note(), so whoever sees isDone() also sees the complete lines and
        // reply.
        exchange->done_.store(true);
    }).detach();
    return exchange;
}

void ScoreSocket::flushLog() {
    std::erase_if(pending_, [](const std::shared_ptr<ScoreExchange>& exchange) {
        if (!exchange->isDone()) return false;
        for (const auto& line : exchange->lines()) engine::logInfo(line);
        return true;
    });
}

}  // namespace game
