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
// template with the stored name and balance, and the owned items the store keeps. False (and
// nothing changed) when the store holds no user id.
bool restoreStoredPlayer();

// The template's owned items as JSON text: motor 0 only.
std::string offlineItemText();

// The owned items a title start gives the record: the stored "item" text when it is a readable
// item list (a JSON object), else the template's. Purchases and logins keep "item" current, so
// a motorcycle bought stays owned across restarts.
std::string storedItemText();

// Adds motorcycle `indexMotor` to the current record's owned list (once) and writes the list to
// the store's "item". Nothing without a current record.
void keepOwnedMotor(int indexMotor);

}  // namespace game
