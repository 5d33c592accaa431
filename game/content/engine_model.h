// The engines the showroom puts on the turntable: a single-cylinder engine of each catalogue
// model (crankcase, cylinder with cooling fins, head, carburettor, exhaust header, clutch cover)
// in metal finishes, each its own kind: the scooters' engines with their belt (CVT) case, the
// commuter's naked upright engine, the sports bike's liquid-cooled two-stroke with its
// radiator and expansion chamber.
//
// Each is one mesh on a low plinth, built at display size; nothing collides.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

enum class EngineKind { scooterCvt, tunedScooterCvt, nakedCommuter, liquidCooled };

// By the model's motor type ("beat", "metic", "cb100", "ninja"); anything else is the commuter.
EngineKind engineKind(const char* motorType);

// An engine display model named `name` under `parent`, its plinth's foot at the parent's origin,
// the engine's front (its cylinder, the way the motorcycle faces) along +z.
engine::GameObject& addEngineModel(engine::World& world, engine::GameObject& parent, const char* name, EngineKind kind);

}  // namespace game
