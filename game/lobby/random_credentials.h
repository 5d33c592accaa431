// Random account credentials for the registration with generated e-mail and password.
//
// Drawn from the operating system's secure generator, not the game's seeded one: with a
// seed every fresh install would register the same, guessable account.
#pragma once

#include <string>

namespace game {

// `desiredLength` characters of A-Z, a-z, 0-9, each uniform; empty for a length ≤ 0.
std::string GenerateRandomAlphaNumericStr(int desiredLength);

// The generated e-mail: 8 random characters at a reserved domain, so the game server
// accepts it as an address and it can never reach a real mailbox.
std::string generatedEmail();
inline constexpr const char* kGeneratedEmailDomain = "@guest.gaspol.invalid";

}  // namespace game
