// Sessions found lately. See session_memory.h.
#include "server/session_memory.h"

#include <iterator>

namespace server {

// Spreads the remembered sessions over sixteen separately locked maps, so requests with tokens in
// different shards do not wait for each other. Lookup and insertion pick the shard by the same
// hash and measure age by the caller's `now`.
SessionMemory::Shard& SessionMemory::shardOf(std::string_view tokenHash) {
    return shards_[Hash{}(tokenHash) % kShards];
}

bool SessionMemory::knows(std::string_view tokenHash, std::int64_t userId, std::int64_t validAfter,
                          std::int64_t now) {
    Shard& shard = shardOf(tokenHash);
    std::lock_guard lock(shard.mutex);
    const auto found = shard.sessions.find(tokenHash);
    if (found == shard.sessions.end()) return false;
    const Session& session = found->second;
    // An entry remembered at 100 still counts at 159 and no longer at 160, the same bound the
    // sweep in `remember` uses.
    return session.userId == userId && session.createdAt > validAfter && now - session.rememberedAt < kRememberSeconds;
}

void SessionMemory::remember(const std::string& tokenHash, std::int64_t userId, std::int64_t createdAt,
                             std::int64_t now) {
    Shard& shard = shardOf(tokenHash);
    std::lock_guard lock(shard.mutex);
    // A shard is full at 65536 / 16 = 4096 entries; only then is the whole map scanned.
    if (shard.sessions.size() >= kMaxSessions / kShards) {
        std::erase_if(shard.sessions, [&](const auto& entry) { return now - entry.second.rememberedAt >= kRememberSeconds; });
        // All of them fresh: forgetting them costs each one database read.
        if (shard.sessions.size() >= kMaxSessions / kShards) shard.sessions.clear();
    }
    shard.sessions.insert_or_assign(tokenHash, Session{userId, createdAt, now});
}

}  // namespace server
