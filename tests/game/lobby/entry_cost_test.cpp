// The mode buttons' cost captions, from the race-mode rows.
#include <gtest/gtest.h>

#include "game/lobby/entry_cost.h"

namespace game {
namespace {

// Compares the caption built from a race-mode row with its exact text, for five named modes and
// for two invented rows that have only a stake or only a minimum.
TEST(EntryCostLine, SaysTheStakeAndTheMinimumWhereTheyDiffer) {
    struct Case {
        RaceModeInfo row;
        const char* line;
        const char* why;
    };
    // In the invented rows the second value is the minimum and the last the stake.
    const Case cases[] = {
        {raceModeInfo("liar"), "entry 500", "stake and minimum agree: one figure"},
        {raceModeInfo("resmi"), "entry 500 \u00B7 needs 100", "let in from 100, but the race takes 500"},
        {raceModeInfo("royalrumble"), "entry 500", "as liar"},
        {raceModeInfo("streetrace"), "stake 500", "nothing taken at the start: won or lost at the end"},
        {raceModeInfo("practice"), "free", "no stake, no minimum"},
        {{"made-up", 0, kDragArenaSceneNumber, 300}, "entry 300", "a stake without a minimum"},
        {{"made-up", 100, kDragArenaSceneNumber, 0}, "free \u00B7 needs 100", "a minimum without a stake"},
    };
    for (const Case& c : cases) EXPECT_EQ(entryCostLine(c.row), c.line) << c.why;
}

}  // namespace
}  // namespace game
