// The framework's ceiling for bench/server/run.sh: a plain cpp-httplib server with the game
// server's socket settings (same thread count, keep-alive, timeouts, body cap, TCP_NODELAY) and
// handlers that do no work, answering POST /players/history and GET /players/ with small fixed
// JSON bodies. run.sh measures it beside gaspol-server so each game-server figure is a ratio
// against what the framework alone gives on the same machine at the same moment.
//
//   bench_bare_server PORT_FILE THREADS
//
// Listens on 127.0.0.1 on a free port and writes that port to PORT_FILE once it accepts.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The same values gaspol-server runs with by default (server/server_config.h, game_server.h).
constexpr int kReadTimeoutSeconds = 5;
constexpr int kWriteTimeoutSeconds = 5;
constexpr int kKeepAliveSeconds = 2;
constexpr std::size_t kKeepAliveMaxRequests = 1000;
constexpr std::size_t kMaxBodyBytes = 16 * 1024;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_bare_server PORT_FILE THREADS\n");
        return 2;
    }
    const std::string portFile = argv[1];
    const int threads = std::atoi(argv[2]);
    if (threads <= 0) {
        std::fprintf(stderr, "THREADS must be a positive number\n");
        return 2;
    }

    httplib::Server http;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_read_timeout(kReadTimeoutSeconds, 0);
    http.set_write_timeout(kWriteTimeoutSeconds, 0);
    http.set_keep_alive_timeout(kKeepAliveSeconds);
    http.set_keep_alive_max_count(kKeepAliveMaxRequests);
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_tcp_nodelay(true);

    http.Post("/players/history", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"success": true, "data": []})", "application/json");
    });
    http.Get("/players/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"success": true, "data": [{"name": "Rider1", "score": 1}]})", "application/json");
    });

    const int port = http.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    // The port is written only once the socket listens, so the script can start wrk at once.
    if (std::FILE* out = std::fopen(portFile.c_str(), "w")) {
        std::fprintf(out, "%d\n", port);
        std::fclose(out);
    } else {
        std::fprintf(stderr, "cannot write %s\n", portFile.c_str());
        return 1;
    }
    return http.listen_after_bind() ? 0 : 1;
}
