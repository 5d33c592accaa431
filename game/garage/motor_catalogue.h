// The motor catalogue: the four motorcycles every part of the game indexes with the same small
// integer (the profile's "selectedMotor", the buy request's "indexmotor", the rental's "sewa",
// the race spawner's templates), their showroom names and bars, and `MotorShowRoom`, the record
// of one entry the showroom builds on demand.
//
// The template names live in game/match/motor_templates.h; a catalogue row points at them, so
// each fact is written once.
#pragma once

#include <array>
#include <string>

#include "game/match/motor_templates.h"
#include "game/race/motor_tuning.h"

namespace game {

struct MotorCatalogueEntry {
    const char* name;                  // display name
    float engine;                      // engine bar value, out of kEngineBarFull
    float aero;                        // aerodynamics bar value, out of kAeroBarFull
    const MotorTemplates* templates;   // nullptr for the "Custom" row
};

inline constexpr float kEngineBarFull = 300.0f;
inline constexpr float kAeroBarFull = 5.0f;

inline constexpr std::array<MotorCatalogueEntry, kMotorCount> kMotorCatalogue{{
    {"Beat Original", 170.0f, 1.0f, &kMotorTemplates[0]},
    {"CB 100", 70.0f, 1.0f, &kMotorTemplates[1]},
    {"Metic Modif", 180.0f, 2.0f, &kMotorTemplates[2]},
    {"Ninja R Modif", 180.0f, 2.0f, &kMotorTemplates[3]},
}};
static_assert(kMotorCatalogue.size() == kMotorTemplates.size(), "one template pair per catalogue motorcycle");

// Any index outside the catalogue: shown with a name and bars, never built as a motorcycle.
inline constexpr MotorCatalogueEntry kCustomMotor{"Custom", 170.0f, 2.0f, nullptr};

// The entry of `index`; kCustomMotor outside 0..kMotorCount-1.
constexpr const MotorCatalogueEntry& motorCatalogueEntry(int index) {
    return index >= 0 && index < kMotorCount ? kMotorCatalogue[static_cast<std::size_t>(index)] : kCustomMotor;
}

// One catalogue entry as the showroom shows it.
class MotorShowRoom {
public:
    // From the table; an index outside it gives the "Custom" row.
    explicit MotorShowRoom(int index);
    MotorShowRoom(int index, std::string name, float engine, float aero);

    int Index = 0;
    std::string Name;
    float Engine = 0.0f;
    float Aero = 0.0f;

    // The bars' fill fractions.
    float GetEngineStats() const { return Engine / kEngineBarFull; }
    float GetAeroStats() const { return Aero / kAeroBarFull; }
};

}  // namespace game
