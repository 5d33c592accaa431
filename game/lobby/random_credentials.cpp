// See random_credentials.h.
#include "game/lobby/random_credentials.h"

#include <random>
#include <string_view>

namespace game {

std::string GenerateRandomAlphaNumericStr(int desiredLength) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device secure;  // the OS generator on the platforms we build for
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string text;
    while (static_cast<int>(text.size()) < desiredLength) text += kAlphabet[pick(secure)];
    return text;
}

std::string generatedEmail() { return GenerateRandomAlphaNumericStr(8) + kGeneratedEmailDomain; }

}  // namespace game
