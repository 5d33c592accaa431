// The graphics quality the player picks: three entries of the "QualityDropdown" mapped onto the
// renderer's levels (engine/render/quality.h), kept in the profile under "quality".
//
// A fresh profile plays at the highest level with the drop-down as laid out; entry e gives
// level 2e + 1 (LOW 1, MEDIUM 3, HIGH 5), any other entry 4; a stored level shows as entry
// 0 (level 1), 1 (levels 2..4, and anything unknown) or 2 (level 5). A level given on the
// command line (`--quality`) holds for that run until the player picks an entry.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/dropdown.h"

namespace game {

inline constexpr std::array<std::string_view, 3> kQualityEntries{"LOW", "MEDIUM", "HIGH"};
inline constexpr int kFreshProfileQuality = 5;  // no "quality" stored yet

// The level an entry of the drop-down stands for.
int qualityLevelForEntry(int entry);
// The entry that shows a stored level.
int entryForQualityLevel(int level);

// The level this run starts at: the command line's, else the stored one, else 5. Without an
// installed profile store, the command line's or 5.
int startingQualityLevel();

// The command line's level for this run (nothing: none given). Set once by the executable.
void setQualityOverride(std::optional<int> level);
std::optional<int> qualityOverride();

// Sets a level on the world's renderer, if it has one (headless runs have none).
void applyQualityLevel(engine::World& world, int level);

// On the drop-down's panel (or any active object of the scene): before the first frame it
// applies the run's level and shows the stored one; a change of `dd` stores and applies at once.
class changeQuality : public engine::Component {
public:
    engine::Handle<engine::Dropdown> dd;  // found as "QualityDropdown" when left empty

    void onStart() override;
    void myDropdownValueChangedHandler(int index);

private:
    bool bound_ = false;
};

}  // namespace game
