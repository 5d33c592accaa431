// The player record: who is playing and the in-memory mirror of the wallet.
//
// JSON form (server answers, the offline profile): {"user_id": number, "name": text,
// "item": text, "score": number, "token": text or null}. Read leniently: absent keys leave
// 0 or empty, extra keys are ignored, a value of the wrong type reads as absent, and an
// "item" given as an object is kept as its JSON text. The owned-items list is built from
// `item` on first use and not re-parsed afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/item_list.h"

namespace game {

class PlayerInfo {
public:
    PlayerInfo() = default;
    PlayerInfo(int userId, std::string playerName, int playerScore)
        : user_id(userId), name(std::move(playerName)), score(playerScore) {}

    int user_id = 0;
    std::string name;
    std::string item;
    int score = 0;
    std::string token;  // carried, never used

    static PlayerInfo fromJson(std::string_view text);
    // The record's JSON form; the token only as present or absent.
    std::string toJson() const;

    // The owned items; built from `item` on the first call.
    ItemList& getItems();
    void InitItems(std::string_view itemjson);

private:
    std::optional<ItemList> itemList;
};

}  // namespace game
