// The venues of the lobby's MAP menu: each scene a race mode of the track table (race_mode.h)
// is raced in, once, in the table's order, with the modes raced there. What a venue is called
// and where its picture is taken from are the presentation facts kept here, by scene; which
// venues there are and which modes each holds come from the table alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/profile/race_mode.h"

namespace game {

// A venue's look: its name on the menu, the object name's key, what its ground is, and where
// the picture's camera stands relative to the start grid of the first mode raced there
// (metres: back along the strip, up, to the riders' right; and how far down the strip it
// looks).
struct VenueLook {
    int scene = -1;
    std::string_view key;    // "MapVenue_" + key
    std::string_view title;  // "NIGHT DRAG STRIP"
    std::string_view ground;  // "strip", "road"
    float back = 12.0f, up = 4.0f, right = 0.0f, ahead = 40.0f;
};

inline constexpr VenueLook kVenueLooks[] = {
    {kDragArenaSceneNumber, "dragstrip", "NIGHT DRAG STRIP", "strip", 16.0f, 3.2f, 7.0f, 60.0f},
    {kOfficialArenaSceneNumber, "official", "OFFICIAL STRIP", "strip", 16.0f, 6.0f, -9.0f, 60.0f},
    {kStreetSceneNumber, "street", "STREET ROAD", "road", 14.0f, 4.0f, 4.0f, 60.0f},
    {kPracticeSceneNumber, "practice", "PRACTICE ROAD", "road", 12.0f, 3.5f, 5.0f, 50.0f},
};

struct MapVenue {
    int scene = -1;
    VenueLook look;                          // the scene's look (a plain one if it has none)
    std::vector<const RaceModeInfo*> modes;  // in table order
};

// The venues in the order their first mode comes in the track table.
std::vector<MapVenue> mapVenues();

// The venue's object name on the menu: "MapVenue_dragstrip".
std::string mapVenueObject(const MapVenue& venue);

// How long the venue's course is, from its first mode's strip: "351 m strip", "1.9 km road",
// "road, no finish".
std::string venueLengthLine(const MapVenue& venue);

// The picture's camera: where it stands and what it looks at (world metres).
struct VenueCamera {
    glm::vec3 eye{0.0f};
    glm::vec3 target{0.0f};
};
VenueCamera venueCamera(const MapVenue& venue);

}  // namespace game
