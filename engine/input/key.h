// The keys the engine knows, independent of any window library, and their script names.
//
// The SDL adapter maps SDL keycodes onto these; automation scripts name them ("A", "Space",
// "LeftShift", "Return"). Names are matched without regard to case.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Key : int {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Backspace, Tab, Delete,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
