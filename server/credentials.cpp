// Password hashes and session tokens. See credentials.h.
#include "server/credentials.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "server/argon2_encoding.h"
#include "server/argon2_hash.h"
#include "server/hash_slots.h"

namespace server {

namespace {

// The lengths libsodium's crypto_pwhash_str writes, so both make hashes alike.
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kHashBytes = 32;

std::string toHex(const unsigned char* bytes, std::size_t size) {
    // Two digits per byte plus the terminator sodium_bin2hex writes: 32 bytes need 65 characters,
    // and 64 remain once it is dropped.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

Argon2Cost costOf(PasswordCost cost) {
    switch (cost) {
        case PasswordCost::Standard: return {19u * 1024, 2, 1};
        case PasswordCost::Interactive:
            // libsodium states its memory limits in bytes while Argon2Cost counts KiB, hence the
            // division by 1024.
            return {crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024, crypto_pwhash_OPSLIMIT_INTERACTIVE, 1};
        case PasswordCost::Minimum: return {crypto_pwhash_MEMLIMIT_MIN / 1024, crypto_pwhash_OPSLIMIT_MIN, 1};
    }
    // Reached only by a value outside the enumerators, which then gets the interactive cost.
    return {crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024, crypto_pwhash_OPSLIMIT_INTERACTIVE, 1};
}

}  // namespace

void initCredentials() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and repeated calls are harmless.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

std::size_t passwordMemoryBytes(PasswordCost cost) { return argon2MemoryBytes(costOf(cost)); }

std::string hashPassword(std::string_view password, PasswordCost cost) {
    Argon2Record record;
    record.cost = costOf(cost);
    record.salt.resize(kSaltBytes);
    // A fresh salt for every call, so hashing the same password twice gives different texts.
    // Checking therefore has to recompute with the stored salt rather than compare two results of
    // hashPassword.
    randombytes_buf(record.salt.data(), record.salt.size());
    record.hash.resize(kHashBytes);
    {
        // The inner block limits how long the slot is held: just for the hash itself, not for
        // formatting the text.
        const HashSlots::Held slot(HashSlots::shared(), argon2MemoryBytes(record.cost));
        if (!argon2Hash(record.variant, record.cost, password, record.salt, record.hash, slot.memory())) {
            throw std::runtime_error("password hashing failed");
        }
    }
    return formatArgon2Record(record);
}

bool verifyPassword(std::string_view password, const std::string& storedHash) {
    const auto record = parseArgon2Record(storedHash);
    // An unreadable stored hash gives the same answer as a wrong password, without taking a slot.
    if (!record) return false;
    std::array<std::uint8_t, kArgon2MostHashBytes> computed{};
    // Argon2 mixes the output length into its result, so the candidate must be as long as the
    // stored hash. The parser admits 16 to 64 bytes, which fits the array.
    const std::span<std::uint8_t> candidate(computed.data(), record->hash.size());
    bool same = false;
    {
        const HashSlots::Held slot(HashSlots::shared(), argon2MemoryBytes(record->cost));
        // A failed computation short-circuits to false and is never compared. sodium_memcmp takes
        // the same time wherever the bytes differ.
        same = argon2Hash(record->variant, record->cost, password, record->salt, candidate, slot.memory()) &&
               sodium_memcmp(candidate.data(), record->hash.data(), candidate.size()) == 0;
    }
    // The computed hash is password state: gone before this stack is reused.
    sodium_memzero(computed.data(), computed.size());
    return same;
}

bool needsRehash(const std::string& storedHash, PasswordCost cost) {
    const auto record = parseArgon2Record(storedHash);
    // Any difference in cost counts, so a stored hash that is stronger than `cost` is also
    // reported, as is one that cannot be parsed.
    return !record || record->variant != Argon2Variant::Id || record->cost != costOf(cost);
}

std::string newSessionToken() {
    std::array<unsigned char, 32> bytes{};
    // 32 random bytes become a token of 64 hex digits.
    randombytes_buf(bytes.data(), bytes.size());
    return toHex(bytes.data(), bytes.size());
}

std::string tokenHash(std::string_view token) {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    // No key and no salt, so a token always gives the same digest and can be matched by equality.
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return toHex(digest.data(), digest.size());
}

}  // namespace server
