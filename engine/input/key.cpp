// Key names for logs and automation scripts.
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// Translates between Key values and their names through one table indexed by the enum's numeric
// value. The entries must therefore stay in the order of the Key enum: a key inserted in one place
// but not the other shifts the names after it.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative char values, which bytes of
        // non-ASCII text can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view keyName(Key key) {
    const int index = static_cast<int>(key);
    // Key::Count and values outside the enum give "?" instead of indexing past the table.
    return index >= 0 && index < kKeyCount ? kNames[static_cast<std::size_t>(index)] : "?";
}

std::optional<Key> keyFromName(std::string_view name) {
    for (int index = 0; index < kKeyCount; ++index) {
        if (sameIgnoringCase(kNames[static_cast<std::size_t>(index)], name)) return static_cast<Key>(index);
    }
    // Common aliases.
    if (sameIgnoringCase(name, "Enter")) return Key::Return;
    if (sameIgnoringCase(name, "Esc")) return Key::Escape;
    // Plain "Shift" means the left key; the right one needs its full name.
    if (sameIgnoringCase(name, "Shift")) return Key::LeftShift;
    return std::nullopt;
}

}  // namespace engine
