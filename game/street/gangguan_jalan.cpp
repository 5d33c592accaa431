// The road disturbance spawner. See gangguan_jalan.h.
#include "game/street/gangguan_jalan.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

// One draw picks between police placed at once and a routine that releases obstacles over time;
// both place through placeAt. The size check runs only here, yet the routine indexes both lists
// after every wait, so neither may shrink below it meanwhile.
void gangguanjalan::onStart() {
    const int draw = world().random().intInclusive(0, 99);
    if (sendsPolice(draw)) {
        placeAt(polisiTemplate, polisiSpawn);
        polisirun = true;
        return;
    }
    if (spawnGangguan.size() < 2 || obstacleTemplates.empty()) {
        engine::logInfo("gangguanjalan: needs two spawn points and an obstacle template");
        return;
    }
    startRoutine("SpawnObstacles", SpawnObstacles());
}

engine::Routine gangguanjalan::SpawnObstacles() {
    for (int i = 0; i < kObstacleCount; ++i) {
        // Both ends can be drawn, so the ten waits add up to between 10 and 90 seconds.
        internalSpawn = world().random().intInclusive(kShortestWait, kLongestWait);
        co_await engine::waitSeconds(static_cast<float>(internalSpawn));
        // The upper end is excluded: three templates give 0 to 2, all valid indexes.
        const int pick = world().random().intExclusive(0, static_cast<int>(obstacleTemplates.size()));
        placeAt(obstacleTemplates[static_cast<std::size_t>(pick)], spawnGangguan[static_cast<std::size_t>(indexSpawn)]);
        ++spawned;
        // Flips 0, 1, 0, 1, so from 0 each point gets five turns.
        indexSpawn = indexSpawn == 0 ? 1 : 0;
    }
}

void gangguanjalan::placeAt(const std::string& path, const engine::ObjectHandle& point) {
    const engine::GameObject* at = point.get();
    if (at == nullptr) {
        engine::logInfo("gangguanjalan: spawn point missing for ", path);
        return;
    }
    world().instantiate(path, at->transform().position(), at->transform().rotation());
}

}  // namespace game
