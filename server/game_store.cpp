// The game's storage operations. See game_store.h.
#include "server/game_store.h"

#include <nlohmann/json.hpp>

#include "server/schema.h"

namespace server {

namespace {

// Runs the game's account, session, history, ranking and duel operations as SQL on connections
// borrowed from a pool. Password hashing is kept outside the time a connection is held, and
// private helpers work on the connection their caller already has. Rankings are answered through
// two caches, which history writes and new accounts invalidate. Duel changes run in write
// transactions that take the room's row first, so that seats are counted and changed by one writer
// at a time. NULL cells read as 0 or as empty text, and several methods use id 0 to mean nobody.
std::int64_t asInt(const std::optional<std::string>& value) { return value ? std::stoll(*value) : 0; }
std::string asText(const std::optional<std::string>& value) { return value.value_or(""); }

// The PostgreSQL advisory lock that pairings take turns on (any fixed number of this server's own).
constexpr std::int64_t kPairingLockKey = 0x6761'7370'6f6c'01;

// A hash that no password verifies against, for unknown addresses: the login takes as long
// as a real one, so answers do not tell which addresses exist.
const std::string& decoyHash(PasswordCost cost) {
    // Function-local statics are built once, on the first call, even when several threads arrive
    // together; later calls only pick a reference. The cost must be the store's own, since a
    // cheaper or dearer hash would take a different time to check than a real account's.
    static const std::string standard = hashPassword("decoy-password-never-valid", PasswordCost::Standard);
    static const std::string interactive = hashPassword("decoy-password-never-valid", PasswordCost::Interactive);
    static const std::string minimum = hashPassword("decoy-password-never-valid", PasswordCost::Minimum);
    switch (cost) {
        case PasswordCost::Standard: return standard;
        case PasswordCost::Interactive: return interactive;
        case PasswordCost::Minimum: return minimum;
    }
    // Reached only by a value outside the enum; it gives every path a return.
    return standard;
}

}  // namespace

// Only SQLite gets a batching writer. On PostgreSQL batchedHistory_ stays null, and recordHistory
// and submitHistory choose their path by that null. The callback captures this, so the store must
// stay at its address while the writer lives. The writer is declared after both caches and so
// destroyed before them, which keeps the callback's targets alive.
GameStore::GameStore(SqlPool& pool, PasswordCost cost, std::chrono::milliseconds rankingsCache)
    : pool_(pool), cost_(cost), topRidersCache_(rankingsCache), latestRacesCache_(rankingsCache) {
    if (pool_.dialect() == SqlDialect::Sqlite) {
        // A committed row drops the rankings before its request is answered, so the client's
        // next read shows it.
        batchedHistory_ = std::make_unique<HistoryWriter>(pool_, [this] { dropRankings(); });
    }
}

// Call this only after the commit. Dropped earlier, a cache could be filled again by another
// request that still reads the old rows, and would then keep them until its time runs out.
void GameStore::dropRankings() {
    topRidersCache_.invalidate();
    latestRacesCache_.invalidate();
}

int GameStore::migrate() {
    auto connection = pool_.acquire();
    // The qualified name is needed: a plain migrate would find this member function instead of the
    // schema's free function.
    return server::migrate(*connection);
}

// Borrowing the connection is inside the try as well, so a SqlError from the pool counts as
// unhealthy just like a failed query. Other exceptions pass through to the caller.
bool GameStore::healthy() {
    try {
        auto connection = pool_.acquire();
        return !connection->run("SELECT 1").rows.empty();
    } catch (const SqlError&) {
        return false;
    }
}

// The password is hashed before a connection is borrowed, so slow hashing does not keep one from
// other requests. Whether the address is taken is known only from the insert, so a refused signup
// pays for a hash too.
bool GameStore::signup(const std::string& email, const std::string& password, const std::string& name,
                       std::int64_t now) {
    const std::string hash = hashPassword(password, cost_);
    auto connection = pool_.acquire();
    const bool created = createAccount(*connection, email, name, hash, false, now).has_value();
    if (created) topRidersCache_.invalidate();  // fewer than 20 riders: a new one shows
    return created;
}

// The insert itself decides whether the address is free, with no separate look beforehand: of two
// simultaneous signups for one address, one gets an id and the other gets nothing.
std::optional<std::int64_t> GameStore::createAccount(SqlConnection& connection, const std::string& email,
                                                     const std::string& name, const std::string& hash,
                                                     bool googlePlay, std::int64_t now) {
    return inWriteTransaction(connection, [&]() -> std::optional<std::int64_t> {
        const auto rows = connection
                              .run("INSERT INTO accounts (email, name, password_hash, google_play, score, created_at) "
                                   "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (email) DO NOTHING RETURNING id",
                                   {email, name, hash, std::int64_t{googlePlay ? 1 : 0}, kNewAccountCoins, now})
                              .rows;
        // On a conflict DO NOTHING inserts no row, so RETURNING yields none: an empty result means
        // the address is taken, not that the statement failed.
        if (rows.empty()) return std::nullopt;
        const std::int64_t id = asInt(rows[0][0]);
        // In the same transaction as the account, so no other connection can find a new account
        // without its first motorcycle.
        connection.run("INSERT INTO owned_motors (user_id, motor_index) VALUES ($1, $2)", {id, kNewAccountMotor});
        return id;
    });
}

// An unknown address and a wrong password both give nullopt, so a caller cannot tell them apart.
// The account is looked up, the password checked with no connection held, and a second connection
// borrowed only for a login that succeeded.
std::optional<Account> GameStore::login(const std::string& email, const std::string& password) {
    std::int64_t userId = 0;
    std::string hash;
    {
        // The inner block ends the borrow before hashing starts; id and hash are copied out
        // because they are needed after it.
        auto connection = pool_.acquire();
        const auto rows = connection->run("SELECT id, password_hash FROM accounts WHERE email = $1", {email}).rows;
        if (!rows.empty()) {
            userId = asInt(rows[0][0]);
            hash = asText(rows[0][1]);
        }
    }
    // The hash check runs without holding a connection: it is the slow part.
    if (userId == 0) {
        // The result is dropped on purpose: the call is there for the time it takes.
        verifyPassword(password, decoyHash(cost_));
        return std::nullopt;
    }
    if (!verifyPassword(password, hash)) return std::nullopt;
    // A hash made under another cost (an older default) is made again under this one; the
    // update only lands if no other login changed it meanwhile.
    const std::string rehashed = needsRehash(hash, cost_) ? hashPassword(password, cost_) : std::string();
    auto connection = pool_.acquire();
    // An empty string means the stored hash already has the wanted cost, so most of the work is
    // skipped and the row is left as it is.
    if (!rehashed.empty()) {
        connection->run("UPDATE accounts SET password_hash = $1 WHERE id = $2 AND password_hash = $3",
                        {rehashed, userId, hash});
    }
    return loadAccount(*connection, userId);
}

// login gives nullopt both for an unknown address and for a wrong password, and this method does
// not ask which. It tries to create the account either way: the address conflict in createAccount
// then refuses the wrong password, and also the slower of two first sign-ins arriving together.
std::optional<Account> GameStore::loginGooglePlay(const std::string& email, const std::string& password,
                                                  const std::string& name, std::int64_t now) {
    if (auto account = login(email, password)) return account;
    // First sign-in: create the account; a taken address with another password is refused.
    const std::string hash = hashPassword(password, cost_);
    auto connection = pool_.acquire();
    const auto id = createAccount(*connection, email, name, hash, true, now);
    if (!id) return std::nullopt;
    topRidersCache_.invalidate();
    return loadAccount(*connection, *id);
}

// The table receives only the token's hash; the token itself goes to the caller and cannot be read
// back later. Every lookup must therefore apply tokenHash to what the client sends before
// comparing.
std::string GameStore::openSession(std::int64_t userId, std::int64_t now) {
    std::string token = newSessionToken();
    auto connection = pool_.acquire();
    connection->run("INSERT INTO sessions (token_hash, user_id, created_at) VALUES ($1, $2, $3)",
                    {tokenHash(token), userId, now});
    return token;
}

// A session counts while created_at is later than now minus kSessionSeconds, which is 30 * 24 *
// 3600 = 2592000. One opened at 1000 is found up to 2592999 and no longer at 2593000.
std::optional<Account> GameStore::accountForToken(const std::string& token, std::int64_t now) {
    auto connection = pool_.acquire();
    const auto rows = connection
                          ->run("SELECT user_id FROM sessions WHERE token_hash = $1 AND created_at > $2",
                                {tokenHash(token), now - kSessionSeconds})
                          .rows;
    if (rows.empty()) return std::nullopt;
    topRidersCache_.invalidate();
    return loadAccount(*connection, asInt(rows[0][0]));
}

// Asks the in-process memory first and the database only when that does not know the session. Only
// sessions found are remembered, never misses. The user id is part of both lookups, so a valid
// token presented with another rider's id is refused.
bool GameStore::tokenBelongsTo(const std::string& token, std::int64_t userId, std::int64_t now) {
    const std::string hash = tokenHash(token);
    const std::int64_t validAfter = now - kSessionSeconds;
    if (sessions_.knows(hash, userId, validAfter, now)) return true;
    auto connection = pool_.acquire();
    const auto rows = connection
                          ->run("SELECT created_at FROM sessions WHERE token_hash = $1 AND user_id = $2 AND created_at > $3",
                                {hash, userId, validAfter})
                          .rows;
    if (rows.empty()) return false;
    // The row's own creation time is passed on, not the time of this lookup, so that the memory
    // can judge the session's age by the same limit as the query.
    sessions_.remember(hash, userId, asInt(rows[0][0]), now);
    return true;
}

// Uses the caller's connection, since borrowing a second while holding one could leave requests
// waiting on each other when the pool is used up. Callers pass an id they have just found, so a
// missing row is treated as an error and thrown, not returned as an empty account.
Account GameStore::loadAccount(SqlConnection& connection, std::int64_t userId) {
    const auto rows = connection.run("SELECT id, name, score FROM accounts WHERE id = $1", {userId}).rows;
    if (rows.empty()) throw SqlError("account vanished");
    Account account;
    account.id = asInt(rows[0][0]);
    account.name = asText(rows[0][1]);
    account.score = asInt(rows[0][2]);
    nlohmann::json motors = nlohmann::json::array();
    for (const auto& row :
         connection.run("SELECT motor_index FROM owned_motors WHERE user_id = $1 ORDER BY motor_index", {userId}).rows) {
        motors.push_back(asInt(row[0]));
    }
    // The JSON object keeps its keys in alphabetical order, so a rider owning motorcycles 0 and 3
    // gets {"boreup":[],"modif":[],"motor":[0,3]}. The two other lists are sent empty for every
    // account.
    account.items = nlohmann::json{{"motor", motors}, {"boreup", nlohmann::json::array()},
                                   {"modif", nlohmann::json::array()}}
                        .dump();
    return account;
}

bool GameStore::userExists(SqlConnection& connection, std::int64_t userId) {
    return !connection.run("SELECT 1 FROM accounts WHERE id = $1", {userId}).rows.empty();
}

// A motorcycle already owned is left alone by the conflict clause and still answers true, so a
// repeated request does no harm; false means only that the user is unknown.
bool GameStore::addMotor(std::int64_t userId, std::int64_t motorIndex) {
    auto connection = pool_.acquire();
    if (!userExists(*connection, userId)) return false;
    connection->run("INSERT INTO owned_motors (user_id, motor_index) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                    {userId, motorIndex});
    return true;
}

// With a batching writer the row goes through it, and the writer's callback drops the rankings.
// Otherwise the row gets its own transaction here, and the rankings are dropped only if it was
// recorded.
bool GameStore::recordHistory(std::int64_t userId, const std::string& event, const std::string& data,
                              std::int64_t now) {
    if (batchedHistory_) return batchedHistory_->record(userId, event, data, now);
    auto connection = pool_.acquire();
    const bool recorded =
        inWriteTransaction(*connection, [&] { return writeHistoryRow(*connection, userId, event, data, now); });
    // Committed: this instance's next rankings read shows it.
    if (recorded) dropRankings();
    return recorded;
}

// True says the post was handed over, not that its row was written; the outcome reaches the post
// later. On false the post is untouched, and the caller must use recordHistory.
bool GameStore::submitHistory(HistoryWriter::Post& post) {
    if (!batchedHistory_) return false;
    batchedHistory_->submit(post);
    return true;
}

// The connection is borrowed inside readTopRiders, so an answer served from the cache uses none.
std::string GameStore::topRiders() {
    return topRidersCache_.get([this] { return readTopRiders(); });
}

std::string GameStore::latestRaces() {
    return latestRacesCache_.get([this] { return readLatestRaces(); });
}

std::string GameStore::readTopRiders() {
    auto connection = pool_.acquire();
    // Equal wins are ordered by lower id, the same rule rankOf counts by, so a rider's place in
    // this list and their own rank follow one order.
    const auto rows = connection->run("SELECT name, wins FROM accounts ORDER BY wins DESC, id LIMIT 20").rows;
    if (rows.empty()) return "Belum ada pembalap";
    std::string text;
    int place = 0;
    for (const auto& row : rows) {
        // The separator goes before each line but the first, so the text has no trailing newline:
        // two riders might read "1. Budi - 5 menang" and "2. Ani - 3 menang".
        if (!text.empty()) text += '\n';
        text += std::to_string(++place) + ". " + asText(row[0]) + " - " + asText(row[1]) + " menang";
    }
    return text;
}

std::string GameStore::readLatestRaces() {
    auto connection = pool_.acquire();
    // The newest races come first by row id, not by a stored time, and the join supplies the
    // rider's current name.
    const auto rows = connection
                          ->run("SELECT a.name, h.data FROM history h JOIN accounts a ON a.id = h.user_id "
                                "WHERE h.event = 'race' ORDER BY h.id DESC LIMIT 20")
                          .rows;
    if (rows.empty()) return "Belum ada balapan";
    std::string text;
    for (const auto& row : rows) {
        if (!text.empty()) text += '\n';
        const std::string data = asText(row[1]);
        // Only "win" and "lost" are translated; other data is shown as stored. Budi's "win"
        // becomes "Budi menang".
        text += asText(row[0]) + " " + (data == "win" ? "menang" : data == "lost" ? "kalah" : data);
    }
    return text;
}

// Counts the riders ahead and adds one. For a rider with id 9 and 3 wins, four riders with more
// wins and one with 3 wins and a lower id make five ahead, so the rank is 6. It is read afresh on
// each call, so it can be newer than a cached top list.
std::string GameStore::rankOf(std::int64_t userId) {
    auto connection = pool_.acquire();
    const auto mine = connection->run("SELECT wins FROM accounts WHERE id = $1", {userId}).rows;
    if (mine.empty()) return "Belum terdaftar";
    const std::int64_t wins = asInt(mine[0][0]);
    const auto ahead = connection
                           ->run("SELECT COUNT(*) FROM accounts WHERE wins > $1 OR (wins = $1 AND id < $2)",
                                 {wins, userId})
                           .rows;
    return "Peringkat kamu: " + std::to_string(asInt(ahead[0][0]) + 1) + " (" + std::to_string(wins) + " menang)";
}

std::optional<DeveloperMessage> GameStore::developerMessage() {
    auto connection = pool_.acquire();
    const auto rows = connection->run("SELECT message_id, text FROM developer_message WHERE singleton = 1").rows;
    if (rows.empty()) return std::nullopt;
    return DeveloperMessage{asInt(rows[0][0]), asText(rows[0][1])};
}

// The singleton column is always written as 1, so a second message conflicts with the first and
// replaces its id and text. The table thus holds one message at most from here, which
// developerMessage relies on when it reads a single row.
void GameStore::setDeveloperMessage(std::int64_t id, const std::string& text) {
    auto connection = pool_.acquire();
    connection->run("INSERT INTO developer_message (singleton, message_id, text) VALUES (1, $1, $2) "
                    "ON CONFLICT (singleton) DO UPDATE SET message_id = excluded.message_id, text = excluded.text",
                    {id, text});
}

void GameStore::clearDeveloperMessage() {
    auto connection = pool_.acquire();
    connection->run("DELETE FROM developer_message");
}

// Call it inside a transaction: the FOR UPDATE lock lasts until that ends, and without one it
// would go as soon as the statement finished. SQLite does not accept FOR UPDATE, hence the two
// queries. When it returns false, nothing is locked.
bool GameStore::lockRoom(SqlConnection& connection, const std::string& room) {
    // On PostgreSQL the row lock orders the room's writers across processes; SQLite's write
    // transaction already holds the whole database.
    const char* sql = connection.dialect() == SqlDialect::Postgres
                          ? "SELECT state FROM duel_rooms WHERE room = $1 FOR UPDATE"
                          : "SELECT state FROM duel_rooms WHERE room = $1";
    return !connection.run(sql, {room}).rows.empty();
}

void GameStore::ensureRoom(SqlConnection& connection, const std::string& room) {
    // A rider leaving the room's last seat may delete the row between the insert (which saw it)
    // and the lock (which then finds none): insert again. The lock then holds it for this
    // transaction.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // An existing room keeps its state and stake, because the conflict clause changes nothing;
        // only a new row starts as open.
        connection.run("INSERT INTO duel_rooms (room, state) VALUES ($1, 'open') ON CONFLICT (room) DO NOTHING", {room});
        if (lockRoom(connection, room)) return;
    }
    throw SqlError("duel room kept vanishing");
}

// The room is locked before its seats are read. Without that, two riders joining a room with one
// seat taken could both count one and both sit down, making three.
DuelOutcome GameStore::joinRoom(std::int64_t userId, const std::string& room, std::int64_t now) {
    auto connection = pool_.acquire();
    return inWriteTransaction(*connection, [&] {
        if (!userExists(*connection, userId)) return DuelOutcome::UnknownUser;
        ensureRoom(*connection, room);
        const auto seats = connection->run("SELECT user_id FROM duel_seats WHERE room = $1", {room}).rows;
        // Looked for before the room is counted as full, so a rider who already holds one of two
        // seats gets Done on a repeated join and not RoomFull.
        for (const auto& seat : seats) {
            if (asInt(seat[0]) == userId) return DuelOutcome::Done;
        }
        if (seats.size() >= 2) return DuelOutcome::RoomFull;
        connection->run("INSERT INTO duel_seats (room, user_id, updated_at) VALUES ($1, $2, $3)", {room, userId, now});
        return DuelOutcome::Done;
    });
}

// Returns 0 when nobody else sits in the room. Should there be several others, the one with the
// oldest updated_at is chosen, then the lowest id, so that the answer is stable.
std::int64_t GameStore::opponentIn(std::int64_t userId, const std::string& room) {
    auto connection = pool_.acquire();
    const auto rows = connection
                          ->run("SELECT user_id FROM duel_seats WHERE room = $1 AND user_id <> $2 ORDER BY updated_at, "
                                "user_id LIMIT 1",
                                {room, userId})
                          .rows;
    return rows.empty() ? 0 : asInt(rows[0][0]);
}

// One non-zero player id is enough to turn the check on: with player1 = 5 and player2 = 0, rider 7
// gets NotInDuel. With both 0, the rider may take a free seat by staking.
DuelOutcome GameStore::placeStake(std::int64_t userId, std::int64_t stake, const std::string& room,
                                  std::int64_t player1, std::int64_t player2, std::int64_t now) {
    // With both seats known, only their riders can stake; empty seats (0) leave it open.
    if ((player1 != 0 || player2 != 0) && userId != player1 && userId != player2) return DuelOutcome::NotInDuel;
    auto connection = pool_.acquire();
    return inWriteTransaction(*connection, [&] {
        if (!userExists(*connection, userId)) return DuelOutcome::UnknownUser;
        ensureRoom(*connection, room);
        const auto seats = connection->run("SELECT user_id FROM duel_seats WHERE room = $1", {room}).rows;
        bool seated = false;
        for (const auto& seat : seats) seated = seated || asInt(seat[0]) == userId;
        // A seated rider may change the stake in a full room; only someone who would need a third
        // seat is turned away.
        if (!seated && seats.size() >= 2) return DuelOutcome::RoomFull;
        // One statement seats a new rider or updates the stake of a seated one. It also renews
        // updated_at, by which pairRoom orders waiting rooms, so a waiting rider who stakes moves
        // back in that queue.
        connection->run("INSERT INTO duel_seats (room, user_id, stake, updated_at) VALUES ($1, $2, $3, $4) "
                        "ON CONFLICT (room, user_id) DO UPDATE SET stake = excluded.stake, updated_at = excluded.updated_at",
                        {room, userId, stake, now});
        return DuelOutcome::Done;
    });
}

// Both riders must be named and different, and the caller must be one of them. The room's lock,
// taken by ensureRoom, keeps a stake from changing between the count and the update.
DuelOutcome GameStore::startDuel(std::int64_t userId, std::int64_t stake, const std::string& room,
                                 std::int64_t player1, std::int64_t player2) {
    if (player1 == 0 || player2 == 0 || player1 == player2 || (userId != player1 && userId != player2)) {
        return DuelOutcome::NotInDuel;
    }
    auto connection = pool_.acquire();
    return inWriteTransaction(*connection, [&] {
        ensureRoom(*connection, room);
        const auto rows = connection
                              ->run("SELECT COUNT(*) FROM duel_seats WHERE room = $1 AND stake = $2 AND stake > 0 "
                                    "AND user_id IN ($3, $4)",
                                    {room, stake, player1, player2})
                              .rows;
        // Each rider has one seat row per room, so 2 means that both sit here with exactly this
        // stake. For a stake of 200, seats holding 200 and 200 count 2 and start; 200 and 150
        // count 1 and are refused, as is a missing rider. A stake of 0 never counts.
        if (asInt(rows[0][0]) != 2) return DuelOutcome::StakesDisagree;
        connection->run("UPDATE duel_rooms SET state = 'started', stake = $2 WHERE room = $1", {room, stake});
        return DuelOutcome::Done;
    });
}

// Answers Done even when the rider had no seat or the room does not exist, since the deletes then
// match nothing; leaving twice is harmless.
DuelOutcome GameStore::leaveRoom(std::int64_t userId, const std::string& room) {
    auto connection = pool_.acquire();
    return inWriteTransaction(*connection, [&] {
        // The room's lock first: a pairing that chose this room waits, then sees it gone or
        // with the seat free, and a pairing that seated someone here keeps the room alive.
        lockRoom(*connection, room);
        connection->run("DELETE FROM duel_seats WHERE room = $1 AND user_id = $2", {room, userId});
        // Removes the room only once its last seat is gone. Its state and stake go with it, so the
        // same name used again starts as an open room.
        connection->run("DELETE FROM duel_rooms WHERE room = $1 AND NOT EXISTS "
                        "(SELECT 1 FROM duel_seats WHERE duel_seats.room = duel_rooms.room)",
                        {room});
        return DuelOutcome::Done;
    });
}

std::optional<DuelPairing> GameStore::pairRoom(std::int64_t userId, std::int64_t now) {
    auto connection = pool_.acquire();
    return inWriteTransaction(*connection, [&]() -> std::optional<DuelPairing> {
        if (!userExists(*connection, userId)) return std::nullopt;
        // Pairings take turns across instances (SQLite's write transaction already does): two at
        // once would both see the same rider waiting and seat a third, or seat one rider twice.
        if (connection->dialect() == SqlDialect::Postgres) {
            // Released by PostgreSQL when the transaction ends, so no unlock is needed, even after
            // an error. It must come before the seats are read, or the turn would protect nothing.
            connection->run("SELECT pg_advisory_xact_lock($1)", {kPairingLockKey});
        }
        // A rider who already waits gets the same room back on every call. Started rooms are left
        // out, so a rider still seated in one is paired anew.
        const auto mine = connection
                              ->run("SELECT s.room FROM duel_seats s JOIN duel_rooms r ON r.room = s.room "
                                    "WHERE s.user_id = $1 AND r.state = 'open' ORDER BY s.room LIMIT 1",
                                    {userId})
                              .rows;
        std::string room;
        if (!mine.empty()) {
            room = asText(mine[0][0]);
        } else {
            // The rider holds no seat in an open room at this point, so the query does not offer
            // them their own. The longest waiting rider is served first.
            const auto waiting = connection
                                     ->run("SELECT s.room FROM duel_seats s JOIN duel_rooms r ON r.room = s.room "
                                           "WHERE r.state = 'open' GROUP BY s.room HAVING COUNT(*) = 1 "
                                           "ORDER BY MIN(s.updated_at), s.room LIMIT 1")
                                     .rows;
            // The waiting room, once locked, must still hold exactly its one rider: a join by name
            // or a leave may have changed it since the query above.
            if (!waiting.empty()) {
                room = asText(waiting[0][0]);
                // The lock comes first in the condition, because a count made before it could be
                // outdated at once. If the room has vanished or changed, the name is cleared and
                // the rider gets a new room; no second waiting room is tried.
                const bool stillWaiting =
                    lockRoom(*connection, room) &&
                    asInt(connection->run("SELECT COUNT(*) FROM duel_seats WHERE room = $1", {room}).rows.at(0).at(0)) == 1;
                if (!stillWaiting) room.clear();
            }
            // A new room's name is not guessable, and not reused by a rider who comes back.
            if (room.empty()) room = "duel-" + std::to_string(now) + "-" + newSessionToken().substr(0, 12);
            // Creates the row for a new name; for a waiting room it finds the existing row, which
            // this transaction has already locked.
            ensureRoom(*connection, room);
            connection->run("INSERT INTO duel_seats (room, user_id, updated_at) VALUES ($1, $2, $3)", {room, userId, now});
        }
        DuelPairing pairing;
        pairing.room = room;
        // Sorting by user id gives both riders the same view: if 12 was waiting and 7 joins,
        // player1 is 7 and player2 is 12 for each of them. While the rider is alone they are
        // player1, and player2 stays 0.
        const auto seats = connection
                               ->run("SELECT s.user_id, a.name FROM duel_seats s JOIN accounts a ON a.id = s.user_id "
                                     "WHERE s.room = $1 ORDER BY s.user_id LIMIT 2",
                                     {room})
                               .rows;
        if (!seats.empty()) pairing.player1 = asInt(seats[0][0]), pairing.player1Name = asText(seats[0][1]);
        if (seats.size() > 1) pairing.player2 = asInt(seats[1][0]), pairing.player2Name = asText(seats[1][1]);
        return pairing;
    });
}

// Two separate lookups: the first finds the state through the rider's own seat, the second finds
// the other rider.
DuelView GameStore::duelView(std::int64_t userId, const std::string& room) {
    auto connection = pool_.acquire();
    DuelView view;
    const auto seated = connection
                            ->run("SELECT r.state FROM duel_seats s JOIN duel_rooms r ON r.room = s.room "
                                  "WHERE s.room = $1 AND s.user_id = $2",
                                  {room, userId})
                            .rows;
    // "gone" means that this rider has no seat, even if the room still exists for someone else.
    // The opponent may then still be filled in below, so the state has to be read first.
    view.state = seated.empty() ? "gone" : asText(seated[0][0]);
    const auto other = connection
                           ->run("SELECT s.user_id, a.name, s.stake FROM duel_seats s JOIN accounts a ON a.id = s.user_id "
                                 "WHERE s.room = $1 AND s.user_id <> $2 ORDER BY s.updated_at, s.user_id LIMIT 1",
                                 {room, userId})
                           .rows;
    if (!other.empty()) {
        view.opponent = asInt(other[0][0]);
        view.opponentName = asText(other[0][1]);
        view.opponentStake = asInt(other[0][2]);
    }
    return view;
}

}  // namespace server
