// The showroom's stage helpers. See showroom_turntable.h.
#include "game/content/showroom_turntable.h"

#include "engine/core/game_object.h"
#include "game/garage/body_init.h"
#include "game/garage/show_room.h"
#include "game/garage/velg_init.h"

namespace game {

namespace {

// Late in each frame, one component copies the shown model's local rotation to the disc, and the
// other repoints the shared skin and rim instances when the selected index changes. Both look
// models up through this helper, which yields null for an index outside the list, and then leave
// things as they are.
engine::GameObject* entry(const std::vector<engine::ObjectHandle>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

void TurntableFollow::onLateUpdate() {
    ShowRoom* room = showroom.get();
    engine::GameObject* table = disc.get();
    if (room == nullptr || table == nullptr) return;
    const bool engineView = room->selectedObject == "Mesin";
    engine::GameObject* model = entry(engineView ? room->Mesin : room->Motor, room->selectedIndex);
    if (model == nullptr) return;
    table->transform().setLocalRotation(model->transform().localRotation());
}

void TuningOnShow::onLateUpdate() {
    ShowRoom* room = showroom.get();
    // pointedAt_ starts at -1, so selecting index 0 still counts as a change.
    if (room == nullptr || room->selectedIndex == pointedAt_) return;
    engine::GameObject* bike = entry(room->Motor, room->selectedIndex);
    if (bike == nullptr) return;
    // Recorded only once the bike is found, so a failed lookup is tried again on the next call.
    pointedAt_ = room->selectedIndex;
    if (auto* skin = bike->getComponentInChildren<body_init>(true)) body_init::Instance = skin;
    if (auto* rim = bike->getComponentInChildren<Velg_init_Back>(true)) Velg_init_Back::Instance = rim;
    if (auto* rim = bike->getComponentInChildren<Velg_init_Front>(true)) Velg_init_Front::Instance = rim;
}

}  // namespace game
