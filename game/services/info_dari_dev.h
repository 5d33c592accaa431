// The developer's news: at most once a day, 4 seconds after the title screen starts, the
// game server's message (GET /info) is shown in the alert without ads.
//
// The day of the last check, "MM/dd" in local time, is kept under "last_check_info" and
// written before the request, so a failed request is not repeated that day. A shown
// message's id is kept under "id_pesan" as the lowest id still to show (the id plus one),
// so the same message is shown once, and only a newer one after it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

inline constexpr float kNewsCheckDelaySeconds = 4.0f;

class infoDariDev : public engine::Component {
public:
    // Today as "MM/dd"; tests set their own day.
    std::function<std::string()> today = localMonthDay;

    void onStart() override;

    static std::string localMonthDay();

private:
    engine::Routine checkNews(std::string day);
};

}  // namespace game
