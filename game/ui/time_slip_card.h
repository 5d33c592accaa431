// The time-slip card on the race's result alerts: the run read as a strip's printed slip, with
// units: "R/T 0.412 s", "60' 2.105 s", "330' 5.872 s", "201 m 9.634 s" "@ 142.3 km/h" and
// "rival 201 m 9.901 s"; a mark not reached reads "-". The card is the object "timeSlip" with
// the texts "timeSlipReaction", "timeSlip60ft", "timeSlip330ft", "timeSlip201m",
// "timeSlipSpeed" and "timeSlipRival". Whoever shows the alert fills it (lampu_controller.h).
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}

namespace game {

// What the card prints: seconds from the start line (reaction: from the third light, negative
// when the rider left early), the speed at 201 m in km/h, and the rival's 201 m time.
struct TimeSlipCardMarks {
    std::optional<double> reaction, ft60, ft330, m201, m201Speed, rival201;
};

// The card's lines, in the order listed above.
struct TimeSlipCardLines {
    std::string reaction, ft60, ft330, m201, speed, rival;
};
TimeSlipCardLines timeSlipCardLines(const TimeSlipCardMarks& marks);

class TimeSlipCard : public engine::Component {
public:
    engine::Handle<engine::Text> reaction, ft60, ft330, m201, speed, rival;
    void show(const TimeSlipCardMarks& marks);
};

// Builds the card under `parent` (an alert panel), `top` reference units from its top edge,
// reading "-" everywhere until shown.
TimeSlipCard& buildTimeSlipCard(engine::World& world, engine::GameObject& parent, float top);

}  // namespace game
