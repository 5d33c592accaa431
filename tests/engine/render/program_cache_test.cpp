// The program cache's entries without a GL context: what makes an entry load, and every way
// one must not (damaged, cut short, another format version, another driver, other sources),
// which is what sends the renderer back to compiling. The GL half (the driver taking or
// refusing a binary) is in window_pixels_test.cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/program_cache.h"

namespace {

// Checks the cache entry codec on byte vectors in memory, then the choice of cache folder. An
// entry is encoded with a driver text and a source hash, and decoding gets the same pair to
// compare against, so these two constants stand for the running driver and the current shaders.
// The refusal table starts from one good entry and changes either its bytes or the expected pair.
// The folder test changes environment variables of the whole process and puts them back at its
// end.
constexpr const char* kDriver = "Mesa\nllvmpipe (LLVM 15.0.6, 256 bits)\n4.5 (Core Profile) Mesa 22.3.6";
constexpr std::uint64_t kSources = 0x1234abcd5678ef90ull;

engine::ProgramBinary sample() {
    engine::ProgramBinary binary;
    binary.format = 0x8741;
    // The cast wraps modulo 256: i = 37 gives 259, stored as 3. As 7 is odd, the first 256 steps
    // produce every byte value once, zero included, so a codec that stopped at a zero byte would
    // fail the round trip.
    for (int i = 0; i < 300; ++i) binary.bytes.push_back(static_cast<std::uint8_t>(i * 7));
    return binary;
}

TEST(ProgramCacheEntry, RoundTripsTheBinaryAndItsFormat) {
    const engine::ProgramBinary binary = sample();
    const std::optional<engine::ProgramBinary> back =
        engine::decodeProgramEntry(engine::encodeProgramEntry(kDriver, kSources, binary), kDriver, kSources);
    // Stops the test here when nothing was decoded, because the lines below dereference the
    // optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->format, binary.format);
    EXPECT_EQ(back->bytes, binary.bytes);
}

TEST(ProgramCacheEntry, AnythingButAWholeMatchingEntryLoadsNothing) {
    const std::vector<std::uint8_t> good = engine::encodeProgramEntry(kDriver, kSources, sample());
    using Edit = std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)>;
    const struct {
        const char* what;
        Edit edit;
        // Rows that leave out the driver and sources get the matching pair, so their edit alone
        // must cause the refusal. The stale rows do the reverse: bytes untouched, one expectation
        // changed.
        std::string driver = kDriver;
        std::uint64_t sources = kSources;
    } cases[] = {
        {"an empty file (a write cut off at once)", [](auto) { return std::vector<std::uint8_t>{}; }},
        {"cut short inside the binary", [](auto f) { f.resize(f.size() - 1); return f; }},
        {"cut short inside the header", [](auto f) { f.resize(20); return f; }},
        {"a byte of the binary damaged", [](auto f) { f[f.size() - 10] ^= 0x40; return f; }},
        {"bytes after the binary", [](auto f) { f.push_back(0); return f; }},
        {"another format version", [](auto f) { f[7] = '2'; return f; }},
        {"not an entry at all", [](auto f) { f[0] = 'X'; return f; }},
        {"stale: the driver was updated", [](auto f) { return f; }, "Mesa\nllvmpipe (LLVM 16.0.0, 256 bits)\n4.5"},
        {"stale: the shaders changed", [](auto f) { return f; }, kDriver, kSources + 1},
        {"the driver text a prefix of the stored one", [](auto f) { return f; }, "Mesa"},
    };
    for (const auto& c : cases) {
        // The edit takes its vector by value, so each row damages a fresh copy and the good entry
        // stays whole for the next one.
        EXPECT_FALSE(engine::decodeProgramEntry(c.edit(good), c.driver, c.sources).has_value()) << c.what;
    }
}

TEST(ProgramCacheEntry, AnEmptyBinaryIsNotStored) {
    // A driver that hands back no bytes: loading them would only fail in glProgramBinary.
    engine::ProgramBinary empty;
    empty.format = 1;
    EXPECT_FALSE(engine::decodeProgramEntry(engine::encodeProgramEntry(kDriver, kSources, empty), kDriver, kSources));
}

TEST(ProgramCacheFolder, FollowsTheBaseDirectoryConvention) {
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied because setenv and unsetenv may invalidate what getenv returned. After
    // the loop the raw pointers are only tested for null, never read through.
    const std::string keptCache = savedCache ? savedCache : "", keptHome = savedHome ? savedHome : "";
    const struct {
        const char* cache;  // nullptr: unset
        const char* home;
        const char* folder;
        const char* why;
    } cases[] = {
        {"/var/cache/budi", "/home/budi", "/var/cache/budi/gaspol/programs", "XDG_CACHE_HOME first"},
        {"relative/cache", "/home/budi", "/home/budi/.cache/gaspol/programs", "a relative XDG_CACHE_HOME is ignored"},
        {nullptr, "/home/budi", "/home/budi/.cache/gaspol/programs", "else under HOME"},
        {nullptr, nullptr, "", "neither: no cache"},
    };
    for (const auto& c : cases) {
        c.cache ? ::setenv("XDG_CACHE_HOME", c.cache, 1) : ::unsetenv("XDG_CACHE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        // A mismatch must not leave the test early, or the variables would stay changed for later
        // tests; EXPECT carries on to the restore.
        EXPECT_EQ(engine::defaultProgramCacheFolder(), c.folder) << c.why;
    }
    // The pointer test keeps a variable that was unset apart from one set to an empty text, which
    // the copied string alone can't tell.
    savedCache ? ::setenv("XDG_CACHE_HOME", keptCache.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    savedHome ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
