// The program binaries on disk. See program_cache.h.
#include "engine/render/program_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/private_files.h"

namespace engine {

namespace {

// The layout, in this machine's byte order (an entry never leaves the machine that made it):
// magic and version, binary format, sources' hash, driver length and text, binary length,
// binary check sum, binary.
constexpr char kMagic[8] = {'G', 'S', 'P', 'L', 'P', 'R', 'G', '1'};

// Writes into an entry sized beforehand (growing it piece by piece with vector::insert draws
// false out-of-bounds warnings from GCC 12 at -O3).
struct Writer {
    // Must already have its final size: bytes() copies without checking the room left.
    std::vector<std::uint8_t>& out;
    std::size_t at = 0;

    void bytes(const void* data, std::size_t count) {
        // An empty vector may hand over a null pointer, which memcpy must not get even for zero
        // bytes.
        if (count > 0) std::memcpy(out.data() + at, data, count);
        at += count;
    }
    template <typename T> void value(const T& written) { bytes(&written, sizeof written); }
};

// Reads forward through an entry; any read past the end leaves it failed.
struct Reader {
    const std::vector<std::uint8_t>& file;
    std::size_t at = 0;
    bool failed = false;

    const std::uint8_t* take(std::size_t count) {
        // `at` never passes the size, so the subtraction cannot wrap, while `at + count` could
        // overflow with a huge length from a damaged file.
        if (failed || file.size() - at < count) {
            failed = true;
            return nullptr;
        }
        const std::uint8_t* start = file.data() + at;
        at += count;
        return start;
    }
    // Copies byte by byte because a field may start at an unaligned offset, the driver text before
    // it having any length. A failed read gives zero, so several reads can share one later test of
    // `failed`.
    template <typename T> T get() {
        T value{};
        if (const std::uint8_t* bytes = take(sizeof value)) std::memcpy(&value, bytes, sizeof value);
        return value;
    }
};

std::string_view asText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// Passing one call's result as the next call's seed hashes the joined text, which is how the keys
// here are chained.
std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t hash = seed;
    for (const char c : bytes) {
        // Where char is signed, a byte of 0x80 or more would otherwise be sign-extended and flip
        // the upper bits of the hash as well.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// A zero byte is hashed between the stages; without it "ab" with "c" and "a" with "bc" would share
// a key. The explicit length of 1 matters, since a view built from the bare literal would be
// empty.
std::uint64_t programSourcesHash(std::string_view vertexSource, std::string_view fragmentSource) {
    // The same text split otherwise between the stages is another program.
    return hashBytes(fragmentSource, hashBytes(std::string_view("\0", 1), hashBytes(vertexSource)));
}

// The size sum, the order of writes and the reads in decodeProgramEntry must change together. The
// fixed fields take 40 bytes, so a driver text of 20 and a binary of 1000 make an entry of 1060.
std::vector<std::uint8_t> encodeProgramEntry(std::string_view driver, std::uint64_t sourceHash,
                                             const ProgramBinary& binary) {
    const auto driverLength = static_cast<std::uint32_t>(driver.size());
    const auto binaryLength = static_cast<std::uint64_t>(binary.bytes.size());
    const std::uint64_t checkSum = hashBytes(asText(binary.bytes));
    std::vector<std::uint8_t> out(sizeof kMagic + sizeof binary.format + sizeof sourceHash + sizeof driverLength +
                                  driver.size() + sizeof binaryLength + sizeof checkSum + binary.bytes.size());
    Writer writer{out};
    writer.bytes(kMagic, sizeof kMagic);
    writer.value(binary.format);
    writer.value(sourceHash);
    writer.value(driverLength);
    writer.bytes(driver.data(), driver.size());
    writer.value(binaryLength);
    writer.value(checkSum);
    writer.bytes(binary.bytes.data(), binary.bytes.size());
    return out;
}

std::optional<ProgramBinary> decodeProgramEntry(const std::vector<std::uint8_t>& file, std::string_view driver,
                                                std::uint64_t sourceHash) {
    Reader reader{file};
    const std::uint8_t* magic = reader.take(sizeof kMagic);
    if (magic == nullptr || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return std::nullopt;
    ProgramBinary binary;
    binary.format = reader.get<std::uint32_t>();
    if (reader.get<std::uint64_t>() != sourceHash) return std::nullopt;
    const auto driverLength = reader.get<std::uint32_t>();
    // The length comes from the file, but take() refuses one that runs past the end, so a damaged
    // value ends in a null pointer.
    const std::uint8_t* driverText = reader.take(driverLength);
    // The whole text is compared because the file name carries only a hash, which two drivers
    // could share.
    if (driverText == nullptr ||
        std::string_view(reinterpret_cast<const char*>(driverText), driverLength) != driver) {
        return std::nullopt;
    }
    const auto length = reader.get<std::uint64_t>();
    const auto checksum = reader.get<std::uint64_t>();
    // `failed` is tested first, as the values mean nothing after a failed read. The length must
    // match the rest exactly, so an entry with extra bytes is refused like one cut short.
    if (reader.failed || length != file.size() - reader.at) return std::nullopt;
    binary.bytes.assign(file.begin() + static_cast<std::ptrdiff_t>(reader.at), file.end());
    if (hashBytes(asText(binary.bytes)) != checksum || binary.bytes.empty()) return std::nullopt;
    return binary;
}

std::string defaultProgramCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative path is passed over and HOME is tried instead.
    if (cache != nullptr && cache[0] == '/') return (std::filesystem::path(cache) / "gaspol" / "programs").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return (std::filesystem::path(home) / ".cache" / "gaspol" / "programs").string();
    }
    return {};
}

ProgramCache::ProgramCache(std::string folder, std::string driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {
    // Stays 0 if the driver does not know the query, which leaves the cache off.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    enabled_ = !folder_.empty() && formats > 0;
}

std::string ProgramCache::entryPath(std::string_view vertexSource, std::string_view fragmentSource) const {
    char name[32];
    // Driver and sources both go into the name, so entries for different drivers sit side by side.
    // Sixteen hex digits, ".bin" and the final zero take 21 of the 32 characters.
    const std::uint64_t key = hashBytes(driver_, programSourcesHash(vertexSource, fragmentSource));
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return (std::filesystem::path(folder_) / name).string();
}

// Each failure gives 0 without a log line, since a missing entry is normal on a first run. A
// program returned belongs to the caller; the cache keeps no record of it.
GLuint ProgramCache::load(std::string_view vertexSource, std::string_view fragmentSource) const {
    if (!enabled_) return 0;
    std::ifstream in(entryPath(vertexSource, fragmentSource), std::ios::binary | std::ios::ate);
    if (!in) return 0;
    // The file was opened at its end, so tellg() gives its size, or -1 on failure, which becomes
    // 0. An empty buffer then fails the magic check in decodeProgramEntry.
    std::vector<std::uint8_t> file(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()))) return 0;
    const std::optional<ProgramBinary> binary =
        decodeProgramEntry(file, driver_, programSourcesHash(vertexSource, fragmentSource));
    if (!binary) return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        // A driver updated under the same version string, or a binary it no longer takes.
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void ProgramCache::store(std::string_view vertexSource, std::string_view fragmentSource, GLuint program) const {
    if (!enabled_) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // A length of 0 means the driver has no binary to give for this program.
    if (length <= 0) return;
    ProgramBinary binary;
    binary.bytes.resize(static_cast<std::size_t>(length));
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, binary.bytes.data());
    binary.format = format;
    const std::vector<std::uint8_t> file =
        encodeProgramEntry(driver_, programSourcesHash(vertexSource, fragmentSource), binary);

    if (const std::string failure = makePrivateFolders(folder_); !failure.empty()) {
        logWarning("program cache: cannot create ", folder_, ": ", failure);
        return;
    }
    const std::string path = entryPath(vertexSource, fragmentSource);
    // The process id keeps two runs storing the same entry out of each other's temporary file. It
    // lies beside the final path because a rename is a single step only within one file system.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    std::optional<std::string> warning;
    const int fd = openPrivateFile(temporary, O_WRONLY | O_TRUNC, warning);
    if (warning) logWarning("program cache: ", *warning);
    if (fd < 0) {
        logWarning("program cache: cannot write ", temporary, ": ", std::strerror(errno));
        return;
    }
    std::size_t written = 0;
    // write() may take fewer bytes than asked, so it is repeated from where it stopped. An error
    // or a zero ends the loop, and `written` falling short then marks the failure.
    while (written < file.size()) {
        const ssize_t wrote = ::write(fd, file.data() + written, file.size() - written);
        if (wrote <= 0) break;
        written += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
    std::error_code error;
    // Renaming replaces an older entry at once, so a reader opens either the old file or the new
    // one. A short file never gets this far and is removed below.
    if (written == file.size()) std::filesystem::rename(temporary, path, error);
    if (written != file.size() || error) {
        logWarning("program cache: cannot write ", path);
        std::filesystem::remove(temporary, error);
    }
}

}  // namespace engine
