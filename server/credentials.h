// Password hashes and session tokens.
//
// Passwords are hashed with argon2id (libsodium's crypto_pwhash_str, a random salt per hash).
// Session tokens are 32 random bytes shown to the client once, as hex; the database keeps
// only their BLAKE2b hash, so a copy of the database lets nobody act as a player.
#pragma once

#include <string>
#include <string_view>

namespace server {

enum class PasswordCost {
    Interactive,  // libsodium's interactive limits: the production setting
    Minimum,      // the smallest limits libsodium allows: for tests and load runs only
};

// Throws std::runtime_error when libsodium cannot start.
void initCredentials();

std::string hashPassword(std::string_view password, PasswordCost cost);
bool verifyPassword(std::string_view password, const std::string& storedHash);

std::string newSessionToken();
std::string tokenHash(std::string_view token);

}  // namespace server
