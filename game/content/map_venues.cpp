// The MAP menu's venues. See map_venues.h.
#include "game/content/map_venues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// The plain look leaves the camera distances at the struct's defaults: 12 m back, 4 m up, none to
// the right, looking 40 m ahead.
VenueLook lookOf(int scene) {
    for (const VenueLook& look : kVenueLooks) {
        if (look.scene == scene) return look;
    }
    // A scene given a mode before it was given a look still shows, under a plain name.
    return VenueLook{.scene = scene, .key = "scene", .title = "RACE", .ground = "strip"};
}

// The middle of the lanes the mode's riders take.
glm::vec3 gridCentre(const RaceModeInfo& row) {
    // At least one lane is counted, so the division below never meets zero. Two lanes at z = -8.53
    // and -13.19 give a middle of -10.86.
    const int count = std::max(row.lineup.laneCount, 1);
    glm::vec3 sum(0.0f);
    for (int lane = 0; lane < count; ++lane) sum += row.lineup.lanes[static_cast<std::size_t>(lane)];
    return sum / static_cast<float>(count);
}

}  // namespace

std::vector<MapVenue> mapVenues() {
    std::vector<MapVenue> venues;
    for (const RaceModeInfo& row : kRaceModes) {
        MapVenue* venue = nullptr;
        for (MapVenue& known : venues) {
            if (known.scene == row.scene) venue = &known;
        }
        // Adding a venue can move the others in memory, so this pointer is looked up afresh for
        // each row and not kept.
        if (venue == nullptr) venue = &venues.emplace_back(MapVenue{row.scene, lookOf(row.scene), {}});
        // The address is that of the table's own row, which is why the loop goes by reference.
        // Each venue gets a mode here as soon as it is made, and the calls to modes.front() below
        // rely on that.
        venue->modes.push_back(&row);
    }
    return venues;
}

std::string mapVenueObject(const MapVenue& venue) {
    std::string name = "MapVenue_" + std::string(venue.look.key);
    // Scenes without a look share the key "scene", so the number keeps their names apart: scene 7
    // becomes "MapVenue_scene7".
    if (venue.look.key == "scene") name += std::to_string(venue.scene);
    return name;
}

std::string venueLengthLine(const MapVenue& venue) {
    const std::string ground(venue.look.ground);
    const StripLines& strip = venue.modes.front()->strip;
    if (!strip.finishLine) return ground + ", no finish";
    // The absolute value lets a strip run towards either end of its axis.
    const float metres = std::abs(*strip.finishLine - strip.startLine);
    char length[32];
    if (metres >= 1000.0f) {
        std::snprintf(length, sizeof length, "%.1f km ", metres / 1000.0f);
    } else {
        std::snprintf(length, sizeof length, "%.0f m ", metres);
    }
    return length + ground;
}

// For a strip along (1, 0, 0), right is (0, 0, -1), so a look of 16 back, 3.2 up and 7 right puts
// the eye at grid + (-16, 3.2, -7).
VenueCamera venueCamera(const MapVenue& venue) {
    const RaceModeInfo& row = *venue.modes.front();
    const glm::vec3 along = axisDirection(row.strip.axis);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 right(along.z, 0.0f, -along.x);  // left-handed: +z's right is +x
    const glm::vec3 grid = gridCentre(row);
    const VenueLook& look = venue.look;
    return {grid - along * look.back + up * look.up + right * look.right, grid + along * look.ahead};
}

}  // namespace game
