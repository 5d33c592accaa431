// The showroom's look: a closed workshop at night. A polished dark floor, walls with a roller
// door and the neon "GASPOL GARAGE" sign, light strips on the ceiling, two spotlights on a
// round turntable ringed with light in the middle, tool racks, a workbench, tyre stacks and
// posters; and the camera that looks at the turntable from the front, a little above it, so
// the model on show stands in the left-centre of the picture and the panels on the right
// leave it in view.
//
// Nothing here collides or draws from the game's random generator. The frame is the
// turntable's: its middle on the floor at the origin, the camera on the -z side looking
// along +z, the back wall and the roller door at +z.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

inline constexpr float kTurntableRadius = 1.4f;
inline constexpr float kTurntableHeight = 0.16f;  // its top: where the display models stand

struct ShowroomStage {
    engine::GameObject* root = nullptr;       // "showroomLook", everything of the garage under it
    engine::GameObject* turntable = nullptr;  // "turntable": the disc that turns with the model on view
    engine::GameObject* camera = nullptr;     // "showroomCamera"
    glm::vec3 standOn{0.0f, kTurntableHeight, 0.0f};  // the disc's top middle (world)
};

// Builds the garage, its lights and its camera. A scene that has them already gets the ones
// it has.
ShowroomStage addShowroomLook(engine::World& world);

}  // namespace game
