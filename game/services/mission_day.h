// The day a daily mission is done on, as its profile key stores it: the whole local date,
// "YYYY-MM-DD", so the 7th of one month is not the 7th of the next. A key that holds anything
// else (the two-digit day of the month older profiles wrote) is not today.
//
// The clock is a function a test replaces (`setMissionClock`); by default it is the machine's
// local time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

using MissionClock = std::function<CivilDate()>;

// Replaces the clock; an empty function puts the local clock back.
void setMissionClock(MissionClock clock);
CivilDate missionToday();

std::string missionDayText(const CivilDate& date);  // "2026-12-07"
// Whether `stored` (a mission key's text) names today.
bool doneToday(std::string_view stored);

}  // namespace game
