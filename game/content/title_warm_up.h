// What the windowed title's start would wait for and needs no world, made on a thread of its
// own while the main thread opens the window and the GL context (most of a windowed start):
// the lobby's music, synthesised, and libcurl, opened for the session's web client. Both are
// made once per process behind a thread-safe first call, so whoever asks first makes them and
// the other waits; the title is built the same with or without this.
#pragma once

#include <thread>

namespace game {

class TitleWarmUp {
public:
    TitleWarmUp();
    ~TitleWarmUp();  // waits for the thread
    TitleWarmUp(const TitleWarmUp&) = delete;
    TitleWarmUp& operator=(const TitleWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace game
