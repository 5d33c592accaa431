// The lobby's MAP menu ("selectmap"): one card per venue of the track table (map_venues.h),
// each with a picture of the venue drawn from its scene (venue_pictures.h), its name, its
// length and a button per mode raced there ("MapMode_<mode>", the lobby's caption and cost
// line) that takes the same entry as the lobby's button (`ButtonLobbyHandler` binds them). A
// mode whose scene this build lacks is dimmed and takes no clicks, as in the lobby.
//
// The pictures are drawn while the menu shows, one venue a frame, starting the frame after it
// first opens (so the menu shows at once, with "drawing..." on the plates); once drawn they are
// kept for the run. Headless the plates say "no picture" and everything else works.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/map_venues.h"

namespace engine {
class GameObject;
class World;
}

namespace game {

// Fills the plates with the venues' pictures while the menu shows.
class MapMenuPictures : public engine::Component {
public:
    struct Plate {
        MapVenue venue;
        engine::Handle<engine::Image> picture;
        engine::Handle<engine::Text> status;
        bool settled = false;  // showing its picture, or why it has none
    };
    std::vector<Plate> plates;

    void onEnable() override;
    void onUpdate() override;

private:
    int framesToWait_ = 0;
    bool allSettled_ = false;
};

// Shows a kept picture on the plate; false when there is none yet.
bool showKeptPicture(MapMenuPictures::Plate& plate);

// Builds the "selectmap" panel under the title scene's canvas (hidden until opened).
void buildMapMenu(engine::World& world, engine::GameObject& canvas);

}  // namespace game
