// SDL2, opened when the program first calls it rather than when the program starts. A window,
// an audio device, a game controller, the clipboard or the system browser opens it; a process
// that uses none of them (a headless race, the headless title, the profile command) never
// loads SDL nor the fifty libraries it pulls in (X11, Wayland, PulseAudio, ALSA, D-Bus...), so
// it starts sooner.
//
// The engine keeps calling SDL by its own names: sdl_library.cpp defines each SDL function the
// engine calls and forwards it to the library, looked up once. A call to an SDL function that
// is not there yet fails to link (undefined reference): add it to sdl_library.cpp. When the
// library cannot be opened, SDL_InitSubSystem, SDL_SetClipboardText and SDL_OpenURL fail
// (-1) and SDL_GetError says why, so the callers' own fallbacks (the null audio device, "no
// display") take over.
#pragma once
