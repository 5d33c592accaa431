// The brawl yard: a walled night yard behind a row of shops, lit by four lamps, with a parked
// car, crates, a food cart and oil drums to fight around. The player's fighter (joystick and
// strike buttons on the screen; arrows/WASD, J and K on the keyboard) against three enemies
// that chase over the yard's navigation grid; a health bar, the enemies left, the round's
// outcome and a way back to the lobby. Reached from the lobby's "Brawl" button.
#pragma once

namespace engine {
class World;
}

namespace game {

void buildBrawlYard(engine::World& world);

}  // namespace game
