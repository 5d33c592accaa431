// The inventory panel's list of motorcycle objects; the panel shows them, nothing reads them.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

class InventoryManager : public engine::Component {
public:
    std::vector<engine::ObjectHandle> Bikes;
};

}  // namespace game
