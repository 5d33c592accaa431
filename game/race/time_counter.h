// The race's elapsed-time counter: game seconds from the start until Done().
#pragma once

#include "engine/core/component.h"

namespace game {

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
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace game
