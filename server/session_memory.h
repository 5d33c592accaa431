// The sessions this instance has lately found in the database, so the writes a player sends
// race after race do not each read the sessions table.
//
// On SQLite such a read is dear while history rows are being committed: every commit by
// another connection makes the reading connection drop its page cache and take a read mark
// in the shared log index anew, which cost a history post a fifth of its time. A session row
// is only ever inserted (a login adds one, nothing changes or deletes one), so a session once
// found stays valid until it expires; what is remembered is the database's own answer: the
// token's hash (never the token), its account and its creation time, and the same expiry is
// applied to it. A session is remembered for at most `kRememberSeconds`, so a session row
// removed by hand stops working on a running instance within that time. Only found sessions
// are remembered: an unknown token always asks the database. Thread-safe; the memory is
// bounded (`kMaxSessions`).
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class SessionMemory {
public:
    // True when the session with this token hash was found for `userId`, created after
    // `validAfter`, and remembered no longer than kRememberSeconds before `now`.
    bool knows(std::string_view tokenHash, std::int64_t userId, std::int64_t validAfter, std::int64_t now);
    void remember(const std::string& tokenHash, std::int64_t userId, std::int64_t createdAt, std::int64_t now);

    static constexpr std::int64_t kRememberSeconds = 60;
    static constexpr std::size_t kMaxSessions = 64 * 1024;

private:
    struct Session {
        std::int64_t userId;
        std::int64_t createdAt;
        std::int64_t rememberedAt;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Session, Hash, std::equal_to<>> sessions;
    };
    static constexpr std::size_t kShards = 16;
    Shard& shardOf(std::string_view tokenHash);

    std::array<Shard, kShards> shards_;
};

}  // namespace server
