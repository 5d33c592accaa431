// Password hashes and session tokens. See credentials.h.
#include "server/credentials.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <stdexcept>

#include "server/hash_slots.h"

namespace server {

namespace {
std::string toHex(const unsigned char* bytes, std::size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}
}  // namespace

void initCredentials() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

namespace {

struct Limits {
    unsigned long long ops;
    std::size_t memory;
};

Limits limitsOf(PasswordCost cost) {
    switch (cost) {
        case PasswordCost::Standard: return {2, 19u * 1024 * 1024};
        case PasswordCost::Interactive: return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
        case PasswordCost::Minimum: return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    }
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

// The memory a stored hash asks for ("$argon2id$v=19$m=KIB,t=..."); unreadable: the largest
// cost this server makes, so an odd hash cannot slip past the memory bound.
std::size_t storedMemoryBytes(const std::string& storedHash) {
    const auto at = storedHash.find("$m=");
    if (at == std::string::npos) return limitsOf(PasswordCost::Interactive).memory;
    std::size_t kib = 0;
    const char* first = storedHash.data() + at + 3;
    const auto [end, error] = std::from_chars(first, storedHash.data() + storedHash.size(), kib);
    if (error != std::errc() || end == first || kib > (std::size_t{4} << 20)) {
        return limitsOf(PasswordCost::Interactive).memory;
    }
    return kib * 1024;
}

}  // namespace

std::size_t passwordMemoryBytes(PasswordCost cost) { return limitsOf(cost).memory; }

std::string hashPassword(std::string_view password, PasswordCost cost) {
    const Limits limits = limitsOf(cost);
    std::array<char, crypto_pwhash_STRBYTES> out{};
    const HashSlots::Held held(HashSlots::shared(), limits.memory);
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), limits.ops, limits.memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return std::string(out.data());
}

bool verifyPassword(std::string_view password, const std::string& storedHash) {
    const HashSlots::Held held(HashSlots::shared(), storedMemoryBytes(storedHash));
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

bool needsRehash(const std::string& storedHash, PasswordCost cost) {
    const Limits limits = limitsOf(cost);
    return crypto_pwhash_str_needs_rehash(storedHash.c_str(), limits.ops, limits.memory) != 0;
}

std::string newSessionToken() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return toHex(bytes.data(), bytes.size());
}

std::string tokenHash(std::string_view token) {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return toHex(digest.data(), digest.size());
}

}  // namespace server
