// The keys of the profile store, one constant per key the game uses.
//
// Who writes and reads each key is documented in docs/profile.md; game code names keys only
// through these constants so a typo cannot create a second, silent key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game::keys {

inline constexpr std::string_view kUserId = "user_id";
inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kPassword = "password";  // kept in the credential store
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kItem = "item";
inline constexpr std::string_view kScore = "score";        // the wallet
inline constexpr std::string_view kWinRace = "win_race";
inline constexpr std::string_view kLoginWith = "loginwith";
inline constexpr std::string_view kSelectedMotor = "selectedMotor";
inline constexpr std::string_view kSewa = "sewa";                // rented motorcycle
inline constexpr std::string_view kSewaRemain = "sewa_remain";   // races left on the rental
inline constexpr std::string_view kBoreup = "boreup";
inline constexpr std::string_view kMotorBody = "motor_body";
inline constexpr std::string_view kVelgColor = "velg_color";
inline constexpr std::string_view kFromGame = "from_game";
inline constexpr std::string_view kAdsFromPlay = "ads_from_play";
inline constexpr std::string_view kHistoryLastRace = "history_last_race";
inline constexpr std::string_view kLevelStreet = "level_street";
inline constexpr std::string_view kMisi1 = "misi1";
inline constexpr std::string_view kMisi2 = "misi2";
inline constexpr std::string_view kMisi3 = "misi3";
inline constexpr std::string_view kQuality = "quality";
inline constexpr std::string_view kLastCheckInfo = "last_check_info";
inline constexpr std::string_view kIdPesan = "id_pesan";

// Upgrade levels per motorcycle type: "<stat>_<motor type>", joined by one underscore.
inline constexpr std::string_view kEngineStat = "engineStat";
inline constexpr std::string_view kBanStat = "banStat";
inline constexpr std::string_view kShockStat = "shockStat";
inline constexpr std::string_view kFrameStat = "frameStat";

inline std::string statKey(std::string_view stat, std::string_view motorType) {
    std::string key(stat);
    key += '_';
    key += motorType;
    return key;
}

// What each key holds, so a value typed by hand (`gaspol profile set`) can be checked before it
// is stored: an int key read back as text would read as 0 (the wallet would show no coins).
enum class KeyKind { Int, Text };

struct KnownKey {
    std::string_view key;  // a whole key, or a stat prefix (then any "<prefix>_<type>")
    KeyKind kind;
    bool prefix = false;
};

inline constexpr KnownKey kKnownKeys[] = {
    {kUserId, KeyKind::Int},          {kEmail, KeyKind::Text},          {kPassword, KeyKind::Text},
    {kName, KeyKind::Text},           {kItem, KeyKind::Text},           {kScore, KeyKind::Int},
    {kWinRace, KeyKind::Int},         {kLoginWith, KeyKind::Text},      {kSelectedMotor, KeyKind::Int},
    {kSewa, KeyKind::Int},            {kSewaRemain, KeyKind::Int},      {kBoreup, KeyKind::Int},
    {kMotorBody, KeyKind::Text},      {kVelgColor, KeyKind::Text},      {kFromGame, KeyKind::Int},
    {kAdsFromPlay, KeyKind::Text},    {kHistoryLastRace, KeyKind::Text}, {kLevelStreet, KeyKind::Int},
    {kMisi1, KeyKind::Text},          {kMisi2, KeyKind::Text},          {kMisi3, KeyKind::Text},
    {kQuality, KeyKind::Int},         {kLastCheckInfo, KeyKind::Text},  {kIdPesan, KeyKind::Int},
    {kEngineStat, KeyKind::Int, true}, {kBanStat, KeyKind::Int, true},  {kShockStat, KeyKind::Int, true},
    {kFrameStat, KeyKind::Int, true},
};

// The kind of a key the game uses, or nothing for a key it does not know.
constexpr std::optional<KeyKind> kindOfKey(std::string_view key) {
    for (const KnownKey& known : kKnownKeys) {
        if (!known.prefix && key == known.key) return known.kind;
        if (known.prefix && key.size() > known.key.size() + 1 && key.substr(0, known.key.size()) == known.key &&
            key[known.key.size()] == '_') {
            return known.kind;
        }
    }
    return std::nullopt;
}

// Defaults read when a key is absent and the reader needs more than 0 or "".
inline constexpr std::string_view kDefaultMotorBody = "Skin/striping icon";
inline constexpr std::string_view kDefaultVelgColor = "black";

}  // namespace game::keys
