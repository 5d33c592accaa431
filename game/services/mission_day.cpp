// See mission_day.h.
#include "game/services/mission_day.h"

#include <cstdio>
#include <ctime>

namespace game {

namespace {

CivilDate localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so December 2026 arrives as 126 and 11 and
    // leaves as 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

MissionClock& clock() {
    // A function-local static is built on first use, so the clock can be set or read during static
    // initialisation too.
    static MissionClock current;
    return current;
}

}  // namespace

void setMissionClock(MissionClock replacement) { clock() = std::move(replacement); }

CivilDate missionToday() { return clock() ? clock()() : localToday(); }

std::string missionDayText(const CivilDate& date) {
    // Room for three ints at their widest: 11 characters each, two hyphens and the terminator make
    // 36.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

bool doneToday(std::string_view stored) { return stored == missionDayText(missionToday()); }

}  // namespace game
