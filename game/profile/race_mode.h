// The race modes' track table: one row per mode (the text `Launcher::RaceMode` holds) with
// everything the game decides by the mode: what the lobby asks and the race takes, the scene
// the opponent search loads, the strip's lines (start, finish, false start), who lines up
// where and from which template folder, the rules that differ, and whether the race is
// recorded and keeps a ghost. The lobby, the spawner, the race rules, the time slip, the
// arenas, the replays and `gaspol race` read these rows; none of them compares mode texts.
//
// Empty (no entry yet) and unknown texts race on the drag arena as the "other" row below:
// the usual stake, both riders from "PhotonPrefabs/", no false start and no position finish.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace game {

// Build numbers of the game's scenes.
inline constexpr int kLobbySceneNumber = 0;
inline constexpr int kDragArenaSceneNumber = 1;
inline constexpr int kShowroomSceneNumber = 2;
inline constexpr int kStreetSceneNumber = 3;
inline constexpr int kOfficialArenaSceneNumber = 4;
inline constexpr int kPracticeSceneNumber = 5;
inline constexpr int kBrawlSceneNumber = 7;  // the brawl yard (no race runs there)

// The entry stake every paid race takes. An official race may be entered with less (its lower
// threshold), so it can leave the balance below zero.
inline constexpr int kEntryStake = 500;

// The distance a drag race is timed over (the time slip's "201 m" mark).
inline constexpr float kTimedDistance = 201.0f;

// The world axis a strip runs along, the riders racing toward its positive end.
enum class StripAxis { x, z };

// A position's distance along the axis (world coordinates).
constexpr float alongStrip(StripAxis axis, const glm::vec3& position) {
    return axis == StripAxis::x ? position.x : position.z;
}
constexpr glm::vec3 axisDirection(StripAxis axis) {
    return axis == StripAxis::x ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
}

// A race scene's strip: its axis and lines, in world metres along it.
struct StripLines {
    StripAxis axis = StripAxis::x;
    float startLine = 0.0f;             // the lights' line; the time slip times from it
    std::optional<float> finishLine{};  // the "finish" line, where there is one
};

inline constexpr StripLines kDragArenaStrip{StripAxis::x, -62.0f, 288.7f};     // 350.7 m
inline constexpr StripLines kOfficialArenaStrip{StripAxis::z, 10.0f, 211.0f};  // 201 m
// The practice road has no finish; the time slip still marks 201 m past its start.
inline constexpr StripLines kPracticeStrip{StripAxis::z, 4.63f, std::nullopt};
// The street race starts at z = 482 and finishes across the road's last straight (its road
// plan, game/content/street_route.h, places the "finish" there; a test holds the two together).
inline constexpr StripLines kStreetStrip{StripAxis::z, 482.0f, 2421.33f};

// Where the time slip's finish mark lies: the finish line, or the timed distance on a strip
// without one.
constexpr float timedFinish(const StripLines& strip) {
    return strip.finishLine.value_or(strip.startLine + kTimedDistance);
}

// The riders on the start line. The lanes are spawn points (world); the player takes
// `playerLane` (or one drawn uniformly from 0..3), the bots the other lanes in lane order.
inline constexpr int kDrawnLane = -1;
struct Lineup {
    std::string_view playerFolder = "PhotonPrefabs/";  // template folder and name prefix
    std::string_view botFolder = "PhotonPrefabs/";
    std::array<glm::vec3, 4> lanes{};
    int laneCount = 0;
    int playerLane = 0;
    int bots = 0;
    bool facingAlongX = false;        // turned to face +x (the drag arena); else unturned
    bool drawsLane = false;           // a lane number is drawn from the game's generator (0..3)
    bool botsGuarded = false;         // a bot that cannot be made is skipped, not the end
    bool officialBot = false;         // the bot's `CarAIDriverResmi` is told its lane
    std::string_view spawnLog{};      // logged before anyone is placed
    std::string_view botLog{};        // logged before each bot is placed
    std::string_view emptyLaneLog{};  // logged, with the bot's name, for a lane nobody takes
};

struct RaceModeInfo {
    std::string_view mode{};
    int minimumCoins = 0;  // a lobby entry below it is refused; 0 = no threshold
    int scene = kDragArenaSceneNumber;
    // Debited when the player's motorcycle is set up on the line; a road race (`roadBike`)
    // instead wins or loses its controller's stake (the same 500) at the end.
    int entryStake = kEntryStake;

    StripLines strip = kDragArenaStrip;
    Lineup lineup{};
    // Past this line before the start: a false start (strictly past; none = no such rule).
    std::optional<float> falseStartLine{};
    std::string_view falseStartLog{};       // logged on a false start
    std::string_view falseStartCheckLog{};  // logged (debug) at every false-start check
    bool finishByPosition = false;  // crossing the finish line finishes, whatever the rider's ray sees
    bool practice = false;          // no false start, no finish, no coins; the run just ends
    // The player rides the street's road controller (its own driving buttons, a stopwatch and
    // no time slips); else the drag controller.
    bool roadBike = false;
    // The lobby's part.
    bool checksSelectedMotor = false;  // the entry checks the selection and spends a rental race
    bool drawsBotGrade = false;        // the entry draws the bot's grade (bot_grade.h); else 0
    std::string_view searchLog{};      // the opponent search's line before it loads the scene
    // Raced by `gaspol race`: the modes with a race scene.
    bool raceCommand = false;
    // Recorded and played back (`gaspol race --record`, `gaspol replay`, the in-game recording).
    bool recorded = false;
    bool keepsGhost = false;  // the best run is kept as a ghost (a finish line and a rival)
    // The player's drag motorcycle carries a gun and the race screen its fire button: the
    // modes with a bot to shoot at (the street race's road motorcycle has no gun).
    bool armed = false;
    // Game seconds from the scene load after which a headless race is given up.
    double headlessLimit = 120.0;
};

namespace track_rows {

// The drag arena's two lanes: both riders face +x, the player on the riders' left.
inline constexpr std::array<glm::vec3, 4> kDragLanes{{{-65.93f, 0.47f, -8.53f}, {-65.93f, 0.47f, -13.19f}}};

}  // namespace track_rows

inline constexpr std::array<RaceModeInfo, 5> kRaceModes{{
    {// The illegal drag race against a bot, whose template comes from the official folder
     // without its "Resmi_" prefix.
     .mode = "liar",
     .minimumCoins = 500,
     .scene = kDragArenaSceneNumber,
     .entryStake = kEntryStake,
     .strip = kDragArenaStrip,
     .lineup = {.playerFolder = "PhotonPrefabs/",
                .botFolder = "PhotonPrefabs/resmi/",
                .lanes = track_rows::kDragLanes,
                .laneCount = 2,
                .playerLane = 0,
                .bots = 1,
                .facingAlongX = true,
                .botLog = "Spawn bot"},
     .falseStartLine = kDragArenaStrip.startLine,
     .finishByPosition = true,
     .checksSelectedMotor = true,
     .drawsBotGrade = true,
     .searchLog = "Masuk game biasa",
     .raceCommand = true,
     .recorded = true,
     .keepsGhost = true,
     .armed = true},
    {// The official drag race: the stricter start, on the deck's four lanes (two raced).
     .mode = "resmi",
     .minimumCoins = 100,
     .scene = kOfficialArenaSceneNumber,
     .entryStake = kEntryStake,
     .strip = kOfficialArenaStrip,
     .lineup = {.playerFolder = "PhotonPrefabs/resmi/Resmi_",
                .botFolder = "PhotonPrefabs/resmi/Resmi_",
                .lanes = {{{-16.721f, 3.28f, 5.37f}, {-9.946004f, 3.28f, 5.44f}, {-3.59f, 3.28f, 5.44f},
                           {3.16f, 3.28f, 5.44f}}},
                .laneCount = 4,
                .playerLane = 0,
                .bots = 1,
                .drawsLane = true,  // and not used: the lanes are fixed
                .officialBot = true},
     .falseStartLine = kOfficialArenaStrip.startLine,
     .falseStartLog = "Pelanggaran resmi ",
     .searchLog = "Masuk Resmi",
     .raceCommand = true,
     .recorded = true,
     .keepsGhost = true,
     .armed = true},
    {// Four lanes on the drag arena, one drawn for the player; no bot is placed.
     .mode = "royalrumble",
     .minimumCoins = 500,
     .scene = kDragArenaSceneNumber,
     .entryStake = kEntryStake,
     .strip = kDragArenaStrip,
     .lineup = {.playerFolder = "PhotonPrefabs/",
                .lanes = {{{-65.93f, 0.47f, -4.85f}, {-65.93f, 0.47f, -7.8f}, {-65.93f, 0.47f, -11.47f},
                           {-65.93f, 0.47f, -15.53f}}},
                .laneCount = 4,
                .playerLane = kDrawnLane,
                .bots = 0,
                .facingAlongX = true,
                .drawsLane = true,
                .emptyLaneLog = "revamp "},
     .searchLog = "Masuk game biasa",
     .raceCommand = true,
     .recorded = true},
    {// The long road against three riders and traffic, the player behind them. Crossing the
     // road's finish line finishes (a rider's look-ahead ray may pass over the thin line).
     .mode = "streetrace",
     .minimumCoins = 500,
     .scene = kStreetSceneNumber,
     .entryStake = kEntryStake,
     .strip = kStreetStrip,
     .lineup = {.playerFolder = "PhotonPrefabs/long-race/Street_",
                .botFolder = "PhotonPrefabs/long-race/Street_",
                .lanes = {{{-4.2f, 14.0f, 481.7f}, {6.07f, 14.0f, 479.1f}, {-4.2f, 14.0f, 467.8f},
                           {5.48f, 14.0f, 456.7f}}},
                .laneCount = 4,
                .playerLane = 3,
                .bots = 3,
                .drawsLane = true,  // and not used
                .botsGuarded = true,
                .spawnLog = "spawn streetrace"},
     .falseStartLine = kStreetStrip.startLine,
     .falseStartLog = "Pelanggaran street race ",
     .falseStartCheckLog = "check pelanggaran streetrace",
     .finishByPosition = true,
     .roadBike = true,
     .raceCommand = true,  // not recorded: a replay drives the drag controller only
     .headlessLimit = 300.0},
    {// A free run on the practice road: no entry fee, no bot.
     .mode = "practice",
     .minimumCoins = 0,
     .scene = kPracticeSceneNumber,
     .entryStake = 0,
     .strip = kPracticeStrip,
     .lineup = {.playerFolder = "PhotonPrefabs/resmi/Resmi_",
                .botFolder = "",
                .lanes = {{{0.0f, 0.782f, 0.0f}}},
                .laneCount = 1,
                .playerLane = 0,
                .bots = 0,
                .spawnLog = "spawn practice"},
     .practice = true,
     .searchLog = "Masuk practice",
     .raceCommand = true,
     .recorded = true},
}};

// Empty and unknown modes: the drag arena's lanes, both riders from "PhotonPrefabs/", no
// threshold, the usual stake, no false start and no position finish.
inline constexpr RaceModeInfo kOtherRaceMode{
    .mode = "",
    .minimumCoins = 0,
    .scene = kDragArenaSceneNumber,
    .entryStake = kEntryStake,
    .strip = kDragArenaStrip,
    .lineup = {.lanes = track_rows::kDragLanes, .laneCount = 2, .playerLane = 0, .bots = 1, .facingAlongX = true,
               .botLog = "Spawn bot"},
    .searchLog = "Masuk game biasa"};

// The mode's row, or the other row for an empty or unknown text. The one place a mode text is
// compared.
constexpr const RaceModeInfo& raceModeInfo(std::string_view mode) {
    for (const RaceModeInfo& info : kRaceModes) {
        if (info.mode == mode) return info;
    }
    return kOtherRaceMode;
}

// The row of a mode named in code; a text that names no row does not compile.
consteval const RaceModeInfo& raceModeRow(std::string_view mode) {
    const RaceModeInfo& row = raceModeInfo(mode);
    if (&row == &kOtherRaceMode) throw "no such race mode";
    return row;
}

// Whether a scene is one a race runs in (some mode's row loads it).
constexpr bool isRaceScene(int scene) {
    for (const RaceModeInfo& info : kRaceModes) {
        if (info.scene == scene) return true;
    }
    return false;
}

// The betting area's entry test (it has no race mode of its own).
inline constexpr int kBettingAreaMinimumCoins = 7000;

}  // namespace game
