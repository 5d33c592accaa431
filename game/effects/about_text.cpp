// The ABOUT menu's pages. See about_text.h.
#include "game/effects/about_text.h"

#ifndef GASPOL_VERSION
// Used when the build defines no version. Whatever the build passes must be a quoted string
// literal, since `gameVersion` makes a std::string from it.
#define GASPOL_VERSION "unknown"
#endif
#ifndef GASPOL_COMMIT
#define GASPOL_COMMIT ""
#endif

namespace game {

std::string gameVersion() {
    const std::string commit = GASPOL_COMMIT;
    // The first operand has to be a std::string, because two literals cannot be joined with +. The
    // brackets belong to the commit and are left out along with it: "0.1.0" and "9ffaf65" give
    // "0.1.0 (9ffaf65)".
    return std::string(GASPOL_VERSION) + (commit.empty() ? "" : " (" + commit + ")");
}

// The list is made once, on the first call, and the reference stays good for the rest of the run,
// so callers need no copy.
const std::vector<AboutPage>& aboutPages() {
    // Each entry is a title, a comma, then the body. Neighbouring literals are joined with nothing
    // between them, so the spaces and \n inside the quotes are what separates words and lines.
    // `AboutPages::show` takes its page count from this list and divides by it: pages can be added
    // freely, but the list must not be empty.
    static const std::vector<AboutPage> pages = {
        {"GASPOL " + gameVersion(),
         "Street drag racing. Shift in the green window, take the lucky balloon, beat the bot.\n\n"
         "Screen keys, everywhere: F12 saves a screenshot (without the buttons) in your Pictures "
         "folder, album \"AlbumName\"; F3 shows the frame rate. The camera button in the lobby "
         "saves one too.\n\nNEXT: the controls, then the libraries and fonts this game uses."},
        {"Drag race controls",
         "Buttons: Accel (throttle), Brake, GearUp / GearDown, Left / Right; the back button (top left) returns to the lobby.\n"
         "Keys: W or Up throttle, S or Down brake, A / D steer, Left Shift gear up, Right Shift "
         "gear down.\nC switches the camera view, G sets a fallen motorcycle upright, R restarts "
         "the race, E the police light (when fitted).\nManual box: shift in the green window for "
         "a good gear."},
        {"Street race and brawl controls",
         "Street race buttons: Accel, Brake, Left, Right, GearUp, GearDown (no hand brake).\n"
         "Keys: A / D or the arrows steer (a phone steers by tilting), W / Up throttle, S / Down "
         "brake, Left / Right Shift change gear. Dodge the traffic; first over the line wins.\n\n"
         "Brawl: the stick or arrows / WASD walk, PUKUL or J punches, TENDANG or K kicks.\n"
         "Drag races (liar, resmi): FIRE or Space shoots. Esc pauses any race."},
        {"Libraries (1/2)",
         "SDL2 - zlib licence - Copyright (C) 1997-2023 Sam Lantinga\n"
         "Bullet Physics - zlib licence - Copyright (C) 2003-2020 Erwin Coumans and others\n"
         "OpenGL Mathematics (GLM) - MIT licence - Copyright (C) 2005-2015 G-Truc Creation\n"
         "libepoxy - MIT licence - Copyright (C) 2013-2014 Intel Corporation\n"
         "stb (stb_image, stb_image_write, stb_truetype) - public domain or MIT licence - "
         "Copyright (C) 2014-2022 Sean Barrett\n"
         "SQLite - public domain - D. Richard Hipp"},
        {"Libraries (2/2) and fonts",
         "libcurl - curl licence - Copyright (C) 1997-2022 Daniel Stenberg and others\n"
         "JSON for Modern C++ - MIT licence - Copyright (C) 2013-2022 Niels Lohmann\n"
         "libsodium - ISC licence - Copyright (C) 2013-2017 Frank Denis\n"
         "libsecret - GNU LGPL 2.1 or later licence (a shared library) - Copyright Collabora Ltd, "
         "Red Hat Inc\n"
         "DejaVu Sans font - Bitstream Vera licence; DejaVu changes public domain - Copyright (C) "
         "2003 Bitstream, Inc. Bitstream Vera is a trademark of Bitstream, Inc.\n\n"
         "Full licence texts: docs/licences.md."},
    };
    return pages;
}

}  // namespace game
