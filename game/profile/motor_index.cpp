// The stored motorcycle choice. See motor_index.h.
#include "game/profile/motor_index.h"

#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"

namespace game {

int storedSelectedMotor() { return clampedMotorIndex(engine::profileStore().readInt(keys::kSelectedMotor)); }

}  // namespace game
