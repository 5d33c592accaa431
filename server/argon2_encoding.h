// The standard text form of an argon2 password hash, as stored in `accounts.password_hash`:
//
//   $argon2id$v=19$m=19456,t=2,p=1$SALT$HASH
//
// (SALT and HASH in base64 without padding). It is the form libsodium and libargon2 both write
// and read, so hashes made by either verify with the other. A record carries everything needed
// to check a password against it: the variant, the cost and the salt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

enum class Argon2Variant { I, Id };

struct Argon2Cost {
    std::uint32_t memoryKib = 0;
    std::uint32_t passes = 0;
    std::uint32_t lanes = 1;

    bool operator==(const Argon2Cost&) const = default;
};

struct Argon2Record {
    Argon2Variant variant = Argon2Variant::Id;
    Argon2Cost cost;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
};

// Bounds on what a stored hash may ask for: outside them the record is unreadable, so an odd
// row can neither pass the memory bound nor make the server work for minutes.
inline constexpr std::uint32_t kArgon2MostMemoryKib = 4u << 20;  // 4 GiB
inline constexpr std::uint32_t kArgon2MostPasses = 64;
inline constexpr std::uint32_t kArgon2MostLanes = 16;
inline constexpr std::size_t kArgon2MostHashBytes = 64;

// Only version 19 (0x13), the one both libraries make; nullopt for anything else or any flaw.
std::optional<Argon2Record> parseArgon2Record(std::string_view text);
std::string formatArgon2Record(const Argon2Record& record);

}  // namespace server
