// The proximity sensor's decision. See sensor.h.
#include "game/street/sensor.h"

#include "engine/core/game_object.h"

namespace game {

// Past the first test the front is blocked and the back free, so only the sides remain to be
// asked. For example, front and right blocked with back and left free falls through to "kiri".
std::string_view sensorDecision(bool frontFree, bool backFree, bool rightFree, bool leftFree) {
    if (frontFree || !backFree) return kArahLurus;
    if (rightFree) return kArahKanan;
    if (leftFree) return kArahKiri;
    return kArahStop;
}

void sensor::onCreate() {
    const engine::GameObject& object = gameObject();
    if (depan.empty()) depan = object.getComponentInChildren<sensorDepan>(true);
    if (belakang.empty()) belakang = object.getComponentInChildren<sensorBelakang>(true);
    if (kanan.empty()) kanan = object.getComponentInChildren<sensorKanan>(true);
    if (kiri.empty()) kiri = object.getComponentInChildren<sensorKiri>(true);
}

namespace {
// The handle is resolved at each call, so a side destroyed later also counts as free.
template <typename Side> bool sideFree(const engine::Handle<Side>& side) {
    const Side* found = side.get();
    return found == nullptr || found->isFree();
}
}  // namespace

// Works only when called; between calls `arah` keeps the previous answer. The reference is to that
// member, so a caller that needs the old decision must copy it.
const std::string& sensor::Arah() {
    const std::string_view decision = sensorDecision(sideFree(depan), sideFree(belakang), sideFree(kanan), sideFree(kiri));
    if (arah != decision) arah.assign(decision);  // the texts fit the small-string buffer: no allocation
    return arah;
}

}  // namespace game
