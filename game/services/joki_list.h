// The rankings panel (menu "joki"): three texts the game server formats, shown as they come:
// the rankings list (GET /players/) in `JokiText`, the race history (GET
// /players/gethistoryrace) in `historyText`, and the player's own rank (POST /players/myrank)
// in `rankPlayerText` as "Rank <name> <rank>" ("Rank kamu <rank>" without a stored name).
//
// The three requests start together before the panel's first frame, each on its own; a
// failed one opens its alert and leaves its text as it was. Without a current player the
// own-rank request is not made.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

class jokiList : public engine::Component {
public:
    engine::Handle<engine::Text> JokiText, rankPlayerText, historyText;  // by name when unset

    void onStart() override;

private:
    engine::Routine rankings();
    engine::Routine raceHistory();
    engine::Routine ownRank(int userId);
};

}  // namespace game
