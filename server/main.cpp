// gaspol-server: the game's HTTP server and its admin command.
//
// Serving: open the database, migrate the schema, bind, serve until SIGTERM or SIGINT, then
// stop accepting and finish the requests already accepted. The signals are taken by one
// thread with sigwait, so no handler runs inside a worker.
#include <chrono>
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "server/credentials.h"
#include "server/database.h"
#include "server/game_server.h"
#include "server/game_store.h"
#include "server/hash_slots.h"
#include "server/server_config.h"

namespace {

int runAdmin(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0] != "info") {
        std::cerr << "usage: gaspol-server admin info --id N --text T | --clear [--db URL]\n";
        return 2;
    }
    const auto command = server::parseAdminInfoArguments({arguments.begin() + 1, arguments.end()});
    auto pool = server::openDatabase(command.database, 1);
    server::GameStore store(*pool, server::PasswordCost::Standard);
    store.migrate();
    if (command.clear) {
        store.clearDeveloperMessage();
        std::cout << "developer message cleared\n";
    } else {
        store.setDeveloperMessage(*command.id, *command.text);
        std::cout << "developer message " << *command.id << " set\n";
    }
    return 0;
}

int serve(const std::vector<std::string>& arguments) {
    const auto config = server::parseServerArguments(arguments);

    // Every thread started from here on inherits the blocked signals; one thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // A slot is the memory of one hash at the standard cost, whatever the configured cost: a
    // dearer cost runs fewer hashes at once instead of taking more memory.
    server::HashSlots::shared().configure(server::hashSlotCount(config),
                                          server::passwordMemoryBytes(server::PasswordCost::Standard));
    // A connection for every worker of both kinds, so a hashing worker never waits for one a
    // general worker holds, nor the other way round.
    auto pool = server::openDatabase(config.database,
                                     static_cast<std::size_t>(config.threads) + server::hashWorkerCount(config));
    server::GameStore store(*pool, config.passwordCost, std::chrono::milliseconds(config.rankingsCacheMs));
    const int version = store.migrate();
    server::GameServer http(config, store);
    const int port = http.bind();
    if (port <= 0) {
        std::cerr << "gaspol-server: cannot listen on " << config.host << ":" << config.port << '\n';
        return 1;
    }
    // The first line on standard error says where it listens (tests and scripts read it).
    std::cerr << "gaspol-server listening on " << config.host << ":" << port << " (schema " << version << ")"
              << std::endl;

    std::thread signalWaiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        std::cerr << "gaspol-server: signal " << received << ", finishing accepted requests" << std::endl;
        http.stop();
    });
    const bool served = http.run();
    // run() also returns when the socket fails; wake the waiter so it can be joined.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    std::cerr << "gaspol-server stopped" << std::endl;
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        server::initCredentials();
        if (!arguments.empty() && arguments[0] == "admin") return runAdmin({arguments.begin() + 1, arguments.end()});
        if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
            std::cout << "usage: gaspol-server [--listen HOST:PORT] [--db sqlite:FILE|postgresql://...]\n"
                         "         [--version-text TEXT] [--allow-untokened-writes] [--threads N] [--rate-limit N]\n"
                         "         [--rate-burst N] [--access-log FILE|-|off]\n"
                         "         [--password-cost standard|interactive|minimum] [--hash-slots N]\n"
                         "         [--hash-queue N] [--connections-per-address N] [--trust-forwarded-for] [--race-result-spacing S]\n"
                         "         [--game-services-key FILE]\n"
                         "       gaspol-server admin info --id N --text T | --clear [--db ...]\n";
            return 0;
        }
        return serve(arguments);
    } catch (const std::invalid_argument& bad) {
        std::cerr << "gaspol-server: " << bad.what() << '\n';
        return 2;
    } catch (const std::exception& failure) {
        std::cerr << "gaspol-server: " << failure.what() << '\n';
        return 1;
    }
}
