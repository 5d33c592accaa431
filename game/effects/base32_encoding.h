// Base-32 text for bytes (RFC 4648: the alphabet A-Z and 2-7, "=" filling the last group of
// eight characters), for codes a player may read out or type.
//
// Refusals are exceptions, as std::invalid_argument: an empty input (named "input") and, when
// decoding, a character outside the alphabet ("Character is not a Base32 character.").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Base32Encoding {
public:
    // Decodes `input`; trailing "=" are dropped and lower-case letters read as upper-case.
    static std::vector<std::uint8_t> ToBytes(std::string_view input);
    // Encodes `input`, filled with "=" to a whole number of eight-character groups.
    static std::string ToString(const std::vector<std::uint8_t>& input);
};

}  // namespace game
