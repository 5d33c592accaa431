// The motor catalogue. See motor_catalogue.h.
#include "game/garage/motor_catalogue.h"


namespace game {

// Fills a showroom record from the catalogue row of an index; index 7, outside the table, gets the
// "Custom" row but keeps 7 as its Index.
MotorShowRoom::MotorShowRoom(int index) : Index(index) {
    const MotorCatalogueEntry& entry = motorCatalogueEntry(index);
    Name = entry.name;
    Engine = entry.engine;
    Aero = entry.aero;
}

MotorShowRoom::MotorShowRoom(int index, std::string name, float engine, float aero)
    : Index(index), Name(std::move(name)), Engine(engine), Aero(aero) {}

}  // namespace game
