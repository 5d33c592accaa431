// The motor catalogue. See motor_catalogue.h.
#include "game/garage/motor_catalogue.h"

#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"

namespace game {

int storedSelectedMotor() { return clampedMotorIndex(engine::profileStore().readInt(keys::kSelectedMotor)); }

MotorShowRoom::MotorShowRoom(int index) : Index(index) {
    const MotorCatalogueEntry& entry = motorCatalogueEntry(index);
    Name = entry.name;
    Engine = entry.engine;
    Aero = entry.aero;
}

MotorShowRoom::MotorShowRoom(int index, std::string name, float engine, float aero)
    : Index(index), Name(std::move(name)), Engine(engine), Aero(aero) {}

}  // namespace game
