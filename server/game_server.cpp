// The endpoints and the request checks. See game_server.h.
#include "server/game_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "server/form.h"
#include "server/parked_answer.h"
#include "server/request_stream.h"

namespace server {

namespace {

using Json = nlohmann::json;

constexpr std::int64_t kMaxUserId = std::numeric_limits<std::int32_t>::max();
// The largest stake the game's duel offers (kDuelStakes, game/match/main_gila.h); 0 is
// sent while no stake is agreed.
constexpr std::int64_t kMaxStake = 5000;
constexpr std::int64_t kMotorCount = 4;
constexpr std::size_t kMaxEmail = 254, kMaxName = 32, kMaxEventOrData = 64, kMaxRoom = 64, kMaxToken = 128;
constexpr std::size_t kMinNewPassword = 6, kMaxPassword = 256;

// A kept-alive connection is closed after this many answers (the library's default of 5
// made busy clients reconnect, which queued them on the listen backlog).
constexpr std::size_t kKeepAliveMaxRequests = 1000;

// How long a worker waits for a client's next request after answering it, and how many it
// answers in a row before the connection goes back to the front thread.
constexpr std::chrono::milliseconds kNextRequestWait{5};
constexpr int kRequestsInARow = 64;

// The answer of the request this worker is answering, when its history row may wait for
// the batched commit instead of the worker (nullptr: write the row now, as on PostgreSQL).
thread_local ParkedAnswer* parkingSpot = nullptr;
constexpr const char* kHistoryPath = "/players/history";

// A proxy that sets X-Forwarded-For puts the client's address last; only an address is
// taken, so the header cannot put anything else into the access log or the budgets.
void takeForwardedAddress(httplib::Request& req) {
    const std::string header = req.get_header_value("X-Forwarded-For");
    std::string last = header.substr(header.rfind(',') + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    const bool address = !last.empty() && last.size() <= 45 &&
                         last.find_first_not_of("0123456789abcdefABCDEF.:") == std::string::npos;
    if (address) req.remote_addr = last;
}

struct Reply {
    int status = 200;
    std::string body;
    const char* contentType = "application/json";  // always a literal
    std::int64_t retryAfterSeconds = 0;  // > 0: sent as Retry-After
};

Reply json(const Json& value, int status = 200) { return {status, value.dump(), "application/json"}; }
Reply text(std::string body, int status = 200) { return {status, std::move(body), "text/plain; charset=utf-8"}; }
Reply refusal(int status, const std::string& reason) { return json(Json{{"success", false}, {"error", reason}}, status); }
// The most frequent answer (every history post), serialised once.
Reply succeeded() {
    static const std::string body = Json{{"success", true}}.dump();
    return {200, body, "application/json"};
}

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Json playerRecord(const Account& account, const std::string& token) {
    return Json{{"user_id", account.id}, {"name", account.name}, {"item", account.items}, {"score", account.score},
                {"token", token}};
}

const Json kRefusedLogin = Json{{"user_id", 0}};

Reply duelReply(DuelOutcome outcome) {
    switch (outcome) {
        case DuelOutcome::Done: return succeeded();
        case DuelOutcome::UnknownUser: return refusal(404, "unknown user");
        case DuelOutcome::RoomFull: return refusal(409, "room full");
        case DuelOutcome::NotInDuel: return refusal(400, "user not in this duel");
        case DuelOutcome::StakesDisagree: return refusal(409, "stakes do not agree");
    }
    return refusal(500, "unknown outcome");
}

// The five fields of the duel's stake, start and leave reports.
struct DuelFields {
    std::int64_t userId, stake, player1, player2;
    std::string room;
    static DuelFields read(const Form& form) {
        DuelFields fields;
        fields.userId = form.integer("user_id", 1, kMaxUserId);
        fields.stake = form.integer("taruhan", 0, kMaxStake);
        fields.room = form.text("roomname", kMaxRoom);
        fields.player1 = form.integer("player1", 0, kMaxUserId);
        fields.player2 = form.integer("player2", 0, kMaxUserId);
        return fields;
    }
};

struct Route {
    const char* method;
    const char* path;
    bool namesUser;  // a write on behalf of "user_id": needs its token unless --allow-untokened-writes
    bool hashesPassword;  // answered by the hashing workers (a password hash or check on every call)
    std::function<Reply(const Form&, std::int64_t now, const std::string& address)> handle;
};

}  // namespace

// cpp-httplib's server, fed one request at a time by our front stage instead of its own
// accept loop and blocking reads.
class RequestRouter : public httplib::Server {
public:
    // Answers the one request the stream holds; false when the connection must close.
    bool answerOne(httplib::Stream& stream, bool closeAfter, const std::function<void(httplib::Request&)>& setup) {
        bool closed = false;
        const bool ok = process_request(stream, closeAfter, closed, setup);
        return ok && !closed && !closeAfter;
    }
};

GameServer::GameServer(const ServerConfig& config, GameStore& store)
    : config_(config), store_(store), limiter_(config.ratePerSecond, config.rateBurst),
      raceGate_(config.raceResultSpacingSeconds), http_(std::make_unique<RequestRouter>()) {
    if (!config_.gameServicesKeyFile.empty()) verifier_ = SharedKeyVerifier::fromFile(config_.gameServicesKeyFile);
    if (config_.accessLog == "-") {
        accessLog_ = stdout;
    } else if (config_.accessLog != "off") {
        accessLog_ = std::fopen(config_.accessLog.c_str(), "a");
        if (!accessLog_) throw std::runtime_error("cannot open the access log " + config_.accessLog);
        ownsAccessLog_ = true;
    }
    refusals_.unknownUser = refusal(404, "unknown user").body;
    refusals_.failed = refusal(500, "server error").body;
    if (accessLog_) refusals_.accessLog = [this](const std::string& line) { writeAccessLine(line); };
    workers_ = std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(config_.threads));
    hashWorkers_ = std::make_unique<httplib::ThreadPool>(hashWorkerCount(config_));
    hashLaneCapacity_ = hashWorkerCount(config_) + static_cast<std::size_t>(config_.hashQueue);
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_keep_alive_timeout(config_.keepAliveSeconds);
    http_->set_keep_alive_max_count(kKeepAliveMaxRequests);
    installRoutes();

    FrontStageLimits limits;
    limits.requestSeconds = config_.readTimeoutSeconds;
    limits.keepAliveSeconds = config_.keepAliveSeconds;
    limits.connectionsPerAddress = config_.connectionsPerAddress;
    limits.maxBodyBytes = kMaxBodyBytes;
    front_ = std::make_unique<FrontStage>(
        limits, [this](std::unique_ptr<ClientConnection> connection) { dispatch(std::move(connection)); });
}

// Read from the request line the way the HTTP layer routes it (the path before any query,
// percent-decoded), so no spelling of a hashing route reaches the general workers.
GameServer::Lane GameServer::laneOf(const ClientConnection& connection) const {
    const std::string_view request(connection.pending.data(), connection.requestBytes);
    const std::string_view line = request.substr(0, request.find("\r\n"));
    std::string_view words[2];
    std::size_t found = 0, at = 0;
    while (found < 2 && at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words[found++] = line.substr(start, end - start);
        at = end;
    }
    if (found < 2) return Lane::General;  // the HTTP layer refuses it without hashing
    const std::string_view target = words[1].substr(0, words[1].find('?'));
    const std::string path = httplib::detail::decode_url(std::string(target), false);
    return hashingRequests_.count(std::string(words[0]) + " " + path) > 0 ? Lane::Hashing : Lane::General;
}

void GameServer::dispatch(std::unique_ptr<ClientConnection> connection) {
    const Lane lane = laneOf(*connection);
    if (lane == Lane::Hashing && ++hashLaneHeld_ > hashLaneCapacity_) {
        --hashLaneHeld_;
        front_->refuseAndGiveBack(std::move(connection), 503, "server busy", kBusyRetryAfterSeconds);
        return;
    }
    // std::function needs a copyable task: the connection travels as a shared pointer.
    auto shared = std::make_shared<std::unique_ptr<ClientConnection>>(std::move(connection));
    auto& workers = lane == Lane::Hashing ? *hashWorkers_ : *workers_;
    workers.enqueue([this, shared, lane] { answer(std::move(*shared), lane); });
}

void GameServer::answer(std::unique_ptr<ClientConnection> connection, Lane lane) {
    // A hashing request may have waited long in its queue: its client may have given up.
    if (lane == Lane::Hashing && FrontStage::clientHasGone(*connection)) {
        connection->keepOpen = false;
        --hashLaneHeld_;
        front_->giveBack(std::move(connection));
        return;
    }
    std::function<void(httplib::Request&)> setup;
    if (config_.trustForwardedFor) setup = [](httplib::Request& req) { takeForwardedAddress(req); };
    bool nextIsOtherLane = false;
    // A few requests in a row at most, so one client cannot keep a worker to itself. A hash
    // costs tens of milliseconds, so a hashing worker answers one and hands the connection
    // back: waiting sign-ups and logins are then served in the order they came, not one
    // client's run of requests ahead of everyone queued behind it.
    const int mostInARow = lane == Lane::Hashing ? 1 : kRequestsInARow;
    thread_local ParkedAnswer parked;
    parkingSpot = lane == Lane::General && store_.batchesHistory() ? &parked : nullptr;
    for (int inARow = 0;; ++inARow) {
        RequestStream stream(*connection, config_.writeTimeoutSeconds);
        const bool closeAfter = connection->closeAfterRequest || connection->served + 1 >= kKeepAliveMaxRequests;
        parked.clear();
        connection->keepOpen = http_->answerOne(stream, closeAfter, setup);
        ++connection->served;
        const bool mayTakeNext = connection->keepOpen && inARow + 1 < mostInARow;
        bool takeNext = false;
        if (parked.isParked()) {
            // The answer leaves with the row's commit; meanwhile the client's next request may
            // arrive, and is answered once this answer is out.
            parked.handOver(*connection, refusals_, kHistoryPath);
            store_.submitHistory(parked);
            takeNext = mayTakeNext && front_->takeNextRequest(*connection, kNextRequestWait);
            if (!parked.waitUntilSent(stream)) {
                connection->keepOpen = false;
                takeNext = false;
            }
        } else {
            if (!stream.flush()) connection->keepOpen = false;
            takeNext = mayTakeNext && connection->keepOpen && front_->takeNextRequest(*connection, kNextRequestWait);
        }
        if (!takeNext) break;
        if (laneOf(*connection) != lane) {
            nextIsOtherLane = true;
            break;
        }
    }
    parkingSpot = nullptr;
    if (lane == Lane::Hashing) --hashLaneHeld_;
    if (nextIsOtherLane) {
        dispatch(std::move(connection));
    } else {
        front_->giveBack(std::move(connection));
    }
}

GameServer::~GameServer() {
    if (!workersStopped_) {
        workers_->shutdown();
        hashWorkers_->shutdown();
    }
    if (ownsAccessLog_) std::fclose(accessLog_);
}

int GameServer::bind() { return front_->bind(config_.host, config_.port); }

bool GameServer::run() {
    const bool served = front_->run();
    workers_->shutdown();
    hashWorkers_->shutdown();
    workersStopped_ = true;
    return served;
}

void GameServer::stop() { front_->stop(); }

void GameServer::writeAccessLine(const std::string& line) {
    if (!accessLog_) return;
    std::lock_guard lock(logMutex_);
    std::fputs(line.c_str(), accessLog_);
    std::fflush(accessLog_);
}

void GameServer::installRoutes() {
    GameStore& store = store_;
    const ServerConfig& config = config_;
    const GameServicesVerifier* verifier = verifier_.get();
    LoginThrottle& throttle = loginThrottle_;
    RaceReportGate& raceGate = raceGate_;

    auto routes = std::make_shared<std::vector<Route>>(std::vector<Route>{
        {"POST", "/players/signup", false, true,
         [&store](const Form& form, std::int64_t now, const std::string&) {
             const auto email = form.email("email");
             const auto password = form.password("password", kMinNewPassword, kMaxPassword);
             const auto name = form.text("name", kMaxName);
             if (!store.signup(email, password, name, now)) {
                 return json(Json{{"success", false}, {"data", Json::array({"email already registered"})}}, 409);
             }
             return json(Json{{"success", true}, {"data", Json::array()}});
         }},
        {"POST", "/players/login", false, true,
         [&store, &throttle](const Form& form, std::int64_t now, const std::string& address) {
             const auto email = form.email("email");
             const auto password = form.password("password", 1, kMaxPassword);
             const auto wait = throttle.waitBeforeAttempt(address);
             if (wait.count() > 0) {
                 Reply refused = refusal(429, "too many failed logins");
                 refused.retryAfterSeconds = wait.count();
                 return refused;
             }
             const auto account = store.login(email, password);
             if (!account) {
                 throttle.recordFailure(address);
                 return json(kRefusedLogin);
             }
             return json(playerRecord(*account, store.openSession(account->id, now)));
         }},
        // The password is the platform's proof of the sign-in: checked before anything else,
        // it is also the account's password, which only the platform's key can make.
        {"POST", "/players/logingoogleplay", false, true,
         [&store, verifier](const Form& form, std::int64_t now, const std::string&) {
             if (verifier == nullptr) return refusal(403, "game-services sign-in is not configured on this server");
             const auto email = form.email("email");
             const auto password = form.password("password", 1, kMaxPassword);
             const auto name = form.text("name", kMaxName);
             if (form.email("googleplay") != email) throw BadRequest("googleplay differs from email");
             if (!verifier->verify(email, password)) return refusal(401, "game-services sign-in not proven");
             const auto account = store.loginGooglePlay(email, password, name, now);
             if (!account) return json(kRefusedLogin);
             return json(playerRecord(*account, store.openSession(account->id, now)));
         }},
        {"POST", "/play", false, false,
         [&store](const Form& form, std::int64_t now, const std::string&) {
             const auto token = form.text("token", kMaxToken);
             const auto account = store.accountForToken(token, now);
             if (!account) return json(kRefusedLogin);
             return json(playerRecord(*account, token));
         }},
        {"POST", "/players/buymotor", true, false,
         [&store](const Form& form, std::int64_t, const std::string&) {
             const auto motor = form.integer("indexmotor", 0, kMotorCount - 1);
             const auto userId = form.integer("user_id", 1, kMaxUserId);
             if (!store.addMotor(userId, motor)) {
                 return json(Json{{"success", false}, {"data", "unknown user"}}, 404);
             }
             return json(Json{{"success", true}, {"data", "motor " + std::to_string(motor) + " owned"}});
         }},
        {"POST", kHistoryPath, true, false,
         [&store, &raceGate](const Form& form, std::int64_t now, const std::string&) {
             const auto userId = form.integer("user_id", 1, kMaxUserId);
             const auto event = form.text("event", kMaxEventOrData);
             const auto data = form.text("data", kMaxEventOrData);
             if (event == "race" && !raceGate.allow(userId, now)) return refusal(429, "race result too soon");
             if (parkingSpot) {
                 // Answered once committed, by whoever commits it (parked_answer.h).
                 parkingSpot->park(userId, event, data, now);
                 return succeeded();
             }
             if (!store.recordHistory(userId, event, data, now)) return refusal(404, "unknown user");
             return succeeded();
         }},
        {"POST", "/players/maingila", true, false,
         [&store](const Form& form, std::int64_t now, const std::string&) {
             const auto userId = form.integer("user_id", 1, kMaxUserId);
             const auto room = form.text("roomname", kMaxRoom);
             return duelReply(store.joinRoom(userId, room, now));
         }},
        {"POST", "/players/pasangtaruhan", true, false,
         [&store](const Form& form, std::int64_t now, const std::string&) {
             const auto f = DuelFields::read(form);
             return duelReply(store.placeStake(f.userId, f.stake, f.room, f.player1, f.player2, now));
         }},
        {"POST", "/players/startmaingila", true, false,
         [&store](const Form& form, std::int64_t, const std::string&) {
             const auto f = DuelFields::read(form);
             return duelReply(store.startDuel(f.userId, f.stake, f.room, f.player1, f.player2));
         }},
        {"POST", "/players/leavemaingila", true, false,
         [&store](const Form& form, std::int64_t, const std::string&) {
             const auto f = DuelFields::read(form);
             if (f.userId != f.player1 && f.userId != f.player2) return duelReply(DuelOutcome::NotInDuel);
             return duelReply(store.leaveRoom(f.userId, f.room));
         }},
        {"POST", "/players/maingilacarilawan", true, false,
         [&store](const Form& form, std::int64_t, const std::string&) {
             const auto userId = form.integer("user_id", 1, kMaxUserId);
             const auto room = form.text("roomname", kMaxRoom);
             const DuelView view = store.duelView(userId, room);
             return json(Json{{"user_id", view.opponent}, {"room", room}, {"name", view.opponentName},
                              {"taruhan", view.opponentStake}, {"state", view.state}});
         }},
        {"POST", "/players/maingilapair", true, false,
         [&store](const Form& form, std::int64_t now, const std::string&) {
             const auto pairing = store.pairRoom(form.integer("user_id", 1, kMaxUserId), now);
             if (!pairing) return refusal(404, "unknown user");
             return json(Json{{"room", pairing->room},
                              {"player1", pairing->player1},
                              {"player1name", pairing->player1Name},
                              {"player2", pairing->player2},
                              {"player2name", pairing->player2Name}});
         }},
        {"POST", "/players/myrank", false, false,
         [&store](const Form& form, std::int64_t, const std::string&) {
             return json(Json{{"result", store.rankOf(form.integer("user_id", 1, kMaxUserId))}});
         }},
        {"GET", "/players/", false, false,
         [&store](const Form&, std::int64_t, const std::string&) { return json(Json{{"result", store.topRiders()}}); }},
        {"GET", "/players/gethistoryrace", false, false,
         [&store](const Form&, std::int64_t, const std::string&) { return json(Json{{"result", store.latestRaces()}}); }},
        {"GET", "/info", false, false,
         [&store](const Form&, std::int64_t, const std::string&) {
             const auto message = store.developerMessage();
             if (!message) return json(Json{{"info", false}, {"id", 0}, {"text", ""}});
             return json(Json{{"info", true}, {"id", message->id}, {"text", message->text}});
         }},
        {"GET", "/version", false, false, [&config](const Form&, std::int64_t, const std::string&) { return text(config.versionText); }},
        {"GET", "/healthz", false, false,
         [&store](const Form&, std::int64_t, const std::string&) {
             return store.healthy() ? text("ok") : text("database unavailable", 503);
         }},
    });

    auto reply = [](httplib::Response& res, const Reply& answer) {
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType);
        if (answer.retryAfterSeconds > 0) res.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
    };

    // Known path and method, and the per-address budget, before anything reads the body.
    http_->set_pre_routing_handler([this, routes, reply](const httplib::Request& req, httplib::Response& res) {
        bool pathKnown = false;
        for (const auto& route : *routes) {
            if (req.path != route.path) continue;
            pathKnown = true;
            if (req.method == route.method) {
                if (!limiter_.allow(req.remote_addr)) {
                    reply(res, refusal(429, "too many requests"));
                    return httplib::Server::HandlerResponse::Handled;
                }
                return httplib::Server::HandlerResponse::Unhandled;
            }
        }
        reply(res, pathKnown ? refusal(405, "method not allowed") : refusal(404, "not found"));
        return httplib::Server::HandlerResponse::Handled;
    });

    for (const auto& route : *routes) {
        if (route.hashesPassword) hashingRequests_.insert(std::string(route.method) + " " + route.path);
        auto handler = [this, routes, &route, reply](const httplib::Request& req, httplib::Response& res) {
            try {
                Form form;
                if (std::string(route.method) == "POST") {
                    if (!isFormContentType(req.get_header_value("Content-Type"))) {
                        reply(res, refusal(415, "form expected"));
                        return;
                    }
                    form = Form::parse(req.body);
                }
                const std::int64_t now = unixNow();
                if (route.namesUser && config_.requireToken) {
                    const auto token = form.optionalText("token", kMaxToken);
                    const auto userId = form.integer("user_id", 1, kMaxUserId);
                    if (!token || !store_.tokenBelongsTo(*token, userId, now)) {
                        reply(res, refusal(401, "token required"));
                        return;
                    }
                }
                reply(res, route.handle(form, now, req.remote_addr));
            } catch (const BadRequest& bad) {
                reply(res, refusal(400, bad.what()));
            } catch (const std::exception& failure) {
                // The reason goes to the operator, never to the client; it holds no field values.
                std::cerr << "gaspol-server: " << route.path << " failed: " << failure.what() << '\n';
                reply(res, refusal(500, "server error"));
            }
        };
        if (std::string(route.method) == "POST") {
            http_->Post(route.path, handler);
        } else {
            http_->Get(route.path, handler);
        }
    }

    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            res.set_content(Json{{"success", false}, {"error", "status " + std::to_string(res.status)}}.dump(),
                            "application/json");
        }
    });

    // The access line names the path only: no query, no body, no header, so no credential.
    http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!accessLog_) return;
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        std::string path = req.path.substr(0, 128);
        for (char& c : path) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ' ') c = '?';
        }
        std::string line = std::string(stamp) + " " + req.remote_addr + " " + req.method.substr(0, 16) + " " + path + " ";
        if (parkingSpot && parkingSpot->isParked()) {
            parkingSpot->accessLine() = std::move(line);  // its status is known once the row is committed
            return;
        }
        writeAccessLine(line + std::to_string(res.status) + " " + std::to_string(res.body.size()) + "\n");
    });
}

}  // namespace server
