// argon2 in lent memory. See argon2_hash.h.
#include "server/argon2_hash.h"

#include <argon2.h>

#include <algorithm>

namespace server {

namespace {

// libargon2's allocation callbacks take no context, so the lent region travels in a
// thread-local for the length of one call on this thread.
thread_local std::span<std::uint8_t> t_lent;

int lendMemory(std::uint8_t** memory, std::size_t bytes) {
    if (bytes > t_lent.size()) return ARGON2_MEMORY_ALLOCATION_ERROR;
    *memory = t_lent.data();
    return ARGON2_OK;
}

// The library has wiped the region before it calls this; the slot keeps it.
void keepMemory(std::uint8_t*, std::size_t) {}

constexpr std::uint32_t kSyncPoints = 4;  // slices per pass: the rounding unit per lane
constexpr std::size_t kBlockBytes = 1024;

}  // namespace

std::size_t argon2MemoryBytes(const Argon2Cost& cost) {
    // As the library computes it: one 1 KiB block per KiB asked, at least two per slice and
    // lane, rounded down to whole slices across the lanes.
    const std::uint32_t unit = kSyncPoints * std::max<std::uint32_t>(cost.lanes, 1);
    const std::uint32_t blocks = std::max(cost.memoryKib, 2 * unit) / unit * unit;
    return std::size_t{blocks} * kBlockBytes;
}

bool argon2Hash(Argon2Variant variant, const Argon2Cost& cost, std::string_view password,
                std::span<const std::uint8_t> salt, std::span<std::uint8_t> out, std::span<std::uint8_t> memory) {
    argon2_context context{};
    context.out = out.data();
    context.outlen = static_cast<std::uint32_t>(out.size());
    // The library only reads the password and the salt (no clear-password flag is set).
    context.pwd = reinterpret_cast<std::uint8_t*>(const_cast<char*>(password.data()));
    context.pwdlen = static_cast<std::uint32_t>(password.size());
    context.salt = const_cast<std::uint8_t*>(salt.data());
    context.saltlen = static_cast<std::uint32_t>(salt.size());
    context.t_cost = cost.passes;
    context.m_cost = cost.memoryKib;
    context.lanes = cost.lanes;
    context.threads = 1;  // the slots are the parallelism: one hash, one thread
    context.version = ARGON2_VERSION_13;
    if (!memory.empty()) {
        context.allocate_cbk = lendMemory;
        context.free_cbk = keepMemory;
    }
    t_lent = memory;
    const int result = argon2_ctx(&context, variant == Argon2Variant::Id ? Argon2_id : Argon2_i);
    t_lent = {};
    return result == ARGON2_OK;
}

}  // namespace server
