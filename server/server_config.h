// The settings of one game server process and how the command line sets them.
//
//   gaspol-server [--listen HOST:PORT] [--db sqlite:FILE | --db postgresql://...]
//                 [--version-text TEXT] [--allow-untokened-writes] [--threads N]
//                 [--rate-limit PER_SECOND] [--rate-burst N] [--access-log FILE|-|off]
//                 [--password-cost standard|interactive|minimum] [--hash-slots N]
//                 [--hash-queue N] [--connections-per-address N] [--trust-forwarded-for] [--race-result-spacing S]
//                 [--game-services-key FILE]
//   gaspol-server admin info --id N --text T [--db ...]
//   gaspol-server admin info --clear [--db ...]
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/credentials.h"

namespace server {

struct ServerConfig {
    std::string host = "127.0.0.1";
    int port = 3000;                     // 0 picks a free port
    std::string database = "sqlite:gaspol-server.db";
    std::string versionText = "1.2.7";
    bool requireToken = true;            // writes naming a user_id need its token; --allow-untokened-writes clears it
    int threads = 96;                    // also the number of database connections
    double ratePerSecond = 20;           // per client address; 0 = off
    double rateBurst = 40;
    std::string accessLog = "-";         // "-" = standard output, "off" = none
    PasswordCost passwordCost = PasswordCost::Standard;
    int hashSlots = 0;                   // memory for this many 19 MiB password hashes in flight; 0 = the number of cores
    int hashQueue = 1024;                // requests that may wait for a password-hashing worker; more are answered 503
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    int keepAliveSeconds = 2;
    int raceResultSpacingSeconds = 10;   // an account's race results count at most once per this long
    int connectionsPerAddress = 64;      // connections one client address may hold; 0 = no cap
    bool trustForwardedFor = false;      // take the client's address from X-Forwarded-For (behind a proxy only)
    int rankingsCacheMs = 250;           // how long a rankings answer may be reused; 0 = never
    std::string gameServicesKeyFile;     // the key that checks game-services sign-ins; empty = refused
};

struct AdminInfoCommand {
    std::string database;
    std::optional<std::int64_t> id;
    std::optional<std::string> text;
    bool clear = false;
};

// The hash slots the config asks for (hashSlots, or the number of cores for 0).
std::size_t hashSlotCount(const ServerConfig& config);
// The workers that answer the requests that hash a password: one per slot, and a few more so
// a slot freed by one hash finds the next request already read and waiting for it.
std::size_t hashWorkerCount(const ServerConfig& config);

// Throws std::invalid_argument with a message for the operator.
ServerConfig parseServerArguments(const std::vector<std::string>& arguments);
AdminInfoCommand parseAdminInfoArguments(const std::vector<std::string>& arguments);

}  // namespace server
