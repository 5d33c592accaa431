// Reading JSON that comes from outside the process (server answers, files on disk) within
// fixed bounds: every such text goes through readBoundedJson or readBoundedJsonFile.
//
// The parser keeps its own stack, but copying, comparing and writing a value back out (dump)
// recurse once per level of nesting, so a deeply nested answer would exhaust the stack later,
// far from where it came in (when the record is stored or logged). Text longer than the size
// limit or nested deeper than the depth limit is therefore refused before it is parsed, and
// every value the game holds is shallow enough for any of those operations.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The web client's answer cap: no record the game reads or writes comes near it.
inline constexpr std::size_t kMaxJsonBytes = 1024 * 1024;
// The deepest record the game reads (the player record holding its item lists) is 3 levels;
// 32 leaves room for growth and keeps every recursive walk over a value a few KB of stack.
inline constexpr int kMaxJsonDepth = 32;

struct JsonLimits {
    std::size_t maxBytes = kMaxJsonBytes;
    int maxDepth = kMaxJsonDepth;
};

// The outcome of a bounded read: the value, or why there is none (for the log).
struct BoundedJson {
    std::optional<nlohmann::json> value;
    std::string refusal;  // "larger than N bytes", "nested deeper than N levels", "not JSON", ...
    bool ok() const { return value.has_value(); }
    bool isObject() const { return value && value->is_object(); }
};

// The deepest nesting of arrays and objects in `text` (0 for a scalar), counted without
// parsing and stopping once `stopAbove` is passed, so it costs one pass and no stack.
int jsonNestingDepth(std::string_view text, int stopAbove);

BoundedJson readBoundedJson(std::string_view text, JsonLimits limits = {});
// Reads no more than the size limit and a little over it (to tell a larger file); a missing file is
// refused as "cannot be read".
BoundedJson readBoundedJsonFile(const std::string& path, JsonLimits limits = {});

}  // namespace engine
