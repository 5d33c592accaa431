// The race's display holders as far as the race rules use them: the start lights and the
// result alerts, the after-race scene and the elapsed-time counter. What they show comes with
// the race screen; here they keep what they were told, so headless races and tests can read it.
#pragma once

#include "engine/core/component.h"

namespace game {

class LampuController : public engine::Component {
public:
    static engine::Handle<LampuController> instance;
    int lightsOn = 0;           // the start lights lit so far
    bool falseStartShown = false;
    bool winShown = false;
    bool defeatShown = false;

    void TurnOnLampu(int light) { lightsOn = light; }
    void CuriStartDetected() { falseStartShown = true; }
    void AlertMenang() { winShown = true; }
    void AlertKalah() { defeatShown = true; }
    void onCreate() override { instance = this; }
    void onDestroy() override {
        if (instance.get() == this) instance.reset();
    }
};

class afterGameHandler : public engine::Component {
public:
    static engine::Handle<afterGameHandler> instance;
    bool played = false;
    bool playerWon = false;
    void PlayAfterGame(bool playerWin) {
        played = true;
        playerWon = playerWin;
    }
    void onCreate() override { instance = this; }
    void onDestroy() override {
        if (instance.get() == this) instance.reset();
    }
};

// Game seconds since the race opened, until Done().
class TimeCounter : public engine::Component {
public:
    static engine::Handle<TimeCounter> instance;
    bool running = false;
    double elapsed = 0.0;
    void StartStopWatch() {
        running = true;
        elapsed = 0.0;
    }
    void Done() { running = false; }
    void onUpdate() override;
    void onCreate() override { instance = this; }
    void onDestroy() override {
        if (instance.get() == this) instance.reset();
    }
};

}  // namespace game
