// Two small helpers that keep the showroom's stage in step with the model on view.
//
// TurntableFollow turns the turntable's disc with the model on view: the showroom turns the
// model itself (ShowRoom::PutarKanan and its siblings), and the disc takes the same yaw, so the
// model rides the disc.
//
// TuningOnShow makes the display motorcycle on show the one a skin or rim purchase reaches: the
// skin and rim components each register the newest as their shared `Instance`, which would be
// the last model built, not the one the player looks at. Whenever the model on show changes, the
// shared instances are pointed at its components.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class ShowRoom;

class TurntableFollow : public engine::Component {
public:
    engine::Handle<ShowRoom> showroom;
    engine::ObjectHandle disc;
    void onLateUpdate() override;
};

class TuningOnShow : public engine::Component {
public:
    engine::Handle<ShowRoom> showroom;
    void onLateUpdate() override;

private:
    int pointedAt_ = -1;  // the catalogue index the shared instances were last pointed at
};

}  // namespace game
