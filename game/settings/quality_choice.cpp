// The quality choice. See quality_choice.h.
#include "game/settings/quality_choice.h"

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {

// The static is built on the first call, so the level can be set at any point of start-up. The
// setter, startingQualityLevel and the drop-down's handler all share this one value.
std::optional<int>& overrideLevel() {
    static std::optional<int> level;
    return level;
}

}  // namespace

// Entry 1 gives 2 * 1 + 1 = 3; entry -1 or 3 gives 4, which entryForQualityLevel shows as entry 1.
int qualityLevelForEntry(int entry) { return entry >= 0 && entry <= 2 ? 2 * entry + 1 : 4; }

int entryForQualityLevel(int level) {
    if (level == 1) return 0;
    if (level == 5) return 2;
    return 1;  // 2..4, and a level no entry gives
}

void setQualityOverride(std::optional<int> level) { overrideLevel() = level; }
std::optional<int> qualityOverride() { return overrideLevel(); }

// A stored level is returned as read: a stored 2 starts the run at 2, though the drop-down shows
// it as MEDIUM.
int startingQualityLevel() {
    if (overrideLevel()) return *overrideLevel();
    if (!engine::hasProfileStore() || !engine::profileStore().has(keys::kQuality)) return kFreshProfileQuality;
    return engine::profileStore().readInt(keys::kQuality);
}

void applyQualityLevel(engine::World& world, int level) {
    if (auto* renderer = world.findSystem<engine::Renderer>()) renderer->setQualityLevel(level);
}

void changeQuality::onStart() {
    if (!dd) {
        if (engine::GameObject* found = findInScene(world(), "QualityDropdown")) {
            dd = engine::Handle<engine::Dropdown>(found->getComponent<engine::Dropdown>());
        }
    }
    if (engine::Dropdown* dropdown = dd.get()) {
        // Entries already laid out are kept. An empty list is filled before setValue below, so the
        // stored entry has an option to select.
        if (dropdown->options().empty()) dropdown->setOptions({kQualityEntries.begin(), kQualityEntries.end()});
    }
    const bool stored = engine::hasProfileStore() && engine::profileStore().has(keys::kQuality);
    // Shown before it is bound, so showing the stored entry does not count as the player's choice.
    if (stored && dd) dd->setValue(entryForQualityLevel(engine::profileStore().readInt(keys::kQuality)));
    // The override reaches the renderer but not the drop-down: with 1 on the command line and 5
    // stored, the run plays at 1 and HIGH is shown.
    applyQualityLevel(world(), startingQualityLevel());
    // bound_ keeps a second onStart from adding the handler twice.
    if (dd && !bound_) {
        bound_ = true;
        dd->onValueChanged.add([this](int index) { myDropdownValueChangedHandler(index); });
    }
}

void changeQuality::myDropdownValueChangedHandler(int index) {
    const int level = qualityLevelForEntry(index);
    // Without a store the pick still reaches the renderer, but lasts only for this run.
    if (engine::hasProfileStore()) engine::profileStore().writeInt(keys::kQuality, level);
    overrideLevel().reset();  // the player's pick outlasts the command line's level
    applyQualityLevel(world(), level);
}

}  // namespace game
