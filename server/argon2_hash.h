// One argon2 hash computed in memory the caller owns.
//
// libsodium maps fresh memory for every hash and unmaps it after; each map and unmap takes the
// process's address-space lock, so many hashes at once queue there instead of running. Here
// the caller lends its own region (a hash slot's, touched once and kept), and libargon2 works
// in it. libargon2 wipes the region when the hash is done, so nothing of one password's state
// is left for the next hash or for anyone reading the memory later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "server/argon2_encoding.h"

namespace server {

// The memory one hash of this cost works in (libargon2 rounds the cost to whole blocks).
std::size_t argon2MemoryBytes(const Argon2Cost& cost);

// Fills `out` with the hash of `password`. `memory` must hold argon2MemoryBytes(cost) bytes;
// an empty span lets the library take memory of its own (for a hash larger than every slot).
// False when the inputs are refused (a cost out of the library's range).
bool argon2Hash(Argon2Variant variant, const Argon2Cost& cost, std::string_view password,
                std::span<const std::uint8_t> salt, std::span<std::uint8_t> out, std::span<std::uint8_t> memory);

}  // namespace server
