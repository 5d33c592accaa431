// The base-32 codec. See base32_encoding.h.
#include "game/effects/base32_encoding.h"

#include <stdexcept>

namespace game {

namespace {

// Converts between bytes and Base32 text, five bits to a character. Both directions shift input
// into a small bit buffer from the right and take finished groups off its top, masking away what
// was used so that only undelivered bits remain. The alphabet's order is the encoder's lookup
// table and must agree with the ranges in valueOf, which does the reverse for the decoder.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '2' && c <= '7') return c - '2' + 26;
    throw std::invalid_argument("Character is not a Base32 character.");
}

}  // namespace

std::vector<std::uint8_t> Base32Encoding::ToBytes(std::string_view input) {
    if (input.empty()) throw std::invalid_argument("input");
    while (!input.empty() && input.back() == '=') input.remove_suffix(1);
    // Only whole bytes count: the two characters of MY carry 10 bits, so byteCount is 1 and the 2
    // spare bits are dropped.
    const std::size_t byteCount = input.size() * 5 / 8;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(byteCount);
    unsigned bits = 0;  // the undecoded bits, most significant first
    int bitCount = 0;
    for (char c : input) {
        bits = (bits << 5) | static_cast<unsigned>(valueOf(c));
        bitCount += 5;
        if (bitCount >= 8) {
            bitCount -= 8;
            if (bytes.size() < byteCount) bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
            bits &= (1u << bitCount) - 1u;
        }
    }
    return bytes;
}

std::string Base32Encoding::ToString(const std::vector<std::uint8_t>& input) {
    if (input.empty()) throw std::invalid_argument("input");
    std::string text;
    text.reserve((input.size() + 4) / 5 * 8);
    unsigned bits = 0;
    int bitCount = 0;
    for (std::uint8_t byte : input) {
        bits = (bits << 8) | byte;
        bitCount += 8;
        while (bitCount >= 5) {
            bitCount -= 5;
            text.push_back(kAlphabet[(bits >> bitCount) & 31u]);
        }
        bits &= (1u << bitCount) - 1u;
    }
    // Leftover bits are filled with zeros on the right: byte 0x66 gives M, leaves 110, and 11000
    // is 24, which is Y.
    if (bitCount > 0) text.push_back(kAlphabet[(bits << (5 - bitCount)) & 31u]);
    while (text.size() % 8 != 0) text.push_back('=');
    return text;
}

}  // namespace game
