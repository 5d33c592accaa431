// The lobby's MAP menu. See map_menu.h.
#include "game/content/map_menu.h"

#include <string>

#include "engine/core/world.h"
#include "game/content/lobby_widgets.h"
#include "game/content/venue_pictures.h"
#include "game/lobby/entry_cost.h"
#include "game/lobby/lobby_modes.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using engine::GameObject;
using namespace lobby_widgets;
using ui::placed;

// The menu's layout, reference units (1280 × 720); the card stays below the game's name.
constexpr glm::vec2 kCardSize{1190.0f, 504.0f};
constexpr float kCardBottomMargin = 10.0f;
constexpr float kHeadingTop = 10.0f;
constexpr float kColumnsTop = 62.0f;
// Two mode buttons fit under the text: the second ends at 216 + 64 + 8 + 64 = 352 of the column's
// 360 units. A third mode in one venue would need a taller column or smaller buttons.
constexpr glm::vec2 kColumnSize{276.0f, 360.0f};
constexpr float kColumnGap = 12.0f;
constexpr glm::vec2 kPlateSize{256.0f, 144.0f};  // half the picture's pixels
constexpr float kPlateTop = 10.0f;
constexpr float kTitleTop = 160.0f;
constexpr float kLengthTop = 188.0f;
constexpr float kModesTop = 216.0f;
constexpr glm::vec2 kModeSize{256.0f, 64.0f};
constexpr float kModeGap = 8.0f;
constexpr glm::vec4 kColumnColour{0.09f, 0.09f, 0.19f, 0.95f};
constexpr glm::vec4 kPlateColour{0.02f, 0.02f, 0.05f, 1.0f};

constexpr const char* kDrawing = "drawing...";
constexpr const char* kNoPicture = "no picture";
constexpr const char* kComingSoon = "coming soon";

// The picture's plate: a dark image the picture replaces, and the line that says why there is
// none yet.
MapMenuPictures::Plate addPlate(engine::World& world, GameObject& column, const MapVenue& venue) {
    const std::string name = mapVenueObject(venue) + "Picture";
    GameObject& plate = placed(world, name, column, {0.5f, 0.0f}, {0.0f, kPlateTop}, kPlateSize);
    auto& picture = plate.addComponent<engine::Image>();
    picture.colour = kPlateColour;
    engine::Text& status = text(world, plate, name + "Text", kDrawing, 20.0f, {0.8f, 0.8f, 0.9f, 0.7f});
    // The entry holds handles, not references, so whoever updates the plate later asks get() and
    // skips a widget that no longer answers.
    MapMenuPictures::Plate entry{venue, engine::Handle<engine::Image>(picture), engine::Handle<engine::Text>(status)};
    // A picture drawn earlier in the run goes up while the menu is still being built; the plate
    // then starts out settled and onUpdate passes over it.
    showKeptPicture(entry);
    return entry;
}

GameObject& addVenueColumn(engine::World& world, GameObject& box, const MapVenue& venue, int index, int count,
                           std::vector<MapMenuPictures::Plate>& plates) {
    // Centres the row of columns on the card. Four columns span 4 × 276 + 3 × 12 = 1140 of the
    // card's 1190 units, which puts their middles at -432, -144, 144 and 432; a single column
    // lands on 0.
    const float span = static_cast<float>(count) * kColumnSize.x + static_cast<float>(count - 1) * kColumnGap;
    const float x = -span / 2.0f + kColumnSize.x / 2.0f + static_cast<float>(index) * (kColumnSize.x + kColumnGap);
    const std::string name = mapVenueObject(venue);
    GameObject& column = card(world, name, box, {0.5f, 0.0f}, {x, kColumnsTop}, kColumnSize, kColumnColour);
    plates.push_back(addPlate(world, column, venue));
    GameObject& title = placed(world, name + "Name", column, {0.5f, 0.0f}, {0.0f, kTitleTop}, {kColumnSize.x - 12.0f, 28.0f});
    text(world, title, name + "Title", std::string(venue.look.title), 24.0f, kAccent);
    GameObject& length = placed(world, name + "Course", column, {0.5f, 0.0f}, {0.0f, kLengthTop},
                                {kColumnSize.x - 12.0f, 22.0f});
    text(world, length, name + "Length", venueLengthLine(venue), 17.0f, {0.9f, 0.9f, 0.95f, 0.75f});
    // One answer serves the whole column, because mapVenues groups the modes by scene.
    const bool inThisBuild = world.hasScene(venue.scene);
    for (std::size_t i = 0; i < venue.modes.size(); ++i) {
        const RaceModeInfo& row = *venue.modes[i];
        // Null for a mode the lobby has no face for: its button then takes the table's mode name
        // as caption and a grey colour, so both uses below test the pointer.
        const LobbyMode* face = lobbyMode(row);
        const float y = kModesTop + static_cast<float>(i) * (kModeSize.y + kModeGap);
        GameObject& mode = button(world, column, mapModeButton(row), face ? face->caption : std::string(row.mode), "",
                                  {0.5f, 0.0f}, {0.0f, y}, kModeSize,
                                  face ? face->colour : glm::vec4(0.4f, 0.4f, 0.45f, 0.95f), 26.0f, entryCostLine(row));
        if (!inThisBuild) markNotInThisBuild(mode);
    }
    return column;
}

}  // namespace

// Called by addPlate for pictures already kept and by onUpdate after a drawing. Nothing on the
// plate changes unless a kept picture is found, so a miss leaves the waiting line in place.
bool showKeptPicture(MapMenuPictures::Plate& plate) {
    const engine::UiImage* kept = keptVenuePicture(plate.venue.scene);
    if (kept == nullptr) return false;
    if (engine::Image* picture = plate.picture.get()) {
        picture->sprite = kept;
        picture->colour = glm::vec4(1.0f);
    }
    if (engine::Text* status = plate.status.get()) status->text.clear();
    plate.settled = true;
    return true;
}

void MapMenuPictures::onEnable() {
    // Only the wait starts again here. The settled flags stay as they are, so a menu closed half
    // way goes on with the plates still open.
    framesToWait_ = 1;  // the menu is drawn once, with its plates, before the first picture
}

// With four venues and nothing kept, the first update only counts down, updates two to five draw
// one picture each, and the sixth finds no open plate and leaves allSettled_ true. From then on
// each update returns at its first line.
void MapMenuPictures::onUpdate() {
    if (allSettled_) return;
    if (framesToWait_ > 0) {
        --framesToWait_;
        return;
    }
    // Plates that settle without drawing (kept, headless, no scene) all go now; a drawing is
    // the frame's one costly step.
    allSettled_ = true;
    for (Plate& plate : plates) {
        if (plate.settled) continue;
        const VenuePicture result = drawVenuePicture(world(), plate.venue);
        if (result == VenuePicture::drawn || result == VenuePicture::kept) {
            showKeptPicture(plate);
        } else if (engine::Text* status = plate.status.get()) {
            status->text = result == VenuePicture::noScene ? kComingSoon : kNoPicture;
        }
        // Set after a failure too, so a venue without a picture is tried once and not on every
        // update.
        plate.settled = true;
        if (result == VenuePicture::drawn) {
            allSettled_ = false;  // the others wait for the next frame
            return;
        }
    }
}

void buildMapMenu(engine::World& world, GameObject& canvas) {
    GameObject& panel = menuPanel(world, canvas, "selectmap", false);
    GameObject& box = card(world, "selectmapCard", panel, {0.5f, 1.0f}, {0.0f, -kCardBottomMargin}, kCardSize, kPanel);
    GameObject& heading = placed(world, "selectmapTitle", box, {0.5f, 0.0f}, {0.0f, kHeadingTop}, {700.0f, 48.0f});
    text(world, heading, "selectmapTitleText", "MAPS", 38.0f, kAccent);
    // This list ends with the function, but each plate copies its MapVenue, and the mode pointers
    // in it lead into the track table, so the plates stay usable.
    const std::vector<MapVenue> venues = mapVenues();
    // Added before the columns, since each of them appends its plate to this component's list.
    auto& pictures = panel.addComponent<MapMenuPictures>();
    for (std::size_t i = 0; i < venues.size(); ++i) {
        addVenueColumn(world, box, venues[i], static_cast<int>(i), static_cast<int>(venues.size()), pictures.plates);
    }
    button(world, box, "Lobby", "BACK", "", {0.5f, 1.0f}, {0.0f, -12.0f}, {220.0f, 56.0f}, {0.2f, 0.45f, 0.9f, 0.95f});
}

}  // namespace game
