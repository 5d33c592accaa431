// The race modes' track table against itself and against the scenes built from it: every row
// (and the row of an unknown mode) must hold together, and each built scene must stand where
// its rows say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/match/motor_templates.h"
#include "game/profile/race_mode.h"
#include "tests/game/content/race_scene_fixture.h"

namespace game::test {
namespace {

// The pointers lead to the table's own rows, not to copies, because the tests compare addresses
// with what raceModeInfo returns. Looping by value would leave pointers to a dead local.
// kOtherRaceMode is added by hand since it stands outside kRaceModes.
std::vector<const RaceModeInfo*> everyRow() {
    std::vector<const RaceModeInfo*> rows;
    for (const RaceModeInfo& row : kRaceModes) rows.push_back(&row);
    rows.push_back(&kOtherRaceMode);
    return rows;
}

// Measures on the row's own axis, the same scale as its start, finish and false-start lines, so
// positions can be compared with them directly.
float along(const RaceModeInfo& row, const glm::vec3& at) { return alongStrip(row.strip.axis, at); }

// Strict: a lane exactly on the line counts as not behind it. Only the first laneCount entries are
// looked at, so laneCount must not exceed the size of lanes; with no lanes the answer is true.
bool spawnsBehind(const RaceModeInfo& row, float line) {
    for (int lane = 0; lane < row.lineup.laneCount; ++lane) {
        if (along(row, row.lineup.lanes[static_cast<std::size_t>(lane)]) >= line) return false;
    }
    return true;
}

// One rule judged on a single row. A plain function pointer holds the check, so its lambda can't
// capture anything: whatever it needs must come from the row or from globals.
struct Invariant {
    const char* what;
    bool (*holds)(const RaceModeInfo&);
    const char* why;
};

const Invariant kInvariants[] = {
    {"the lookup finds the row by its text", [](const RaceModeInfo& row) { return &raceModeInfo(row.mode) == &row; },
     "a repeated or misspelt text hands the race another mode's rules"},
    {"every spawn stands behind the start line",
     [](const RaceModeInfo& row) { return spawnsBehind(row, row.strip.startLine); },
     "the time slip times the body crossing the start line; a rider placed past it has no reaction or marks"},
    {"the false-start line lies between the spawns and the finish",
     [](const RaceModeInfo& row) {
         // The line is optional, and a row without one passes. With one, the order must be spawn <
         // line < timed finish, with equality failing at both ends.
         if (!row.falseStartLine) return true;
         return spawnsBehind(row, *row.falseStartLine) && *row.falseStartLine < timedFinish(row.strip);
     },
     "a rider placed past it is disqualified before the lights; one beyond the finish never catches a jump"},
    {"the finish lies past the start", [](const RaceModeInfo& row) { return timedFinish(row.strip) > row.strip.startLine; },
     "the time slip's et and trap speed are taken at the finish"},
    {"a finish by position has a finish line",
     [](const RaceModeInfo& row) { return !row.finishByPosition || row.strip.finishLine.has_value(); },
     "without one the race could not be finished by crossing it"},
    {"the lanes hold the player and every bot",
     [](const RaceModeInfo& row) {
         // The player needs a lane besides the bots: 3 bots need 4 lanes, while 4 bots in 4 lanes
         // fail as 5 <= 4. The size is cast to int so that a negative laneCount isn't compared as
         // a huge unsigned number.
         const Lineup& l = row.lineup;
         return l.laneCount >= 1 && l.laneCount <= static_cast<int>(l.lanes.size()) && l.bots >= 0 &&
                l.bots + 1 <= l.laneCount;
     },
     "a bot without a lane of its own is never placed"},
    {"the player's lane is one of them",
     [](const RaceModeInfo& row) {
         const Lineup& l = row.lineup;
         // The marker for a drawn lane is handled before the range check, since it is not an
         // index. Exactly 4 lanes are required: with 3, a draw of 3 would have no lane; with 5,
         // the last would never be drawn.
         if (l.playerLane == kDrawnLane) return l.drawsLane && l.laneCount == 4;  // the draw is 0..3
         return l.playerLane >= 0 && l.playerLane < l.laneCount;
     },
     "a player lane outside the lanes places no player at all"},
    {"bots come from a template folder",
     [](const RaceModeInfo& row) { return row.lineup.bots == 0 || !row.lineup.botFolder.empty(); },
     "an empty folder asks for a bot template that does not exist"},
    {"practice takes no stake, asks for nothing and races alone",
     [](const RaceModeInfo& row) {
         // Rows that aren't practice pass at once. Only finishing by position is ruled out here;
         // the strip may still have a finish line.
         return !row.practice || (row.entryStake == 0 && row.minimumCoins == 0 && row.lineup.bots == 0 &&
                                  !row.falseStartLine && !row.finishByPosition && !row.keepsGhost);
     },
     "a practice run moves no coins and has no rival, false start or finish"},
    {"a kept ghost needs a finish, a rival and a recording",
     [](const RaceModeInfo& row) {
         // Tests that a finish line is present, not its value, so a line at 0 counts.
         return !row.keepsGhost || (row.strip.finishLine && row.lineup.bots > 0 && row.recorded);
     },
     "the best run is the fastest finish of a recorded race"},
};

// EXPECT rather than ASSERT lets one run report every broken rule on every row, with the trace
// naming the rule and its reason.
TEST(TrackTable, EveryRowHoldsTogether) {
    for (const Invariant& invariant : kInvariants) {
        SCOPED_TRACE(std::string(invariant.what) + ": " + invariant.why);
        for (const RaceModeInfo* row : everyRow()) {
            EXPECT_TRUE(invariant.holds(*row)) << "row \"" << row->mode << "\"";
        }
    }
}

// The ordinary rule applies only when both stake and minimum are above zero; a row with either at
// zero passes unchecked. A listed exception must instead keep its minimum strictly between zero
// and the stake, as 0 < 100 < 500 does.
TEST(TrackTable, APaidModeAsksAtLeastItsStake) {
    // The modes the rules let in with less than they take.
    struct Exception {
        const char* mode;
        const char* why;
    };
    const Exception exceptions[] = {
        {"resmi", "the official race lets a player in from 100 though it takes 500: intended, it can end in debt"},
    };
    for (const RaceModeInfo* row : everyRow()) {
        SCOPED_TRACE(std::string("row \"") + std::string(row->mode) + "\"");
        const Exception* exception = nullptr;
        for (const Exception& e : exceptions) {
            // Matched by address through the lookup. A misspelt mode here would resolve to
            // kOtherRaceMode, leaving the intended row under the ordinary rule.
            if (&raceModeInfo(e.mode) == row) exception = &e;
        }
        if (exception != nullptr) {
            SCOPED_TRACE(exception->why);
            EXPECT_GT(row->entryStake, row->minimumCoins) << "no longer an exception: drop it";
            EXPECT_GT(row->minimumCoins, 0) << "still a threshold";
        } else if (row->entryStake > 0 && row->minimumCoins > 0) {
            EXPECT_GE(row->minimumCoins, row->entryStake) << "a player let in must be able to pay";
        }
    }
}

TEST(TrackTable, AnUnknownModeRacesAsTheOtherRow) {
    EXPECT_EQ(&raceModeInfo(""), &kOtherRaceMode) << "no entry yet";
    EXPECT_EQ(&raceModeInfo("drift"), &kOtherRaceMode);
    EXPECT_EQ(&raceModeInfo("Liar"), &kOtherRaceMode) << "case counts";
}

class TrackScenes : public RaceSceneFixture {};

TEST_F(TrackScenes, EachRowsSceneIsBuiltWhereTheRowSays) {
    for (const RaceModeInfo& row : kRaceModes) {
        SCOPED_TRACE(std::string("row \"") + std::string(row.mode) + "\"");
        EXPECT_TRUE(isRaceScene(row.scene)) << "the room manager spawns in it";
        // `gaspol race` offers exactly the modes whose scene is built; the lobby dims the others.
        // Replays record only races the drag controller drives.
        EXPECT_EQ(world.hasScene(row.scene), row.raceCommand);
        if (row.recorded) {
            EXPECT_TRUE(row.raceCommand && !row.roadBike);
        }
        // Rows without a built scene get only the flag checks above; everything below needs
        // templates and objects.
        if (!world.hasScene(row.scene)) continue;

        // A template that does not exist ends the spawning there.
        for (const MotorTemplates& names : kMotorTemplates) {
            // Bot templates are asked for only when the row has bots, as botFolder may otherwise
            // be empty.
            EXPECT_TRUE(world.hasTemplate(std::string(row.lineup.playerFolder) + names.player)) << names.player;
            if (row.lineup.bots > 0) {
                EXPECT_TRUE(world.hasTemplate(std::string(row.lineup.botFolder) + names.bot)) << names.bot;
            }
        }

        world.loadScene(row.scene);
        // The rider's ray finishes at the "finish" line: it must lie on the row's finish.
        engine::GameObject* finish = world.find("finish").get();
        // Checks both directions: no line without an object, no object without a line. It must be
        // an ASSERT, because the block below dereferences finishLine whenever the object exists.
        ASSERT_EQ(finish != nullptr, row.strip.finishLine.has_value());
        if (finish != nullptr) {
            // A few float steps at 2.4 km.
            EXPECT_NEAR(along(row, finish->transform().position()), *row.strip.finishLine, 2e-3f);
        }
        // The official bot keeps to its lane point, named by the lane the spawner gives it: on
        // that lane's line (across the strip) and past the finish, so it is ahead all race.
        if (row.lineup.officialBot) {
            for (int lane = 0; lane < row.lineup.laneCount; ++lane) {
                engine::GameObject* point = world.find("point" + std::to_string(lane)).get();
                ASSERT_NE(point, nullptr) << "point" << lane;
                const glm::vec3 at = point->transform().position();
                const glm::vec3 spawn = row.lineup.lanes[static_cast<std::size_t>(lane)];
                EXPECT_FLOAT_EQ(at.x, spawn.x) << "point" << lane << " on its lane's line";
                EXPECT_GT(along(row, at), timedFinish(row.strip)) << "point" << lane << " past the finish";
            }
        }
    }
}

}  // namespace
}  // namespace game::test
