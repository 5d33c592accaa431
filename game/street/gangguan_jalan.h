// A road disturbance spawner: before its first frame it draws once. On 50 or more (of 0..99)
// it places the police template at its spawn point and is done; below 50 it releases ten
// obstacles, one every 1 to 9 whole seconds (drawn), alternating between its first two spawn
// points. Draws come from the world's seeded random.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class gangguanjalan : public engine::Component {
public:
    static constexpr int kPoliceFrom = 50;        // draw 0..99 at or above this: police
    static constexpr int kObstacleCount = 10;
    static constexpr int kShortestWait = 1;       // seconds, both ends drawn
    static constexpr int kLongestWait = 9;

    std::vector<std::string> obstacleTemplates;   // template paths
    int internalSpawn = 5;                        // the last wait drawn
    std::vector<engine::ObjectHandle> spawnGangguan;  // the first two are used
    int indexSpawn = 0;
    std::string polisiTemplate;
    engine::ObjectHandle polisiSpawn;
    bool polisirun = false;
    int spawned = 0;                              // obstacles placed so far

    void onStart() override;
    static bool sendsPolice(int draw) { return draw >= kPoliceFrom; }

private:
    engine::Routine SpawnObstacles();
    void placeAt(const std::string& path, const engine::ObjectHandle& point);
};

}  // namespace game
