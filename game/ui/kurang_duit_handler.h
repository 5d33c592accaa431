// The not-enough-money panel's closer. Registers as `Instance` before its first frame (the
// newest wins); CloseMe() hides `m_panel`. A click on the Button of the same object calls it.
#pragma once

#include "engine/core/component.h"

namespace game {

class kurangDuitHandler : public engine::Component {
public:
    static engine::Handle<kurangDuitHandler> Instance;

    engine::ObjectHandle m_panel;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void CloseMe();
};

}  // namespace game
