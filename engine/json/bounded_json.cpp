// Bounded JSON reading. See bounded_json.h.
#include "engine/json/bounded_json.h"

#include <fstream>

namespace engine {

// Reads JSON under a size and a nesting limit, returning either a value or the reason for refusal.
// A file is first loaded into memory up to about the size limit, then takes the same path as text:
// size check, a bracket-counting scan, and only then the parser.
int jsonNestingDepth(std::string_view text, int stopAbove) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // An escaped character cannot end the string, so in "a\"[" the bracket is still text
            // and adds no depth.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > stopAbove) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets do not push the depth below 0, so they cannot hide later
            // nesting: "]][" still counts as 1.
            --depth;
        }
    }
    return deepest;
}

BoundedJson readBoundedJson(std::string_view text, JsonLimits limits) {
    if (text.size() > limits.maxBytes) return {std::nullopt, "larger than " + std::to_string(limits.maxBytes) + " bytes"};
    if (jsonNestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        return {std::nullopt, "nested deeper than " + std::to_string(limits.maxDepth) + " levels"};
    }
    // With exceptions off, a syntax error yields a discarded value, tested next.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return {std::nullopt, "not JSON"};
    return {std::move(value), {}};
}

BoundedJson readBoundedJsonFile(const std::string& path, JsonLimits limits) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {std::nullopt, "cannot be read"};
    // Never more than the limit plus one byte is read, whatever the file claims to be.
    std::string text;
    char buffer[4096];
    // The loop continues at exactly the limit, so one more chunk shows whether the file is larger.
    // gcount is tested because the last, short read sets the fail state yet still delivers bytes.
    while (text.size() <= limits.maxBytes && file.read(buffer, sizeof buffer).gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) return {std::nullopt, "cannot be read"};
    return readBoundedJson(text, limits);
}

}  // namespace engine
