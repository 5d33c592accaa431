// The owned-items list of a player record and the rental operations on the profile store.
//
// JSON form: {"motor": [...], "boreup": [...], "modif": [...]}. Only `motor` is consulted;
// `boreup` and `modif` are carried. Read leniently: a missing list, or one of the wrong type,
// is empty, and list members of the wrong type are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ItemList {
public:
    std::vector<int> motor;
    std::vector<int> boreup;
    std::vector<std::string> modif;

    // Empty or unreadable text gives an empty list.
    static ItemList fromJson(std::string_view text);
    std::string toJson() const;

    // Is `indexMotor` the rented motorcycle? (profile key "sewa")
    bool diSewa(int indexMotor) const;
    // Motor 0 is always owned; otherwise the `motor` list decides.
    bool isMotorOwned(int indexMotor) const;
    // Uses one race of the active rental; false when there is none. When no race is left the
    // rental ends: "sewa" and "sewa_remain" go and the player rides motor 0 again.
    bool UseSewa();
};

}  // namespace game
