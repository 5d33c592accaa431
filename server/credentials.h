// Password hashes and session tokens.
//
// Passwords are hashed with argon2id (libargon2, a random salt from libsodium's generator per
// hash) and stored in the standard text form (argon2_encoding.h), which libsodium reads and
// writes too. Every hash and check runs in a slot of `HashSlots` (hash_slots.h): in memory kept
// from one hash to the next, and bounded however many logins arrive at once. A stored hash
// carries its own cost, so hashes made under another cost still verify; `needsRehash` says when
// one should be made again under the current cost.
// Session tokens are 32 random bytes shown to the client once, as hex; the database keeps
// only their BLAKE2b hash, so a copy of the database lets nobody act as a player.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

enum class PasswordCost {
    Standard,     // 19 MiB and 2 passes: the production setting, fast enough for many logins a second
    Interactive,  // libsodium's interactive limits (64 MiB, 2 passes): the earlier default
    Minimum,      // the smallest limits libsodium allows: for tests and load runs only
};

// The memory one hash of this cost takes.
std::size_t passwordMemoryBytes(PasswordCost cost);

// Throws std::runtime_error when libsodium cannot start.
void initCredentials();

std::string hashPassword(std::string_view password, PasswordCost cost);
// False for a wrong password and for a stored hash that cannot be read.
bool verifyPassword(std::string_view password, const std::string& storedHash);
// True when the stored hash was made under another cost than `cost` (or cannot be read).
bool needsRehash(const std::string& storedHash, PasswordCost cost);

std::string newSessionToken();
std::string tokenHash(std::string_view token);

}  // namespace server
