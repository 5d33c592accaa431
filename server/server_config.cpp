// Command-line parsing. See server_config.h.
#include "server/server_config.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <thread>

namespace server {

namespace {

// Turns command-line words into a ServerConfig or an AdminInfoCommand, throwing
// std::invalid_argument at the first word that does not fit. Both parsers pull a flag from an
// ArgumentReader and, where the flag takes one, its value; numbers pass through parseNumber, which
// demands that the whole text be a number within the flag's range. Fields without a flag keep
// their defaults, and a repeated flag overwrites the earlier value. The hash counts are worked out
// afterwards from the finished configuration.
long long parseNumber(const std::string& flag, const std::string& text, long long min, long long max) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw std::invalid_argument(flag + " needs a number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
}

// Walks the argument list once, front to back. It holds a reference, so the list must outlive the
// reader, and the strings it returns stay valid while later ones are read. flag() does not check
// the end: call it only after done() returned false.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}
    bool done() const { return index_ >= arguments_.size(); }
    const std::string& flag() { return arguments_[index_++]; }
    const std::string& value(const std::string& flag) {
        if (done()) throw std::invalid_argument(flag + " needs a value");
        return arguments_[index_++];
    }

private:
    const std::vector<std::string>& arguments_;
    std::size_t index_ = 0;
};

void checkDatabase(const std::string& database) {
    // The prefix is 7 characters long, so a bare "sqlite:" without a file name is refused.
    if (database.rfind("sqlite:", 0) == 0 && database.size() > 7) return;
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) return;
    throw std::invalid_argument("--db must be sqlite:FILE or postgresql://...");
}

}  // namespace

std::size_t hashSlotCount(const ServerConfig& config) {
    if (config.hashSlots > 0) return static_cast<std::size_t>(config.hashSlots);
    // hardware_concurrency may return 0 when the count is unknown; at least one slot must remain.
    return std::max(1u, std::thread::hardware_concurrency());
}

// Two more workers than slots: 4 slots give 6 workers.
std::size_t hashWorkerCount(const ServerConfig& config) { return hashSlotCount(config) + 2; }

ServerConfig parseServerArguments(const std::vector<std::string>& arguments) {
    ServerConfig config;
    ArgumentReader reader(arguments);
    while (!reader.done()) {
        const std::string& flag = reader.flag();
        if (flag == "--listen") {
            const std::string& listen = reader.value(flag);
            // The last colon splits host from port, so an IPv6 host keeps its own colons:
            // "[::1]:3000" gives "[::1]" and "3000", and the brackets come off below.
            const auto colon = listen.rfind(':');
            if (colon == std::string::npos || colon == 0) throw std::invalid_argument("--listen needs HOST:PORT");
            config.host = listen.substr(0, colon);
            if (config.host.size() > 2 && config.host.front() == '[' && config.host.back() == ']') {
                config.host = config.host.substr(1, config.host.size() - 2);  // [::1]:3000
            }
            // An empty port, as in "localhost:", is refused by parseNumber; 0 is accepted.
            config.port = static_cast<int>(parseNumber(flag, listen.substr(colon + 1), 0, 65535));
        } else if (flag == "--db") {
            config.database = reader.value(flag);
            checkDatabase(config.database);
        } else if (flag == "--version-text") {
            config.versionText = reader.value(flag);
        } else if (flag == "--require-token") {
            config.requireToken = true;  // the default; kept so older start scripts still run
        } else if (flag == "--allow-untokened-writes") {
            config.requireToken = false;
        } else if (flag == "--hash-slots") {
            // The flag starts at 1, though hashSlotCount reads a value of 0 or less as the
            // machine's own thread count.
            config.hashSlots = static_cast<int>(parseNumber(flag, reader.value(flag), 1, 1024));
        } else if (flag == "--hash-queue") {
            config.hashQueue = static_cast<int>(parseNumber(flag, reader.value(flag), 1, 100000));
        } else if (flag == "--connections-per-address") {
            config.connectionsPerAddress = static_cast<int>(parseNumber(flag, reader.value(flag), 0, 100000));
        } else if (flag == "--race-result-spacing") {
            config.raceResultSpacingSeconds = static_cast<int>(parseNumber(flag, reader.value(flag), 0, 3600));
        } else if (flag == "--trust-forwarded-for") {
            config.trustForwardedFor = true;
        } else if (flag == "--threads") {
            config.threads = static_cast<int>(parseNumber(flag, reader.value(flag), 1, 1024));
        } else if (flag == "--rate-limit") {
            // Whole numbers only, although the field is a double: "0.5" stops at the dot and is
            // refused.
            config.ratePerSecond = static_cast<double>(parseNumber(flag, reader.value(flag), 0, 1000000));
        } else if (flag == "--rate-burst") {
            // At least 1, because a request costs one whole token and a bucket never holds more
            // than the burst.
            config.rateBurst = static_cast<double>(parseNumber(flag, reader.value(flag), 1, 1000000));
        } else if (flag == "--rankings-cache-ms") {
            config.rankingsCacheMs = static_cast<int>(parseNumber(flag, reader.value(flag), 0, 60000));
        } else if (flag == "--game-services-key") {
            config.gameServicesKeyFile = reader.value(flag);
        } else if (flag == "--access-log") {
            config.accessLog = reader.value(flag);
        } else if (flag == "--password-cost") {
            const std::string& cost = reader.value(flag);
            if (cost == "standard") {
                config.passwordCost = PasswordCost::Standard;
            } else if (cost == "interactive") {
                config.passwordCost = PasswordCost::Interactive;
            } else if (cost == "minimum") {
                config.passwordCost = PasswordCost::Minimum;
            } else {
                throw std::invalid_argument("--password-cost is standard, interactive or minimum");
            }
        } else {
            throw std::invalid_argument("unknown option " + flag);
        }
    }
    return config;
}

AdminInfoCommand parseAdminInfoArguments(const std::vector<std::string>& arguments) {
    AdminInfoCommand command;
    // Starts from the server's own default, so both commands mean the same database when --db is
    // not given.
    command.database = ServerConfig{}.database;
    ArgumentReader reader(arguments);
    while (!reader.done()) {
        const std::string& flag = reader.flag();
        if (flag == "--db") {
            command.database = reader.value(flag);
            checkDatabase(command.database);
        } else if (flag == "--id") {
            // The upper bound is the largest signed 32-bit integer.
            command.id = parseNumber(flag, reader.value(flag), 1, 2147483647);
        } else if (flag == "--text") {
            command.text = reader.value(flag);
        } else if (flag == "--clear") {
            command.clear = true;
        } else {
            throw std::invalid_argument("unknown option " + flag);
        }
    }
    // True when both sides agree: --clear together with --id or --text, or none of the three. A
    // lone --id gives false against true, passes here and is caught by the next check.
    if (command.clear == (command.id.has_value() || command.text.has_value())) {
        throw std::invalid_argument("admin info needs either --id N --text T or --clear");
    }
    if (!command.clear && (!command.id || !command.text)) throw std::invalid_argument("admin info needs --id and --text");
    return command;
}

}  // namespace server
