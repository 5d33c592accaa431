// The offline profile: what sign-up without a server creates, and the record template that
// sign-up and title start build the current player from.
#pragma once

#include <string>
#include <string_view>

namespace game {

inline constexpr int kOfflineUserId = 1234567890;
inline constexpr int kOfflineStartingCoins = 1500;

// The template as JSON: the name is one space followed by `nickname`.
std::string offlineProfileTemplate(std::string_view nickname, int score);

// Writes the offline profile to the store and makes it the current record.
void offlineSignUp(std::string_view nickname);

// What title start does with a stored profile: rebuilds the current record from the offline
// template with the stored name and balance. False (and nothing changed) when the store
// holds no user id.
bool restoreStoredPlayer();

}  // namespace game
