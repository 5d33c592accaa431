// Linked GL programs kept on disk between runs (GL_ARB_get_program_binary), so a start
// loads the binary the driver made last time instead of compiling and linking again.
//
// An entry holds one program's binary for one driver (its vendor, renderer and version
// strings) and one pair of sources (their hash); the file is named after both. Anything that
// does not match (another driver, other sources, a file cut short or damaged, a binary the
// driver refuses) loads nothing, and the caller compiles as if there were no cache, then
// stores the new binary over the old. Files are owner-only (engine/core/private_files), in
// the user's cache folder, and written whole (a temporary file renamed), so two runs at once
// never read half an entry. Driver-side caches are separate: Mesa keeps its own and offers no
// binary format when it is switched off, which turns this cache off too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

namespace engine {

struct ProgramBinary {
    std::uint32_t format = 0;  // the driver's GLenum for it
    std::vector<std::uint8_t> bytes;
};

// 64-bit FNV-1a: the sources' key and the entries' check sum (not a defence against anyone,
// only against a damaged file).
std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed = 14695981039346656037ull);

// The key of a program's two sources (the stage boundary counts).
std::uint64_t programSourcesHash(std::string_view vertexSource, std::string_view fragmentSource);

// An entry's file contents, and back: nothing when the bytes are not a whole, undamaged entry
// of this format version for this driver and these sources.
std::vector<std::uint8_t> encodeProgramEntry(std::string_view driver, std::uint64_t sourceHash,
                                             const ProgramBinary& binary);
std::optional<ProgramBinary> decodeProgramEntry(const std::vector<std::uint8_t>& file, std::string_view driver,
                                                std::uint64_t sourceHash);

// $XDG_CACHE_HOME/gaspol/programs (an absolute XDG_CACHE_HOME), else ~/.cache/gaspol/programs;
// empty (no cache) without either.
std::string defaultProgramCacheFolder();

class ProgramCache {
public:
    // Needs the GL context current. Off when `folder` is empty or the driver has no binary
    // format; off, load() gives 0 and store() does nothing.
    ProgramCache(std::string folder, std::string driver);

    bool enabled() const { return enabled_; }
    // A linked program made from the stored binary of these sources, or 0.
    GLuint load(std::string_view vertexSource, std::string_view fragmentSource) const;
    // Keeps the binary of `program`, linked from these sources with
    // GL_PROGRAM_BINARY_RETRIEVABLE_HINT set. A failure to write is logged, nothing more.
    void store(std::string_view vertexSource, std::string_view fragmentSource, GLuint program) const;
    std::string entryPath(std::string_view vertexSource, std::string_view fragmentSource) const;

private:
    std::string folder_;
    std::string driver_;
    bool enabled_ = false;
};

}  // namespace engine
