// The proximity sensor's decision: which way a vehicle should go given its four sides. Only a
// blocked front with a free back asks for a swerve (a vehicle boxed in front and back keeps
// straight on); the swerve prefers the right, then the left, and with both sides blocked it
// says "stop". The decision texts are the ones the steering aids compare against.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/street/directional_sensor.h"

namespace game {

inline constexpr std::string_view kArahLurus = "lurus";  // straight on
inline constexpr std::string_view kArahKanan = "kanan";  // right
inline constexpr std::string_view kArahKiri = "kiri";    // left
inline constexpr std::string_view kArahStop = "stop";

// The decision from the four sides' free flags.
std::string_view sensorDecision(bool frontFree, bool backFree, bool rightFree, bool leftFree);

class sensor : public engine::Component {
public:
    engine::Handle<sensorDepan> depan;
    engine::Handle<sensorBelakang> belakang;
    engine::Handle<sensorKanan> kanan;
    engine::Handle<sensorKiri> kiri;
    std::string arah{kArahLurus};  // the last decision

    // Sides left unset are looked up among the object's children.
    void onCreate() override;
    // Decides, stores the decision in `arah` and returns it. A side that is missing counts as
    // free, so a sensor without volumes always says "lurus".
    const std::string& Arah();
};

}  // namespace game
