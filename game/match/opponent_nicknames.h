// The fixed list of opponent nicknames the start banner draws from.
#pragma once

#include <array>
#include <string_view>

namespace game {

inline constexpr std::size_t kOpponentNicknameCount = 116;
const std::array<std::string_view, kOpponentNicknameCount>& opponentNicknames();

}  // namespace game
