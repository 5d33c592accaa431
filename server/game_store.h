// What the game server keeps: accounts, sessions, owned motorcycles, history, the developer
// message and the duel rooms, on top of a pool of SQL connections.
//
// Every operation is one short transaction on the shared database, so any number of server
// processes can serve the same players. Nothing is cached in the process but the rankings
// answers for a moment and the sessions lately found (session_memory.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/answer_cache.h"
#include "server/credentials.h"
#include "server/history_writer.h"
#include "server/session_memory.h"
#include "server/sql.h"

namespace server {

struct Account {
    std::int64_t id = 0;
    std::string name;
    std::string items;  // the owned-items text of the player record
    std::int64_t score = 0;
};

struct DeveloperMessage {
    std::int64_t id = 0;
    std::string text;
};

// A rider's duel room as the pairing gives it: the two seats by user id (the lower id is
// player 1, so both riders see the same order), 0 for a seat still empty.
struct DuelPairing {
    std::string room;
    std::int64_t player1 = 0, player2 = 0;
    std::string player1Name, player2Name;
};

// What a rider's poll sees of the room: the opponent (0 = none yet), their name and stake,
// and the room's state ("open", "started", or "gone" when the room no longer holds the rider).
struct DuelView {
    std::int64_t opponent = 0;
    std::string opponentName;
    std::int64_t opponentStake = 0;
    std::string state;
};

enum class DuelOutcome { Done, UnknownUser, RoomFull, NotInDuel, StakesDisagree };

class GameStore {
public:
    // `rankingsCache`: how long a rankings answer may be reused (0: never); this instance's
    // own writes drop it at once (answer_cache.h).
    GameStore(SqlPool& pool, PasswordCost cost, std::chrono::milliseconds rankingsCache = std::chrono::milliseconds(0));

    // Creates the schema or brings it up to date.
    int migrate();
    bool healthy();

    // Accounts. `register` is false when the address is taken.
    bool signup(const std::string& email, const std::string& password, const std::string& name, std::int64_t now);
    std::optional<Account> login(const std::string& email, const std::string& password);
    // Logs in a Play Games account, creating it on its first sign-in.
    std::optional<Account> loginGooglePlay(const std::string& email, const std::string& password,
                                           const std::string& name, std::int64_t now);
    std::optional<Account> accountForToken(const std::string& token, std::int64_t now);
    bool tokenBelongsTo(const std::string& token, std::int64_t userId, std::int64_t now);
    std::string openSession(std::int64_t userId, std::int64_t now);

    // Motorcycles and history. False when the user is unknown.
    bool addMotor(std::int64_t userId, std::int64_t motorIndex);
    bool recordHistory(std::int64_t userId, const std::string& event, const std::string& data, std::int64_t now);
    // Where history rows are committed in batches (SQLite): the row is handed over and the
    // post told its outcome once committed (history_writer.h); true. Elsewhere false, and
    // nothing is done: use recordHistory.
    bool batchesHistory() const { return batchedHistory_ != nullptr; }
    bool submitHistory(HistoryWriter::Post& post);

    // Rankings as text lines.
    std::string topRiders();
    std::string latestRaces();
    std::string rankOf(std::int64_t userId);

    // The developer message.
    std::optional<DeveloperMessage> developerMessage();
    void setDeveloperMessage(std::int64_t id, const std::string& text);
    void clearDeveloperMessage();

    // The duel rooms.
    DuelOutcome joinRoom(std::int64_t userId, const std::string& room, std::int64_t now);
    std::int64_t opponentIn(std::int64_t userId, const std::string& room);
    DuelOutcome placeStake(std::int64_t userId, std::int64_t stake, const std::string& room, std::int64_t player1,
                           std::int64_t player2, std::int64_t now);
    DuelOutcome startDuel(std::int64_t userId, std::int64_t stake, const std::string& room, std::int64_t player1,
                          std::int64_t player2);
    DuelOutcome leaveRoom(std::int64_t userId, const std::string& room);
    // Seats the rider in an open room: the one they already sit in, else the oldest open room
    // with one rider waiting, else a new room. Nothing for an unknown user.
    std::optional<DuelPairing> pairRoom(std::int64_t userId, std::int64_t now);
    DuelView duelView(std::int64_t userId, const std::string& room);

    // Sessions live this long.
    static constexpr std::int64_t kSessionSeconds = 30LL * 24 * 3600;
    // A new account starts as a player who signs up offline does: 1500 coins and motorcycle 0.
    static constexpr std::int64_t kNewAccountCoins = 1500;
    static constexpr std::int64_t kNewAccountMotor = 0;

private:
    Account loadAccount(SqlConnection& connection, std::int64_t userId);
    // Inserts the account and its first motorcycle; nothing when the address is taken.
    std::optional<std::int64_t> createAccount(SqlConnection& connection, const std::string& email,
                                              const std::string& name, const std::string& hash, bool googlePlay,
                                              std::int64_t now);
    bool userExists(SqlConnection& connection, std::int64_t userId);
    // Locks the room's row; false when there is no such room.
    static bool lockRoom(SqlConnection& connection, const std::string& room);
    void ensureRoom(SqlConnection& connection, const std::string& room);

    void dropRankings();
    std::string readTopRiders();
    std::string readLatestRaces();

    SqlPool& pool_;
    PasswordCost cost_;
    AnswerCache topRidersCache_;
    AnswerCache latestRacesCache_;
    SessionMemory sessions_;
    std::unique_ptr<HistoryWriter> batchedHistory_;  // SQLite only
};

}  // namespace server
