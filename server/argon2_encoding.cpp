// The text form of argon2 hashes. See argon2_encoding.h.
#include "server/argon2_encoding.h"

#include <sodium.h>

#include <charconv>

namespace server {

namespace {

// 19 in decimal, which is how it appears in the text: "v=19".
constexpr std::uint32_t kVersion = 0x13;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
constexpr std::size_t kLeastSalt = 8, kMostSalt = 64;
constexpr std::size_t kLeastHash = 16;

// Reads the text front to back; every step fails for good once one has failed.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    bool literal(std::string_view expected) {
        // A mismatch consumes nothing, so the caller can try another literal at the same place.
        if (!rest_.starts_with(expected)) return false;
        rest_.remove_prefix(expected.size());
        return true;
    }

    bool number(std::uint32_t& value) {
        // from_chars takes no leading space or sign for an unsigned value and reports overflow, so
        // "m=4294967296" fails instead of wrapping to 0. Leading zeros are accepted: "t=02" reads
        // as 2.
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        if (error != std::errc() || end == rest_.data()) return false;
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
        return true;
    }

    // Base64 up to the next '$' (or the end), decoded into `bytes`.
    bool base64(std::vector<std::uint8_t>& bytes, std::size_t least, std::size_t most) {
        // Without a further '$', find gives npos and substr takes all that is left, which is how
        // the last field is read.
        const std::string_view field = rest_.substr(0, rest_.find('$'));
        // Sized to the maximum first, so the decoder has a hard limit and fails on a longer field;
        // the vector is trimmed to the decoded length afterwards.
        bytes.resize(most);
        std::size_t length = 0;
        const char* end = nullptr;
        // Given an end pointer, the decoder stops at the first character that is not base64 and
        // can still return success. Comparing `end` with the field's end is what refuses stray
        // characters or padding.
        if (sodium_base642bin(bytes.data(), bytes.size(), field.data(), field.size(), nullptr, &length, &end, kBase64) != 0 ||
            end != field.data() + field.size() || length < least) {
            return false;
        }
        bytes.resize(length);
        rest_.remove_prefix(field.size());
        return true;
    }

    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

void appendBase64(std::string& text, const std::vector<std::uint8_t>& bytes) {
    // The encoded length includes the terminator: 16 bytes need 22 characters plus one, so 23 are
    // reserved and 22 remain after pop_back.
    std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), kBase64), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), bytes.data(), bytes.size(), kBase64);
    encoded.pop_back();  // the terminating zero
    text += encoded;
}

bool withinBounds(const Argon2Cost& cost) {
    // The lane limit is tested before the product, so 8 * lanes is at most 128 and cannot
    // overflow. Four lanes need at least 32 KiB.
    return cost.lanes >= 1 && cost.lanes <= kArgon2MostLanes && cost.passes >= 1 && cost.passes <= kArgon2MostPasses &&
           cost.memoryKib >= 8 * cost.lanes && cost.memoryKib <= kArgon2MostMemoryKib;
}

}  // namespace

std::optional<Argon2Record> parseArgon2Record(std::string_view text) {
    Argon2Record record;
    Reader reader(text);
    if (reader.literal("$argon2id$")) {
        record.variant = Argon2Variant::Id;
    } else if (reader.literal("$argon2i$")) {
        record.variant = Argon2Variant::I;
    } else {
        return std::nullopt;
    }
    std::uint32_t version = 0;
    Argon2Cost& cost = record.cost;
    // The chain stops at the first failed step. The order m, t, p is fixed, and atEnd() refuses
    // anything after the hash.
    const bool read = reader.literal("v=") && reader.number(version) && reader.literal("$m=") &&
                      reader.number(cost.memoryKib) && reader.literal(",t=") && reader.number(cost.passes) &&
                      reader.literal(",p=") && reader.number(cost.lanes) && reader.literal("$") &&
                      reader.base64(record.salt, kLeastSalt, kMostSalt) && reader.literal("$") &&
                      reader.base64(record.hash, kLeastHash, kArgon2MostHashBytes) && reader.atEnd();
    if (!read || version != kVersion || !withinBounds(cost)) return std::nullopt;
    return record;
}

// Writes the record as given, without checking bounds; one outside the limits of parseArgon2Record
// would not read back.
std::string formatArgon2Record(const Argon2Record& record) {
    std::string text = record.variant == Argon2Variant::Id ? "$argon2id$" : "$argon2i$";
    text += "v=" + std::to_string(kVersion) + "$m=" + std::to_string(record.cost.memoryKib) +
            ",t=" + std::to_string(record.cost.passes) + ",p=" + std::to_string(record.cost.lanes) + "$";
    appendBase64(text, record.salt);
    text += '$';
    appendBase64(text, record.hash);
    return text;
}

}  // namespace server
