// One run of the game. See game_session.h.
#include "app/game_session.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "game/content/scenes.h"

namespace app {

int runHeadlessGame(const CommandLine& line) {
    engine::World world;
    const std::uint64_t seed = line.seed.value_or(1);
    world.random().reseed(seed);
    game::registerScenes(world);
    game::createPersistentObjects(world);
    world.loadScene(game::kTitleScene);

    engine::LoopSettings settings;
    settings.headless = true;
    settings.frameTime = line.frameTime.value_or(engine::LoopSettings::kDefaultHeadlessFrameTime);
    settings.maxFrames = line.frames.value_or(-1);
    engine::MainLoop::installSignalHandlers();
    engine::MainLoop loop(world, settings);
    engine::logInfo("headless run: seed ", seed, ", frame time ", settings.frameTime, " s");
    loop.run();
    std::printf("gaspol: ran %lld frames, %.3f s of game time, seed %llu\n",
                static_cast<long long>(loop.framesRun()), world.time().time,
                static_cast<unsigned long long>(seed));
    return 0;
}

}  // namespace app
