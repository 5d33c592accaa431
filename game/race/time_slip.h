// The drag racer's time slip of the player's run, measured on the race position (the visible
// body's world position) along the strip:
//   reaction    third light to the body crossing the start line (negative: it left early)
//   ft60, ft330 start line to 60 ft (18.288 m) and 330 ft (100.584 m) past it
//   m201        start line to 201 m past it; m201_speed the speed there (km/h)
//   et          start line to the finish line; trap_speed the speed there (km/h)
// Crossings are interpolated between physics steps. A mark not reached stays empty. It also
// keeps the moment the motorcycle finished (seconds from the third light). It follows the
// player's motorcycle, or with `followBot` the bot's, and keeps the race's outcome record
// (game/profile/race_outcome.h) up to date with both. Every race scene holds the two.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "game/profile/race_mode.h"
#include "game/profile/race_outcome.h"
#include "game/race/bike_control.h"

namespace game {

// Where a race mode's strip runs: its direction, start line and finish mark along it (the
// finish line, or 201 m past the start on a strip without one). The drag arena's unless given.
struct StripGeometry {
    glm::vec3 axis = axisDirection(kDragArenaStrip.axis);
    float startLine = kDragArenaStrip.startLine;
    float finishLine = timedFinish(kDragArenaStrip);
};
StripGeometry stripOf(const std::string& raceMode);  // from the mode's row (race_mode.h)

class TimeSlip : public engine::Component {
public:
    // The strip measured on; when not given, the current race mode's (read before the first step).
    std::optional<StripGeometry> strip;
    bool followBot = false;
    BikeControl* bike() const { return bike_.get(); }
    const TimeSlipMarks& marks() const { return marks_; }

    void onStart() override;
    void onFixedUpdate() override;
    void onLateUpdate() override;

private:
    // Copies what was measured into the race's outcome record, which outlives the scene.
    void publish() const;
    struct Sample {
        double time;
        float along;
        float speedKmh;
    };
    void mark(const Sample& before, const Sample& now, float distance, std::optional<double>& when,
              std::optional<double>* speed);

    engine::Handle<BikeControl> bike_;
    bool searchOver_ = false;
    std::optional<Sample> last_;
    std::optional<double> thirdLight_;
    std::optional<double> startCrossedAt_;
    std::optional<double> finishedAt_;
    TimeSlipMarks marks_;
};

}  // namespace game
