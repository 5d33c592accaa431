// The props of a race scene that the race's components drive, given their looks and wired to
// them: the light rig "lights" standing as the light tree beside the start line (light_tree.h;
// its lamps "1", "2", "3" dark, turned green by the LampuController), with the chime; the two
// balloons' skins and strings; the start preview's camera sweeping past the line (CameraPreview::camera); the
// after-race camera, the cheering or booing crowd and the rival's crew, and the crowd's
// sounds (afterGameHandler). The scene's race objects must exist already (race_arenas.h);
// a missing one is skipped.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::look {

struct StripLayout;

void addRaceProps(engine::World& world, const StripLayout& layout, engine::GameObject& strip);

// A camera of its own (inactive until a race component turns it on) that sweeps around a
// point (CameraSweep) and draws over the race camera (`depth` above it).
engine::GameObject& sweepingCamera(engine::World& world, const char* name, float depth);

}  // namespace game::look
