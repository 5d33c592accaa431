// The house ad. See house_ad_panel.h.
#include "game/services/house_ad_panel.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/scene_lookup.h"

namespace game {

void HouseAdPanel::onCreate() {
    if (panel.empty()) panel = findInScene(world(), "HouseAd");
    if (countdown.empty()) {
        if (engine::GameObject* object = findInScene(world(), "HouseAdCountdown")) {
            countdown = engine::Handle<engine::Text>(object->getComponent<engine::Text>());
        }
    }
    // The button and the presenter may call back after this component is gone. They hold a handle
    // instead of `this`, and its get() then gives null.
    const engine::Handle<HouseAdPanel> self(this);
    bindButtons(world(), "HouseAdClose", [self] {
        if (HouseAdPanel* house = self.get()) house->Close();
    });
    if (engine::Advertising* ads = engine::Advertising::of(world())) {
        ads->setPresenter([self](engine::Advertising::Finish finish) {
            if (HouseAdPanel* house = self.get()) {
                house->present(std::move(finish));
            } else if (finish) {
                // With the panel gone the request is still answered, as not watched, so whoever
                // asked for the video is not left waiting.
                finish(false);
            }
        });
    }
}

void HouseAdPanel::onDestroy() {
    // The presenter is removed before the running ad is ended, so a request made from inside the
    // finish callback cannot come back to this dying panel.
    if (engine::Advertising* ads = engine::Advertising::of(world())) ads->setPresenter(nullptr);
    end(false);
}

void HouseAdPanel::present(engine::Advertising::Finish finish) {
    // A new request ends the one still playing as not watched. Overwriting finish_ directly would
    // leave the first caller without an answer.
    if (playing()) end(false);
    finish_ = std::move(finish);
    remaining_ = kHouseAdSeconds;
    // No real countdown value is -1, so the first showRemaining always writes the text, even when
    // the last ad stopped on the same number.
    shownSeconds_ = -1;
    showRemaining();
    if (engine::GameObject* shown = panel.get()) shown->setActive(true);
    engine::logInfo("house ad shown");
}

void HouseAdPanel::onUpdate() {
    if (!playing()) return;
    remaining_ -= world().time().unscaledDeltaTime;
    if (remaining_ <= engine::Time::kDueSlack) {
        engine::logInfo("house ad watched");
        end(true);
        return;
    }
    showRemaining();
}

void HouseAdPanel::Close() {
    if (!playing()) return;
    engine::logInfo("house ad closed early");
    end(false);
}

void HouseAdPanel::end(bool watched) {
    if (engine::GameObject* shown = panel.get()) shown->setActive(false);
    if (!finish_) return;
    // The callback is moved out and finish_ cleared before the call, so playing() is already false
    // inside it and a callback that starts another ad keeps its new finish_. A moved-from callable
    // need not be empty, hence the explicit nullptr.
    engine::Advertising::Finish finish = std::move(finish_);
    finish_ = nullptr;
    finish(watched);
}

void HouseAdPanel::showRemaining() {
    // Rounds up, so 4.2 s left reads 5 and the text does not reach 0 while time remains. The slack
    // keeps a tiny float excess over a whole second from showing the next number up.
    const int seconds = static_cast<int>(std::ceil(remaining_ - engine::Time::kDueSlack));
    if (seconds == shownSeconds_) return;  // the text changes once a second, not every frame
    shownSeconds_ = seconds;
    if (engine::Text* text = countdown.get()) text->text = "Reward in " + std::to_string(seconds) + " s";
}

}  // namespace game
